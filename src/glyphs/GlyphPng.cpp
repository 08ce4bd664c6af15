/*
 * Draws cells of glyph codes as 1-bit image lines and hands them to png_strips::write, which
 * deflates them and passes the file's bytes to the sink. One buffer of codes is shared by the two
 * callbacks: the batch callback refills it on the calling thread, and the line callback reads it,
 * possibly on several threads at once. This holds because a batch is asked for only after every
 * strip of the one before is written.
 */
#include "glyphs/GlyphPng.h"

#include "glyphs/PngStrips.h"

#include <algorithm>
#include <vector>

namespace glyph_png {
namespace {

// The text screen's are the VGA's light grey on black.
constexpr ColourPair kPairs[] = {
    {Colours::Screen, "screen", "as on screen", {0xEF, 0xEF, 0xEF}, {0x00, 0x00, 0x00}},
    {Colours::BlackOnWhite, "black-on-white", "black on white", {0xFF, 0xFF, 0xFF}, {0x00, 0x00, 0x00}},
    {Colours::GreyOnBlack, "grey-on-black", "light grey on black", {0x00, 0x00, 0x00}, {0xAA, 0xAA, 0xAA}},
};

void put32(std::uint8_t* at, std::uint32_t v) {
  at[0] = std::uint8_t(v >> 24);
  at[1] = std::uint8_t(v >> 16);
  at[2] = std::uint8_t(v >> 8);
  at[3] = std::uint8_t(v);
}

// One image row of the cells' glyphs, leftmost pixel in the top bit, after
// the row's filter byte (none).
void glyphRow(const std::uint8_t* codes, int cols, const glyph_tables::Strike& m, int y, std::uint8_t* out) {
  *out++ = 0;
  const std::size_t cellHeight = std::size_t(m.cellHeight);
  const std::uint32_t* row = m.rows + y;
  std::uint64_t acc = 0;
  int held = 0;
  for (int c = 0; c < cols; ++c) {
    // Glyph rows must have no bits above cellWidth, or they would smear into the cell on the left.
    acc = acc << m.cellWidth | row[std::size_t(codes[c]) * cellHeight];
    held += m.cellWidth;
    if (held >= 32) {
      // Six cells 6 wide hold 36 bits: the top 32 go out and 4 stay.
      held -= 32;
      put32(out, std::uint32_t(acc >> held));
      out += 4;
    }
  }
  for (; held >= 8; out++) {
    held -= 8;
    *out = std::uint8_t(acc >> held);
  }
  // Left-aligns the last pixels: 2 left over are shifted up by 6.
  if (held > 0) *out = std::uint8_t(acc << (8 - held));
}

}  // namespace

std::span<const ColourPair> colourPairs() { return kPairs; }

// Each Colours value needs its entry in kPairs, as the search result is dereferenced unchecked.
const ColourPair& colourPair(Colours id) {
  return *std::find_if(std::begin(kPairs), std::end(kPairs), [id](const ColourPair& p) { return p.id == id; });
}

std::optional<Colours> coloursNamed(std::string_view name) {
  for (const ColourPair& p : kPairs)
    if (p.name == name) return p.id;
  return std::nullopt;
}

bool write(int rows, int cols, const RowCodes& rowCodes, const glyph_tables::Strike& strike, Rgb paper, Rgb ink,
           const Sink& sink, std::string* error) {
  const Rgb palette[] = {paper, ink};
  const png_strips::Image image{rows, cols, strike.cellWidth, strike.cellHeight, 1, palette};
  std::vector<std::uint8_t> codes;
  // Sizes below 1 get no buffer; png_strips::write refuses them before calling back.
  if (rows >= 1 && cols >= 1) codes.resize(std::size_t(png_strips::batchRows(image)) * std::size_t(cols));
  return png_strips::write(
      image,
      [&](int first, int count) {
        for (int r = 0; r < count; ++r) rowCodes(first + r + 1, codes.data() + std::size_t(r) * std::size_t(cols));
      },
      [&](int line, std::uint8_t* out) {
        glyphRow(codes.data() + std::size_t(line / strike.cellHeight) * std::size_t(cols), cols, strike,
                 line % strike.cellHeight, out);
      },
      sink, error);
}

}  // namespace glyph_png
