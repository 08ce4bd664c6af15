// The PNG writer with no Qt: its image read back with libpng alone.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "glyphs/GlyphPng.h"
#include "support/PngRead.h"
#include "glyphs/GlyphTables.h"
#include "glyphs/PngStrips.h"

namespace {

// The image's pixel at x, y is c.
bool same(const DecodedPng& d, int x, int y, glyph_png::Rgb c) {
  const auto p = d.at(x, y);
  return p[0] == c.red && p[1] == c.green && p[2] == c.blue;
}

// An image read a row at a time as palette indices, one byte a pixel, so a
// large one is checked without holding it whole.
struct IndexedRows {
  std::string bytes;
  std::size_t at = 0;
  int width = 0;
  int height = 0;
  std::vector<glyph_png::Rgb> palette;
  bool ok = false;
  int warnings = 0;  // a wrong check of the pixels is only warned of

  template <typename Row>
  IndexedRows(std::string b, Row row) : bytes(std::move(b)) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, nullptr, [](png_structp p, png_const_charp) {
      ++static_cast<IndexedRows*>(png_get_error_ptr(p))->warnings;
    });
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> line;
    if (setjmp(png_jmpbuf(png)) == 0) {
      png_set_read_fn(png, this, [](png_structp p, png_bytep out, png_size_t n) {
        auto* self = static_cast<IndexedRows*>(png_get_io_ptr(p));
        if (self->bytes.size() - self->at < n) png_error(p, "short");
        std::memcpy(out, self->bytes.data() + self->at, n);
        self->at += n;
      });
      png_read_info(png, info);
      if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) png_error(png, "not indexed");
      png_set_packing(png);
      png_colorp colours = nullptr;
      int count = 0;
      png_get_PLTE(png, info, &colours, &count);
      for (int i = 0; i < count; ++i) palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
      png_read_update_info(png, info);
      width = int(png_get_image_width(png, info));
      height = int(png_get_image_height(png, info));
      line.resize(png_get_rowbytes(png, info));
      for (int y = 0; y < height; ++y) {
        png_read_row(png, line.data(), nullptr);
        row(y, line.data());
      }
      png_read_end(png, nullptr);
      ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
  }
};

constexpr glyph_png::Rgb kPaper{10, 20, 30};
constexpr glyph_png::Rgb kInk{200, 150, 100};

}  // namespace

TEST(GlyphPng, EachCellIsItsGlyphInkOnPaperAtEveryStrikeOfEveryFace) {
  // Three rows of seven cells, so a row's bits do not end on a byte.
  constexpr int kRows = 3;
  constexpr int kCols = 7;
  auto codeAt = [](int row, int col) { return std::uint8_t((row * 37 + col * 11) % 256); };
  // Every face's: cells 6 to 18 pixels wide.
  for (const glyph_tables::Face face : glyph_tables::kFaces) {
    for (const glyph_tables::Strike& s : glyph_tables::strikes(face)) {
      SCOPED_TRACE(std::string(glyph_tables::faceName(face)) + " " + std::to_string(s.pixels));
      std::string bytes;
      std::string why;
      ASSERT_TRUE(glyph_png::write(
          kRows, kCols,
          [&](int row, std::uint8_t* codes) {
            for (int c = 0; c < kCols; ++c) codes[c] = codeAt(row, c);
          },
          s, kPaper, kInk, [&bytes](std::string_view b) { return bytes.append(b), true; }, &why))
          << why;
      const DecodedPng d = decodePng(bytes);
      ASSERT_EQ(d.width, kCols * s.cellWidth);
      ASSERT_EQ(d.height, kRows * s.cellHeight);
      int wrong = 0;
      for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
          const std::uint8_t code = codeAt(y / s.cellHeight + 1, x / s.cellWidth);
          wrong += !same(d, x, y, s.inked(code, x % s.cellWidth, y % s.cellHeight) ? kInk : kPaper);
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(GlyphPng, ALargeMixedPictureIsEveryCellsGlyphAcrossStripsAndBatches) {
  // Odd widths, so rows end inside a byte; enough cells that the image is
  // made in many strips, in more than one batch of them, at any thread count.
  struct Case {
    int pixels, rows, cols;
  };
  for (const Case k : {Case{12, 600, 1001}, Case{24, 150, 1335}}) {
    const glyph_tables::Strike& s = *glyph_tables::strike(k.pixels);
    SCOPED_TRACE(k.pixels);
    std::mt19937 random(k.rows);
    std::vector<std::uint8_t> codes(std::size_t(k.rows) * std::size_t(k.cols));
    for (std::uint8_t& c : codes) c = std::uint8_t(random());
    std::string bytes;
    std::string why;
    std::vector<int> asked;
    ASSERT_TRUE(glyph_png::write(
        k.rows, k.cols,
        [&](int row, std::uint8_t* out) {
          asked.push_back(row);
          std::copy_n(codes.begin() + std::ptrdiff_t(row - 1) * k.cols, k.cols, out);
        },
        s, kPaper, kInk, [&bytes](std::string_view b) { return bytes.append(b), true; }, &why))
        << why;
    std::vector<int> inOrder(std::size_t(k.rows));
    for (int r = 0; r < k.rows; ++r) inOrder[std::size_t(r)] = r + 1;
    EXPECT_EQ(asked, inOrder);
    long wrong = 0;
    const IndexedRows image(bytes, [&](int y, const std::uint8_t* line) {
      const std::uint8_t* cells = codes.data() + std::size_t(y / s.cellHeight) * std::size_t(k.cols);
      for (int x = 0; x < k.cols * s.cellWidth; ++x)
        wrong += line[x] != (s.inked(cells[x / s.cellWidth], x % s.cellWidth, y % s.cellHeight) ? 1 : 0);
    });
    ASSERT_TRUE(image.ok);
    EXPECT_EQ(image.warnings, 0);
    EXPECT_EQ(image.at, bytes.size());  // nothing after the end
    EXPECT_EQ(image.width, k.cols * s.cellWidth);
    EXPECT_EQ(image.height, k.rows * s.cellHeight);
    ASSERT_EQ(image.palette.size(), 2u);
    EXPECT_EQ(image.palette[0].red, kPaper.red);
    EXPECT_EQ(image.palette[1].blue, kInk.blue);
    EXPECT_EQ(wrong, 0);
  }
}

TEST(GlyphPng, StripsOfEveryKindJoinIntoOneStreamAtWhateverBitTheirCodesEnd) {
  // A line as long as a strip, so that each strip is one line, and lines of
  // every kind: few colours or many, long runs or none, and noise that
  // deflates to nothing smaller. Their codes, and so the bits their final
  // blocks end at, differ from strip to strip; each join must hold.
  constexpr int kCols = 59999;
  constexpr int kLines = 300;
  const auto lineOf = [](int y) {
    std::vector<std::uint8_t> line(kCols);
    std::mt19937 random{std::uint32_t(y)};
    const int colours = y % 3 == 2 ? 256 : 1 + (y * 7) % 97;
    const int run = 1 + y % 13;
    for (int x = 0; x < kCols;) {
      const auto v = std::uint8_t(random() % std::uint32_t(colours));
      for (int k = 0; k < run && x < kCols; ++k) line[std::size_t(x++)] = v;
    }
    return line;
  };
  std::array<glyph_png::Rgb, 256> palette;
  for (int i = 0; i < 256; ++i) palette[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(255 - i), 0};
  const png_strips::Image image{kLines, kCols, 1, 1, 8, palette};
  int top = 0;
  std::string bytes;
  std::string why;
  ASSERT_TRUE(png_strips::write(
      image, [&](int first, int) { top = first; },
      [&](int line, std::uint8_t* out) {
        *out++ = 0;
        const std::vector<std::uint8_t> pixels = lineOf(top + line);
        std::copy(pixels.begin(), pixels.end(), out);
      },
      [&bytes](std::string_view b) { return bytes.append(b), true; }, &why))
      << why;
  int wrong = 0;
  const IndexedRows read(bytes, [&](int y, const std::uint8_t* line) {
    wrong += !std::equal(line, line + kCols, lineOf(y).begin());
  });
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.warnings, 0);
  EXPECT_EQ(read.at, bytes.size());
  EXPECT_EQ(read.height, kLines);
  EXPECT_EQ(wrong, 0);
}

TEST(GlyphPng, ASinkThatRefusesEndsTheImageAsAFailure) {
  // Refused at once, and after the first bytes are taken.
  for (const std::size_t takes : {std::size_t(0), std::size_t(1)}) {
    std::size_t calls = 0;
    std::string why = "untouched";
    const bool ok = glyph_png::write(
        40, 80, [](int, std::uint8_t* codes) { std::fill(codes, codes + 80, std::uint8_t(0xDB)); },
        *glyph_tables::strike(12), kPaper, kInk, [&](std::string_view) { return calls++ < takes; }, &why);
    EXPECT_FALSE(ok) << takes;
    EXPECT_EQ(calls, takes + 1);  // nothing is written after the refusal
    EXPECT_EQ(why, "");           // the sink knows why, not the writer
  }
}
