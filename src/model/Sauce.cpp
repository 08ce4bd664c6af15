/*
 * Cuts a SAUCE trailer off a file's bytes, edits it and puts it back after the text. split() finds
 * where the trailer begins and hands those bytes to Record::fromBytes(), which checks their layout
 * itself. A Record keeps them as one string, and its methods count offsets from the start of the
 * last 128 bytes, so a comment block can grow or shrink before them without moving a field.
 * append() joins text and trailer again, guided by the text length and line end that split()
 * noted.
 */
#include "model/Sauce.h"

#include <algorithm>

namespace sauce {
namespace {

constexpr std::string_view kId = "SAUCE";
constexpr std::string_view kCommentId = "COMNT";
constexpr std::size_t kCommentsAt = 104;
constexpr std::size_t kFileSizeAt = 90;

struct Place {
  std::size_t at, size;
};

// Offsets count from the start of the 128 bytes. The fields lie end to end, 7 + 35 = 42 and so on
// up to 90, where the file size begins.
Place placeOf(Field field) {
  switch (field) {
    case Field::Title: return {7, 35};
    case Field::Author: return {42, 20};
    case Field::Group: return {62, 20};
    case Field::Date: return {82, 8};
  }
  return {7, 35};
}

std::string trimmed(std::string_view s) {
  std::size_t end = s.size();
  while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\0')) --end;
  return std::string(s.substr(0, end));
}

// Cuts as well as pads, since resize() drops what exceeds size; callers check or shorten the
// length first.
std::string padded(std::string_view s, std::size_t size) {
  std::string out(s);
  out.resize(size, ' ');
  return out;
}

bool endsLine(std::string_view text) { return !text.empty() && (text.back() == '\n' || text.back() == '\r'); }

}  // namespace

std::size_t fieldSize(Field field) { return placeOf(field).size; }

// A short date is padded with spaces and a long one cut to eight bytes. textSize stays 0, so
// append() fills in the file size for any text that is not empty.
Record Record::made(std::string_view date) {
  std::string bytes(1, kEndOfFile);
  std::string record(kRecordSize, '\0');
  record.replace(0, 7, "SAUCE00");
  for (const Field f : {Field::Title, Field::Author, Field::Group})
    record.replace(placeOf(f).at, placeOf(f).size, std::string(placeOf(f).size, ' '));
  record.replace(placeOf(Field::Date).at, 8, padded(date.substr(0, 8), 8));
  record[94] = 1;  // character data
  record[95] = 0;  // of the ASCII type
  return Record(bytes + record);
}

// Works back from the end. With two comment lines the block takes 5 + 2 * 64 = 133 bytes; after a
// mark the whole is 262 bytes, at is 134 and start comes to 1.
std::optional<Record> Record::fromBytes(std::string bytes) {
  if (bytes.size() < kRecordSize) return std::nullopt;
  const std::size_t at = bytes.size() - kRecordSize;
  if (std::string_view(bytes).substr(at, kId.size()) != kId) return std::nullopt;
  const std::size_t comments = std::uint8_t(bytes[at + kCommentsAt]);
  std::size_t start = at;
  if (comments > 0) {
    const std::size_t block = kCommentId.size() + comments * kCommentSize;
    // The size test must come first: at - block is unsigned and would wrap.
    if (block > at || std::string_view(bytes).substr(at - block, kCommentId.size()) != kCommentId) return std::nullopt;
    start -= block;
  }
  if (start > 1 || (start == 1 && bytes[0] != kEndOfFile)) return std::nullopt;
  return Record(std::move(bytes));
}

std::string Record::field(Field field) const {
  const Place p = placeOf(field);
  return trimmed(std::string_view(bytes_).substr(recordAt() + p.at, p.size));
}

bool Record::setField(Field field, std::string_view cp437) {
  const Place p = placeOf(field);
  if (cp437.size() > p.size) return false;
  bytes_.replace(recordAt() + p.at, p.size, padded(cp437, p.size));
  return true;
}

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

bool Record::setComments(const std::vector<std::string>& lines) {
  if (lines.size() > kMaxComments) return false;
  if (std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.size() > kCommentSize; }))
    return false;
  std::string block;
  if (!lines.empty()) {
    block = kCommentId;
    for (const std::string& l : lines) block += padded(l, kCommentSize);
  }
  // The count changes in a copy, because commentsAt() below still reads the old count from bytes_
  // to find where the replaced block starts.
  std::string record = bytes_.substr(recordAt());
  record[kCommentsAt] = char(std::uint8_t(lines.size()));
  bytes_ = bytes_.substr(0, commentsAt()) + block + record;
  return true;
}

std::uint32_t Record::fileSize() const {
  std::uint32_t size = 0;
  // The low byte is stored first, so the loop runs from the highest: bytes 0, 1, 0, 0 give 256.
  for (std::size_t i = 4; i-- > 0;) size = size << 8 | byte(kFileSizeAt + i);
  return size;
}

void Record::setFileSize(std::uint32_t size) {
  for (std::size_t i = 0; i < 4; ++i) bytes_[recordAt() + kFileSizeAt + i] = char(std::uint8_t(size >> (8 * i)));
}

std::uint16_t Record::info(int n) const {
  // An n outside 1 to 4 is clamped, so the two-byte values start at 96, 98, 100 or 102.
  const std::size_t at = 96 + 2 * std::size_t(std::clamp(n, 1, 4) - 1);
  return std::uint16_t(byte(at) | byte(at + 1) << 8);
}

std::optional<int> Record::width() const {
  // Character data: plain text, ANSI, ANSImation, PCBoard, Avatar and TundraDraw give their width.
  constexpr std::uint8_t kWidthTypes[] = {0, 1, 2, 4, 5, 8};
  if (dataType() != 1 || std::find(std::begin(kWidthTypes), std::end(kWidthTypes), fileType()) == std::end(kWidthTypes))
    return std::nullopt;
  if (info(1) == 0) return std::nullopt;
  return int(info(1));
}

Split split(std::string_view bytes) {
  Split out;
  out.text = bytes;
  const std::size_t size = bytes.size();
  if (size < kRecordSize || bytes.substr(size - kRecordSize, kId.size()) != kId) {
    // A record cut short or run on: its name near the end, in the wrong place.
    // Only the end is searched: a large picture's text is never scanned.
    const std::size_t from = size > 2 * kRecordSize ? size - 2 * kRecordSize : 0;
    // The distance from the name to the end is the length reported: in 1000 bytes from is 744, and
    // a name found at 136 gives 1000 - 744 - 136 = 120.
    const std::size_t found = bytes.substr(from).rfind("SAUCE00");
    if (found != std::string_view::npos)
      out.damage = "it is " + std::to_string(size - from - found) + " bytes long, not 128";
    return out;
  }
  const std::size_t at = size - kRecordSize;
  const std::size_t comments = std::uint8_t(bytes[at + kCommentsAt]);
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
  // One mark at most goes with the record; an earlier one stays in the text.
  if (start > 0 && bytes[start - 1] == kEndOfFile) --start;
  out.text = bytes.substr(0, start);
  out.record = Record::fromBytes(std::string(bytes.substr(start)));
  // Dereferenced without a test because fromBytes() repeats the checks just passed, on bytes with
  // at most one mark in front.
  out.record->textSize = start;
  out.record->textEndsLine = endsLine(out.text);
  return out;
}

// The line end comes off before the lengths are compared, so an unchanged picture keeps its
// recorded size: "AB" read without a line end arrives as "AB" plus lineEnd, shrinks to 2 bytes and
// matches textSize.
std::string append(std::string text, const Record& record, std::string_view lineEnd) {
  if (!record.textEndsLine && text.size() >= lineEnd.size() &&
      std::string_view(text).substr(text.size() - lineEnd.size()) == lineEnd)
    text.resize(text.size() - lineEnd.size());
  Record written = record;
  if (text.size() != record.textSize) written.setFileSize(std::uint32_t(text.size()));
  return text + written.bytes();
}

}  // namespace sauce
