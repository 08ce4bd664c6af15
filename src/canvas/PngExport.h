#pragma once
// The picture as a PNG, drawn as the canvas draws it: the same glyphs of the
// same strike in the same two colours, every cell. The image is written a
// row of cells at a time as 1-bit indexed pixels, so memory stays a few rows
// of pixels however large the picture.
#include "model/CellGrid.h"

#include <QString>

class QIODevice;

namespace png_export {

// 1: the 12-pixel strike, 6 by 12 pixels a cell; 2: the 24-pixel strike.
inline constexpr int kScales[] = {1, 2};
bool isScale(int scale);

// Writes the whole grid to out; false, with the reason, when out refuses
// the bytes. Needs a running QApplication (the glyphs and the colours).
bool write(const CellGrid& grid, int scale, QIODevice& out, QString* error);

}  // namespace png_export
