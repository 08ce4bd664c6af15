#include "model/BoxJoin.h"
#include "model/Cp437.h"

#include <gtest/gtest.h>

#include <set>

using boxjoin::Arms;
using boxjoin::Weight;

namespace {

// Arms spelled up, down, left, right: 0 none, 1 single, 2 double.
Arms arms(const char* udlr) {
  auto w = [](char c) { return Weight(c - '0'); };
  return {w(udlr[0]), w(udlr[1]), w(udlr[2]), w(udlr[3])};
}

struct Glyph {
  char16_t glyph;
  const char* udlr;
};

// Each box-drawing glyph as it looks: the lines leaving its cell.
const Glyph kGlyphs[] = {
    {u'│', "1100"}, {u'┤', "1110"}, {u'╡', "1120"}, {u'╢', "2210"}, {u'╖', "0210"}, {u'╕', "0120"},
    {u'╣', "2220"}, {u'║', "2200"}, {u'╗', "0220"}, {u'╝', "2020"}, {u'╜', "2010"}, {u'╛', "1020"},
    {u'┐', "0110"}, {u'└', "1001"}, {u'┴', "1011"}, {u'┬', "0111"}, {u'├', "1101"}, {u'─', "0011"},
    {u'┼', "1111"}, {u'╞', "1102"}, {u'╟', "2201"}, {u'╚', "2002"}, {u'╔', "0202"}, {u'╩', "2022"},
    {u'╦', "0222"}, {u'╠', "2202"}, {u'═', "0022"}, {u'╬', "2222"}, {u'╧', "1022"}, {u'╨', "2011"},
    {u'╤', "0122"}, {u'╥', "0211"}, {u'╙', "2001"}, {u'╘', "1002"}, {u'╒', "0102"}, {u'╓', "0201"},
    {u'╫', "2211"}, {u'╪', "1122"}, {u'┘', "1010"}, {u'┌', "0101"},
};

}  // namespace

TEST(BoxJoin, EveryBoxDrawingCodeHasItsArmsAndComesBackFromThem) {
  std::set<int> codes;
  for (const Glyph& g : kGlyphs) {
    const std::optional<std::uint8_t> code = cp437::fromUnicode(g.glyph);
    ASSERT_TRUE(code.has_value()) << g.udlr;
    codes.insert(*code);
    ASSERT_TRUE(boxjoin::armsOf(*code).has_value()) << int(*code);
    EXPECT_EQ(*boxjoin::armsOf(*code), arms(g.udlr)) << int(*code);
    EXPECT_EQ(boxjoin::codeOf(arms(g.udlr)), code) << g.udlr;
    EXPECT_EQ(boxjoin::glyphOf(arms(g.udlr)), code) << g.udlr;
  }
  // Exactly the 40 codes from 179 to 218.
  ASSERT_EQ(codes.size(), 40u);
  EXPECT_EQ(*codes.begin(), 179);
  EXPECT_EQ(*codes.rbegin(), 218);
  for (int c = 0; c < 256; ++c)
    if (c < 179 || c > 218) {
      EXPECT_FALSE(boxjoin::armsOf(std::uint8_t(c)).has_value()) << c;
    }
}

TEST(BoxJoin, CombinationsWithoutAGlyphHaveNoCode) {
  int withCode = 0;
  for (int i = 0; i < 81; ++i) {
    const Arms a{Weight(i / 27), Weight(i / 9 % 3), Weight(i / 3 % 3), Weight(i % 3)};
    if (boxjoin::codeOf(a)) ++withCode;
  }
  EXPECT_EQ(withCode, 40);
  const char* none[] = {"0000", "1000", "0002", "1200", "0012", "2111", "1211"};
  for (const char* n : none) EXPECT_FALSE(boxjoin::codeOf(arms(n)).has_value()) << n;
}

TEST(BoxJoin, ALoneArmDrawsAsTheStraightLineAndMixedAxesTakeOneWeight) {
  struct Case {
    const char* udlr;
    char16_t glyph;
  };
  const Case cases[] = {{"1000", u'│'}, {"0200", u'║'}, {"0010", u'─'}, {"0002", u'═'},
                        {"1200", u'│'}, {"0021", u'═'}};
  for (const Case& c : cases) EXPECT_EQ(boxjoin::glyphOf(arms(c.udlr)), cp437::fromUnicode(c.glyph)) << c.udlr;
  EXPECT_FALSE(boxjoin::glyphOf(Arms{}).has_value());
}

TEST(BoxJoin, NewLinesJoinWhatTheyMeet) {
  struct Case {
    char16_t existing;
    const char* added;
    char16_t result;
  };
  const Case cases[] = {
      {u'│', "0011", u'┼'},  // a single line across a single line
      {u'│', "0022", u'╪'},  // double across single
      {u'║', "0011", u'╫'},
      {u'═', "2200", u'╬'},
      {u'─', "1000", u'┴'},  // a vertical line ending on a horizontal one
      {u'─', "0200", u'╥'},
      {u'│', "0002", u'╞'},
      {u'║', "0001", u'╟'},
      {u'┌', "0202", u'╔'},  // the new line's weight wins where both run
      {u'║', "0100", u'│'},  // an axis left mixing weights takes the new line's
      {u'╔', "1001", u'├'},
  };
  for (const Case& c : cases) {
    const Arms joined = boxjoin::join(*boxjoin::armsOf(*cp437::fromUnicode(c.existing)), arms(c.added));
    EXPECT_EQ(boxjoin::glyphOf(joined), cp437::fromUnicode(c.result)) << c.added;
  }
}
