/*
 * Checks how glyphs are measured by their inked pixels, ranked by that ink and stepped through as
 * ramps from light to dark. Ranking and stepping run on a made-up strike whose ink is set code by
 * code, so the expected order can be read from the test itself. The ramps are then built for real
 * strikes and held against a pixel count made here, apart from the code under test.
 */
#include "glyphs/GlyphTables.h"
#include "glyphs/InkRamps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

namespace {

// A strike of one row a glyph, whose ink is given code by code.
struct FakeStrike {
  explicit FakeStrike(std::initializer_list<std::pair<int, int>> inks) {
    // Sets the lowest `ink` bits of the one row: 5 gives (1 << 5) - 1 = 0x1F, five pixels. The ink
    // has to stay within the cell's 16 columns; a code not listed keeps a zero row and so has no
    // ink.
    for (const auto& [code, ink] : inks) rows[std::size_t(code)] = (1u << ink) - 1;
    strike.pixels = 1;
    strike.cellWidth = 16;
    strike.cellHeight = 1;
    // The strike points into this object's own array, so a copy of the object would still read the
    // rows of the one it was copied from.
    strike.rows = rows.data();
  }
  std::array<std::uint32_t, 256> rows{};
  glyph_tables::Strike strike;
};

int measured(const glyph_tables::Strike& s, std::uint8_t code) {
  int n = 0;
  for (int y = 0; y < s.cellHeight; ++y)
    for (int x = 0; x < s.cellWidth; ++x) n += s.inked(code, x, y);
  return n;
}

}  // namespace

TEST(InkRamps, InkIsTheGlyphsInkedPixels) {
  for (const glyph_tables::Strike& s : glyph_tables::strikes())
    for (int c = 0; c < 256; ++c) ASSERT_EQ(ink::inkOf(s, std::uint8_t(c)), measured(s, std::uint8_t(c))) << c;
}

TEST(InkRamps, RankingOrdersByInkAndKeepsTiesInTheOrderGiven) {
  const FakeStrike f({{'a', 5}, {'b', 2}, {'c', 5}, {'d', 0}, {'e', 9}});
  // 'c' and 'a' both have 5 inked pixels, and 'c' is given first, so it must come out first
  // although its code is higher.
  const std::uint8_t codes[] = {'e', 'c', 'a', 'b', 'd'};
  EXPECT_EQ(ink::ranked(f.strike, codes), (std::vector<std::uint8_t>{'d', 'b', 'c', 'a', 'e'}));
}

TEST(InkRamps, AStepGoesToTheNextInkOfTheRampPassingEqualOnes) {
  const FakeStrike f({{'.', 1}, {':', 3}, {'-', 3}, {'#', 8}, {'x', 4}, {'y', 12}});
  const std::vector<std::uint8_t> ramp = {' ', '.', ':', '-', '#'};
  using ink::Way;
  struct Case {
    std::uint8_t from;
    Way way;
    std::optional<std::uint8_t> to;
  };
  // The ramp's inks are 0, 1, 3, 3 and 8. A step into the equal pair lands on its nearer end: ':'
  // coming up from '.', '-' coming down from '#'. 'x' with 4 falls between 3 and 8; 'y' with 12
  // lies past the top and can only go lighter.
  const Case cases[] = {
      {' ', Way::Darker, '.'}, {'.', Way::Darker, ':'}, {':', Way::Darker, '#'},  // '-' shows as ':' does
      {'-', Way::Darker, '#'}, {'#', Way::Darker, std::nullopt},                  // the top stays
      {'#', Way::Lighter, '-'}, {'-', Way::Lighter, '.'}, {'.', Way::Lighter, ' '},
      {' ', Way::Lighter, std::nullopt},
      // Codes the ramp does not hold step from their own ink.
      {'x', Way::Darker, '#'}, {'x', Way::Lighter, '-'}, {'y', Way::Darker, std::nullopt}, {'y', Way::Lighter, '#'},
      {0, Way::Darker, '.'},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ink::stepped(f.strike, ramp, c.from, c.way), c.to) << c.from << (c.way == Way::Darker ? " darker" : " lighter");
  EXPECT_EQ(ink::stepped(f.strike, {}, '.', Way::Darker), std::nullopt);
}

TEST(InkRamps, EveryRampOfEveryStrikeRunsFromBlankToDarkByMeasuredInk) {
  for (const glyph_tables::Strike& s : glyph_tables::strikes()) {
    for (int r = 0; r < ink::kRampCount; ++r) {
      const std::vector<std::uint8_t> ramp = ink::ramp(ink::Ramp(r), s);
      const char* name = ink::rampName(ink::Ramp(r));
      ASSERT_FALSE(ramp.empty()) << name;
      EXPECT_EQ(ramp.front(), ' ') << name << " at " << s.pixels;
      for (std::size_t i = 1; i < ramp.size(); ++i)
        EXPECT_LE(measured(s, ramp[i - 1]), measured(s, ramp[i])) << name << " step " << i << " at " << s.pixels;
      EXPECT_EQ(std::set<std::uint8_t>(ramp.begin(), ramp.end()).size(), ramp.size()) << name;
    }
    // The shade blocks get darker at every step.
    const std::vector<std::uint8_t> blocks = ink::ramp(ink::Ramp::Blocks, s);
    EXPECT_EQ(blocks, (std::vector<std::uint8_t>{' ', 176, 177, 178, 219})) << s.pixels;
    for (std::size_t i = 1; i < blocks.size(); ++i) EXPECT_LT(measured(s, blocks[i - 1]), measured(s, blocks[i]));
    const std::vector<std::uint8_t> ascii = ink::ramp(ink::Ramp::Ascii, s);
    // Compared as a set, since the order follows from each strike's ink.
    EXPECT_EQ(std::set<std::uint8_t>(ascii.begin(), ascii.end()),
              (std::set<std::uint8_t>{' ', '.', ':', '-', '=', '+', '*', '#', '%', '@'}));
    const std::vector<std::uint8_t> printable = ink::ramp(ink::Ramp::AsciiAll, s);
    // From ' ' to '~' there are 126 - 32 + 1 = 95 codes; as repeats are ruled out above, this
    // count and the range check together mean that none is left out.
    EXPECT_EQ(printable.size(), 95u);
    EXPECT_TRUE(std::all_of(printable.begin(), printable.end(), [](std::uint8_t c) { return c >= ' ' && c <= '~'; }));
    // Every glyph that draws, and the space for all that do not.
    const std::vector<std::uint8_t> all = ink::ramp(ink::Ramp::AllGlyphs, s);
    std::set<std::uint8_t> inked;
    for (int c = 0; c < 256; ++c)
      if (measured(s, std::uint8_t(c)) > 0) inked.insert(std::uint8_t(c));
    std::set<std::uint8_t> expected = inked;
    expected.insert(' ');
    EXPECT_EQ(std::set<std::uint8_t>(all.begin(), all.end()), expected) << s.pixels;
    EXPECT_GT(all.size(), 200u);
  }
}
