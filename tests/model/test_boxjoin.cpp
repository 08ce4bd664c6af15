#include "core/BoxJoin.h"
#include "core/Cp437.h"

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

namespace {

// The glyph of the test's own table with exactly these arms; a lone arm
// looks like the straight line of its weight through the cell.
std::optional<char16_t> tableGlyph(Arms a) {
  const auto straight = [](Weight w, char16_t single, char16_t twin) { return w == Weight::Double ? twin : single; };
  const bool v = a.up != Weight::None || a.down != Weight::None;
  const bool h = a.left != Weight::None || a.right != Weight::None;
  if (v && !h && (a.up == Weight::None || a.down == Weight::None))
    return straight(a.up != Weight::None ? a.up : a.down, u'│', u'║');
  if (h && !v && (a.left == Weight::None || a.right == Weight::None))
    return straight(a.left != Weight::None ? a.left : a.right, u'─', u'═');
  for (const Glyph& g : kGlyphs)
    if (arms(g.udlr) == a) return g.glyph;
  return std::nullopt;
}

}  // namespace

// Every junction, single, double or mixed, crossed each way: glyph to arms
// by the table, the crossed axis taken out, and the arms back to a glyph by
// the table, against the code the eraser's arms give.
TEST(BoxJoin, ErasingAnAxisLeavesTheOtherAxisOfEveryJunctionWhole) {
  const boxjoin::Axes ways[] = {{true, false}, {false, true}, {true, true}};
  for (const Glyph& g : kGlyphs) {
    const Arms before = arms(g.udlr);
    ASSERT_EQ(boxjoin::armsOf(*cp437::fromUnicode(g.glyph)), before) << g.udlr;
    for (const boxjoin::Axes& way : ways) {
      const Arms left = boxjoin::without(before, way);
      const std::string where = std::string(g.udlr) + (way.horizontal ? " across" : "") + (way.vertical ? " down" : "");
      // The axis not crossed keeps its weights exactly.
      if (!way.horizontal) {
        EXPECT_EQ(left.left, before.left) << where;
        EXPECT_EQ(left.right, before.right) << where;
      }
      if (!way.vertical) {
        EXPECT_EQ(left.up, before.up) << where;
        EXPECT_EQ(left.down, before.down) << where;
      }
      const std::optional<char16_t> expected = tableGlyph(left);
      const std::optional<std::uint8_t> got = boxjoin::glyphOf(left);
      ASSERT_EQ(got.has_value(), expected.has_value()) << where;
      if (expected) {
        EXPECT_EQ(got, cp437::fromUnicode(*expected)) << where;
      } else {
        EXPECT_TRUE(left.empty()) << where;  // only a cell left with no arms has no glyph
      }
    }
  }
}

TEST(BoxJoin, ErasingThroughJunctionsLeavesTheLinesNotCrossed) {
  struct Case {
    char16_t before;
    bool across;  // else down
    std::optional<char16_t> after;
  };
  const Case cases[] = {
      {u'╬', false, u'═'}, {u'╬', true, u'║'},  {u'╪', false, u'═'}, {u'╫', true, u'║'},
      {u'┼', false, u'─'}, {u'╤', false, u'═'}, {u'╟', true, u'║'},  {u'╞', false, u'═'},
      {u'┬', false, u'─'}, {u'╔', true, u'║'},  {u'═', false, u'═'}, {u'═', true, std::nullopt},
      {u'│', true, u'│'},  {u'┘', true, u'│'},
  };
  for (const Case& c : cases) {
    const Arms left = boxjoin::without(*boxjoin::armsOf(*cp437::fromUnicode(c.before)), {c.across, !c.across});
    const std::optional<std::uint8_t> want = c.after ? cp437::fromUnicode(*c.after) : std::nullopt;
    EXPECT_EQ(boxjoin::glyphOf(left), want) << int(c.before) << (c.across ? " across" : " down");
  }
}

TEST(BoxJoin, AsciiLineCharactersHaveSingleArmsAndComeBackFromThem) {
  EXPECT_EQ(boxjoin::asciiArmsOf('-'), arms("0011"));
  EXPECT_EQ(boxjoin::asciiArmsOf('|'), arms("1100"));
  EXPECT_EQ(boxjoin::asciiArmsOf('+'), arms("1111"));
  for (const char c : {'-', '|', '+'}) EXPECT_EQ(boxjoin::asciiOf(*boxjoin::asciiArmsOf(std::uint8_t(c))), c);
  for (const int c : {int(' '), int('='), int('>'), int('v'), 196, 0}) EXPECT_FALSE(boxjoin::asciiArmsOf(std::uint8_t(c))) << c;
  // Any arms of both axes are a plus, whatever their weight; one axis its line.
  EXPECT_EQ(boxjoin::asciiOf(arms("0101")), '+');
  EXPECT_EQ(boxjoin::asciiOf(arms("2020")), '+');
  EXPECT_EQ(boxjoin::asciiOf(arms("0020")), '-');
  EXPECT_EQ(boxjoin::asciiOf(arms("2000")), '|');
  EXPECT_FALSE(boxjoin::asciiOf(Arms{}));
}

TEST(BoxJoin, AnArmIsReadAndSetByItsDirection) {
  using boxjoin::Direction;
  const Arms a = arms("1202");
  EXPECT_EQ(boxjoin::weight(a, Direction::Up), Weight::Single);
  EXPECT_EQ(boxjoin::weight(a, Direction::Down), Weight::Double);
  EXPECT_EQ(boxjoin::weight(a, Direction::Left), Weight::None);
  EXPECT_EQ(boxjoin::weight(a, Direction::Right), Weight::Double);
  EXPECT_EQ(boxjoin::withArm(a, Direction::Down, Weight::None), arms("1002"));
  EXPECT_EQ(boxjoin::withArm(a, Direction::Left, Weight::Single), arms("1212"));
  for (const Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right})
    EXPECT_EQ(boxjoin::opposite(boxjoin::opposite(d)), d);
  EXPECT_EQ(boxjoin::opposite(Direction::Up), Direction::Down);
  EXPECT_EQ(boxjoin::opposite(Direction::Left), Direction::Right);
}
