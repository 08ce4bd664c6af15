/*
 * Reads, edits and writes the SAUCE metadata record that sits at the very end of a text or picture
 * file. A Record holds its raw bytes (an optional end-of-file mark, an optional comment block,
 * then the fixed-size record), and its getters and setters work on those bytes at fixed offsets,
 * so what no setter touches survives unchanged. Splitting parts a file into its text and a Record,
 * or says what is damaged and leaves the text whole. Appending joins the two again, using the text
 * size and line ending that the split noted on the Record.
 */
#include "core/Sauce.h"

#include <algorithm>

namespace sauce {
namespace {

constexpr std::string_view kId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";
constexpr std::size_t kCommentsAt = 104;
constexpr std::size_t kFileSizeAt = 90;
constexpr std::size_t kDataTypeAt = 94;
constexpr std::size_t kFileTypeAt = 95;
constexpr std::size_t kFlagsAt = 105;
constexpr std::size_t kFontAt = 106;
constexpr std::size_t kFontSize = 22;

// Each data type's name and its file types' names: the types the format
// defines. Binary text's file type is its width in pairs of columns, any.
struct DataType {
  const char* name;
  std::vector<const char*> files;
};
// A type's position is its number in the record: data type 1 with file type 1 is Character, ANSI.
// Reordering or inserting entries would therefore rename types and change which records count as
// defined.
const std::vector<DataType>& dataTypes() {
  static const std::vector<DataType> types = {
      {"None", {"none"}},
      {"Character", {"ASCII", "ANSI", "ANSImation", "RIPscript", "PCBoard", "Avatar", "HTML", "Source", "TundraDraw"}},
      {"Bitmap", {"GIF", "PCX", "LBM", "TGA", "FLI", "FLC", "BMP", "GL", "DL", "WPG", "PNG", "JPG", "MPG", "AVI"}},
      {"Vector", {"DXF", "DWG", "WPG", "3DS"}},
      {"Audio", {"MOD", "669", "STM", "S3M", "MTM", "FAR", "ULT", "AMF", "DMF", "OKT", "ROL", "CMF", "MID", "SADT",
                 "VOC", "WAV", "SMP8", "SMP8S", "SMP16", "SMP16S", "PATCH8", "PATCH16", "XM", "HSC", "IT"}},
      {"Binary text", {}},
      {"XBin", {"XBin"}},
      {"Archive", {"ZIP", "ARJ", "LZH", "ARC", "TAR", "ZOO", "RAR", "UC2", "PAK", "SQZ"}},
      {"Executable", {"executable"}},
  };
  return types;
}
constexpr std::uint8_t kBinaryText = 5;

bool typeDefined(std::uint8_t data, std::uint8_t file) {
  if (data >= dataTypes().size()) return false;
  return data == kBinaryText || file < dataTypes()[data].files.size();
}

struct Place {
  std::size_t at, size;
};

// The fields lie back to back from the end of the seven-byte id: 7 + 35 = 42, 42 + 20 = 62, 62 +
// 20 = 82, and 82 + 8 = 90, where the file size starts.
Place placeOf(Field field) {
  switch (field) {
    case Field::Title: return {7, 35};
    case Field::Author: return {42, 20};
    case Field::Group: return {62, 20};
    case Field::Date: return {82, 8};
  }
  return {7, 35};
}

// Takes off both paddings in use, spaces and zero bytes, so a value that itself ends in spaces
// comes back without them.
std::string trimmed(std::string_view s) {
  std::size_t end = s.size();
  while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\0')) --end;
  return std::string(s.substr(0, end));
}

// Also cuts a longer string to size, so callers that must not lose text check the length first.
std::string padded(std::string_view s, std::size_t size) {
  std::string out(s);
  out.resize(size, ' ');
  return out;
}

bool endsLine(std::string_view text) { return !text.empty() && (text.back() == '\n' || text.back() == '\r'); }

}  // namespace

std::size_t fieldSize(Field field) { return placeOf(field).size; }

Record Record::made(std::string_view date) {
  std::string bytes(1, kEndOfFile);
  std::string record(kRecordSize, '\0');
  record.replace(0, kId.size(), kId);
  for (const Field f : {Field::Title, Field::Author, Field::Group})
    record.replace(placeOf(f).at, placeOf(f).size, std::string(placeOf(f).size, ' '));
  // The replacement is exactly eight bytes whatever the date's length; any other length would
  // shift the fields after it.
  record.replace(placeOf(Field::Date).at, 8, padded(date.substr(0, 8), 8));
  record[94] = 1;  // character data
  record[95] = 0;  // of the ASCII type
  return Record(bytes + record);
}

Record Record::made(std::string_view date, int width, int rows) {
  Record record = made(date);
  // Takes effect because the record was just made as character data of the ASCII type, which
  // givesSize() accepts.
  record.setSize(width, rows);
  return record;
}

// Accepts only bytes that are a record and nothing more: an optional end-of-file mark, the
// comments that the record counts, then the record. It doesn't check the data and file types;
// splitEnd() does that.
std::optional<Record> Record::fromBytes(std::string bytes) {
  if (bytes.size() < kRecordSize) return std::nullopt;
  const std::size_t at = bytes.size() - kRecordSize;
  if (std::string_view(bytes).substr(at, kId.size()) != kId) return std::nullopt;
  const std::size_t comments = std::uint8_t(bytes[at + kCommentsAt]);
  std::size_t start = at;
  if (comments > 0) {
    const std::size_t block = kCommentId.size() + comments * kCommentSize;
    // The size test comes first, as at - block would wrap round if the block were larger than what
    // precedes the record.
    if (block > at || std::string_view(bytes).substr(at - block, kCommentId.size()) != kCommentId) return std::nullopt;
    start -= block;
  }
  // What is left before the comments or the record may be one byte at most, and that must be the
  // mark.
  if (start > 1 || (start == 1 && bytes[0] != kEndOfFile)) return std::nullopt;
  return Record(std::move(bytes));
}

std::string Record::field(Field field) const {
  const Place p = placeOf(field);
  return trimmed(std::string_view(bytes_).substr(recordAt() + p.at, p.size));
}

bool Record::setField(Field field, std::string_view cp437) {
  const Place p = placeOf(field);
  // Refused rather than cut, with the record left as it was.
  if (cp437.size() > p.size) return false;
  bytes_.replace(recordAt() + p.at, p.size, padded(cp437, p.size));
  return true;
}

// Worked out from the count in the record, so that count and the block must change together.
// Without comments it is where the record itself starts.
std::size_t Record::commentsAt() const {
  return recordAt() - (byte(kCommentsAt) > 0 ? kCommentId.size() + byte(kCommentsAt) * kCommentSize : 0);
}

std::vector<std::string> Record::comments() const {
  std::vector<std::string> lines;
  std::size_t at = commentsAt() + (byte(kCommentsAt) > 0 ? kCommentId.size() : 0);
  for (std::size_t i = 0; i < byte(kCommentsAt); ++i, at += kCommentSize)
    lines.push_back(trimmed(std::string_view(bytes_).substr(at, kCommentSize)));
  return lines;
}

// Replaces the whole block; an empty list removes it along with its id. Both checks come before
// any change, so a refused call leaves the record intact.
bool Record::setComments(const std::vector<std::string>& lines) {
  if (lines.size() > kMaxComments) return false;
  if (std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.size() > kCommentSize; }))
    return false;
  std::string block;
  if (!lines.empty()) {
    block = kCommentId;
    for (const std::string& l : lines) block += padded(l, kCommentSize);
  }
  std::string record = bytes_.substr(recordAt());
  record[kCommentsAt] = char(std::uint8_t(lines.size()));
  // The new count is so far only in the copy, so commentsAt() still finds the old block's start
  // from bytes_. The part kept before it is the end-of-file mark, if there is one.
  bytes_ = bytes_.substr(0, commentsAt()) + block + record;
  return true;
}

std::uint32_t Record::fileSize() const {
  std::uint32_t size = 0;
  // Lowest byte first in the record, so it is read from the last byte down: 10 27 00 00 in hex
  // gives 0x2710, or 10000.
  for (std::size_t i = 4; i-- > 0;) size = size << 8 | byte(kFileSizeAt + i);
  return size;
}

void Record::setFileSize(std::uint32_t size) {
  for (std::size_t i = 0; i < 4; ++i) bytes_[recordAt() + kFileSizeAt + i] = char(std::uint8_t(size >> (8 * i)));
}

std::uint16_t Record::info(int n) const {
  // Four two-byte numbers at 96, 98, 100 and 102; an n outside 1 to 4 is taken as the nearest of
  // them.
  const std::size_t at = 96 + 2 * std::size_t(std::clamp(n, 1, 4) - 1);
  return std::uint16_t(byte(at) | byte(at + 1) << 8);
}

bool Record::givesSize() const {
  // Character data: plain text, ANSI, ANSImation, PCBoard, Avatar and TundraDraw.
  constexpr std::uint8_t kSizeTypes[] = {0, 1, 2, 4, 5, 8};
  return dataType() == 1 && std::find(std::begin(kSizeTypes), std::end(kSizeTypes), fileType()) != std::end(kSizeTypes);
}

std::optional<int> Record::width() const {
  // Zero stands for a width not given.
  if (!givesSize() || info(1) == 0) return std::nullopt;
  return int(info(1));
}

// Width and rows are the first two info numbers, and only for the types givesSize() lists; for
// others nothing is written. Values are held to 0 to 65535, as each has two bytes.
void Record::setSize(int width, int rows) {
  if (!givesSize()) return;
  const auto put = [this](std::size_t at, int value) {
    const auto v = std::uint16_t(std::clamp(value, 0, 0xFFFF));
    bytes_[recordAt() + at] = char(std::uint8_t(v & 0xFF));
    bytes_[recordAt() + at + 1] = char(std::uint8_t(v >> 8));
  };
  put(96, width);
  put(98, rows);
}

std::string Record::fontName() const {
  return trimmed(std::string_view(bytes_).substr(recordAt() + kFontAt, kFontSize));
}

bool Record::setFontName(std::string_view cp437) {
  if (cp437.size() > kFontSize) return false;
  std::string bytes(cp437);
  // Padded with zero bytes, unlike the text fields, which are padded with spaces.
  bytes.resize(kFontSize, '\0');
  bytes_.replace(recordAt() + kFontAt, kFontSize, bytes);
  return true;
}

// Set the type before calling setSize(), which looks at it to decide whether to write anything.
void Record::setType(std::uint8_t dataType, std::uint8_t fileType) {
  bytes_[recordAt() + kDataTypeAt] = char(dataType);
  bytes_[recordAt() + kFileTypeAt] = char(fileType);
}

// Writes whatever the type is, where setSize() would do nothing for a type without a size.
void Record::setInfo(int n, std::uint16_t value) {
  const std::size_t at = 96 + 2 * std::size_t(std::clamp(n, 1, 4) - 1);
  bytes_[recordAt() + at] = char(std::uint8_t(value & 0xFF));
  bytes_[recordAt() + at + 1] = char(std::uint8_t(value >> 8));
}

void Record::setFlags(std::uint8_t flags) { bytes_[recordAt() + kFlagsAt] = char(flags); }

std::string Record::typeName() const {
  const std::uint8_t data = dataType(), file = fileType();
  if (data >= dataTypes().size()) return "data type " + std::to_string(data);
  const DataType& type = dataTypes()[data];
  // The file type is half the width, so 80 reads as 160 columns.
  if (data == kBinaryText) return std::string(type.name) + ", " + std::to_string(2 * int(file)) + " columns";
  if (file >= type.files.size()) return std::string(type.name) + ", file type " + std::to_string(file);
  return std::string(type.name) + ", " + type.files[file];
}

namespace {

// split over the end of a file, with `before` bytes of it before `bytes`.
Split splitEnd(std::string_view bytes, std::uint64_t before) {
  Split out;
  // Until every check has passed, the text is all of the bytes, so a damaged record stays part of
  // the text and nothing is dropped.
  out.text = bytes;
  const std::size_t size = bytes.size();
  if (size < kRecordSize || bytes.substr(size - kRecordSize, kId.size()) != kId) {
    // A record cut short or run on: its name near the end, in the wrong place.
    // Only the end is searched: a large picture's text is never scanned.
    const std::size_t from = size > 2 * kRecordSize ? size - 2 * kRecordSize : 0;
    // The last match counts, and the length runs from it to the end: in 1000 bytes the search
    // starts at 744, and a name at 880 is found at 136, giving 1000 - 744 - 136 = 120 bytes.
    const std::size_t found = bytes.substr(from).rfind(kId);
    if (found != std::string_view::npos)
      out.damage = "it is " + std::to_string(size - from - found) + " bytes long, not 128";
    return out;
  }
  const std::size_t at = size - kRecordSize;
  const auto byteAt = [&](std::size_t i) { return std::uint8_t(bytes[at + i]); };
  if (!typeDefined(byteAt(kDataTypeAt), byteAt(kFileTypeAt))) {
    out.damage = "its data type " + std::to_string(byteAt(kDataTypeAt)) + " and file type " +
                 std::to_string(byteAt(kFileTypeAt)) + " are none the format defines";
    return out;
  }
  const std::size_t comments = byteAt(kCommentsAt);
  std::size_t start = at;
  if (comments > 0) {
    const std::size_t block = kCommentId.size() + comments * kCommentSize;
    if (block > at) {
      out.damage = "it counts " + std::to_string(comments) + " comment lines, more than the file holds";
      return out;
    }
    if (bytes.substr(at - block, kCommentId.size()) != kCommentId) {
      out.damage = "it counts " + std::to_string(comments) + " comment lines, and they are not there";
      return out;
    }
    start -= block;
  }
  // Some writers count the end-of-file mark in the size.
  std::uint32_t fileSize = 0;
  for (std::size_t i = 4; i-- > 0;) fileSize = fileSize << 8 | byteAt(kFileSizeAt + i);
  // The mark is still counted in start here, so either way of counting passes: with 1000 bytes of
  // text and a mark, sizes up to 1001 are accepted. A smaller size is not taken as damage.
  if (fileSize > before + start) {
    out.damage = "it gives the picture " + std::to_string(fileSize) + " bytes, and only " +
                 std::to_string(before + start) + " come before it";
    return out;
  }
  // The mark goes with the record, not the text. Only one is taken, as fromBytes() allows no more.
  if (start > 0 && bytes[start - 1] == kEndOfFile) --start;
  out.text = bytes.substr(0, start);
  // This has a value: the id, the comment block and the single leading mark that fromBytes() asks
  // for were all settled above, so the next line may use it unchecked.
  out.record = Record::fromBytes(std::string(bytes.substr(start)));
  // Counted from the start of the whole file, though the text returned covers only the bytes
  // given.
  out.record->textSize = std::size_t(before) + start;
  out.record->textEndsLine = endsLine(out.text);
  return out;
}

}  // namespace

Split split(std::string_view bytes) { return splitEnd(bytes, 0); }

// size is the whole file's and must be no less than the end's, or the subtraction wraps round. The
// end must reach back over the comment block too, or the record is reported as counting more lines
// than there are.
Split splitTail(std::string_view end, std::uint64_t size) { return splitEnd(end, size - end.size()); }

std::string append(std::string text, const Record& record, std::string_view lineEnd) {
  // Takes off one final line end when the record notes that its text had none, so a line end
  // gained in editing is not written to the file.
  if (!record.textEndsLine && text.size() >= lineEnd.size() &&
      std::string_view(text).substr(text.size() - lineEnd.size()) == lineEnd)
    text.resize(text.size() - lineEnd.size());
  Record written = record;
  // With the length unchanged the record keeps the size it came with, even one that counts the
  // mark, so an unedited file's record isn't altered.
  if (text.size() != record.textSize) written.setFileSize(std::uint32_t(text.size()));
  return text + written.bytes();
}

// For text whose own ending reads as a valid record: a plain record after it becomes the one that
// readers find, and the earlier one stays text. Empty when the end holds no valid record, so
// nothing needs to follow.
std::string recordToFollow(std::string_view end, std::uint64_t size) {
  if (!splitEnd(end, size - end.size()).record) return std::string();
  Record made = Record::made("");
  // The field has four bytes, so a larger size is given as 4294967295 instead of wrapping round to
  // a small one.
  made.setFileSize(std::uint32_t(std::min<std::uint64_t>(size, UINT32_MAX)));
  return made.bytes();
}

// The result splits back into exactly this text, even when the text ends in a record of its own.
std::string alone(std::string text) {
  const std::string after = recordToFollow(text, text.size());
  return text + after;
}

}  // namespace sauce
