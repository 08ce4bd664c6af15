/*
 * Feeds a grid's cells to the glyph PNG writer and carries the resulting bytes into a file. The
 * file writer is opened, filled and committed in one place, which takes the image as a callback.
 */
#include "glyphs/GridPng.h"

namespace grid_png {

bool write(const CellGrid& grid, const glyph_tables::Strike& strike, glyph_png::Rgb paper, glyph_png::Rgb ink,
           const glyph_png::Sink& out, std::string* error) {
  return glyph_png::write(
      grid.rows(), grid.cols(), [&grid](int row, std::uint8_t* codes) { grid.copyRow(row, 1, grid.cols(), codes); },
      strike, paper, ink, out, error);
}

Written writeFile(const CellGrid& grid, const glyph_tables::Strike& strike, glyph_png::Rgb paper, glyph_png::Rgb ink,
                  const std::string& path, safefile::Options options) {
  return writeImageFile(
      [&](const glyph_png::Sink& out, std::string* error) { return write(grid, strike, paper, ink, out, error); }, path,
      options);
}

Written writeImageFile(const Image& image, const std::string& path, safefile::Options options) {
  safefile::Writer file(path, options);
  Written w;
  // Stops at the first failure, so an image that fails is never committed.
  w.whole = file.open() && image([&file](std::string_view b) { return file.write(b); }, &w.why) && file.commit();
  if (w.whole) return w;
  file.cancel();
  // A refused sink leaves the image's reason empty, so the file's error takes its place.
  if (file.error() != 0) w.why = file.why();
  w.damage = file.damage();
  return w;
}

}  // namespace grid_png
