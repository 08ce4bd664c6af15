#pragma once
// Cells of glyph codes as a PNG of one strike's glyphs in two colours. The
// image is 1-bit indexed pixels made and deflated in strips of cell rows,
// several strips at once, so memory stays a few strips however large the
// picture. No Qt.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "glyphs/GlyphTables.h"

namespace glyph_png {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// The colours an image can be drawn in, paper and ink.
enum class Colours { Screen, BlackOnWhite, GreyOnBlack };
inline constexpr Colours kDefaultColours = Colours::BlackOnWhite;
struct ColourPair {
  Colours id;
  std::string_view name;     // on the command line: "screen", "black-on-white", "grey-on-black"
  std::string_view caption;  // for people: "as on screen", "black on white", "light grey on black"
  // For Screen, the canvas's in the window's default style; the window
  // draws with its own palette's.
  Rgb paper;
  Rgb ink;
};
// Every pair, in the order a choice offers them.
std::span<const ColourPair> colourPairs();
const ColourPair& colourPair(Colours id);
std::optional<Colours> coloursNamed(std::string_view name);

// Takes the next bytes of the image; false when they cannot be written,
// which ends the image. The sink knows why.
using Sink = std::function<bool(std::string_view bytes)>;
// Fills codes with the codes of row `row` (1 to rows), cols of them.
using RowCodes = std::function<void(int row, std::uint8_t* codes)>;

// Writes rows by cols cells, ink on paper; false when out refuses the bytes
// (error left empty), or with the reason when it fails itself. rowCodes is
// called in order of rows, on the calling thread.
bool write(int rows, int cols, const RowCodes& rowCodes, const glyph_tables::Strike& strike, Rgb paper, Rgb ink,
           const Sink& out, std::string* error);

}  // namespace glyph_png
