// Thumbnails read back with libpng, against the full drawing the PNG export
// makes of the same picture, averaged here pixel by pixel over each
// thumbnail pixel's area.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "glyphs/ColourPng.h"
#include "glyphs/GlyphPng.h"
#include "glyphs/GridPng.h"
#include "glyphs/Thumbnail.h"
#include "support/PngRead.h"

namespace {

using glyph_tables::Face;

std::string bytesOf(const grid_png::Image& image) {
  std::string bytes;
  std::string why;
  EXPECT_TRUE(image([&bytes](std::string_view b) { return bytes.append(b), true; }, &why)) << why;
  return bytes;
}

DecodedPng thumbnailOf(const CellGrid& grid, int size) {
  return decodePng(bytesOf([&](const glyph_png::Sink& out, std::string* why) {
    return thumbnail::write(grid, size, out, why);
  }));
}

// The drawing at one pixel a font pixel: coloured art as the export draws
// it in the VGA font, a plain picture light grey on black.
DecodedPng fullDrawing(const CellGrid& grid) {
  if (grid.coloured()) {
    const Face face = grid.look().nineColumns ? Face::Vga9 : Face::Vga8;
    return decodePng(bytesOf([&](const glyph_png::Sink& out, std::string* why) {
      return grid_png::writeColour(grid, face, out, why);
    }));
  }
  const glyph_png::ColourPair& grey = glyph_png::colourPair(glyph_png::Colours::GreyOnBlack);
  return decodePng(bytesOf([&](const glyph_png::Sink& out, std::string* why) {
    return grid_png::write(grid, glyph_tables::screenStrike(Face::Vga8), grey.paper, grey.ink, out, why);
  }));
}

// Each pixel of a width by height image, the mean of the full drawing over
// its area, pixels cut by its edges counting for the part inside.
std::vector<double> averaged(const DecodedPng& full, int width, int height) {
  const auto overlaps = [](int source, int target) {
    // For each target pixel, the source pixels it covers and how much.
    std::vector<std::vector<std::pair<int, double>>> spans(static_cast<std::size_t>(target));
    const double step = double(source) / target;
    for (int t = 0; t < target; ++t) {
      const double from = t * step, to = (t + 1) * step;
      for (int s = int(std::floor(from)); s < source && s < to; ++s) {
        const double part = std::min(to, s + 1.0) - std::max(from, double(s));
        if (part > 0) spans[std::size_t(t)].push_back({s, part / step});
      }
    }
    return spans;
  };
  const auto across = overlaps(full.width, width), down = overlaps(full.height, height);
  std::vector<double> mean(std::size_t(width) * std::size_t(height) * 3, 0.0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (const auto& [sy, wy] : down[std::size_t(y)])
        for (const auto& [sx, wx] : across[std::size_t(x)]) {
          const auto p = full.at(sx, sy);
          for (std::size_t c = 0; c < 3; ++c)
            mean[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3 + c] += p[c] * wx * wy;
        }
  return mean;
}

struct Difference {
  double largest = 0;
  double mean = 0;
};

Difference differenceOf(const DecodedPng& thumb, const std::vector<double>& expected) {
  Difference d;
  for (std::size_t i = 0; i < thumb.rgb.size(); ++i) {
    const double e = std::abs(thumb.rgb[i] - expected[i]);
    d.largest = std::max(d.largest, e);
    d.mean += e;
  }
  d.mean /= double(thumb.rgb.size());
  return d;
}

CellGrid randomArt(int rows, int cols, unsigned seed, colour::Look look = {}) {
  std::mt19937 random(seed);
  CellGrid art(rows, cols);
  art.setLook(std::move(look));
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      art.set(r, c, std::uint8_t(random() % 256));
      art.setAttribute(r, c, std::uint8_t(random() % 256));
    }
  return art;
}

CellGrid randomText(int rows, int cols, unsigned seed) {
  std::mt19937 random(seed);
  CellGrid grid(rows, cols);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) grid.set(r, c, std::uint8_t(32 + random() % 224));
  return grid;
}

}  // namespace

TEST(Thumbnail, FitsTheLongerSideAndKeepsTheProportions) {
  struct Case {
    long long width, height;
    int longest;
    thumbnail::Size fitted;
  } const cases[] = {
      {640, 800, 256, {205, 256}},     // 80 by 50 cells of 8 by 16
      {800, 640, 256, {256, 205}},
      {100, 60, 256, {100, 60}},       // smaller: its own size
      {256, 256, 256, {256, 256}},
      {257, 256, 256, {256, 255}},
      {32768, 65536, 128, {64, 128}},  // 4096 by 4096 cells
      {4096 * 8, 16, 128, {128, 1}},   // a single row stays a pixel high
      {9, 16 * 32767, 1, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " into " + std::to_string(c.longest));
    const thumbnail::Size s = thumbnail::fitted(c.width, c.height, c.longest);
    EXPECT_EQ(s.width, c.fitted.width);
    EXPECT_EQ(s.height, c.fitted.height);
  }
}

// Each size is the mean of the full drawing's pixels over its area: a
// picture that fits, whole ratios where each pixel covers whole blocks of
// its glyphs, and ratios that cut pixels and blocks.
TEST(Thumbnail, EachPixelIsTheMeanOfItsAreaOfTheFullDrawing) {
  colour::Look nine;
  nine.nineColumns = true;
  nine.ice = true;
  colour::Look own;
  own.fontHeight = 8;
  own.font.resize(256 * 8);
  std::mt19937 random(7);
  for (std::uint8_t& b : own.font) b = std::uint8_t(random());
  struct Case {
    const char* what;
    CellGrid grid;
    int size;
    double largest;  // of a channel's difference, out of 255
    double mean;
  } const cases[] = {
      {"fits: every pixel as drawn", randomArt(10, 12, 1), 256, 0, 0},
      {"text, fits", randomText(7, 9, 2), 200, 0, 0},
      {"a half each way", randomArt(16, 32, 3), 128, 0.51, 0.5},
      {"an eighth: a cell's block of 8 by 8", randomArt(32, 64, 4), 64, 0.51, 0.5},
      {"two thirds: pixels cut", randomArt(24, 40, 5), 256, 0.51, 0.5},
      {"nine columns, iCE, cut", randomArt(30, 41, 6, nine), 100, 0.51, 0.5},
      {"an XBin's own font, cut", randomArt(50, 33, 8, own), 77, 0.51, 0.5},
      {"text at 1 in 7.5, pixels cut", randomText(60, 80, 9), 128, 0.51, 0.5},
      // Blocks of 2 by 2 of a glyph's pixels stand for them where a
      // thumbnail pixel is 4 or more each way: where its edges cut a block,
      // the block's pixels count alike.
      {"art at 1 in 15, blocks cut", randomArt(90, 160, 10), 96, 16, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedPng full = fullDrawing(c.grid);
    ASSERT_GT(full.width, 0);
    const thumbnail::Size size = thumbnail::fitted(full.width, full.height, c.size);
    const DecodedPng thumb = thumbnailOf(c.grid, c.size);
    ASSERT_EQ(thumb.width, size.width);
    ASSERT_EQ(thumb.height, size.height);
    const Difference d = differenceOf(thumb, averaged(full, thumb.width, thumb.height));
    EXPECT_LE(d.largest, c.largest);
    EXPECT_LE(d.mean, c.mean);
  }
}

// A picture far larger than its thumbnail: the block of a full cell stands
// for it. Half blocks in two colours give each thumbnail pixel their mean
// as the glyph mixes them.
TEST(Thumbnail, AHugePictureIsItsCellsMeanColours) {
  CellGrid art(2048, 1024);
  art.setLook(colour::Look{});
  for (int r = 1; r <= art.rows(); ++r)
    for (int c = 1; c <= art.cols(); ++c) {
      art.set(r, c, std::uint8_t(0xDF));                          // upper half block
      art.setAttribute(r, c, std::uint8_t(c <= 512 ? 0x1C : 0x2E));  // red on blue; yellow on green
    }
  const DecodedPng thumb = thumbnailOf(art, 64);
  ASSERT_EQ(thumb.width, 16);  // 8192 by 32768 pixels drawn in full
  ASSERT_EQ(thumb.height, 64);
  // The VGA's upper half block is the glyph's top 7 rows of 16, not 8.
  const glyph_tables::Strike& vga = glyph_tables::screenStrike(Face::Vga8);
  int inked = 0;
  for (int y = 0; y < vga.cellHeight; ++y)
    for (int x = 0; x < vga.cellWidth; ++x) inked += vga.inked(0xDF, x, y);
  const int area = vga.cellWidth * vga.cellHeight;
  const auto mean = [&](const colour::Rgb& ink, const colour::Rgb& paper) {
    std::array<std::uint8_t, 3> m{};
    for (std::size_t c = 0; c < 3; ++c) m[c] = std::uint8_t((ink[c] * inked + paper[c] * (area - inked) + area / 2) / area);
    return m;
  };
  const colour::Palette& p = colour::kVgaPalette;
  for (int y : {0, 31, 63}) {
    EXPECT_EQ(thumb.at(0, y), mean(p[12], p[1]));
    EXPECT_EQ(thumb.at(7, y), mean(p[12], p[1]));
    EXPECT_EQ(thumb.at(8, y), mean(p[14], p[2]));
    EXPECT_EQ(thumb.at(15, y), mean(p[14], p[2]));
  }
}

TEST(Thumbnail, RefusesWhatItCannotDraw) {
  colour::Look broken;
  broken.font.resize(100);
  broken.fontHeight = 8;
  struct Case {
    const char* what;
    CellGrid grid;
    int size;
  } const cases[] = {
      {"no cells", CellGrid(0, 0), 128},
      {"size 0", randomText(2, 2, 1), 0},
      {"size past the most", randomText(2, 2, 1), thumbnail::kMostSize + 1},
      {"a font that is not whole", randomArt(2, 2, 1, broken), 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    bool written = false;
    EXPECT_FALSE(thumbnail::write(
        c.grid, c.size, [&written](std::string_view) { return written = true; }, &why));
    EXPECT_FALSE(written);
    EXPECT_FALSE(why.empty());
  }
}
