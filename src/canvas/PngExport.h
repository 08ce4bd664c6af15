#pragma once
// The picture as a PNG, drawn as the canvas draws it: the same glyph tables
// of the same strike in the window's two colours, every cell.
#include "glyphs/GlyphPng.h"
#include "model/CellGrid.h"

#include <QString>

namespace png_export {

// 1: the 12-pixel strike, 6 by 12 pixels a cell; 2: the 24-pixel strike.
inline constexpr int kScales[] = {1, 2};
bool isScale(int scale);

// Takes the next bytes of the image; false when they cannot be written,
// which ends the image. The sink knows why.
using Sink = glyph_png::Sink;

// Writes the whole grid to out; false when out refuses the bytes, or with
// libpng's reason when it fails itself. Needs a running QGuiApplication (the
// colours; the glyphs come from the tables).
bool write(const CellGrid& grid, int scale, const Sink& out, QString* error);

}  // namespace png_export
