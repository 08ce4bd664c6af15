// TheDraw font files, made here byte by byte: the list of fonts in one
// file, the three types, the character map, and their lettering.
#include "textart/TextArt.h"
#include "textart/TheDrawFont.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

struct FontParts {
  std::string name;
  int type = 1;
  int spacingByte = 1;  // as stored: one more than the columns
  std::map<char, Rows> glyphs;
  // For a colour font, each character's colour byte.
  char colour = 0x0F;
};

void putWord(std::string& b, unsigned w) {
  b.push_back(char(w & 0xFF));
  b.push_back(char(w >> 8));
}

std::string fontBytes(const FontParts& parts) {
  std::string data;
  unsigned offsets[94];
  for (unsigned& o : offsets) o = 0xFFFF;
  for (const auto& [c, rows] : parts.glyphs) {
    offsets[c - '!'] = unsigned(data.size());
    std::size_t width = 0;
    for (const std::string& r : rows) width = std::max(width, r.size());
    data.push_back(char(width));
    data.push_back(char(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (char k : rows[r]) {
        data.push_back(k);
        if (parts.type == 2) data.push_back(parts.colour);
      }
      data.push_back(r + 1 == rows.size() ? '\0' : '\r');
    }
  }
  std::string b("\x55\xAA\x00\xFF", 4);
  b.push_back(char(parts.name.size()));
  std::string name = parts.name;
  name.resize(12, '\0');
  b += name;
  b += std::string(4, '\0');
  b.push_back(char(parts.type));
  b.push_back(char(parts.spacingByte));
  putWord(b, unsigned(data.size()));
  for (unsigned o : offsets) putWord(b, o);
  return b + data;
}

std::string fileOf(const std::vector<FontParts>& fonts) {
  std::string b = "\x13TheDraw FONTS file\x1A";
  for (const FontParts& f : fonts) b += fontBytes(f);
  return b;
}

Rows rowsOf(const CellGrid& grid) {
  Rows rows;
  for (int r = 1; r <= grid.rows(); ++r) {
    std::string s;
    for (int c = 1; c <= grid.cols(); ++c) s.push_back(char(grid.at(r, c).value_or('.')));
    rows.push_back(s);
  }
  return rows;
}

Rows rowsOf(const std::optional<CellGrid>& grid) { return grid ? rowsOf(*grid) : Rows{"(none)"}; }

const FontParts kBlock{"BLOCKY", 1, 2, {{'A', {"\xDB\xDB", "\xDB\xDB"}}, {'B', {"B", "BB", "B"}}}};

TEST(TheDrawFont, ReadsEveryFontOfAFile) {
  const FontParts colour{"COLOURS", 2, 1, {{'!', {"!"}}, {'~', {"~~"}}}};
  const FontParts outline{"LINES", 0, 1, {{'O', {"CAD", "B@B", "EAF"}}}};
  std::string why;
  const auto fonts = thedraw::read(fileOf({kBlock, colour, outline}), why);
  ASSERT_TRUE(fonts) << why;
  ASSERT_EQ(fonts->size(), 3u);
  EXPECT_EQ((*fonts)[0].name, "BLOCKY");
  EXPECT_EQ((*fonts)[0].type, thedraw::Type::Block);
  EXPECT_EQ((*fonts)[0].spacing, 1);
  EXPECT_EQ((*fonts)[0].height, 3);
  ASSERT_TRUE((*fonts)[0].glyph(U'B'));
  EXPECT_EQ((*fonts)[0].glyph(U'B')->width, 2);
  EXPECT_EQ((*fonts)[0].glyph(U'B')->rows[0], (std::vector<std::uint8_t>{'B', ' '}));
  EXPECT_FALSE((*fonts)[0].glyph(U'C'));
  EXPECT_FALSE((*fonts)[0].glyph(U' '));
  EXPECT_EQ((*fonts)[1].type, thedraw::Type::Colour);
  EXPECT_EQ((*fonts)[1].spacing, 0);
  // The colour bytes go; the characters stay, first and last of the map.
  EXPECT_EQ((*fonts)[1].glyph(U'!')->rows[0], (std::vector<std::uint8_t>{'!'}));
  EXPECT_EQ((*fonts)[1].glyph(U'~')->rows[0], (std::vector<std::uint8_t>{'~', '~'}));
  EXPECT_EQ((*fonts)[2].type, thedraw::Type::Outline);
}

TEST(TheDrawFont, ColourBytesThatLookLikeMarks) {
  // A colour of 0 or 13 belongs to its character and ends nothing.
  for (char colour : {'\0', '\r'}) {
    FontParts parts{"C", 2, 1, {{'A', {"ab", "cd"}}}};
    parts.colour = colour;
    std::string why;
    const auto fonts = thedraw::read(fileOf({parts}), why);
    ASSERT_TRUE(fonts) << why;
    EXPECT_EQ(rowsOf(thedraw::letter(fonts->front(), U"A", drawing::Style::Single)), (Rows{"ab", "cd"}));
  }
}

TEST(TheDrawFont, LettersSideBySide) {
  std::string why;
  const auto fonts = thedraw::read(fileOf({kBlock}), why);
  ASSERT_TRUE(fonts) << why;
  const thedraw::Font& f = fonts->front();
  // One column between glyphs; a space is the spacing and three; small
  // letters as capitals; what the font lacks left out; blanks empty.
  EXPECT_EQ(rowsOf(thedraw::letter(f, U"AB", drawing::Style::Single)),
            (Rows{"\xDB\xDB.B.", "\xDB\xDB.BB", "...B."}));
  EXPECT_EQ(rowsOf(thedraw::letter(f, U"a b", drawing::Style::Single)),
            (Rows{"\xDB\xDB......B.", "\xDB\xDB......BB", "........B."}));
  EXPECT_EQ(rowsOf(thedraw::letter(f, U"A?A", drawing::Style::Single)), rowsOf(thedraw::letter(f, U"AA", drawing::Style::Single)));
}

TEST(TheDrawFont, OutlinesInEachBoxStyle) {
  std::string why;
  const auto fonts = thedraw::read(fileOf({{"LINES", 0, 1, {{'O', {"CAD", "B@B", "EAF"}}, {'T', {"IKJ", "GxH"}}}}}), why);
  ASSERT_TRUE(fonts) << why;
  const struct {
    drawing::Style style;
    Rows rows;
  } styles[] = {
      {drawing::Style::Single, {"\xDA\xC4\xBF", "\xB3 \xB3", "\xC0\xC4\xD9"}},
      {drawing::Style::Slot, {"\xDA\xC4\xBF", "\xB3 \xB3", "\xC0\xC4\xD9"}},
      {drawing::Style::Double, {"\xC9\xCD\xBB", "\xBA \xBA", "\xC8\xCD\xBC"}},
      {drawing::Style::DoubleHorizontal, {"\xD5\xCD\xB8", "\xB3 \xB3", "\xD4\xCD\xBE"}},
      {drawing::Style::DoubleVertical, {"\xD6\xC4\xB7", "\xBA \xBA", "\xD3\xC4\xBD"}},
  };
  for (const auto& s : styles)
    EXPECT_EQ(rowsOf(textart::letter({"LINES", fonts->front()}, U"O", s.style).value()), s.rows)
        << drawing::styleName(s.style);
  // The joins; a letter that names no piece is itself; a short glyph
  // ends in blanks down to the font's height.
  EXPECT_EQ(rowsOf(thedraw::letter(fonts->front(), U"T", drawing::Style::Single)), (Rows{"\xC2\xC5\xC1", "\xC3x\xB4", "..."}));
}

TEST(TheDrawFont, RefusesBrokenFiles) {
  std::string file = fileOf({kBlock});
  const std::size_t header = 20, offsets = header + 25, data = header + 213;
  const struct {
    const char* what;
    std::string bytes;
    const char* why;
  } refused[] = {
      {"no magic", "TheDraw FONTS file", "no TheDraw font file"},
      {"no fonts", file.substr(0, header), "holds no font"},
      {"a type past colour", std::string(file).replace(header + 21, 1, "\x03"), "neither outline, block nor colour"},
      {"data cut short", file.substr(0, file.size() - 1), "past the end of the file"},
      {"an offset past the data", std::string(file).replace(offsets + 2 * ('A' - '!'), 2, std::string("\x40\x00", 2)), "broken glyph for 'A'"},
      {"a glyph with no end", file.substr(0, data) + std::string(file.substr(data)).replace(file.size() - data - 1, 1, "x"),
       "broken glyph"},
      {"a glyph too wide", std::string(file).replace(data, 1, "\x60"), "broken glyph for 'A'"},
  };
  for (const auto& r : refused) {
    std::string why;
    EXPECT_FALSE(thedraw::read(r.bytes, why)) << r.what;
    EXPECT_NE(why.find(r.why), std::string::npos) << r.what << ": " << why;
  }
  // A broken font after a sound one ends the list there.
  std::string two = fileOf({kBlock, kBlock});
  two[file.size() + 21] = 7;
  std::string why;
  const auto fonts = thedraw::read(two, why);
  ASSERT_TRUE(fonts) << why;
  EXPECT_EQ(fonts->size(), 1u);
}

TEST(TheDrawFont, FilesOfEitherKind) {
  std::string why;
  const auto fonts = textart::readFonts(fileOf({kBlock, {"SECOND", 1, 1, {{'A', {"a"}}}}}), "dir/pack.tdf", why);
  ASSERT_TRUE(fonts) << why;
  ASSERT_EQ(fonts->size(), 2u);
  EXPECT_EQ((*fonts)[1].name, "SECOND");
  // Spaces as spaces in the block, even a line of them; a line of what
  // the font lacks is a blank line, but for the last.
  const std::optional<CellGrid> grid = textart::letter((*fonts)[1], U"A A\n \n?\nA\n?");
  ASSERT_TRUE(grid);
  EXPECT_EQ(rowsOf(*grid), (Rows{"a   a", "   ..", ".....", "a...."}));
  EXPECT_FALSE(textart::readFonts("TDF", "x.tdf", why));
  EXPECT_NE(why.find("neither"), std::string::npos);
}

TEST(TheDrawFont, ALineTooWideForAPictureIsRefusedBeforeItsCellsAreMade) {
  std::string why;
  const auto fonts = thedraw::read(fileOf({kBlock}), why);
  ASSERT_TRUE(fonts) << why;
  // A is two columns and one between: n of them are 3n - 1 columns.
  const std::u32string widest(10922, U'A');
  const std::optional<CellGrid> fits = thedraw::letter(fonts->front(), widest, drawing::Style::Single);
  ASSERT_TRUE(fits);
  EXPECT_EQ(fits->cols(), 32765);
  EXPECT_FALSE(thedraw::letter(fonts->front(), widest + U"A", drawing::Style::Single));
  bool tooLarge = false;
  EXPECT_FALSE(textart::letter({"t", fonts->front()}, std::u32string(131000, U'A'), drawing::Style::Single, &tooLarge));
  EXPECT_TRUE(tooLarge);
}

}  // namespace
