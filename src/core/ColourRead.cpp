#include "core/ColourRead.h"

#include "core/Ansi.h"
#include "core/Limits.h"

#include <algorithm>
#include <cstring>
#include <cctype>

namespace colour {
namespace {

constexpr int kAnsiWidth = 80;
constexpr int kBinWidth = 160;
constexpr std::uint8_t kCharacterData = 1;
constexpr std::uint8_t kBinaryText = 5;

// The record's flags, for the types whose flags mean colours and spacing.
void takeFlags(Look& look, const sauce::Record* record) {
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

std::uint16_t le16(std::string_view b, std::size_t at) {
  return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

bool endsWith(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size()) return false;
  const std::string_view end = name.substr(name.size() - suffix.size());
  return std::equal(end.begin(), end.end(), suffix.begin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

Read readAnsiArt(std::string_view bytes, const sauce::Record* record) {
  const int width = std::min(record ? record->width().value_or(kAnsiWidth) : kAnsiWidth, int(limits::kMaxCount));
  Read out;
  std::vector<std::uint8_t> attributes;
  ansi::Read read = ansi::read(bytes, width, attributes, ansi::Wrap::AtOnce);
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
  int width = kBinWidth;
  if (record && record->dataType() == kBinaryText && record->fileType() > 0) width = 2 * int(record->fileType());
  Read out;
  std::string cut;
  if (bytes.size() % 2 != 0) {
    cut = "The file's length is odd (" + std::to_string(bytes.size()) + " bytes): its last byte, at offset " +
          std::to_string(bytes.size() - 1) + ", is left out";
    bytes.remove_suffix(1);
  }
  const std::int64_t pairs = std::int64_t(bytes.size() / 2);
  std::int64_t rows = std::max<std::int64_t>(1, (pairs + width - 1) / width);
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
  const std::size_t given = std::min(count, bytes.size() / 2);
  const auto* pair = reinterpret_cast<const std::uint8_t*>(bytes.data());
  CellRows grid(int(rows), width);
  std::vector<std::uint8_t> attributes(count, kDefaultAttribute);
  std::vector<std::uint8_t> codes(cols);
  for (std::size_t at = 0; at < given; at += cols) {
    const std::size_t n = std::min(cols, given - at);
    std::uint8_t* attribute = attributes.data() + at;
    for (std::size_t i = 0; i < n; ++i, pair += 2) {
      codes[i] = pair[0];
      attribute[i] = pair[1];
    }
    grid.append(codes.data(), int(n));
  }
  Look look;
  takeFlags(look, record);
  CellGrid art = std::move(grid).finish();
  art.setColours(std::move(attributes), std::move(look));
  out.art = std::move(art);
  out.message = std::move(cut);
  return out;
}

XBinCells::XBinCells(std::string_view bytes) {
  constexpr std::size_t kHeader = 11;
  constexpr std::size_t kPalette = 48;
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
    look_.font.assign(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + size));
    look_.fontHeight = fontHeight;
    at += size;
  }
  look_.ice = (flags & kNonBlink) != 0;
  width_ = width;
  height_ = height;
  compressed_ = (flags & kCompressed) != 0;
  data_ = bytes.substr(at);
  dataAt_ = at;
  total_ = std::size_t(width) * std::size_t(height);
}

std::span<const std::uint8_t> XBinCells::take(std::size_t count, std::uint8_t* room) {
  count = std::min(count, total_ - given_);
  const auto* data = reinterpret_cast<const std::uint8_t*>(data_.data());
  if (!compressed_) {
    const std::size_t n = std::min(count, (data_.size() - next_) / 2);
    const std::span<const std::uint8_t> out(data + next_, 2 * n);
    next_ += 2 * n;
    given_ += n;
    return out;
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
      if (next >= data_.size()) break;
      kind = data[next] >> 6;
      const std::size_t length = (data[next] & 0x3F) + 1u;
      const bool oneChar = kind & 1, oneAttribute = kind & 2;
      std::size_t at = next + 1;
      const std::size_t need = (oneChar ? 1 : length) + (oneAttribute ? 1 : length);
      if (at + need > data_.size()) break;
      if (oneChar) c0 = data[at++];
      if (oneAttribute) a0 = data[at++];
      in = data + at;
      runLeft = length;
      next += 1 + need;
    }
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
  if (given_ >= total_) return height_;
  return int(std::max<std::size_t>(1, (given_ + std::size_t(width_) - 1) / std::size_t(width_)));
}

std::string XBinCells::cut() const {
  if (given_ >= total_) return std::string();
  const std::size_t cols = std::size_t(width_);
  return "This XBin's picture ends at byte " + std::to_string(dataAt_ + next_) + ", at row " +
         std::to_string(given_ / cols + 1) + ", column " + std::to_string(given_ % cols + 1) + " of its " +
         std::to_string(height_) + " rows: it is cut there";
}

Read readXBin(std::string_view bytes) {
  Read out;
  XBinCells xbin(bytes);
  if (!xbin.refused().empty()) {
    out.message = xbin.refused();
    return out;
  }
  // The cells are decoded before the grid is made, so that a header
  // promising more than its data holds costs what the data holds: a run
  // takes at least three bytes, so the data holds at most 22 cells a byte.
  const std::size_t total = std::size_t(xbin.width()) * std::size_t(xbin.height());
  const std::size_t most = xbin.compressed() ? std::min(total, 22 * bytes.size()) : total;
  std::vector<std::uint8_t> room(xbin.compressed() ? 2 * most : 0);
  const std::span<const std::uint8_t> pairs = xbin.take(most, room.data());
  Cells cells(xbin.rowsReached(), xbin.width());
  for (std::size_t k = 0; k < pairs.size() / 2; ++k) cells.put(pairs[2 * k], pairs[2 * k + 1]);
  out.message = xbin.cut();
  out.art = std::move(cells).finish(xbin.look());
  return out;
}

bool artName(std::string_view fileName) {
  return endsWith(fileName, ".ans") || endsWith(fileName, ".bin") || endsWith(fileName, ".xb");
}

Read readArt(std::string_view bytes, std::string_view fileName) {
  const sauce::Split parts = sauce::split(bytes);
  const sauce::Record* record = parts.record ? &*parts.record : nullptr;
  if (endsWith(fileName, ".ans")) return readAnsiArt(parts.text, record);
  if (endsWith(fileName, ".bin")) return readBin(parts.text, record);
  if (endsWith(fileName, ".xb")) {
    Read read = readXBin(parts.text);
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

}  // namespace colour
