#pragma once
// Coloured character art as PC text mode shows it: each cell's character
// and attribute (foreground 0-15 in the low four bits, background in the
// high four, whose high bit is blink or, with iCE colours, a bright
// background), the sixteen colours, and the font the art asks for. Needs no
// Qt.
#include "core/CellGrid.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace colour {

using Rgb = std::array<std::uint8_t, 3>;
using Palette = std::array<Rgb, 16>;

// The VGA text-mode palette in PC attribute order.
inline constexpr Palette kVgaPalette = {{{0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00},
                                         {0x00, 0xAA, 0xAA}, {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA},
                                         {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA}, {0x55, 0x55, 0x55},
                                         {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
                                         {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55},
                                         {0xFF, 0xFF, 0xFF}}};
// Light grey on black.
inline constexpr std::uint8_t kDefaultAttribute = 0x07;
// ANSI's colours 0-7 (SGR 30-37, 40-47) as PC attribute colours.
inline constexpr std::array<std::uint8_t, 8> kAnsiToPc = {0, 4, 2, 6, 1, 5, 3, 7};

inline std::uint8_t foreground(std::uint8_t attribute) { return attribute & 0x0F; }
inline std::uint8_t background(std::uint8_t attribute) { return attribute >> 4; }

struct Art {
  CellGrid grid;                          // the characters
  std::vector<std::uint8_t> attributes;   // a byte a cell, in grid.index() order
  Palette palette = kVgaPalette;
  bool ice = false;          // the background's high bit is bright, not blink
  bool nineColumns = false;  // 9-pixel letter spacing (SAUCE's flags)
  std::string fontName;      // the font SAUCE names ("IBM VGA"); empty for none
  // An XBin's own font: 256 glyphs of fontHeight rows, a byte a row, 8
  // pixels wide with the highest bit leftmost; empty for none.
  std::vector<std::uint8_t> font;
  int fontHeight = 0;

  std::uint8_t at(int row, int col) const { return attributes[grid.index(row, col)]; }
};

}  // namespace colour
