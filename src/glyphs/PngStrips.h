#pragma once
// The indexed PNGs the writers make, whatever their pixels: image lines
// made and deflated in strips of cell rows, several strips at once, joined
// into one stream, so memory stays a few strips however large the picture.
// No Qt.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "glyphs/GlyphPng.h"

namespace png_strips {

struct Image {
  int rows = 0;  // cells
  int cols = 0;
  int cellWidth = 0;  // pixels
  int cellHeight = 0;
  int bitDepth = 1;                         // of a palette index: 1, 2, 4 or 8
  std::span<const glyph_png::Rgb> palette;  // at most 1 << bitDepth
  // Threads that deflate strips at once, at most, and the strips each takes
  // in a batch of cell rows: more of both for pixels that take longer.
  unsigned mostThreads = 8;
  int stripsPerThread = 4;
};

// Takes the cells of the next batch, rows first to first + count - 1 (from
// 0): called in order of rows, on the calling thread.
using Batch = std::function<void(int first, int count)>;
// Makes one image line of the batch, counted from its top: the filter byte
// (none, 0) and the line's packed indices. Called on several threads at once.
using Line = std::function<void(int line, std::uint8_t* out)>;

// As glyph_png::write: false when out refuses the bytes (error left empty),
// or with the reason when it fails itself.
bool write(const Image& image, const Batch& batch, const Line& line, const glyph_png::Sink& out, std::string* error);

// A chunk of the given type (four letters) around data, appended to out.
void appendChunk(std::string& out, const char* type, const std::uint8_t* data, std::size_t size);

// The batch of cell rows a write takes at once for an image, at most rows.
int batchRows(const Image& image);

}  // namespace png_strips
