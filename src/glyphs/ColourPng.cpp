#include "glyphs/ColourPng.h"

#include "glyphs/PngStrips.h"

#include <array>
#include <cstring>

namespace grid_png {
namespace {

// Each bit of a byte as the nibble 0xF in its place: bit i is nibble i, so
// the glyph row's leftmost pixel lands in the high nibble, first in the PNG.
constexpr std::array<std::uint32_t, 256> kNibbles = [] {
  std::array<std::uint32_t, 256> t{};
  for (std::uint32_t b = 0; b < 256; ++b)
    for (int i = 0; i < 8; ++i)
      if (b >> i & 1) t[b] |= 0xFu << (4 * i);
  return t;
}();

// An attribute's two colour indices, each repeated in every nibble.
struct Shade {
  std::uint64_t fore = 0;
  std::uint64_t back = 0;
};
using Shades = std::array<Shade, 256>;

Shades shadesOf(bool ice) {
  Shades s;
  constexpr std::uint64_t kEvery = 0x1111111111111111ull;
  for (int a = 0; a < 256; ++a) {
    s[std::size_t(a)].fore = colour::foreground(std::uint8_t(a)) * kEvery;
    s[std::size_t(a)].back = colour::shownBackground(std::uint8_t(a), ice) * kEvery;
  }
  return s;
}

void put32(std::uint8_t* at, std::uint32_t v) {
  at[0] = std::uint8_t(v >> 24);
  at[1] = std::uint8_t(v >> 16);
  at[2] = std::uint8_t(v >> 8);
  at[3] = std::uint8_t(v);
}

// One image line of a row of 8-pixel cells, after its filter byte: each
// cell four whole bytes.
void colourLine8(const std::uint8_t* codes, const std::uint8_t* attributes, int cols, const glyph_tables::Strike& m,
                 int y, const Shades& shades, std::uint8_t* out) {
  *out++ = 0;
  const std::size_t cellHeight = std::size_t(m.cellHeight);
  const std::uint32_t* row = m.rows + y;
  for (int c = 0; c < cols; ++c, out += 4) {
    const std::uint32_t ink = kNibbles[row[std::size_t(codes[c]) * cellHeight] & 0xFF];
    const Shade& s = shades[attributes[c]];
    put32(out, (ink & std::uint32_t(s.fore)) | (~ink & std::uint32_t(s.back)));
  }
}

// One image line of a row of cells, after its filter byte (none): two
// pixels a byte, the left one high. Cells are at most 9 pixels wide, so a
// cell's 36 bits and the 28 still held fit the accumulator.
void colourLine(const std::uint8_t* codes, const std::uint8_t* attributes, int cols, const glyph_tables::Strike& m,
                int y, const Shades& shades, std::uint8_t* out) {
  *out++ = 0;
  const std::size_t cellHeight = std::size_t(m.cellHeight);
  const std::uint32_t* row = m.rows + y;
  const int bits = 4 * m.cellWidth;
  const std::uint64_t cell = (std::uint64_t(1) << bits) - 1;
  std::uint64_t acc = 0;
  int held = 0;  // nibbles
  for (int c = 0; c < cols; ++c) {
    const std::uint32_t glyph = row[std::size_t(codes[c]) * cellHeight];
    const std::uint64_t ink = kNibbles[glyph & 0xFF] | std::uint64_t(kNibbles[glyph >> 8 & 0xFF]) << 32;
    const Shade& s = shades[attributes[c]];
    acc = acc << bits | (((ink & s.fore) | (~ink & s.back)) & cell);
    held += m.cellWidth;
    while (held >= 8) {
      held -= 8;
      put32(out, std::uint32_t(acc >> (4 * held)));
      out += 4;
    }
  }
  for (; held >= 2; ++out) {
    held -= 2;
    *out = std::uint8_t(acc >> (4 * held));
  }
  if (held == 1) *out = std::uint8_t((acc & 0xF) << 4);
}

const char* unfit(const CellGrid& art) {
  if (!art.coloured()) return "the picture has no colours";
  const colour::Look& look = art.look();
  if (!look.font.empty() && (!look.hasOwnFont() || look.fontHeight > 32))
    return "the picture's font is not 256 glyphs of 1 to 32 rows";
  return nullptr;
}

}  // namespace

ArtStrike::ArtStrike(const colour::Look& art, glyph_tables::Face face) : strike_(glyph_tables::screenStrike(face)) {
  if (!art.hasOwnFont()) return;
  const std::size_t height = std::size_t(art.fontHeight);
  own_.resize(256 * height);
  for (std::size_t code = 0; code < 256; ++code)
    for (std::size_t y = 0; y < height; ++y) {
      const std::uint32_t b = art.font[code * height + y];
      const bool lineDrawing = code >= 0xC0 && code <= 0xDF;
      own_[code * height + y] = art.nineColumns ? (b << 1 | (lineDrawing ? (b & 1) : 0)) : b;
    }
  strike_ = {0, art.nineColumns ? 9 : 8, art.fontHeight, own_.data()};
}

bool writeColour(const CellGrid& grid, glyph_tables::Face face, const glyph_png::Sink& out, std::string* error) {
  if (const char* why = unfit(grid)) {
    if (error) *error = why;
    return false;
  }
  const colour::Look& art = grid.look();
  const ArtStrike strike(art, face);
  const glyph_tables::Strike& m = strike.strike();
  // A line's accumulator holds one cell of at most 9 pixels.
  if (m.cellWidth > 9) {
    if (error) *error = "no coloured image is drawn in cells that wide";
    return false;
  }
  std::array<glyph_png::Rgb, 16> palette;
  for (std::size_t i = 0; i < palette.size(); ++i)
    palette[i] = {art.palette[i][0], art.palette[i][1], art.palette[i][2]};
  const int cols = grid.cols();
  // Four bits a pixel are four times the plain image's to deflate: every
  // core there is, each with more strips a batch.
  const png_strips::Image image{grid.rows(), cols, m.cellWidth, m.cellHeight, 4, palette, 32, 8};
  const Shades shades = shadesOf(art.ice);
  std::vector<std::uint8_t> codes;
  int top = 0;
  if (grid.rows() >= 1 && cols >= 1) codes.resize(std::size_t(png_strips::batchRows(image)) * std::size_t(cols));
  return png_strips::write(
      image,
      [&](int first, int count) {
        top = first;
        for (int r = 0; r < count; ++r)
          grid.copyRow(first + r + 1, 1, cols, codes.data() + std::size_t(r) * std::size_t(cols));
      },
      [&](int line, std::uint8_t* pixels) {
        const int row = line / m.cellHeight;
        (m.cellWidth == 8 ? colourLine8 : colourLine)(codes.data() + std::size_t(row) * std::size_t(cols),
                                                      grid.rowAttributes(top + row + 1), cols, m,
                                                      line % m.cellHeight, shades, pixels);
      },
      out, error);
}

Written writeColourFile(const CellGrid& art, glyph_tables::Face face, const std::string& path,
                        safefile::Options options) {
  return writeImageFile(
      [&](const glyph_png::Sink& out, std::string* error) { return writeColour(art, face, out, error); }, path,
      options);
}

}  // namespace grid_png
