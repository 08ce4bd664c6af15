#pragma once
// Coloured art read from the files of the boards: ANSI (.ANS), binary text
// (.BIN) and XBin (.XB). Every size and count is checked against the
// largest picture before anything is made for it, and a damaged file is cut
// or refused with one message saying what and where. Needs no Qt.
#include "core/ColourArt.h"
#include "core/PlainFile.h"
#include "core/Sauce.h"

#include <functional>
#include <memory>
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

// Bytes a reader takes a piece at a time, as many as size() in all.
class Pieces {
 public:
  virtual ~Pieces() = default;
  std::size_t size() const { return size_; }
  // The last keep bytes of the piece before (at most its length), then
  // bytes not yet given; only the kept ones once all are given. Valid until
  // the next call.
  virtual std::string_view next(std::size_t keep) = 0;

 protected:
  explicit Pieces(std::size_t size) : size_(size) {}

 private:
  std::size_t size_;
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
Read readBin(Pieces& bytes, const sauce::Record* record);
// An XBin: its header, palette, font and picture, compressed or not.
// 512-character fonts are refused.
Read readXBin(std::string_view bytes);
Read readXBin(Pieces& bytes);
// An XBin's cells as its data gives them, a piece at a time, for a reader
// that needs each once and makes nothing for the whole picture: the cells
// readXBin reads.
class XBinCells {
 public:
  // The XBin's bytes, its record taken off. When refused() is not empty,
  // it says why, as readXBin does, and there are no cells.
  explicit XBinCells(std::string_view bytes);
  // The same, from bytes that stay for as long as the cells are taken.
  explicit XBinCells(Pieces& bytes);
  XBinCells(const XBinCells&) = delete;
  XBinCells& operator=(const XBinCells&) = delete;
  const std::string& refused() const { return refused_; }
  int width() const { return width_; }
  int height() const { return height_; }
  bool compressed() const { return compressed_; }
  const Look& look() const { return look_; }
  // The next cells, at most count, as character and attribute pairs: in
  // place in the bytes when they are stored as they are and one piece holds
  // them, else decoded into room (2 * count bytes). Fewer only where the
  // data or the picture ends.
  std::span<const std::uint8_t> take(std::size_t count, std::uint8_t* room);
  // Once take has given all there is: the rows the data reached (at least
  // one), and what readXBin says of a picture cut short (empty when whole).
  int rowsReached() const;
  std::string cut() const;

 private:
  void readHeader();
  // The data after next taken on into the next piece: false, and nothing
  // more, once all are given.
  bool more(std::size_t& next);

  std::unique_ptr<Pieces> whole_;  // the bytes given whole, as a piece
  Pieces& in_;
  bool ended_ = false;
  std::string refused_;
  int width_ = 0, height_ = 0;
  bool compressed_ = false;
  Look look_;
  std::string_view data_;   // the piece of the data being taken
  std::size_t dataAt_ = 0;  // where data_ starts in the bytes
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

struct FileRead {
  Read read;
  // As sauce::split of the file's bytes gives them.
  std::optional<sauce::Record> record;
  std::string damage;
  // Why the file could not be read, as plainfile::read says.
  plainfile::Bytes::Failure failure = plainfile::Bytes::Failure::None;
  std::string why;
};
// readArt of the file at path, as plainfile::read would give its bytes, with
// no copy of them held: binary text and XBins are made a piece at a time as
// they are read, the record found from the file's end first. Each byte of
// the file goes to seen (when given) once, in order: seen is told to start
// again (an empty piece) when the file changed while it was read and is
// read again whole.
FileRead readArtFile(const char* path, std::int64_t maxBytes, std::string_view fileName,
                     const std::function<void(std::string_view)>& seen = {}, std::size_t piece = std::size_t(1) << 18);

}  // namespace colour
