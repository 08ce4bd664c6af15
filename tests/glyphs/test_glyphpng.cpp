// The PNG writer with no Qt: its image read back with libpng alone.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <string>
#include <vector>

#include "glyphs/GlyphPng.h"
#include "glyphs/GlyphTables.h"

namespace {

struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // three bytes a pixel
  bool same(int x, int y, glyph_png::Rgb c) const {
    const std::uint8_t* p = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
    return p[0] == c.red && p[1] == c.green && p[2] == c.blue;
  }
};

Decoded decode(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Decoded d;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return d;
  image.format = PNG_FORMAT_RGB;
  d.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr)) return d;
  d.width = int(image.width);
  d.height = int(image.height);
  return d;
}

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
      const Decoded d = decode(bytes);
      ASSERT_EQ(d.width, kCols * s.cellWidth);
      ASSERT_EQ(d.height, kRows * s.cellHeight);
      int wrong = 0;
      for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
          const std::uint8_t code = codeAt(y / s.cellHeight + 1, x / s.cellWidth);
          wrong += !d.same(x, y, s.inked(code, x % s.cellWidth, y % s.cellHeight) ? kInk : kPaper);
        }
      EXPECT_EQ(wrong, 0);
    }
  }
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
