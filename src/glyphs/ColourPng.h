#pragma once
// Coloured art as a PNG file: each cell's glyph in its foreground on its
// background, one pixel a font pixel, in 4-bit indices of the art's sixteen
// colours. The plain picture's image stays GridPng's. No Qt.
#include "core/ColourArt.h"
#include "core/SafeFile.h"
#include "glyphs/GlyphPng.h"
#include "glyphs/GlyphTables.h"
#include "glyphs/GridPng.h"

#include <cstdint>
#include <string>
#include <vector>

namespace grid_png {

// The glyphs art is drawn in: its own font when it has one (8 pixels wide,
// 9 with letter spacing, the ninth column blank but for C0-DF, which repeat
// the eighth as the VGA does), else the face's screen strike as the face
// draws it (the face, not the art's spacing, chooses vga8 or vga9).
class ArtStrike {
 public:
  ArtStrike(const colour::Look& art, glyph_tables::Face face);
  ArtStrike(const ArtStrike&) = delete;
  ArtStrike& operator=(const ArtStrike&) = delete;
  const glyph_tables::Strike& strike() const { return strike_; }

 private:
  std::vector<std::uint32_t> own_;
  glyph_tables::Strike strike_;
};

// Every cell of a coloured grid into out; as glyph_png::write. Refused with
// a reason when the grid is plain or its font is not whole.
bool writeColour(const CellGrid& art, glyph_tables::Face face, const glyph_png::Sink& out, std::string* error);

// writeColour into the file at path, as writeFile.
Written writeColourFile(const CellGrid& art, glyph_tables::Face face, const std::string& path,
                        safefile::Options options = {});

}  // namespace grid_png
