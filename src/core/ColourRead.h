#pragma once
// Coloured art read from the files of the boards: ANSI (.ANS), binary text
// (.BIN) and XBin (.XB). Every size and count is checked against the
// largest picture before anything is made for it, and a damaged file is cut
// or refused with one message saying what and where. Needs no Qt.
#include "core/ColourArt.h"
#include "core/Sauce.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace colour {

struct Read {
  std::optional<CellGrid> art;  // a coloured grid; none when refused
  // What was cut or refused, and where; empty when the file was read whole.
  std::string message;
};

// ANSI art with its colours, on a screen as wide as the record's width
// (else 80), as ansi::read places the characters with DOS's wrap, at once
// (the size ansilove gives such art too); the record's flags and font name
// are kept.
Read readAnsiArt(std::string_view bytes, const sauce::Record* record);
// Character and attribute pairs, row after row, as wide as a binary text
// record says (twice its file type) or 160 columns; a last row left short
// is filled with empty cells in the default colours.
Read readBin(std::string_view bytes, const sauce::Record* record);
// An XBin: its header, palette, font and picture, compressed or not.
// 512-character fonts are refused.
Read readXBin(std::string_view bytes);
// An XBin's cells as its data gives them, a piece at a time, for a reader
// that needs each once and makes nothing for the whole picture: the cells
// readXBin reads.
class XBinCells {
 public:
  // The XBin's bytes, its record taken off. When refused() is not empty,
  // it says why, as readXBin does, and there are no cells.
  explicit XBinCells(std::string_view bytes);
  const std::string& refused() const { return refused_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool compressed() const { return compressed_; }
  const Look& look() const { return look_; }
  // The next cells, at most count, as character and attribute pairs: in
  // place in the bytes when they are stored as they are, else decoded into
  // room (2 * count bytes). Fewer only where the data or the picture ends.
  std::span<const std::uint8_t> take(std::size_t count, std::uint8_t* room);
  // Once take has given all there is: the rows the data reached (at least
  // one), and what readXBin says of a picture cut short (empty when whole).
  int rowsReached() const;
  std::string cut() const;

 private:
  std::string refused_;
  int width_ = 0, height_ = 0;
  bool compressed_ = false;
  Look look_;
  std::string_view data_;
  std::size_t dataAt_ = 0;  // where the data starts in the bytes
  std::size_t total_ = 0, given_ = 0;
  std::size_t next_ = 0;  // in data_: the next run (or cell pair) not yet taken
  // What is left of a run taken part of.
  std::size_t runLeft_ = 0;
  const std::uint8_t* runBytes_ = nullptr;
  std::uint8_t kind_ = 0, c0_ = 0, a0_ = 0;
};
// Whether a file of this name is coloured art: .ans, .bin or .xb, in any case.
bool artName(std::string_view fileName);
// The file read by its name's extension (.ans, .bin, .xb, in any case),
// its SAUCE record taken off first.
Read readArt(std::string_view bytes, std::string_view fileName);

}  // namespace colour
