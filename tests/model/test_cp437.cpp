/*
 * Checks the conversion between code page 437 codes and Unicode characters. All 256 codes are
 * taken to their glyphs and back, and a few pairs are pinned to fixed values, since a round trip
 * alone would also pass with two glyphs swapped both ways. The exact lookup, fromUnicode, must
 * come back empty for a character it has no code for, where map still gives a code and says how
 * good the match is. The tests share no state, so their order does not matter.
 */
#include "core/Cp437.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(Cp437, EveryCodeHasItsOwnGlyphAndComesBack) {
  QSet<char16_t> seen;
  for (int code = 0; code < 256; ++code) {
    const char16_t u = cp437::toUnicode(std::uint8_t(code));
    // Must come before the insert, or each glyph would be found as its own duplicate.
    EXPECT_FALSE(seen.contains(u)) << code;
    seen.insert(u);
    ASSERT_TRUE(cp437::fromUnicode(u).has_value()) << code;
    EXPECT_EQ(*cp437::fromUnicode(u), code);
  }
}

TEST(Cp437, KnownGlyphs) {
  struct Case { int code; char16_t glyph; };
  const Case cases[] = {{1, 0x263A}, {10, 0x25D9}, {13, 0x266A}, {127, 0x2302}, {176, 0x2591},
                        {179, 0x2502}, {201, 0x2554}, {205, 0x2550}, {219, 0x2588}, {223, 0x2580},
                        {65, u'A'}, {32, u' '}, {255, 0x00A0}};
  for (const Case& c : cases) EXPECT_EQ(cp437::toUnicode(std::uint8_t(c.code)), c.glyph) << c.code;
}

// Several characters can share a code, so only the way from code to glyph and back is exact:
// U+007F gives 127, which toUnicode turns into U+2302.
TEST(Cp437, ControlCharactersAreTakenAsTheirCodesAndForeignOnesAreRefused) {
  EXPECT_EQ(cp437::fromUnicode(u'\t'), std::uint8_t(9));
  EXPECT_EQ(cp437::fromUnicode(u'\r'), std::uint8_t(13));
  EXPECT_EQ(cp437::fromUnicode(0x7F), std::uint8_t(127));
  EXPECT_FALSE(cp437::fromUnicode(0x20AC).has_value());  // euro sign
  EXPECT_FALSE(cp437::fromUnicode(0x4E2D).has_value());
}

TEST(Cp437, MapTakesExactGlyphsFirstThenThePlainNearestOneElseAQuestionMark) {
  using cp437::Match;
  // The character is 32 bits wide so that those beyond U+FFFF reach map whole.
  struct Case { char32_t u; int code; Match match; };
  const Case cases[] = {
      {0x2500, 0xC4, Match::Exact},    // ─ is the code page's own
      {0x2554, 0xC9, Match::Exact},    // ╔
      {u'\t', 9, Match::Exact},        // control characters keep their codes
      {0, 0, Match::Exact},
      {0x250F, 0xDA, Match::Nearest},  // ┏ heavy corner: ┌
      {0x2501, 0xC4, Match::Nearest},  // ━ heavy line: ─
      {0x2503, 0xB3, Match::Nearest},  // ┃: │
      {0x254B, 0xC5, Match::Nearest},  // ╋: ┼
      {0x2521, 0xC3, Match::Nearest},  // ┡ a tee with two heavy arms: ├
      {0x256D, 0xDA, Match::Nearest},  // ╭ rounded: ┌
      {0x256F, 0xD9, Match::Nearest},  // ╯: ┘
      {0x2504, 0xC4, Match::Nearest},  // ┄ dashed: ─
      {0x254E, 0xB3, Match::Nearest},  // ╎: │
      {0x2578, 0xC4, Match::Nearest},  // ╸ a heavy half line: ─
      {0x2579, 0xB3, Match::Nearest},  // ╹: │
      {0x2571, u'/', Match::Nearest},  // ╱
      {0x259C, 0xDB, Match::Nearest},  // ▜ three quadrants: █
      {0x2599, 0xDB, Match::Nearest},  // ▙
      {0x259F, 0xDB, Match::Nearest},  // ▟
      {0x2596, 0xDC, Match::Nearest},  // ▖ one quadrant below: ▄
      {0x259D, 0xDF, Match::Nearest},  // ▝ one above: ▀
      {0x259A, 0xB1, Match::Nearest},  // ▚ two opposite: ▒
      {0x2581, 0xDC, Match::Nearest},  // ▁ lower eighth: ▄
      {0x2587, 0xDB, Match::Nearest},  // ▇ seven eighths: █
      {0x2594, 0xDF, Match::Nearest},  // ▔ upper eighth: ▀
      {0x258F, 0xDD, Match::Nearest},  // ▏ left eighth: ▌
      {0x2595, 0xDE, Match::Nearest},  // ▕ right eighth: ▐
      {0x20AC, u'?', Match::None},     // €
      {0x2800, u'?', Match::None},     // a Braille pattern
      {0xFFFD, u'?', Match::None},
      {0xD800, u'?', Match::None},     // a lone surrogate
      {0x1F600, u'?', Match::None},    // beyond U+FFFF, one character
      {0x12500, u'?', Match::None},    // not ─ by its low 16 bits
  };
  for (const Case& c : cases) {
    const cp437::Mapped m = cp437::map(c.u);
    EXPECT_EQ(int(m.code), c.code) << std::hex << std::uint32_t(c.u);
    // The code alone cannot tell a failed match from a real question mark, so the match is checked
    // too.
    EXPECT_EQ(m.match, c.match) << std::hex << std::uint32_t(c.u);
  }
}

TEST(Cp437, EveryBoxLineAndBlockHasAGlyphAndOnlyTheCodePagesOwnAreExact) {
  for (char32_t u = 0x2500; u < 0x25A0; ++u) {
    const cp437::Mapped m = cp437::map(u);
    EXPECT_NE(m.match, cp437::Match::None) << std::hex << std::uint32_t(u);
    // Checked both ways: a borrowed glyph marked Exact fails, and so does one of the code page's
    // own marked Nearest. The cast loses nothing, as the range ends at U+259F.
    EXPECT_EQ(m.match == cp437::Match::Exact, cp437::fromUnicode(char16_t(u)).has_value()) << std::hex << std::uint32_t(u);
  }
}
