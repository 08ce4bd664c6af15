#pragma once
// The colours the window's PNG export draws in: the pairs of glyph_png,
// but "as on screen", which is the application palette's paper and ink, as
// the canvas draws with. The image itself is grid_png's.
#include "glyphs/GlyphPng.h"

namespace png_export {

// Needs a running QGuiApplication.
glyph_png::ColourPair colourPair(glyph_png::Colours colours);

}  // namespace png_export
