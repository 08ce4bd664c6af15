// Coloured art as a PNG, read back with libpng alone: every pixel against
// the glyph tables, the art's own font and its palette.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "glyphs/ColourPng.h"
#include "glyphs/GlyphTables.h"
#include "support/PngRead.h"

namespace {

using glyph_tables::Face;

using Decoded = DecodedPng;

std::string render(const CellGrid& art, Face face, std::string* why = nullptr) {
  std::string bytes;
  std::string reason;
  if (!grid_png::writeColour(
          art, face, [&bytes](std::string_view b) { return bytes.append(b), true; }, &reason)) {
    if (why) *why = reason;
    return {};
  }
  return bytes;
}

// An art of rows by cols cells, each code and attribute as asked.
template <typename Cell>
CellGrid artOf(int rows, int cols, Cell cell, colour::Look look = {}) {
  CellGrid art(rows, cols);
  art.setLook(std::move(look));
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      const auto [code, attribute] = cell(r, c);
      art.set(r, c, code);
      art.setAttribute(r, c, attribute);
    }
  return art;
}

// Pixels that are not their cell's ink in the foreground's colour or else
// the expected background's; inked(code, x, y) says which.
template <typename Inked, typename Back>
long wrongPixels(const Decoded& d, const CellGrid& art, int cellWidth, int cellHeight, Inked inked, Back back) {
  long wrong = 0;
  for (int y = 0; y < d.height; ++y)
    for (int x = 0; x < d.width; ++x) {
      const int row = y / cellHeight + 1;
      const int col = x / cellWidth + 1;
      const std::uint8_t code = art.at(row, col).value_or(' ');
      const std::uint8_t a = art.attributeAt(row, col);
      const int index = inked(code, x % cellWidth, y % cellHeight) ? (a & 0x0F) : back(a);
      wrong += index < 0 || d.at(x, y) != art.look().palette[std::size_t(index)];
    }
  return wrong;
}

struct Attribute {
  std::uint8_t attribute;
  int fore;
  int backBlinking;  // the background without iCE colours
  int backIce;
};
// Each foreground and background low and bright, blinking ones with a dark
// and a light background.
constexpr Attribute kAttributes[] = {
    {0x07, 7, 0, 0},  {0x70, 0, 7, 7},  {0x1E, 14, 1, 1}, {0x4F, 15, 4, 4},  {0x2A, 10, 2, 2},
    {0x8F, 15, 0, 8}, {0xF4, 4, 7, 15}, {0xC9, 9, 4, 12}, {0x98, 8, 1, 9},   {0xE6, 6, 6, 14},
    {0x3D, 13, 3, 3}, {0xB5, 5, 3, 11}, {0x00, 0, 0, 0},  {0xFF, 15, 7, 15}, {0x6B, 11, 6, 6},
};

// Codes of every kind: line drawing, shades, a letter, blanks.
constexpr std::uint8_t kCodes[] = {0xC4, 0xDB, 0xB1, 'A', 0x00, 0xDF, 0xE0, 0x03, 'g', ' ', 0xC0, 0xBF, 0x7F};

}  // namespace

TEST(ColourPng, EachCellIsItsGlyphInItsForegroundOnItsBackgroundInEveryFace) {
  // Three rows of five: an odd count of 9-pixel cells ends a row inside a byte.
  constexpr int kRows = 3;
  constexpr int kCols = 5;
  auto which = [](int r, int c) { return std::size_t((r - 1) * kCols + (c - 1)); };
  for (const bool ice : {false, true})
    for (const Face face : glyph_tables::kFaces) {
      SCOPED_TRACE(std::string(glyph_tables::faceName(face)) + (ice ? " iCE" : " blink"));
      colour::Look look;
      look.ice = ice;
      CellGrid art = artOf(
          kRows, kCols,
          [&](int r, int c) {
            const std::size_t i = which(r, c);
            return std::pair{CellChar(kCodes[i % std::size(kCodes)]), kAttributes[i % std::size(kAttributes)].attribute};
          },
          look);
      art.set(2, 3, std::nullopt);  // an empty cell draws as a space
      const glyph_tables::Strike& s = glyph_tables::screenStrike(face);
      std::string why;
      const Decoded d = decodePng(render(art, face, &why));
      ASSERT_EQ(why, "");
      ASSERT_EQ(d.width, kCols * s.cellWidth);
      ASSERT_EQ(d.height, kRows * s.cellHeight);
      EXPECT_EQ(
          wrongPixels(
              d, art, s.cellWidth, s.cellHeight, [&](std::uint8_t code, int x, int y) { return s.inked(code, x, y); },
              [&](std::uint8_t a) {
                for (const Attribute& k : kAttributes)
                  if (k.attribute == a) return ice ? k.backIce : k.backBlinking;
                return -1;
              }),
          0);
    }
}

TEST(ColourPng, TheArtsOwnPaletteColoursTheImageInFourBitIndices) {
  colour::Look look;
  look.ice = true;
  for (std::size_t i = 0; i < 16; ++i)
    look.palette[i] = {std::uint8_t(i * 13 + 5), std::uint8_t(250 - i * 7), std::uint8_t(i * i)};
  const CellGrid art = artOf(
      2, 16,
      [](int r, int c) {
        return std::pair{CellChar(std::uint8_t(c % 2 ? 0xDB : 0xB0)), std::uint8_t((c - 1) | (16 - c + r) << 4)};
      },
      look);
  const std::string bytes = render(art, Face::Vga8);
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes[24], 4);  // bits a pixel
  EXPECT_EQ(bytes[25], 3);  // indexed
  const glyph_tables::Strike& s = glyph_tables::screenStrike(Face::Vga8);
  const Decoded d = decodePng(bytes);
  ASSERT_EQ(d.width, 16 * 8);
  ASSERT_EQ(d.height, 2 * 16);
  EXPECT_EQ(wrongPixels(
                d, art, 8, 16, [&](std::uint8_t code, int x, int y) { return s.inked(code, x, y); },
                [](std::uint8_t a) { return a >> 4; }),
            0);
}

TEST(ColourPng, AnArtsOwnFontDrawsInPlaceOfTheFacesWithOrWithoutTheNinthColumn) {
  // An 8 x 8 font whose glyphs all differ, their rightmost column inked in
  // some rows, so the ninth column shows whether it repeats it.
  constexpr int kHeight = 8;
  std::vector<std::uint8_t> font(256 * kHeight);
  for (std::size_t i = 0; i < font.size(); ++i) font[i] = std::uint8_t(i * 37 + (i >> 3) * 11 + 1);
  auto fontInked = [&](std::uint8_t code, int x, int y) {
    return (font[std::size_t(code) * kHeight + std::size_t(y)] >> (7 - x) & 1) != 0;
  };
  for (const bool nine : {false, true}) {
    SCOPED_TRACE(nine ? "9 columns" : "8 columns");
    colour::Look look;
    look.font = font;
    look.fontHeight = kHeight;
    look.nineColumns = nine;
    const CellGrid art = artOf(
        2, 7,
        [](int r, int c) {
          constexpr std::uint8_t codes[] = {0xC0, 0xDF, 0xBF, 0xE0, 'A', 0xC5, 0x01};
          return std::pair{CellChar(codes[(c - 1 + r) % 7]), std::uint8_t(0x1E + c + r * 0x10)};
        },
        look);
    const Decoded d = decodePng(render(art, Face::Terminus));
    const int width = nine ? 9 : 8;
    ASSERT_EQ(d.width, 7 * width);
    ASSERT_EQ(d.height, 2 * kHeight);
    long repeated = 0;
    EXPECT_EQ(wrongPixels(
                  d, art, width, kHeight,
                  [&](std::uint8_t code, int x, int y) {
                    if (x < 8) return fontInked(code, x, y);
                    // The VGA repeats the eighth column in the line-drawing
                    // codes alone.
                    const bool repeats = code >= 0xC0 && code <= 0xDF && fontInked(code, 7, y);
                    repeated += repeats;
                    return repeats;
                  },
                  [](std::uint8_t a) { return (a >> 4) & 7; }),
              0);
    if (nine) {
      EXPECT_GT(repeated, 0);  // the fixture has inked ninth columns to compare
    }
  }
}

TEST(ColourPng, Vga9sNinthColumnRepeatsTheEighthInTheLineDrawingCodesAloneAndIsElseBlank) {
  // Every code, once on a light background, so the ninth column shows.
  const CellGrid art = artOf(16, 16, [](int r, int c) {
    return std::pair{CellChar(std::uint8_t((r - 1) * 16 + c - 1)), std::uint8_t(0x71)};
  });
  const Decoded nine = decodePng(render(art, Face::Vga9));
  ASSERT_EQ(nine.width, 16 * 9);
  ASSERT_EQ(nine.height, 16 * 16);
  long wrong = 0;
  int lineDrawingInked = 0;
  for (int y = 0; y < nine.height; ++y)
    for (int x = 8; x < nine.width; x += 9) {
      const int code = (y / 16) * 16 + x / 9;
      const bool lineDrawing = code >= 0xC0 && code <= 0xDF;
      const colour::Rgb want = lineDrawing ? nine.at(x - 1, y) : art.look().palette[7];
      wrong += nine.at(x, y) != want;
      lineDrawingInked += lineDrawing && want == art.look().palette[1];
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(lineDrawingInked, 0);
}

TEST(ColourPng, ALargeRandomArtIsEveryCellAcrossStripsAndBatches) {
  // Odd widths, many strips and more than one batch of them.
  for (const Face face : {Face::Vga9, Face::Terminus}) {
    SCOPED_TRACE(std::string(glyph_tables::faceName(face)));
    std::mt19937 random(7);
    CellGrid art = artOf(400, 161, [&](int, int) {
      const auto v = random();
      return std::pair{CellChar(std::uint8_t(v)), std::uint8_t(v >> 8)};
    });
    const glyph_tables::Strike& s = glyph_tables::screenStrike(face);
    const Decoded d = decodePng(render(art, face));
    ASSERT_EQ(d.width, 161 * s.cellWidth);
    ASSERT_EQ(d.height, 400 * s.cellHeight);
    EXPECT_EQ(
        wrongPixels(
            d, art, s.cellWidth, s.cellHeight, [&](std::uint8_t code, int x, int y) { return s.inked(code, x, y); },
            [](std::uint8_t a) { return (a >> 4) & 7; }),
        0);
  }
}

TEST(ColourPng, APlainGridOrAFontThatDoesNotFitItsGlyphsIsRefusedWithAReason) {
  const CellGrid plain(2, 2);
  colour::Look look;
  look.fontHeight = 8;
  look.font.assign(255 * 8, 0xFF);
  const CellGrid shortFont = artOf(2, 2, [](int, int) { return std::pair{CellChar('x'), std::uint8_t(7)}; }, look);
  for (const CellGrid* art : {&plain, &shortFont}) {
    std::string why;
    EXPECT_EQ(render(*art, Face::Vga8, &why), "");
    EXPECT_NE(why, "");
  }
}

TEST(ColourPng, TheFileHoldsTheImageTheSinkIsGiven) {
  const CellGrid art = artOf(3, 4, [](int r, int c) {
    return std::pair{CellChar(std::uint8_t(r * 40 + c)), std::uint8_t(r * 16 + c)};
  });
  char dir[] = "/tmp/colourpng.XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/art.png";
  const grid_png::Written w = grid_png::writeColourFile(art, Face::Vga9, path);
  ASSERT_TRUE(w.whole) << w.why;
  std::ifstream in(path, std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(file, render(art, Face::Vga9));
  std::remove(path.c_str());
  rmdir(dir);
}
