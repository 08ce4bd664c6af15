#pragma once
// The picture as a PNG, drawn as the canvas draws it: the same glyph tables
// of the same face, every cell, in a chosen pair of colours.
#include "glyphs/GlyphPng.h"
#include "glyphs/GlyphTables.h"
#include "model/CellGrid.h"

#include <QString>

namespace png_export {

// 1: the face at its own size (Terminus 6 by 12 pixels a cell); 2: twice
// that each way (Terminus's 24-pixel strike, the VGA faces' pixels doubled).
inline constexpr int kScales[] = {1, 2};
bool isScale(int scale);

// Takes the next bytes of the image; false when they cannot be written,
// which ends the image. The sink knows why.
using Sink = glyph_png::Sink;

// Writes the whole grid to out; false when out refuses the bytes, or with
// libpng's reason when it fails itself. Needs a running QGuiApplication:
// "as on screen" is the application palette's paper and ink, as the canvas
// draws with.
bool write(const CellGrid& grid, int scale, glyph_tables::Face face, glyph_png::Colours colours, const Sink& out,
           QString* error);

}  // namespace png_export
