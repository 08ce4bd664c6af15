/*
 * Turns the bytes of coloured art into a grid with its attributes and Look, or into a message
 * saying what was cut or refused. The file name's extension picks the reader, after the SAUCE
 * record is split off. Binary text and XBins are drawn from a Pieces source, so one decoder serves
 * bytes in memory and a file read in parts, while ANSI needs its whole text at once. A piece lives
 * only until the next is asked for, so the readers carry over unfinished pairs or runs by asking
 * for them to be kept. The file path checks at the end that the file did not change, and otherwise
 * reads it again whole.
 */
#include "core/ColourRead.h"

#include "core/Ansi.h"
#include "core/Limits.h"
#include "core/SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cctype>
#include <unistd.h>

namespace colour {
namespace {

constexpr int kAnsiWidth = 80;
constexpr int kBinWidth = 160;
constexpr std::uint8_t kCharacterData = 1;
constexpr std::uint8_t kBinaryText = 5;

// The record's flags, for the types whose flags mean colours and spacing.
void takeFlags(Look& look, const sauce::Record* record) {
  // Without a record the Look keeps its defaults. The font name is taken for records of other
  // types too, but the flags are not. Flags of 5 give ice from bit 0 and, from the two bits above
  // it, 5 >> 1 & 3 = 2, which is nine columns.
  if (!record) return;
  look.fontName = record->fontName();
  if (record->dataType() != kCharacterData && record->dataType() != kBinaryText) return;
  look.ice = (record->flags() & 1) != 0;
  look.nineColumns = ((record->flags() >> 1) & 3) == 2;
}

// A grid of rows by cols whose cells come from a byte stream a cell at a
// time; cells not reached stay empty in the default colours.
struct Cells {
  CellGrid grid;
  std::vector<std::uint8_t> attributes;
  std::size_t at = 0;
  std::size_t count = 0;

  Cells(int rows, int cols) : grid(rows, cols) {
    count = grid.cellCount();
    attributes.assign(count, kDefaultAttribute);
  }
  bool full() const { return at >= count; }
  void put(std::uint8_t c, std::uint8_t attribute) {
    grid.setAtIndex(at, c);
    attributes[at] = attribute;
    ++at;
  }
  CellGrid finish(Look look) && {
    grid.setColours(std::move(attributes), std::move(look));
    return std::move(grid);
  }
  // "row 3, column 7" of the next cell, counted from 1.
  std::string where() const {
    const std::size_t cols = std::size_t(grid.cols());
    return "row " + std::to_string(at / cols + 1) + ", column " + std::to_string(at % cols + 1);
  }
};

// Low byte first: 0x50 0x00 is 80. Each char is made unsigned before widening, as a negative one
// would spread its sign over the high byte. The caller has checked that at + 1 is inside the
// bytes.
std::uint16_t le16(std::string_view b, std::size_t at) {
  return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

// Bytes held whole: one piece.
class Whole final : public Pieces {
 public:
  // Holds a view and no copy, so the bytes must outlive it and the pieces it gives.
  explicit Whole(std::string_view bytes) : Pieces(bytes.size()), bytes_(bytes) {}
  std::string_view next(std::size_t keep) override {
    // The first call has no piece before it, so keep does not matter. Later calls have nothing new
    // and return only the kept tail, which callers recognise as the end because the piece is no
    // longer than keep.
    if (!given_) {
      given_ = true;
      return bytes_;
    }
    return bytes_.substr(bytes_.size() - std::min(keep, bytes_.size()));
  }

 private:
  std::string_view bytes_;
  bool given_ = false;
};

// Only the name is lowered before comparing, so suffix must be given in lower case.
bool endsWith(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  const std::string_view end = name.substr(name.size() - suffix.size());
  return std::equal(end.begin(), end.end(), suffix.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

Read readAnsiArt(std::string_view bytes, const sauce::Record* record) {
  // The record's width comes from the file, so it is held to the largest count before a screen is
  // laid out with it.
  const int width = std::min(record ? record->width().value_or(kAnsiWidth) : kAnsiWidth, int(limits::kMaxCount));
  Read out;
  std::vector<std::uint8_t> attributes;
  ansi::Read read = ansi::read(bytes, width, attributes, ansi::Wrap::AtOnce);
  // No grid means that the characters ran past the largest picture. Such art is refused outright,
  // unlike binary text, which is cut.
  if (!read.grid) {
    out.message = "A character lands in row " + std::to_string(read.rows) + ", past the largest picture: " +
                  limits::tooLargeText(read.rows, width);
    return out;
  }
  Look look;
  takeFlags(look, record);
  read.grid->setColours(std::move(attributes), std::move(look));
  out.art = std::move(*read.grid);
  return out;
}

Read readBin(std::string_view bytes, const sauce::Record* record) {
  Whole whole(bytes);
  return readBin(whole, record);
}

Read readBin(Pieces& bytes, const sauce::Record* record) {
  int width = kBinWidth;
  // A file type of 0 would make a width of 0 and a division by it below, so the default width
  // stays. The widest a record can say is 2 * 255 = 510.
  if (record && record->dataType() == kBinaryText && record->fileType() > 0) width = 2 * int(record->fileType());
  Read out;
  std::string cut;
  std::size_t size = bytes.size();
  if (size % 2 != 0) {
    cut = "The file's length is odd (" + std::to_string(size) + " bytes): its last byte, at offset " +
          std::to_string(size - 1) + ", is left out";
    --size;
  }
  const std::int64_t pairs = std::int64_t(size / 2);
  // Rounded up, so a started row counts: 161 pairs at 160 columns make (161 + 159) / 160 = 2 rows,
  // the second with one cell given. A file with no pairs still makes one row.
  std::int64_t rows = std::max<std::int64_t>(1, (pairs + width - 1) / width);
  // The row limit is found by division before rows and width are multiplied, so the sizes computed
  // from them further down stay within the largest picture.
  const std::int64_t maxRows = std::min<std::int64_t>(limits::kMaxCount, limits::kMaxCells / width);
  if (rows > maxRows) {
    cut = "The picture's " + std::to_string(rows) + " rows of " + std::to_string(width) +
          " columns are past the largest picture: it is cut after row " + std::to_string(maxRows) +
          " (byte " + std::to_string(maxRows * width * 2) + ")";
    rows = maxRows;
  }
  // Row by row, the pairs parted into the codes and the attributes: each
  // cell is made once, as written (the largest file is 33 MB of pairs).
  const std::size_t cols = std::size_t(width);
  const std::size_t count = std::size_t(rows) * cols;
  // The two differ in either direction: count is less when the picture was cut, size / 2 is less
  // when the last row is short.
  const std::size_t given = std::min(count, size / 2);
  CellRows grid(int(rows), width);
  // Filled with the default first, so that cells the data never reaches already have their
  // attribute.
  std::vector<std::uint8_t> attributes(count, kDefaultAttribute);
  std::vector<std::uint8_t> codes(cols);
  std::size_t at = 0, inRow = 0;
  // A pair the piece ends inside of is taken with the next.
  std::size_t keep = 0;
  while (at < given) {
    const std::string_view piece = bytes.next(keep);
    // Nothing beyond the kept byte means the source ran dry before its promised size, as a file
    // that shrank does. Without this the loop would not end.
    if (piece.size() <= keep) break;
    const auto* pair = reinterpret_cast<const std::uint8_t*>(piece.data());
    // Held to what the picture still takes, so pairs after the last allowed row are dropped. A
    // piece of 7 bytes gives 3 pairs and keeps 1 byte, which comes first in the next piece and so
    // is again the character of its pair.
    std::size_t left = std::min(piece.size() / 2, given - at);
    keep = piece.size() % 2;
    while (left > 0) {
      // At most to the end of the row, because codes holds a single row and is handed over when
      // full. The attributes go straight to their final place in the picture.
      const std::size_t n = std::min(cols - inRow, left);
      std::uint8_t* code = codes.data() + inRow;
      std::uint8_t* attribute = attributes.data() + at;
      for (std::size_t i = 0; i < n; ++i, pair += 2) {
        code[i] = pair[0];
        attribute[i] = pair[1];
      }
      at += n;
      inRow += n;
      left -= n;
      if (inRow == cols) {
        grid.append(codes.data(), int(cols));
        inRow = 0;
      }
    }
  }
  // The last row was begun but not filled: only its given cells are passed on.
  if (inRow > 0) grid.append(codes.data(), int(inRow));
  Look look;
  takeFlags(look, record);
  CellGrid art = std::move(grid).finish();
  art.setColours(std::move(attributes), std::move(look));
  out.art = std::move(art);
  out.message = std::move(cut);
  return out;
}

// in_ is bound to what whole_ points to, so whole_ must stay declared before in_ in the class:
// members are initialised in the order of declaration.
XBinCells::XBinCells(std::string_view bytes) : whole_(std::make_unique<Whole>(bytes)), in_(*whole_) { readHeader(); }

XBinCells::XBinCells(Pieces& bytes) : in_(bytes) { readHeader(); }

// Checks go from the mark to the sizes to the optional parts, and the first failure sets refused_
// and returns. The cell counts are set only at the very end, so a refused XBin has a total of 0
// and take gives nothing.
void XBinCells::readHeader() {
  constexpr std::size_t kHeader = 11;
  constexpr std::size_t kPalette = 48;
  constexpr std::size_t kLongestHeader = kHeader + kPalette + 32 * 256;
  // The header, palette and font in one piece: every size it is checked
  // against is then the bytes' own.
  const std::size_t need = std::min(in_.size(), kLongestHeader);
  std::string_view bytes = in_.next(0);
  // Asking to keep all there is makes each piece the old bytes plus new ones, until the longest
  // possible header, 11 + 48 + 8192 = 8251 bytes, or the whole source is in hand. The view must be
  // replaced each time, as the call ends the life of the one before.
  while (bytes.size() < need) {
    const std::string_view longer = in_.next(bytes.size());
    if (longer.size() <= bytes.size()) break;
    bytes = longer;
  }
  enum : std::uint8_t { kHasPalette = 1, kHasFont = 2, kCompressed = 4, kNonBlink = 8, kFiveTwelve = 16 };
  const std::string_view id("XBIN\x1A", 5);
  if (bytes.substr(0, id.size()) != id) {
    refused_ = "This is no XBin: it does not start with \"XBIN\" and the end-of-file mark";
    return;
  }
  if (bytes.size() < kHeader) {
    refused_ = "This XBin's header is cut short: " + std::to_string(bytes.size()) + " of its 11 bytes";
    return;
  }
  const int width = le16(bytes, 5), height = le16(bytes, 7);
  const int fontHeight = std::uint8_t(bytes[9]);
  const std::uint8_t flags = std::uint8_t(bytes[10]);
  if (flags & kFiveTwelve) {
    refused_ = "This XBin has a font of 512 characters, which needs two attribute bits for the character: "
               "pictures here have 256 characters and 16 colours a cell";
    return;
  }
  if (width == 0 || height == 0) {
    refused_ = "This XBin's header gives a picture of " + std::to_string(width) + " by " + std::to_string(height) +
               " cells: it has none";
    return;
  }
  if (!limits::fits(height, width)) {
    refused_ = limits::tooLargeText(height, width);
    return;
  }
  // Checked only when a font follows, since the height is not used otherwise. The upper limit is
  // also what kLongestHeader counts on.
  if ((flags & kHasFont) && (fontHeight < 1 || fontHeight > 32)) {
    refused_ = "This XBin's font is " + std::to_string(fontHeight) + " rows high: a font has 1 to 32";
    return;
  }
  std::size_t at = kHeader;
  if (flags & kHasPalette) {
    if (bytes.size() < at + kPalette) {
      refused_ = "This XBin ends inside its palette, at byte " + std::to_string(bytes.size());
      return;
    }
    for (std::size_t i = 0; i < kPalette; ++i) {
      // Palette values have 6 bits. Putting the top two bits again at the bottom spreads them over
      // the full byte: 63 becomes 252 | 3 = 255 and 42 becomes 168 | 2 = 170, the 0xAA of the VGA
      // palette.
      const std::uint8_t v = std::uint8_t(bytes[at + i]) & 0x3F;
      look_.palette[i / 3][i % 3] = std::uint8_t(v << 2 | v >> 4);
    }
    at += kPalette;
  }
  if (flags & kHasFont) {
    const std::size_t size = 256 * std::size_t(fontHeight);
    if (bytes.size() < at + size) {
      refused_ = "This XBin ends inside its font, at byte " + std::to_string(bytes.size()) + " of " +
                 std::to_string(at + size);
      return;
    }
    // Copied, because the piece it lies in is gone once the cells go on to the next one.
    look_.font.assign(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + size));
    look_.fontHeight = fontHeight;
    at += size;
  }
  look_.ice = (flags & kNonBlink) != 0;
  width_ = width;
  height_ = height;
  compressed_ = (flags & kCompressed) != 0;
  // The rest of the header's piece is the first of the picture's data. dataAt_ keeps its offset in
  // the whole XBin, so that messages can name a byte.
  data_ = bytes.substr(at);
  dataAt_ = at;
  total_ = std::size_t(width) * std::size_t(height);
}

bool XBinCells::more(std::size_t& next) {
  // Bytes already held up to the source's end mean there is no further piece to ask for, and next
  // is left where it was.
  if (ended_ || dataAt_ + data_.size() >= in_.size()) {
    ended_ = true;
    return false;
  }
  // The bytes from next on are not yet used and are carried over. With 100 bytes held and next at
  // 98, 2 are kept, dataAt_ moves on by 98 and next becomes 0, so dataAt_ + next still names the
  // same byte.
  const std::size_t keep = data_.size() - next;
  const std::string_view piece = in_.next(keep);
  dataAt_ += next;
  data_ = piece;
  next = 0;
  // Only the kept bytes came back, so the source gave out early. data_ still holds them, but the
  // caller must stop.
  if (piece.size() <= keep) ended_ = true;
  return !ended_;
}

std::span<const std::uint8_t> XBinCells::take(std::size_t count, std::uint8_t* room) {
  // Never past the picture: data after the last cell is ignored, and a call after the end gives an
  // empty span.
  count = std::min(count, total_ - given_);
  if (!compressed_) {
    std::size_t n = std::min(count, (data_.size() - next_) / 2);
    // The pairs are handed out where they lie, without a copy, when enough are held or no more can
    // come. The span points into the current piece, so it must be used before the next take, which
    // may replace that piece.
    if (n == count || ended_ || dataAt_ + data_.size() >= in_.size()) {
      const std::span<const std::uint8_t> out(reinterpret_cast<const std::uint8_t*>(data_.data()) + next_, 2 * n);
      next_ += 2 * n;
      given_ += n;
      return out;
    }
    // Pairs on both sides of a piece's end.
    std::size_t filled = 0;
    for (;;) {
      // Whole pairs are moved to room before more() ends the piece. With 5 pairs wanted and 7
      // bytes left, 3 pairs are copied, the odd byte is carried over, and 2 pairs come from the
      // next piece.
      std::memcpy(room + 2 * filled, data_.data() + next_, 2 * n);
      next_ += 2 * n;
      filled += n;
      if (filled == count || !more(next_)) break;
      n = std::min(count - filled, (data_.size() - next_) / 2);
    }
    given_ += filled;
    return std::span<const std::uint8_t>(room, 2 * filled);
  }
  // Runs of up to 64 cells: the top two bits of the run's byte say which
  // of character and attribute are given once for the run. A run the data
  // holds only part of is none. The run's state is kept in locals while
  // cells are written: a write through room could be a write to it.
  std::size_t runLeft = runLeft_, next = next_, filled = 0;
  const std::uint8_t* in = runBytes_;
  std::uint8_t kind = kind_, c0 = c0_, a0 = a0_;
  while (filled < count) {
    if (runLeft == 0) {
      // A run the piece ends inside of is read from the next.
      const auto* data = reinterpret_cast<const std::uint8_t*>(data_.data());
      // A new piece is asked for only while runLeft is 0. That keeps the pointer to a run's bytes
      // valid, since it points into the piece held now.
      if (next >= data_.size()) {
        if (more(next)) continue;
        break;
      }
      const std::uint8_t head = data[next];
      // A head of 0xC4 has kind 3 and length 4 + 1 = 5: two bytes follow for five cells. A head of
      // 0x43 has kind 1 and length 4: one character and four attributes, so need is 5.
      const std::size_t length = (head & 0x3F) + 1u;
      const bool oneChar = (head >> 6) & 1, oneAttribute = (head >> 6) & 2;
      std::size_t at = next + 1;
      const std::size_t need = (oneChar ? 1 : length) + (oneAttribute ? 1 : length);
      // next stays on the run's head, so after more() the run is read again from its start. When
      // the data ends here, none of its cells are given and cut() reports the head's offset.
      if (at + need > data_.size()) {
        if (more(next)) continue;
        break;
      }
      kind = head >> 6;
      if (oneChar) c0 = data[at++];
      if (oneAttribute) a0 = data[at++];
      in = data + at;
      runLeft = length;
      next += 1 + need;
    }
    // A run may go on past the cells asked for, even into the next row. At 80 columns, two runs of
    // 64 give 64 + 16 cells to the first row and leave 48 for the next call.
    const std::size_t cells = std::min(runLeft, count - filled);
    std::uint8_t* const put = room + 2 * filled;
    // A loop for each kind, so the run's own bytes are copied without a
    // choice for every cell.
    switch (kind) {
      case 3:
        for (std::size_t k = 0; k < cells; ++k) put[2 * k] = c0, put[2 * k + 1] = a0;
        break;
      case 1:
        for (std::size_t k = 0; k < cells; ++k) put[2 * k] = c0, put[2 * k + 1] = in[k];
        in += cells;
        break;
      case 2:
        for (std::size_t k = 0; k < cells; ++k) put[2 * k] = in[k], put[2 * k + 1] = a0;
        in += cells;
        break;
      default:
        std::memcpy(put, in, 2 * cells);
        in += 2 * cells;
        break;
    }
    runLeft -= cells;
    filled += cells;
  }
  // Stored again so that the next call goes on inside the run, and so that cut() sees how far the
  // data was used.
  runLeft_ = runLeft;
  next_ = next;
  runBytes_ = in;
  kind_ = kind;
  c0_ = c0;
  a0_ = a0;
  given_ += filled;
  return std::span<const std::uint8_t>(room, 2 * filled);
}

int XBinCells::rowsReached() const {
  // This also covers a refused XBin, whose total and height are both 0, so there is no division by
  // a width of 0.
  if (given_ >= total_) return height_;
  // Rounded up: 170 cells at 80 columns reach (170 + 79) / 80 = 3 rows.
  return int(std::max<std::size_t>(1, (given_ + std::size_t(width_) - 1) / std::size_t(width_)));
}

std::string XBinCells::cut() const {
  if (given_ >= total_) return std::string();
  const std::size_t cols = std::size_t(width_);
  // given_ is the index of the first missing cell: 170 at 80 columns is row 3, column 11, counted
  // from 1.
  return "This XBin's picture ends at byte " + std::to_string(dataAt_ + next_) + ", at row " +
         std::to_string(given_ / cols + 1) + ", column " + std::to_string(given_ % cols + 1) + " of its " +
         std::to_string(height_) + " rows: it is cut there";
}

Read readXBin(std::string_view bytes) {
  Whole whole(bytes);
  return readXBin(whole);
}

Read readXBin(Pieces& bytes) {
  Read out;
  XBinCells xbin(bytes);
  if (!xbin.refused().empty()) {
    out.message = xbin.refused();
    return out;
  }
  // Row by row, so that a header promising more than its data holds costs
  // what the data holds: the grid has the rows the data reaches.
  const std::size_t cols = std::size_t(xbin.width());
  CellRows grid(xbin.height(), xbin.width());
  std::vector<std::uint8_t> attributes;
  attributes.reserve(cols * std::size_t(xbin.height()));
  std::vector<std::uint8_t> room(2 * cols), codes(cols);
  for (int r = 0; r < xbin.height(); ++r) {
    // The pairs may lie in room or in the source's piece, so they are parted into codes and
    // attributes before the next take.
    const std::span<const std::uint8_t> pairs = xbin.take(cols, room.data());
    const std::size_t n = pairs.size() / 2;
    if (n == 0) break;
    const std::size_t at = attributes.size();
    attributes.resize(at + n);
    std::uint8_t* attribute = attributes.data() + at;
    for (std::size_t k = 0; k < n; ++k) {
      codes[k] = pairs[2 * k];
      attribute[k] = pairs[2 * k + 1];
    }
    grid.append(codes.data(), int(n));
    // A short row is the last, as take gives fewer cells than asked only at the end of the data.
    if (n < cols) break;
  }
  // Valid only after the loop, when take has given all there is. The attributes are then filled up
  // to whole rows, so that they match the rows the grid is finished at.
  const int rows = xbin.rowsReached();
  attributes.resize(std::size_t(rows) * cols, kDefaultAttribute);
  out.message = xbin.cut();
  CellGrid art = std::move(grid).finishAt(rows);
  art.setColours(std::move(attributes), xbin.look());
  out.art = std::move(art);
  return out;
}

bool artName(std::string_view fileName) {
  return endsWith(fileName, ".ans") || endsWith(fileName, ".bin") || endsWith(fileName, ".xb");
}

namespace {

// The picture's text read by the file's name, its record already taken off.
Read readText(Pieces& text, const sauce::Record* record, std::string_view fileName) {
  if (endsWith(fileName, ".ans")) {
    // Escapes are read with the whole text in hand.
    const std::string_view first = text.next(0);
    // When the first piece is the whole text it is read in place, without a second copy.
    if (first.size() >= text.size()) return readAnsiArt(first, record);
    // Each piece is appended before the next is asked for, which ends its life.
    std::string all;
    all.reserve(text.size());
    for (std::string_view piece = first; !piece.empty(); piece = text.next(0)) all.append(piece);
    return readAnsiArt(all, record);
  }
  if (endsWith(fileName, ".bin")) return readBin(text, record);
  if (endsWith(fileName, ".xb")) {
    Read read = readXBin(text);
    // Only the font's name comes from the record. Blink or bright was already set from the XBin's
    // own header and is left as it is.
    if (read.art && record) {
      Look look = read.art->look();
      look.fontName = record->fontName();
      read.art->setLook(std::move(look));
    }
    return read;
  }
  Read out;
  out.message = "Only .ANS, .BIN and .XB files are read with their colours";
  return out;
}

// A file's text read in pieces, after its end was read for the record: all
// the file's bytes go to seen in order, and what is read again of the end
// tells whether the file changed meanwhile.
class FilePieces final : public Pieces {
 public:
  // A piece size of 0 is raised to 1, as the reading loops would otherwise not move on. end and
  // seen are held by view and reference, so the caller must keep both alive.
  FilePieces(int fd, std::size_t text, std::size_t file, std::string_view end, std::size_t piece,
             const std::function<void(std::string_view)>& seen)
      : Pieces(text), fd_(fd), file_(file), end_(end), piece_(std::max<std::size_t>(piece, 1)), seen_(seen) {}

  std::string_view next(std::size_t keep) override {
    keep = std::min(keep, held_);
    // The kept tail moves to the front of the same buffer. The two places may overlap, hence
    // memmove.
    if (keep > 0) std::memmove(buffer_.data(), buffer_.data() + held_ - keep, keep);
    // Stops at the text's size, not the file's, so the readers never see the record as cells.
    const std::size_t want = std::min(piece_, size() - std::min(size(), read_));
    if (buffer_.size() < keep + want) buffer_.resize(keep + want);
    held_ = keep + readInto(buffer_.data() + keep, want);
    return std::string_view(buffer_.data(), held_);
  }

  // The rest of the file read; whether it still held what its end said at
  // the start. error() says why it could not be read.
  bool finish() {
    // Reads what the reader left, such as the record or the cells of a refused picture, so that
    // seen still gets the file's remaining bytes. An error or an early end stops it.
    while (read_ < file_ && error_ == 0 && !short_) {
      buffer_.resize(std::max(buffer_.size(), piece_));
      readInto(buffer_.data(), std::min(piece_, file_ - read_));
    }
    held_ = 0;
    // One byte is tried past the expected size: getting it shows that the file grew. The file
    // counts as unchanged only if it was not short, has nothing further and its end reads the same
    // as before. A change elsewhere that keeps the size is not noticed.
    char past = 0;
    ssize_t n = 0;
    do n = ::read(fd_, &past, 1);
    while (n < 0 && errno == EINTR);
    if (n < 0 && error_ == 0) error_ = errno;
    return !short_ && n == 0 && again_ == end_;
  }
  int error() const { return error_; }

 private:
  std::size_t readInto(char* to, std::size_t want) {
    std::size_t got = 0;
    // A read may give less than asked, so it is repeated. An error or an early end is remembered,
    // and later calls then read nothing.
    while (got < want && error_ == 0 && !short_) {
      const ssize_t n = ::read(fd_, to + got, want - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error_ = errno;
      else if (n == 0) short_ = true;
      else got += std::size_t(n);
    }
    const std::string_view bytes(to, got);
    if (seen_ && got > 0) seen_(bytes);
    // The bytes of the end, as read this time.
    const std::size_t endAt = file_ - end_.size();
    // Collects only the part that falls in the end. For a file of 1000 bytes with an end of 100,
    // reading 150 bytes from 800 on skips the first 100 and keeps the last 50.
    if (read_ + got > endAt) {
      const std::size_t from = read_ >= endAt ? 0 : endAt - read_;
      again_.append(bytes.substr(from));
    }
    read_ += got;
    return got;
  }

  int fd_;
  std::size_t file_;
  std::string_view end_;
  std::size_t piece_;
  const std::function<void(std::string_view)>& seen_;
  std::vector<char> buffer_;
  std::size_t held_ = 0, read_ = 0;
  std::string again_;
  int error_ = 0;
  bool short_ = false;
};

// Closes the file on each way out of the scope, early returns included.
struct Closed {
  int fd;
  ~Closed() { ::close(fd); }
};

}  // namespace

Read readArt(std::string_view bytes, std::string_view fileName) {
  const sauce::Split parts = sauce::split(bytes);
  Whole text(parts.text);
  return readText(text, parts.record ? &*parts.record : nullptr, fileName);
}

FileRead readArtFile(const char* path, std::int64_t maxBytes, std::string_view fileName,
                     const std::function<void(std::string_view)>& seen, std::size_t piece) {
  FileRead out;
  // Starts from an empty result, so a failure never carries a picture or record read before it.
  const auto failed = [&out](plainfile::Bytes::Failure failure, std::string why) {
    out = FileRead{};
    out.failure = failure;
    out.why = std::move(why);
    return std::move(out);
  };
  const plainfile::Opened opened = plainfile::open(path, maxBytes);
  if (opened.refusal != plainfile::Opened::Refusal::None)
    return failed(plainfile::Bytes::Failure::Open, plainfile::refusal(opened, maxBytes));
  // Set when the file did not hold still. The block below ends before it is acted on, so the first
  // descriptor is closed by the time the file is opened again.
  bool whole = false;
  {
    const Closed closed{opened.fd};
    const auto size = std::size_t(opened.info.st_size);
    std::string end(std::min(size, sauce::kTailSize), '\0');
    std::size_t got = 0;
    while (got < end.size()) {
      // pread leaves the file's position alone, so FilePieces still starts at the first byte.
      const ssize_t n = ::pread(opened.fd, end.data() + got, end.size() - got, off_t(size - end.size() + got));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return failed(plainfile::Bytes::Failure::Read, safefile::reason(errno));
      if (n == 0) break;
      got += std::size_t(n);
    }
    if (got == end.size()) {
      sauce::Split parts = sauce::splitTail(end, size);
      // The text is the file less what splitTail took off the end: if 128 bytes were removed, it
      // is size - 128.
      FilePieces text(opened.fd, size - (end.size() - parts.text.size()), size, end, piece, seen);
      out.read = readText(text, parts.record ? &*parts.record : nullptr, fileName);
      // Must run even when the picture was refused, since it passes the remaining bytes to seen
      // and is what finds a change. The error is looked at after it, because it may itself fail to
      // read.
      const bool same = text.finish();
      if (text.error() != 0) return failed(plainfile::Bytes::Failure::Read, safefile::reason(text.error()));
      // Moved out only now, as readText was given a pointer to this record.
      out.record = std::move(parts.record);
      out.damage = std::move(parts.damage);
      whole = !same;
    } else {
      // Fewer bytes than the size promised: the file shrank after it was opened.
      whole = true;
    }
  }
  if (!whole) return out;
  // Changed while it was read: read again, whole.
  plainfile::Bytes bytes = plainfile::read(path, maxBytes);
  if (bytes.failure != plainfile::Bytes::Failure::None) return failed(bytes.failure, std::move(bytes.why));
  // seen may already have had some bytes of the first reading, so the empty piece comes before the
  // new ones.
  if (seen) {
    seen(std::string_view());
    seen(bytes.bytes);
  }
  sauce::Split parts = sauce::split(bytes.bytes);
  // Drops the picture, record and damage of the first reading, so that all parts of the result
  // come from the same bytes.
  out = FileRead{};
  out.read = readArt(bytes.bytes, fileName);
  out.record = std::move(parts.record);
  out.damage = std::move(parts.damage);
  return out;
}

}  // namespace colour
