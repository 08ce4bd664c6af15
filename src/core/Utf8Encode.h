#pragma once
// Codes as UTF-8, the one encoder of the program. Needs no Qt: the program
// converts a file with it before Qt is loaded.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "core/CellGrid.h"

#include "core/TextSize.h"

namespace utf8 {

// The UTF-8 of a code in its first size bytes. Every glyph of the code
// page lies in the Basic Multilingual Plane, so three bytes hold any.
struct Encoded {
  char bytes[3];
  std::uint8_t size;
};
static_assert(sizeof(Encoded) == 4);

// Codes 1 to 31 and 127 as their symbols, code 0 as a space.
const std::array<Encoded, 256>& table();

// Cells from (top, left) to (bottom, right), 1-based and inclusive.
struct CellRect {
  int top = 1;
  int left = 1;
  int bottom = 0;
  int right = 0;
  static CellRect whole(const CellGrid& grid) { return {1, 1, grid.rows(), grid.cols()}; }
  bool isEmpty() const { return bottom < top || right < left; }
};

// The cells of a rectangle inside the grid, rows joined by lineEnd (and one
// after the last row if asked). Each row ends at its last cell that is not
// empty, as text from other programs does; an empty cell before it is a space.
std::string encodeCells(const CellGrid& grid, const CellRect& rect, std::string_view lineEnd, bool finalLineEnd);

// Writes up to four bytes at out, of which the code's are kept: what
// follows overwrites the rest.
inline char* put(const Encoded* t, char* out, std::uint8_t code) {
  static_assert(std::endian::native == std::endian::little, "the size is read as the high byte");
  std::uint32_t e;
  std::memcpy(&e, &t[code], 4);  // one load and one store a code
  std::memcpy(out, &e, 4);
  return out + (e >> 24);
}

// How many codes are encoded between two calls on room, so that a buffer
// of a few tens of kilobytes takes each piece.
inline constexpr std::ptrdiff_t kPiece = 8192;

// The text form (lines joined by CR LF, one code a byte) as UTF-8 with
// lineEnd between lines, and a last line end with finalLineEnd; every code
// of a line is written and nothing is added to it. Written a piece at a time: room(dst, n) returns where at least
// n more bytes can be written, dst when they fit there. Returns the end of
// what was written.
template <typename Room>
char* encodeText(std::string_view text, std::string_view lineEnd, bool finalLineEnd, char* dst, Room room) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::uint8_t* const end = s + text.size();
  const Encoded* t = table().data();
  const auto endSize = std::ptrdiff_t(lineEnd.size());
  auto line = [&](const std::uint8_t* from, const std::uint8_t* to, bool last) {
    for (const std::uint8_t* p = from; p < to;) {
      const std::uint8_t* stop = p + std::min(kPiece, to - p);
      // In locals: a store through a char may alias anything reached by
      // reference, which would reload both for every code.
      const Encoded* const codes = t;
      char* out = room(dst, 3 * (stop - p) + 1);
      for (; p < stop; ++p) out = put(codes, out, *p);
      dst = out;
    }
    if (!last || finalLineEnd) {
      dst = room(dst, endSize);
      std::memcpy(dst, lineEnd.data(), lineEnd.size());
      dst += endSize;
    }
  };
  // Lines end at CR LF; a CR alone is a code of its own.
  const std::uint8_t* start = s;
  for (const std::uint8_t* p = s;;) {
    const auto* cr = static_cast<const std::uint8_t*>(std::memchr(p, '\r', std::size_t(end - p)));
    if (!cr) break;
    p = cr + 1;
    if (p < end && *p == '\n') {
      line(start, cr, false);
      start = ++p;
    }
  }
  line(start, end, true);
  return dst;
}

// The bytes of encodeText handed to write a piece of at most some tens of
// kilobytes at a time, so a file is written without the whole text held as
// UTF-8. Once write refuses a piece it is given no more; returns whether it
// took all.
bool writeText(std::string_view text, std::string_view lineEnd, bool finalLineEnd,
               const std::function<bool(std::string_view)>& write);

// A code page 437 file's picture, for its export as UTF-8: the text open
// reads from it (the last line end, which save adds, dropped) and its size.
// Its rows are the file's lines, each cell of them a code, so the export
// writes what open and a save as UTF-8 would, with no grid built.
struct FilePicture {
  explicit FilePicture(std::string_view file);
  // Whether the text makes a picture at all; check before writing anything.
  bool fits() const;
  // The picture as UTF-8, every line ended with lineEnd, through writeText.
  bool write(std::string_view lineEnd, const std::function<bool(std::string_view)>& write) const;

  std::string_view text;
  textform::Size size;
};

}  // namespace utf8
