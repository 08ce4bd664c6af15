#pragma once
// The glyphs of the bundled font's strikes, one bit a pixel, made from the
// font itself when the program is built. The canvas, its zoomed views and the
// PNG writer all draw from these, so they cannot disagree. No Qt.
#include <cstddef>
#include <cstdint>
#include <span>

namespace glyph_tables {

struct Strike {
  int pixels = 0;  // the strike's size, as the font names it
  int cellWidth = 0;
  int cellHeight = 0;
  // 256 * cellHeight rows, code after code; the leftmost pixel of a row is
  // bit cellWidth - 1. Code 0 and the space are blank.
  const std::uint32_t* rows = nullptr;

  std::uint32_t row(std::uint8_t code, int y) const {
    return rows[std::size_t(code) * std::size_t(cellHeight) + std::size_t(y)];
  }
  bool inked(std::uint8_t code, int x, int y) const { return (row(code, y) >> (cellWidth - 1 - x) & 1u) != 0; }
};

// Every strike the program draws with, smallest first.
std::span<const Strike> strikes();
// The strike of exactly that size, or null.
const Strike* strike(int pixels);

}  // namespace glyph_tables
