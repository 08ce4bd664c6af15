#pragma once
// The colours the window's PNG export draws in: the pairs of glyph_png,
// but "as on screen", which is the application palette's paper and ink, as
// the canvas draws with. The image itself is grid_png's.
#include "glyphs/GlyphPng.h"
#include "glyphs/GlyphTables.h"
#include "glyphs/GridPng.h"

#include <string>

class CellGrid;

namespace png_export {

// Needs a running QGuiApplication.
glyph_png::ColourPair colourPair(glyph_png::Colours colours);

// The face a coloured picture's image is drawn in: the 9-pixel VGA face
// for art spaced 9 pixels shown in the 8-pixel one, else the face shown.
glyph_tables::Face colourFace(const CellGrid& art, glyph_tables::Face shown);
// A coloured picture's image in its own colours, at one pixel a font pixel.
grid_png::Written writeColour(const CellGrid& art, glyph_tables::Face shown, const std::string& path);

}  // namespace png_export
