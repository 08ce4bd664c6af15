#pragma once
// Cells as UTF-8, each code as the Unicode character of its glyph, and the
// checks that tell UTF-8 text. Works on a grid and a rectangle of its cells,
// so the whole picture, a selection and a file all convert alike.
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
// after the last row if asked). Each row ends at its last cell that is not
// empty, as text from other programs does; an empty cell before it is a space.
QByteArray fromCells(const CellGrid& grid, const CellRect& rect, QByteArrayView lineEnd, bool finalLineEnd);

// The length of the UTF-8 sequence at s[i] (i < n) and its code point in cp;
// 0 when the bytes there are none: a stray or missing continuation byte, an
// overlong form, a surrogate, or past U+10FFFF.
inline int decodeAt(const std::uint8_t* s, qsizetype n, qsizetype i, char32_t& cp) {
  const std::uint8_t b = s[i];
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  auto cont = [&](qsizetype k, std::uint8_t lo = 0x80, std::uint8_t hi = 0xBF) {
    return i + k < n && s[i + k] >= lo && s[i + k] <= hi;
  };
  if (b >= 0xC2 && b <= 0xDF) {
    if (!cont(1)) return 0;
    cp = char32_t(b & 0x1F) << 6 | (s[i + 1] & 0x3F);
    return 2;
  }
  if (b >= 0xE0 && b <= 0xEF) {
    // No overlong form (E0 needs A0 up) and no surrogate (ED stops at 9F).
    const std::uint8_t lo = b == 0xE0 ? 0xA0 : 0x80;
    const std::uint8_t hi = b == 0xED ? 0x9F : 0xBF;
    if (!cont(1, lo, hi) || !cont(2)) return 0;
    cp = char32_t(b & 0x0F) << 12 | char32_t(s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F);
    return 3;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    const std::uint8_t lo = b == 0xF0 ? 0x90 : 0x80;
    const std::uint8_t hi = b == 0xF4 ? 0x8F : 0xBF;
    if (!cont(1, lo, hi) || !cont(2) || !cont(3)) return 0;
    cp = char32_t(b & 0x07) << 18 | char32_t(s[i + 1] & 0x3F) << 12 | char32_t(s[i + 2] & 0x3F) << 6 |
         (s[i + 3] & 0x3F);
    return 4;
  }
  return 0;
}

// Where the first byte sequence that is not UTF-8 (see decodeAt) starts.
std::optional<qsizetype> firstInvalid(QByteArrayView bytes);

// The byte order mark that may open UTF-8 text; not a character of it.
inline bool startsWithMark(QByteArrayView bytes) { return bytes.startsWith("\xEF\xBB\xBF"); }

// Valid UTF-8 holding at least one character of more than one byte: text
// no code page holds as it is. A byte order mark at the start counts: it
// declares the text UTF-8.
bool isWideText(QByteArrayView bytes);

}  // namespace utf8
