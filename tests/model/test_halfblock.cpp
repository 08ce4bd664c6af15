// Half-block pixels: the character and attribute a cell takes when one of
// its halves is painted, and the colours its halves show.
#include "core/HalfBlock.h"

#include <gtest/gtest.h>

using halfblock::Half;
using halfblock::kFull;
using halfblock::kLower;
using halfblock::kUpper;

namespace {

std::uint8_t pair(int fore, int back) { return std::uint8_t(back << 4 | fore); }

TEST(HalfBlock, EachPaintedCellShowsThePaintedHalfAndKeepsTheOther) {
  struct Case {
    const char* name;
    CellChar code;
    std::uint8_t attribute;
    Half half;
    int colour;
    bool ice;
    std::uint8_t wantCode;
    std::uint8_t wantAttribute;
  };
  const Case cases[] = {
      // An empty cell shows its background in both halves.
      {"top on empty", {}, pair(7, 0), Half::Top, 4, false, kUpper, pair(4, 0)},
      {"bottom on empty", {}, pair(7, 0), Half::Bottom, 4, false, kUpper, pair(0, 4)},
      {"bright top on empty", CellChar(' '), pair(7, 1), Half::Top, 12, false, kUpper, pair(12, 1)},
      // The bright colour goes to the foreground: the lower block.
      {"bright bottom on empty", CellChar(' '), pair(7, 1), Half::Bottom, 14, false, kLower, pair(14, 1)},
      {"bright bottom with iCE", CellChar(' '), pair(7, 1), Half::Bottom, 14, true, kUpper, pair(1, 14)},
      // Both halves alike: the full block, the background kept.
      {"same as the other half", CellChar(kUpper), pair(2, 5), Half::Bottom, 2, false, kFull, pair(2, 5)},
      {"full from the lower", CellChar(kLower), pair(9, 3), Half::Top, 9, false, kFull, pair(9, 3)},
      // A full block's halves are its foreground.
      {"top over full", CellChar(kFull), pair(6, 0), Half::Top, 1, false, kUpper, pair(1, 6)},
      {"bright top over full", CellChar(kFull), pair(10, 0), Half::Top, 1, false, kLower, pair(10, 1)},
      {"top over lower", CellChar(kLower), pair(3, 5), Half::Top, 2, false, kUpper, pair(2, 3)},
      {"bottom over upper", CellChar(kUpper), pair(3, 5), Half::Bottom, 11, false, kLower, pair(11, 3)},
      // Two bright colours without iCE: the painted half keeps its own,
      // the other takes its dark twin.
      {"two bright, top painted", CellChar(kLower), pair(9, 0), Half::Top, 14, false, kUpper, pair(14, 1)},
      {"two bright, bottom painted", CellChar(kUpper), pair(9, 0), Half::Bottom, 14, false, kLower, pair(14, 1)},
      {"two bright with iCE", CellChar(kLower), pair(9, 0), Half::Top, 14, true, kUpper, pair(14, 9)},
      // A blinking background shows its low three bits, and blinks no more.
      {"over a blinking cell", CellChar('x'), pair(7, 12), Half::Top, 2, false, kUpper, pair(2, 4)},
      {"any character is its background", CellChar('A'), pair(15, 3), Half::Bottom, 3, false, kFull, pair(3, 3)},
  };
  for (const Case& k : cases) {
    const halfblock::Painted p = halfblock::paint(k.code, k.attribute, k.half, k.colour, k.ice);
    EXPECT_EQ(int(p.code), int(k.wantCode)) << k.name;
    EXPECT_EQ(int(p.attribute), int(k.wantAttribute)) << k.name;
    // Whatever was chosen, the painted half shows the colour, and so does
    // the other half where the colours allow it.
    const halfblock::Pixels shown = halfblock::pixelsOf(p.code, p.attribute, k.ice);
    EXPECT_EQ(k.half == Half::Top ? shown.top : shown.bottom, k.colour) << k.name;
    if (!k.ice) {
      EXPECT_EQ(p.attribute & 0x80, 0) << k.name << ": nothing blinks";
    }
  }
}

TEST(HalfBlock, TheHalvesOfEachCharacter) {
  struct Case {
    CellChar code;
    std::uint8_t attribute;
    bool ice;
    halfblock::Pixels want;
  };
  const Case cases[] = {
      {CellChar(kUpper), pair(14, 1), false, {14, 1}}, {CellChar(kLower), pair(14, 1), false, {1, 14}},
      {CellChar(kFull), pair(14, 1), false, {14, 14}}, {CellChar(' '), pair(14, 1), false, {1, 1}},
      {{}, pair(14, 9), false, {1, 1}},                {{}, pair(14, 9), true, {9, 9}},
  };
  for (const Case& k : cases) EXPECT_EQ(halfblock::pixelsOf(k.code, k.attribute, k.ice), k.want);
}

}  // namespace
