#pragma once
// Cells and text as UTF-8: each code as the Unicode character of its glyph,
// and UTF-8 text back to codes. Works on a grid and a rectangle of its
// cells, so the whole picture, a selection and a file all convert alike.
#include "model/CellGrid.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <optional>

namespace utf8 {

// Cells from (top, left) to (bottom, right), 1-based and inclusive.
struct CellRect {
  int top = 1;
  int left = 1;
  int bottom = 0;
  int right = 0;
  static CellRect whole(const CellGrid& grid) { return {1, 1, grid.rows(), grid.cols()}; }
  bool isEmpty() const { return bottom < top || right < left; }
};

// The UTF-8 of one code: codes 1 to 31 and 127 their symbols, code 0 a space.
QByteArrayView encode(std::uint8_t code);

// The cells of a rectangle inside the grid, rows joined by lineEnd (and one
// after the last row if asked); an empty cell is a space.
QByteArray fromCells(const CellGrid& grid, const CellRect& rect, QByteArrayView lineEnd, bool finalLineEnd);

// The text form (lines joined by CR LF, one code a byte) as UTF-8 with
// lineEnd between lines. With padTo, short lines are filled with spaces to
// that many characters, as the picture's grid fills them; with finalLineEnd
// the last line ends too. Thus fromText(text, end, measure(text).cols, true)
// is the picture the text makes, with no grid built.
QByteArray fromText(QByteArrayView text, QByteArrayView lineEnd, qsizetype padTo = 0, bool finalLineEnd = false);

// Where the first byte sequence that is not UTF-8 starts: a stray or missing
// continuation byte, an overlong form, a surrogate, or past U+10FFFF.
std::optional<qsizetype> firstInvalid(QByteArrayView bytes);

struct Decoded {
  QByteArray text;             // the text form: CR LF between lines
  std::int64_t unmapped = 0;   // characters with no glyph, now "?"
};
// UTF-8 (see firstInvalid) as the text form: every line end, CR LF, LF or
// a lone CR, becomes CR LF; every other character its code, "?" when code
// page 437 has no glyph for it. A byte order mark at the start is not a
// character. Bytes that are not UTF-8 become "?" each.
Decoded toText(QByteArrayView bytes);

// Valid UTF-8 holding at least one character of more than one byte, each of
// which has a code page 437 glyph. A byte order mark at the start counts as
// such a character: it declares the text UTF-8.
bool isGlyphText(QByteArrayView bytes);

}  // namespace utf8
