#pragma once
// A grid of cells as a PNG file: the one way the window's export and the
// command line's write a picture as an image. No Qt.
#include "core/SafeFile.h"
#include "glyphs/GlyphPng.h"
#include "glyphs/GlyphTables.h"
#include "core/CellGrid.h"

#include <functional>
#include <string>

namespace grid_png {

// Every cell of grid in strike's glyphs, ink on paper, into out; as
// glyph_png::write.
bool write(const CellGrid& grid, const glyph_tables::Strike& strike, glyph_png::Rgb paper, glyph_png::Rgb ink,
           const glyph_png::Sink& out, std::string* error);

struct Written {
  bool whole = false;
  std::string why;     // when not whole: the system's words or the image's own
  std::string damage;  // what became of the file when its write was given up; empty when nothing
};

// write into the file at path (the system's bytes) through a
// safefile::Writer, which leaves the file as it was unless the image is
// whole.
Written writeFile(const CellGrid& grid, const glyph_tables::Strike& strike, glyph_png::Rgb paper, glyph_png::Rgb ink,
                  const std::string& path, safefile::Options options = {});

// An image that write(sink, error) makes, as writeFile writes it.
using Image = std::function<bool(const glyph_png::Sink& out, std::string* error)>;
Written writeImageFile(const Image& image, const std::string& path, safefile::Options options = {});

}  // namespace grid_png
