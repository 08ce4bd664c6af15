#pragma once
// What a coloured picture is drawn with beyond its cells: the sixteen
// colours, whether the background's high bit is blink or bright (iCE), the
// letter spacing, the font the art names and an XBin's own font. Needs no Qt.
#include <array>
#include <cstdint>
#include <string>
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

inline std::uint8_t foreground(std::uint8_t attribute) { return attribute & 0x0F; }
inline std::uint8_t background(std::uint8_t attribute) { return attribute >> 4; }
// Whether the cell blinks: without iCE colours, the background's high bit.
inline bool blinks(std::uint8_t attribute, bool ice) { return !ice && (attribute & 0x80) != 0; }
// The colour the background shows in: with iCE all four bits, else the low three.
inline std::uint8_t shownBackground(std::uint8_t attribute, bool ice) {
  return ice ? background(attribute) : std::uint8_t(background(attribute) & 7);
}

struct Look {
  Palette palette = kVgaPalette;
  bool ice = false;          // the background's high bit is bright, not blink
  bool nineColumns = false;  // 9-pixel letter spacing (SAUCE's flags)
  std::string fontName;      // the font SAUCE names ("IBM VGA"); empty for none
  // An XBin's own font: 256 glyphs of fontHeight rows, a byte a row, 8
  // pixels wide with the highest bit leftmost; empty for none.
  std::vector<std::uint8_t> font;
  int fontHeight = 0;

  bool hasOwnFont() const { return !font.empty() && fontHeight >= 1 && font.size() == 256 * std::size_t(fontHeight); }
  bool operator==(const Look&) const = default;
};

}  // namespace colour
