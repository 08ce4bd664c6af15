#pragma once
// TheDraw fonts (.TDF): one file holds a list of fonts, each outline,
// block or colour, with glyphs for '!' to '~'. Needs no Qt.
#include "core/CellGrid.h"
#include "core/Drawing.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace thedraw {

enum class Type : std::uint8_t { Outline, Block, Colour };

struct Glyph {
  int width = 0;
  int height = 0;
  // Codes row by row, each row as wide as the glyph. An outline glyph's
  // letters name the pieces of its outline; a colour glyph's colours are
  // dropped, its characters kept.
  std::vector<std::vector<std::uint8_t>> rows;
};

struct Font {
  std::string name;
  Type type = Type::Block;
  int spacing = 0;  // blank columns between two glyphs
  std::array<std::optional<Glyph>, 94> glyphs;  // '!' to '~'
  int height = 0;   // of its tallest glyph
  const Glyph* glyph(char32_t c) const {
    return c >= U'!' && c <= U'~' && glyphs[c - U'!'] ? &*glyphs[c - U'!'] : nullptr;
  }
};

// Every font of a file; none, with why not, when the bytes are no TheDraw
// font file or its first font is broken. A later font that is broken ends
// the list.
std::optional<std::vector<Font>> read(std::string_view bytes, std::string& why);

// The code an outline glyph's letter stands for in the box style given
// (Slot counts as Single); any other code is itself.
std::uint8_t outlinePiece(std::uint8_t letter, drawing::Style style);

// One line of text lettered, glyphs side by side, spacing columns between
// them. A space is as wide as the font's spacing plus three columns; a
// small letter the font lacks is drawn as its capital, any other character
// it lacks is left out. Blank cells are empty. None when the line would be
// larger than a picture may be.
std::optional<CellGrid> letter(const Font& font, std::u32string_view text, drawing::Style outline);

}  // namespace thedraw
