#include "glyphs/Thumbnail.h"

#include "glyphs/ColourPng.h"
#include "glyphs/PngStrips.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace thumbnail {
namespace {

struct FreeCompressor {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

int largestDivisorAtMost(int n, long long most) {
  for (int d = n; d > 1; --d)
    if (n % d == 0 && d <= most) return d;
  return 1;
}

// Each glyph cut into blocks of width by height pixels, across by down of
// them a cell: the count of inked pixels of each block.
struct Blocks {
  int width = 1, height = 1;
  int across = 0, down = 0;
  std::vector<std::uint16_t> ink;  // code after code, rows of blocks

  Blocks(const glyph_tables::Strike& m, int blockWidth, int blockHeight)
      : width(blockWidth), height(blockHeight), across(m.cellWidth / blockWidth), down(m.cellHeight / blockHeight) {
    ink.assign(256 * std::size_t(across) * std::size_t(down), 0);
    for (int code = 0; code < 256; ++code)
      for (int y = 0; y < m.cellHeight; ++y)
        for (int x = 0; x < m.cellWidth; ++x)
          if (m.inked(std::uint8_t(code), x, y)) ++ink[at(std::uint8_t(code), y / height, x / width)];
  }
  std::size_t at(std::uint8_t code, int row, int col) const {
    return (std::size_t(code) * std::size_t(down) + std::size_t(row)) * std::size_t(across) + std::size_t(col);
  }
};

// Where each of count parts of a length falls among size pieces of the same
// length (size <= count): the piece its start is in, and how much of it (in
// size-ths of a part) lies there; the rest of the part lies in the next.
struct Spread {
  std::vector<std::int32_t> piece;
  std::vector<std::int32_t> share;
  Spread(long long count, int size) : piece(std::size_t(count)), share(std::size_t(count)) {
    for (long long i = 0; i < count; ++i) {
      const long long start = i * size;
      const long long first = start / count;
      const long long bound = (first + 1) * count;
      piece[std::size_t(i)] = std::int32_t(first);
      share[std::size_t(i)] = std::int32_t(std::min<long long>(size, bound - start));
    }
  }
};

const char* unfit(const Cells& cells, int longest) {
  if (cells.rows < 1 || cells.cols < 1) return "the picture has no cells";
  if (longest < 1 || longest > kMostSize) return "no thumbnail is made at that size";
  if (const colour::Look* look = cells.look)
    if (!look->font.empty() && (!look->hasOwnFont() || look->fontHeight > 32))
      return "the picture's font is not 256 glyphs of 1 to 32 rows";
  return nullptr;
}

}  // namespace

Size fitted(long long width, long long height, int longest) {
  if (width <= longest && height <= longest) return {int(width), int(height)};
  if (width >= height) return {longest, int(std::max(1LL, (height * longest + width / 2) / width))};
  return {int(std::max(1LL, (width * longest + height / 2) / height)), longest};
}

Cells cellsOf(const CellGrid& grid) {
  return {grid.rows(), grid.cols(), grid.coloured() ? &grid.look() : nullptr,
          [&grid](int row, std::uint8_t* codes, std::uint8_t* attributes) {
            grid.copyRow(row, 1, grid.cols(), codes);
            if (attributes) std::copy_n(grid.rowAttributes(row), grid.cols(), attributes);
          }};
}

bool write(const Cells& cells, int longest, const glyph_png::Sink& out, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (const char* why = unfit(cells, longest)) return fail(why);
  const bool coloured = cells.look != nullptr;
  const colour::Look plain;
  const colour::Look& look = coloured ? *cells.look : plain;
  const grid_png::ArtStrike art(look, look.nineColumns ? glyph_tables::Face::Vga9 : glyph_tables::Face::Vga8);
  const glyph_tables::Strike& m = art.strike();
  const long long fullWidth = (long long)cells.cols * m.cellWidth;
  const long long fullHeight = (long long)cells.rows * m.cellHeight;
  const Size size = fitted(fullWidth, fullHeight, longest);
  const auto w = std::size_t(size.width);

  // Blocks of a glyph's pixels stand for them, each taken as its mean:
  // where a thumbnail pixel's edge cuts one, its pixels count alike. The
  // largest a quarter of a thumbnail pixel keeps that within a few levels
  // of the exact mean.
  const Blocks blocks(m, largestDivisorAtMost(m.cellWidth, fullWidth / size.width / 4),
                      largestDivisorAtMost(m.cellHeight, fullHeight / size.height / 4));
  const long long across = (long long)cells.cols * blocks.across;
  const long long down = (long long)cells.rows * blocks.down;
  const Spread columns(across, size.width);
  const std::int64_t area = blocks.width * blocks.height;
  // A thumbnail pixel's sum weighs each drawn pixel it covers by its width
  // and height: the weights come to the full drawing's count of pixels.
  const std::int64_t whole = fullWidth * fullHeight;

  // A cell's colours, ink and paper, by its attribute.
  std::array<std::array<std::int64_t, 3>, 256> inks{}, papers{};
  for (int a = 0; a < 256; ++a) {
    const auto attribute = std::uint8_t(coloured ? a : colour::kDefaultAttribute);
    const colour::Rgb& fore = look.palette[colour::foreground(attribute)];
    const colour::Rgb& back = look.palette[colour::shownBackground(attribute, look.ice)];
    for (std::size_t c = 0; c < 3; ++c) {
      inks[std::size_t(a)][c] = fore[c];
      papers[std::size_t(a)][c] = back[c];
    }
  }

  const std::size_t lineBytes = 1 + 3 * w;
  std::vector<std::uint8_t> pixels(lineBytes * std::size_t(size.height), 0);
  std::vector<std::int64_t> line(3 * w + 3), here(3 * w), next(3 * w);
  std::vector<std::uint8_t> codes(std::size_t(cells.cols));
  std::vector<std::uint8_t> attributes(std::size_t(cells.cols), colour::kDefaultAttribute);
  int done = 0;  // thumbnail lines written
  const auto emit = [&] {
    std::uint8_t* to = pixels.data() + std::size_t(done) * lineBytes + 1;
    for (std::size_t i = 0; i < 3 * w; ++i) to[i] = std::uint8_t((here[i] + whole / 2) / whole);
    ++done;
    here.swap(next);
    std::fill(next.begin(), next.end(), 0);
  };
  long long blockRow = 0;
  for (int row = 1; row <= cells.rows; ++row) {
    cells.row(row, codes.data(), coloured ? attributes.data() : nullptr);
    for (int band = 0; band < blocks.down; ++band, ++blockRow) {
      std::fill(line.begin(), line.end(), 0);
      std::size_t b = 0;
      for (int col = 0; col < cells.cols; ++col) {
        const std::array<std::int64_t, 3>& ink = inks[attributes[col]];
        const std::array<std::int64_t, 3>& paper = papers[attributes[col]];
        const std::uint16_t* counts = &blocks.ink[blocks.at(codes[std::size_t(col)], band, 0)];
        for (int k = 0; k < blocks.across; ++k, ++b) {
          const std::int64_t inked = counts[k];
          const std::size_t to = 3 * std::size_t(columns.piece[b]);
          const std::int64_t first = columns.share[b], rest = size.width - first;
          for (std::size_t c = 0; c < 3; ++c) {
            const std::int64_t sum = inked * ink[c] + (area - inked) * paper[c];
            line[to + c] += sum * first;
            line[to + 3 + c] += sum * rest;
          }
        }
      }
      // This band of blocks falls in thumbnail line `first`, the rest in the one after.
      const long long start = blockRow * size.height;
      const long long first = start / down;
      const std::int64_t share = std::min<long long>(size.height, (first + 1) * down - start);
      while (done < first) emit();
      for (std::size_t i = 0; i < 3 * w; ++i) {
        here[i] += line[i] * share;
        next[i] += line[i] * (size.height - share);
      }
    }
  }
  while (done < size.height) emit();

  // Averaged pixels repeat less than cells do: the default level makes a
  // third of the fastest's file, for a few milliseconds at most.
  std::unique_ptr<libdeflate_compressor, FreeCompressor> compressor{libdeflate_alloc_compressor(6)};
  if (!compressor) return fail("out of memory");
  std::vector<std::uint8_t> deflated(libdeflate_zlib_compress_bound(compressor.get(), pixels.size()));
  const std::size_t deflatedSize =
      libdeflate_zlib_compress(compressor.get(), pixels.data(), pixels.size(), deflated.data(), deflated.size());
  if (deflatedSize == 0) return fail("the image could not be compressed");

  std::string png("\x89PNG\r\n\x1A\n", 8);
  std::uint8_t ihdr[13] = {};
  const auto put32 = [](std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = std::uint8_t(v >> (24 - 8 * i));
  };
  put32(ihdr, std::uint32_t(size.width));
  put32(ihdr + 4, std::uint32_t(size.height));
  ihdr[8] = 8;  // bits a channel
  ihdr[9] = 2;  // RGB
  png_strips::appendChunk(png, "IHDR", ihdr, sizeof ihdr);
  png_strips::appendChunk(png, "IDAT", deflated.data(), deflatedSize);
  png_strips::appendChunk(png, "IEND", ihdr, 0);
  return out(png) || fail("");
}

grid_png::Written writeFile(const Cells& cells, int longest, const std::string& path, safefile::Options options) {
  return grid_png::writeImageFile(
      [&](const glyph_png::Sink& out, std::string* error) { return write(cells, longest, out, error); }, path,
      options);
}

}  // namespace thumbnail
