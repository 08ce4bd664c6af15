#include "model/Cp437.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(Cp437, EveryCodeHasItsOwnGlyphAndComesBack) {
  QSet<char16_t> seen;
  for (int code = 0; code < 256; ++code) {
    const char16_t u = cp437::toUnicode(std::uint8_t(code));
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

TEST(Cp437, ControlCharactersAreTakenAsTheirCodesAndForeignOnesAreRefused) {
  EXPECT_EQ(cp437::fromUnicode(u'\t'), std::uint8_t(9));
  EXPECT_EQ(cp437::fromUnicode(u'\r'), std::uint8_t(13));
  EXPECT_EQ(cp437::fromUnicode(0x7F), std::uint8_t(127));
  EXPECT_FALSE(cp437::fromUnicode(0x20AC).has_value());  // euro sign
  EXPECT_FALSE(cp437::fromUnicode(0x4E2D).has_value());
}
