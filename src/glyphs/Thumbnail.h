#pragma once
// A picture as a file manager's thumbnail: drawn in the IBM VGA font (its
// 9-pixel spacing and an XBin's own font when the art has them; plain
// pictures light grey on black, as on a PC's screen), then made smaller by
// averaging each thumbnail pixel's area of the full drawing. The full
// drawing is never made: cells are read a row at a time and each glyph
// stands for itself as blocks of its pixels' averages no larger than a
// thumbnail pixel, so a picture of millions of cells costs a pass over its
// cells and the thumbnail's own pixels. A picture smaller than the size
// asked is drawn at its own. No Qt.
#include "core/CellGrid.h"
#include "core/SafeFile.h"
#include "glyphs/GlyphPng.h"
#include "glyphs/GridPng.h"

#include <cstdint>
#include <functional>
#include <string>

namespace thumbnail {

// The largest longer side a thumbnail is asked for; freedesktop's largest
// is 1024.
inline constexpr int kMostSize = 4096;

struct Size {
  int width = 0;
  int height = 0;
};

// An image of width by height pixels fitted, in its proportions, into a
// square of longest: as it is when it fits, else its longer side longest
// and the other at least one pixel.
Size fitted(long long width, long long height, int longest);

// A picture's cells as a thumbnail takes them, a row at a time from the
// top, so that they need not all be held: the codes of row `row` (1 to
// rows), cols of them, and their attributes when the picture is coloured.
using Rows = std::function<void(int row, std::uint8_t* codes, std::uint8_t* attributes)>;
struct Cells {
  int rows = 0;
  int cols = 0;
  const colour::Look* look = nullptr;  // a coloured picture's; none for a plain one
  Rows row;
};
Cells cellsOf(const CellGrid& grid);

// The thumbnail of the cells, at most longest (1 to kMostSize) pixels on
// its longer side, as an 8-bit RGB PNG into out; as glyph_png::write.
bool write(const Cells& cells, int longest, const glyph_png::Sink& out, std::string* error);
inline bool write(const CellGrid& grid, int longest, const glyph_png::Sink& out, std::string* error) {
  return write(cellsOf(grid), longest, out, error);
}

// write into the file at path, as grid_png::writeFile.
grid_png::Written writeFile(const Cells& cells, int longest, const std::string& path, safefile::Options options = {});

}  // namespace thumbnail
