// The faces' glyph tables with no Qt: their cells, known glyphs row by row,
// the VGA's ninth column, and the doubled strikes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyphs/GlyphPng.h"
#include "glyphs/GlyphTables.h"

namespace {

using glyph_tables::Face;
using glyph_tables::Strike;

// Reads one glyph from the top row down, one value a row. The result is cellHeight long, so
// comparing it with a literal list checks the height of the cell as well as its ink.
std::vector<std::uint32_t> rowsOf(const Strike& s, std::uint8_t code) {
  std::vector<std::uint32_t> rows;
  for (int y = 0; y < s.cellHeight; ++y) rows.push_back(s.row(code, y));
  return rows;
}

// Every row `all`, but row `at` is `there`.
std::vector<std::uint32_t> rows(int height, std::uint32_t all, int at = -1, std::uint32_t there = 0) {
  // Round brackets ask for `height` copies of `all`; braces would make a vector of the two
  // numbers.
  std::vector<std::uint32_t> r(std::size_t(height), all);
  // The default -1 leaves the rows alike. Any other `at` must be below `height`, since the index
  // is not checked.
  if (at >= 0) r[std::size_t(at)] = there;
  return r;
}

TEST(GlyphTables, EachFaceHasItsNamesAndItsCells) {
  const struct {
    Face face;
    std::string name, caption;
    int width, height;
  } cases[] = {
      {Face::Terminus, "terminus", "Terminus 6 x 12", 6, 12},
      {Face::Vga8, "vga8", "IBM VGA 8 x 16", 8, 16},
      {Face::Vga9, "vga9", "IBM VGA 9 x 16", 9, 16},
  };
  // A face added to kFaces without a case here fails at once, and so does a case without its face.
  ASSERT_EQ(std::size(cases), std::size(glyph_tables::kFaces));
  EXPECT_EQ(glyph_tables::kDefaultFace, Face::Terminus);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(glyph_tables::faceName(c.face), c.name);
    EXPECT_EQ(glyph_tables::faceCaption(c.face), c.caption);
    EXPECT_EQ(glyph_tables::faceNamed(c.name), c.face);
    const Strike& screen = glyph_tables::screenStrike(c.face);
    EXPECT_EQ(screen.cellWidth, c.width);
    EXPECT_EQ(screen.cellHeight, c.height);
    // The addresses are compared, not the contents: scale 1 must hand back the screen strike
    // itself.
    EXPECT_EQ(glyph_tables::scaledStrike(c.face, 1), &screen);
    const Strike* twice = glyph_tables::scaledStrike(c.face, 2);
    // Stops the test before a null pointer is read through below.
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->cellWidth, 2 * c.width);
    EXPECT_EQ(twice->cellHeight, 2 * c.height);
    // Scales 1 and 2 exist and 3 has no strike, which the lookup reports as null.
    EXPECT_EQ(glyph_tables::scaledStrike(c.face, 3), nullptr);
    // Looking a strike up by its pixels must lead back to the same element. Two strikes of one
    // face with equal pixels would fail here, as the lookup could return just one of them.
    for (const Strike& s : glyph_tables::strikes(c.face)) EXPECT_EQ(glyph_tables::strike(c.face, s.pixels), &s);
  }
  // A name has to match whole and in its own case: no prefix, no capital and no leading space is
  // let through.
  for (const char* name : {"", "Terminus", "vga", "vga10", " vga8"})
    EXPECT_EQ(glyph_tables::faceNamed(name), std::nullopt) << name;
  // Terminus's, as before there were faces.
  EXPECT_EQ(glyph_tables::strike(24), glyph_tables::strike(Face::Terminus, 24));
  // A size Terminus lacks gives null, not the nearest strike.
  EXPECT_EQ(glyph_tables::strike(16), nullptr);
}

TEST(GlyphTables, LinesAndBlocksReachTheEdgesOfTheirCells) {
  // █ ─ │ ┼ ▒ at each face's own size: lines meet the next cell's, and the
  // block fills its cell.
  const struct {
    Face face;
    int mid;  // the row of ─
    // A row holds its pixels in the low cellWidth bits, the leftmost pixel highest. So a full row
    // of 6 is 0x3F, and 0x08 there is the third column from the left. The 9-pixel values are the
    // 8-pixel ones shifted left by one, 0x18 to 0x30, with the last bit set as well where a line
    // runs on to the right. shadeA is for even rows, shadeB for odd.
    std::uint32_t full, across, down, shadeA, shadeB;
  } cases[] = {
      {Face::Terminus, 5, 0x3F, 0x3F, 0x08, 0x2A, 0x15},
      {Face::Vga8, 7, 0xFF, 0xFF, 0x18, 0x55, 0xAA},
      {Face::Vga9, 7, 0x1FF, 0x1FF, 0x30, 0xAA, 0x154},  // the shade has no ninth column
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(glyph_tables::faceName(c.face));
    const Strike& s = glyph_tables::screenStrike(c.face);
    const int h = s.cellHeight;
    EXPECT_EQ(rowsOf(s, 0xDB), rows(h, c.full));
    EXPECT_EQ(rowsOf(s, 0xC4), rows(h, 0, c.mid, c.across));
    EXPECT_EQ(rowsOf(s, 0xB3), rows(h, c.down));
    // Where the strokes cross, the row is `across` alone, because it already holds the bits of
    // `down`: 0xFF | 0x18 is 0xFF.
    EXPECT_EQ(rowsOf(s, 0xC5), rows(h, c.down, c.mid, c.across));
    // The rows alternate from row 0. As the heights 12 and 16 are even, the last row is odd and
    // the pattern carries on into the cell below.
    for (int y = 0; y < h; ++y) EXPECT_EQ(s.row(0xB1, y), y % 2 == 0 ? c.shadeA : c.shadeB) << y;
  }
}

TEST(GlyphTables, TheNinthColumnRepeatsTheEighthForC0ToDFOnly) {
  const Strike& s = glyph_tables::screenStrike(Face::Vga9);
  ASSERT_EQ(s.cellWidth, 9);
  int repeated = 0;
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int code = 0; code < 256; ++code)
    for (int y = 0; y < s.cellHeight; ++y) {
      const std::uint32_t row = s.row(std::uint8_t(code), y);
      // Of nine bits the leftmost column is bit 8, so the eighth column is bit 1 and the ninth bit
      // 0.
      const bool eighth = (row >> 1 & 1u) != 0;
      const bool ninth = (row & 1u) != 0;
      if (code >= 0xC0 && code <= 0xDF) {
        EXPECT_EQ(ninth, eighth) << code << " row " << y;
        repeated += ninth;
      } else {
        EXPECT_FALSE(ninth) << code << " row " << y;
      }
    }
  // Blank columns would also be equal to each other. Some ink must have been repeated for the
  // comparison above to mean anything.
  EXPECT_GT(repeated, 0);
  // Either side of the range's first code: ┐ stops short of the ninth
  // column, └ runs through it; ▀, its last, fills it; ░ leaves it blank.
  EXPECT_EQ(s.row(0xBF, 7), 0x1F0u);
  // The 8-pixel row is 0x1F. Shifted it is 0x3E, and repeating its last pixel gives 0x3F.
  EXPECT_EQ(s.row(0xC0, 7), 0x03Fu);
  EXPECT_EQ(s.row(0xDF, 0), 0x1FFu);
  EXPECT_EQ(s.row(0xB0, 1) & 1u, 0u);
  // The 8-pixel face's eighth column is where its box lines end.
  EXPECT_EQ(glyph_tables::screenStrike(Face::Vga8).row(0xC0, 7), 0x1Fu);
}

TEST(GlyphTables, TheVgaFacesDrawTheGreekOfTheVgaRom) {
  // The rows of the VGA's own 8 by 16 glyphs, not the font's Greek drawn
  // anew (whose α, for one, is 74 CC CC CC CC CC 76); the 9-pixel face has
  // them with a blank ninth column.
  const struct {
    std::uint8_t code;
    // Sixteen rows from the top, in the 8-pixel face's bits: 0x80 is the leftmost column.
    std::vector<std::uint32_t> rows;
  } cases[] = {
      {0xE0, {0, 0, 0, 0, 0, 0x76, 0xDC, 0xD8, 0xD8, 0xD8, 0xDC, 0x76, 0, 0, 0, 0}},        // α
      {0xE2, {0, 0, 0xFE, 0xC6, 0xC6, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0, 0, 0, 0}},  // Γ
      {0xE5, {0, 0, 0, 0, 0, 0x7E, 0xD8, 0xD8, 0xD8, 0xD8, 0xD8, 0x70, 0, 0, 0, 0}},        // σ
      {0xE7, {0, 0, 0, 0, 0x76, 0xDC, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0, 0, 0, 0}},     // τ
      {0xEA, {0, 0, 0x38, 0x6C, 0xC6, 0xC6, 0xC6, 0x6C, 0x6C, 0x6C, 0x6C, 0xEE, 0, 0, 0, 0}},  // Ω
      {0xED, {0, 0, 0, 0x03, 0x06, 0x7E, 0xDB, 0xDB, 0xF3, 0x7E, 0x60, 0xC0, 0, 0, 0, 0}},  // φ
      {0xEE, {0, 0, 0x1C, 0x30, 0x60, 0x60, 0x7C, 0x60, 0x60, 0x60, 0x30, 0x1C, 0, 0, 0, 0}},  // ε
  };
  for (const auto& c : cases) {
    // As an int the code is printed as a number, not as a character.
    SCOPED_TRACE(int(c.code));
    EXPECT_EQ(rowsOf(glyph_tables::screenStrike(Face::Vga8), c.code), c.rows);
    std::vector<std::uint32_t> nine;
    // The shift leaves bit 0 clear, so 0x76 becomes 0xEC. That is enough because these codes lie
    // above 0xDF; a code from C0 to DF would need its eighth column repeated too.
    for (std::uint32_t r : c.rows) nine.push_back(r << 1);
    EXPECT_EQ(rowsOf(glyph_tables::screenStrike(Face::Vga9), c.code), nine);
  }
}

TEST(GlyphTables, TheVgaFacesAtTwiceTheSizeAreTheirPixelsDoubled) {
  for (const Face face : {Face::Vga8, Face::Vga9}) {
    SCOPED_TRACE(glyph_tables::faceName(face));
    const Strike& one = glyph_tables::screenStrike(face);
    const Strike& two = *glyph_tables::scaledStrike(face, 2);
    // Mismatches are counted and checked once a face, so a bad table gives one failure, not
    // thousands.
    int wrong = 0;
    for (int code = 0; code < 256; ++code)
      for (int y = 0; y < two.cellHeight; ++y) {
        // Ink to the left of the cell would escape the loop over x, so whatever remains above the
        // low cellWidth bits counts as wrong.
        wrong += (two.row(std::uint8_t(code), y) >> two.cellWidth) != 0;
        for (int x = 0; x < two.cellWidth; ++x)
          wrong += two.inked(std::uint8_t(code), x, y) != one.inked(std::uint8_t(code), x / 2, y / 2);
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(GlyphTables, CodeZeroAndTheSpaceAreBlankInEveryStrike) {
  for (const Face face : glyph_tables::kFaces)
    for (const Strike& s : glyph_tables::strikes(face)) {
      SCOPED_TRACE(std::string(glyph_tables::faceName(face)) + " " + std::to_string(s.pixels));
      int inked = 0;
      for (int y = 0; y < s.cellHeight; ++y) {
        EXPECT_EQ(s.row(0, y), 0u);
        EXPECT_EQ(s.row(' ', y), 0u);
        // The letter A is the control: a strike with no ink at all would pass the blank checks.
        inked += s.row('A', y) != 0;
      }
      EXPECT_GT(inked, 0);
    }
}

TEST(ColourPairs, TheChoiceOffersThreePairsInOrder) {
  using glyph_png::Colours;
  const auto pairs = glyph_png::colourPairs();
  // Must hold before the loop and the fixed indices below reach into `pairs` and `want`.
  ASSERT_EQ(pairs.size(), 3u);
  const struct {
    Colours id;
    std::string name, caption;
  } want[] = {{Colours::Screen, "screen", "as on screen"},
              {Colours::BlackOnWhite, "black-on-white", "black on white"},
              {Colours::GreyOnBlack, "grey-on-black", "light grey on black"}};
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(pairs[i].id, want[i].id);
    EXPECT_EQ(pairs[i].name, want[i].name);
    EXPECT_EQ(pairs[i].caption, want[i].caption);
    EXPECT_EQ(glyph_png::coloursNamed(want[i].name), want[i].id);
    // The lookup has to return the listed entry itself, not an equal copy, hence the addresses.
    EXPECT_EQ(&glyph_png::colourPair(want[i].id), &pairs[i]);
  }
  EXPECT_EQ(glyph_png::kDefaultColours, Colours::BlackOnWhite);
  // Packs a colour as 0xRRGGBB, so that one number compares its three channels.
  auto rgb = [](glyph_png::Rgb c) { return std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 | c.blue; };
  EXPECT_EQ(rgb(pairs[1].paper), 0xFFFFFFu);
  EXPECT_EQ(rgb(pairs[1].ink), 0x000000u);
  EXPECT_EQ(rgb(pairs[2].paper), 0x000000u);
  EXPECT_EQ(rgb(pairs[2].ink), 0xAAAAAAu);
  // A caption is for showing; the lookup takes the short name, here "screen".
  EXPECT_EQ(glyph_png::coloursNamed("as on screen"), std::nullopt);
}

}  // namespace
