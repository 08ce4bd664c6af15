// Coloured art read from .ANS, .BIN and .XB bytes made here byte by byte.
#include "support/GridRows.h"
#include "core/Ansi.h"
#include "core/ColourRead.h"
#include "support/SauceBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Each row's attributes as two hex digits a cell, separated by spaces.
std::vector<std::string> coloursOf(const CellGrid& art) {
  // Rows and columns count from 1, as attributeAt takes them. A row of 07 and 1F comes out as "07
  // 1F", with no space at its end, so it can be compared whole with a case's text.
  std::vector<std::string> rows;
  for (int r = 1; r <= art.rows(); ++r) {
    std::string row;
    for (int col = 1; col <= art.cols(); ++col) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", art.attributeAt(r, col));
      row += (col > 1 ? " " : "") + std::string(hex);
    }
    rows.push_back(row);
  }
  return rows;
}

// n cells of one attribute, as coloursOf gives a row.
std::string sameCells(const std::string& attribute, int n) {
  // The first cell is put in before the loop so that the spaces fall only between cells: "09" and
  // 3 give "09 09 09".
  std::string out = attribute;
  for (int i = 1; i < n; ++i) out += " " + attribute;
  return out;
}

// Holds two digits and the closing null, so v must stay within a byte. The largest asked for here
// is bright white behind the default foreground, F7.
std::string hex2(int v) {
  char out[3];
  std::snprintf(out, sizeof out, "%02X", v);
  return out;
}

// The record is taken by value: its file size is set to the text's length here without changing
// the caller's, so one record can serve several texts.
std::string withRecord(const std::string& text, saucebytes::Fields f) {
  f.fileSize = std::uint32_t(text.size());
  return text + saucebytes::trailer(f);
}

// An XBin's header is 11 bytes: 5 of mark, 2 each of width and height with the low byte first,
// then one each of font height and flags. The flags used below are 1 for a palette, 2 for a font,
// 4 for runs, 8 for non-blink and 16 for 512 characters. The rest must follow in the order
// palette, font, cells. Nothing is checked, so damaged files can be made with it too.
std::string xbin(int width, int height, int fontHeight, int flags, const std::string& rest) {
  std::string out("XBIN\x1A", 5);
  out += saucebytes::le(std::uint32_t(width), 2) + saucebytes::le(std::uint32_t(height), 2);
  out += char(fontHeight);
  out += char(flags);
  return out + rest;
}

}  // namespace

// An attribute has the background in its high hex digit and the foreground in its low one. Bold
// adds 8 to the foreground and blink adds 8 to the background, after any inverse has swapped the
// two. So 1;7 turns 07 into 70 and then 78, and 5;7 turns it into 70 and then F0.
TEST(ColourRead, EachSgrGivesItsAttribute) {
  struct Case {
    std::string what, in, attribute;
  };
  std::vector<Case> cases = {
      {"the default", "A", "07"},
      {"bold brightens the foreground", "\x1B[1mA", "0F"},
      {"bold with a colour", "\x1B[1;31mA", "0C"},
      {"blink sets the background's high bit", "\x1B[5mA", "87"},
      {"blink with a background", "\x1B[5;44mA", "97"},
      {"inverse swaps the colours", "\x1B[7;31;44mA", "41"},
      {"inverse keeps bold on the foreground", "\x1B[1;7mA", "78"},
      {"inverse keeps blink on the background", "\x1B[5;7mA", "F0"},
      {"inverse swaps bright colours", "\x1B[7;91;44mA", "C1"},
      {"22 ends bold", "\x1B[1;31m\x1B[22mA", "04"},
      {"25 ends blink", "\x1B[5m\x1B[25mA", "07"},
      {"27 ends inverse", "\x1B[7;32m\x1B[27mA", "02"},
      {"39 is the default foreground, bold kept", "\x1B[1;31;39mA", "0F"},
      {"49 is the default background", "\x1B[44;49mA", "07"},
      {"0 resets all", "\x1B[1;5;7;31;44m\x1B[0mA", "07"},
      {"no number is 0", "\x1B[1;31m\x1B[mA", "07"},
      {"0 amid others resets what came before it", "\x1B[1;0;32mA", "02"},
      {"bold with a bright colour stays bright", "\x1B[1;92mA", "0A"},
      {"numbers not read change nothing", "\x1B[3;4;53mA", "07"},
      {"the last of two colours", "\x1B[31;32mA", "02"},
  };
  // SGR numbers its colours with red as 1 and blue as 4, the PC the other way round, so the two
  // swap places: 31 is red, 4 on the PC, and 34 is blue, 1. Black, green, magenta and white keep
  // their numbers.
  constexpr int kPc[] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int i = 0; i < 8; ++i) {
    const std::string n = std::to_string(i);
    cases.push_back({"foreground 3" + n, "\x1B[3" + n + "mA", hex2(kPc[i])});
    // The default foreground, 7, stays in the low digit: 41 gives 4 << 4 | 7, which is 47, and its
    // bright form 101 gives C7.
    cases.push_back({"background 4" + n, "\x1B[4" + n + "mA", hex2(kPc[i] << 4 | 7)});
    cases.push_back({"bright foreground 9" + n, "\x1B[9" + n + "mA", hex2(kPc[i] | 8)});
    cases.push_back({"bright background 10" + n, "\x1B[10" + n + "mA", hex2((kPc[i] | 8) << 4 | 7)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const colour::Read read = colour::readAnsiArt(c.in, nullptr);
    ASSERT_TRUE(read.art);
    EXPECT_EQ(read.message, "");
    EXPECT_EQ(read.art->cols(), 80);
    EXPECT_EQ(read.art->at(1, 1), CellChar('A'));
    // The second cell is looked at as well: nothing was written there, so it must still be 07
    // whatever the pen was when the reading ended.
    EXPECT_EQ(coloursOf(*read.art)[0].substr(0, 5), c.attribute + " 07");
  }
}

TEST(ColourRead, ColoursGoWhereTheCharactersGo) {
  struct Case {
    const char* what;
    std::string in;
    int width;
    std::vector<std::string> rows, colours;
  };
  // Dots in the rows are empty cells. In the full row case B fills column 2 and the cursor wraps
  // at once to row 2; CR LF then takes it on to row 3. So row 2 stays empty in 07, while C on row
  // 3 still has the red background, 47.
  const Case cases[] = {
      {"a colour holds till changed", "A\x1B[32mB\x1B[0mC", 4, {"ABC."}, {"07 02 07 07"}},
      {"a wrap keeps the colour", "\x1B[41mABC", 2, {"AB", "C."}, {"47 47", "47 07"}},
      {"a full row then CR LF leaves a row in the default colours, as DOS wrapped", "\x1B[41mAB\r\nC", 2,
       {"AB", "..", "C."}, {"47 47", "07 07", "47 07"}},
      {"cells passed over keep the default", "\x1B[44m\x1B[2CA", 4, {"..A."}, {"07 07 17 07"}},
      {"an erase empties to the default", "\x1B[44mABC\x1B[2D\x1B[K", 4, {"A..."}, {"17 07 07 07"}},
      {"a clear keeps the pen", "\x1B[41mAB\x1B[2JC", 3, {"C.."}, {"47 07 07"}},
      {"a restore moves the cursor, not the pen", "\x1B[31mA\x1B[s\x1B[32m\r\nB\x1B[uC", 3, {"AC.", "B.."},
       {"04 02 07", "02 07 07"}},
      {"a tab passes over cells", "\x1B[42mA\tB", 10, {"A.......B."}, {"27 07 07 07 07 07 07 07 27 07"}},
      {"moves to a place", "\x1B[2;2H\x1B[35mX\x1B[1;1H\x1B[36mY", 2, {"Y.", ".X"}, {"03 07", "07 05"}},
      {"up and down", "\x1B[33mA\x1B[B\x1B[34mB\x1B[A\x1B[1mC", 3, {"A.C", ".B."}, {"06 07 09", "07 01 07"}},
      {"rows with nothing in them", "\x1B[31mA\r\n\r\nB", 2, {"A.", "..", "B."}, {"04 07", "07 07", "04 07"}},
      {"an unknown sequence is skipped whole", "\x1B[31m\x1B[?25hA", 2, {"A."}, {"04 07"}},
      {"an ESC starts the sequence again", "\x1B[4\x1B[31mA", 2, {"A."}, {"04 07"}},
      {"the end mark ends the colours too", "\x1B[31mA\x1A\x1B[32mB", 2, {"A."}, {"04 07"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    saucebytes::Fields f;
    f.fileType = 1;
    // The width goes in by way of the record, so that a case can wrap after two or three columns
    // instead of 80.
    f.width = std::uint16_t(c.width);
    const colour::Read read = colour::readArt(withRecord(c.in, f), "art.ans");
    ASSERT_TRUE(read.art);
    EXPECT_EQ(rowsOf(*read.art), c.rows);
    EXPECT_EQ(coloursOf(*read.art), c.colours);
    // The characters are the character-only reading's with DOS's wrap.
    CellGrid characters = *read.art;
    // The look is taken off a copy, so that what was read stays whole and colours play no part in
    // comparing the characters.
    characters.setLook(nullptr);
    EXPECT_EQ(ansi::read(c.in, c.width, ansi::Wrap::AtOnce).grid, characters);
  }
}

TEST(ColourRead, AnsiTakesTheRecordsWidthFlagsAndFont) {
  struct Case {
    const char* what;
    std::uint8_t dataType, fileType, flags;
    std::uint16_t width;
    int cols;
    bool ice, nine;
  };
  // Flag 1 is iCE colours, 4 is 9-pixel spacing and 2 is 8-pixel spacing, so 5 asks for the first
  // two together. The last case has the same width and flags as the one before it, but under
  // another data type: it must fall back to 80 columns and neither flag.
  const Case cases[] = {
      {"no width is 80 columns", 1, 1, 0, 0, 80, false, false},
      {"the record's width", 1, 1, 0, 40, 40, false, false},
      {"iCE colours", 1, 1, 0x01, 0, 80, true, false},
      {"9-pixel spacing", 1, 1, 0x04, 0, 80, false, true},
      {"8-pixel spacing", 1, 1, 0x02, 0, 80, false, false},
      {"both", 1, 1, 0x05, 12, 12, true, true},
      {"flags of another type mean nothing", 2, 0, 0x05, 12, 80, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    saucebytes::Fields f;
    f.dataType = c.dataType;
    f.fileType = c.fileType;
    f.width = c.width;
    f.flags = c.flags;
    f.font = "IBM VGA";
    const colour::Read read = colour::readArt(withRecord("\x1B[5mA", f), "ART.ANS");
    ASSERT_TRUE(read.art);
    EXPECT_EQ(read.art->cols(), c.cols);
    EXPECT_EQ(read.art->look().ice, c.ice);
    EXPECT_EQ(read.art->look().nineColumns, c.nine);
    // The font's name is expected in the last case as well, where the record's width and flags are
    // passed over.
    EXPECT_EQ(read.art->look().fontName, "IBM VGA");
    // The record is no part of the picture.
    EXPECT_EQ(read.art->rows(), 1);
    // Blink is 87 with iCE colours or without: the flag is kept in the look, and the cell's byte
    // is the same either way.
    EXPECT_EQ(read.art->attributeAt(1, 1), 0x87);
  }
  // With no record at all the picture still has a look that can be asked, with iCE off and no font
  // name.
  const colour::Read plain = colour::readArt("A", "a.ans");
  ASSERT_TRUE(plain.art);
  EXPECT_FALSE(plain.art->look().ice);
  EXPECT_EQ(plain.art->look().fontName, "");
}

TEST(ColourRead, AnsiPastTheLargestPictureIsRefusedSayingWhere) {
  std::string in = "\x1B[31mA";
  // A stands on row 1, so 40000 line ends bring the cursor to row 40001, and only the X put there
  // makes the picture too large.
  for (int i = 0; i < 40000; ++i) in += "\r\n";
  const colour::Read past = colour::readAnsiArt(in + "X", nullptr);
  EXPECT_FALSE(past.art);
  EXPECT_NE(past.message.find("row 40001"), std::string::npos) << past.message;
  EXPECT_NE(past.message.find("too large"), std::string::npos) << past.message;
  // Moves are held within the limits, and line ends with nothing after
  // them make no rows.
  const colour::Read held = colour::readAnsiArt("\x1B[99999B\x1B[32mX" + in, nullptr);
  ASSERT_TRUE(held.art);
  EXPECT_EQ(held.message, "");
  EXPECT_EQ(held.art->rows(), 32767);
  EXPECT_EQ(held.art->attributeAt(32767, 1), 0x02);
  // One attribute byte for each cell, even in a picture held to the largest height.
  EXPECT_EQ(held.art->attributeBytes(), held.art->cellCount());
}

TEST(ColourRead, BinIsPairsInRowsOfTheRecordsWidth) {
  struct Case {
    const char* what;
    std::optional<saucebytes::Fields> record;
    int pairs, cols, rows;
  };
  // A BIN's record gives half the width as its file type: 2 means 4 columns, so 10 pairs make two
  // full rows and a third with two cells. The largest, 255, means 510 columns, and 511 pairs then
  // need a second row for the last one.
  saucebytes::Fields four;
  four.dataType = 5;
  four.fileType = 2;
  saucebytes::Fields zero = four;
  zero.fileType = 0;
  // This record has a width of 4 and a file type that would mean 2 columns if doubled. Neither may
  // be used, as it is not a BIN's record.
  saucebytes::Fields ansi;
  ansi.fileType = 1;
  ansi.width = 4;
  saucebytes::Fields wide = four;
  wide.fileType = 255;
  const Case cases[] = {
      {"no record: 160 columns", std::nullopt, 3, 160, 1},
      {"a row and a bit", std::nullopt, 161, 160, 2},
      {"twice the file type", four, 10, 4, 3},
      {"no file type: 160", zero, 10, 160, 1},
      {"another type's width is not a BIN's", ansi, 10, 160, 1},
      {"the widest record", wide, 511, 510, 2},
      {"empty", std::nullopt, 0, 160, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    // Letters repeat after 26 pairs and attributes after 256, so a pair put in the wrong cell, or
    // with its two bytes changed about, shows in the checks below.
    for (int i = 0; i < c.pairs; ++i) {
      text += char('A' + i % 26);
      text += char(i % 256);
    }
    const std::string bytes = c.record ? withRecord(text, *c.record) : text;
    const colour::Read read = colour::readArt(bytes, "x.Bin");
    ASSERT_TRUE(read.art);
    EXPECT_EQ(read.message, "");
    const CellGrid& art = *read.art;
    ASSERT_EQ(art.cols(), c.cols);
    ASSERT_EQ(art.rows(), c.rows);
    // Stops the case here if the attributes do not cover the cells, since the loops below go
    // through them by index up to the cell count.
    ASSERT_EQ(art.attributeBytes(), art.cellCount());
    for (int i = 0; i < c.pairs; ++i) {
      // Indexes run along the rows from 0, so pair i is cell i however wide the picture is.
      EXPECT_EQ(art.atIndex(std::size_t(i)), CellChar(std::uint8_t('A' + i % 26)));
      EXPECT_EQ(art.attributeAtIndex(std::size_t(i)), i % 256);
    }
    // A short last row ends in empty cells of the default colours.
    for (std::size_t i = std::size_t(c.pairs); i < art.cellCount(); ++i) {
      EXPECT_FALSE(art.atIndex(i));
      EXPECT_EQ(art.attributeAtIndex(i), colour::kDefaultAttribute);
    }
  }
}

TEST(ColourRead, BinTakesTheRecordsFlags) {
  saucebytes::Fields f;
  f.dataType = 5;
  f.fileType = 1;
  f.flags = 0x05;
  f.font = "IBM VGA50";
  // File type 1 means 2 columns, and the one pair fills the first of them. The attribute 9F keeps
  // its high bit under iCE colours, and the cell beside it is the default 07.
  const colour::Read read = colour::readArt(withRecord(std::string("A\x9F", 2), f), "x.bin");
  ASSERT_TRUE(read.art);
  EXPECT_TRUE(read.art->look().ice);
  EXPECT_TRUE(read.art->look().nineColumns);
  EXPECT_EQ(read.art->look().fontName, "IBM VGA50");
  EXPECT_EQ(coloursOf(*read.art), std::vector<std::string>{"9F 07"});
}

TEST(ColourRead, DamagedBinIsCutSayingWhere) {
  // The literal is split because a hex escape takes every hex digit after it, and B would be read
  // as part of \x1F. The pair at offsets 0 and 1 is kept; the byte at offset 2 has no partner, so
  // it gives a message and no cell.
  const colour::Read odd = colour::readBin(std::string("A\x1F" "B", 3), nullptr);
  ASSERT_TRUE(odd.art);
  EXPECT_NE(odd.message.find("odd (3 bytes)"), std::string::npos) << odd.message;
  EXPECT_NE(odd.message.find("offset 2"), std::string::npos) << odd.message;
  EXPECT_EQ(odd.art->at(1, 1), CellChar('A'));
  EXPECT_FALSE(odd.art->at(1, 2));

  // Two columns of 32767 rows are the most: the pairs after them are cut.
  saucebytes::Fields narrow;
  narrow.dataType = 5;
  narrow.fileType = 1;
  // Two bytes a cell, two cells a row and 32767 rows fill the picture exactly. YZ is one pair
  // more, which would begin row 32768.
  std::string text(2 * 2 * 32767, 'x');
  text += "YZ";
  const std::string bytes = withRecord(text, narrow);
  // readBin takes the text and the record apart, unlike readArt, so the record is split off first;
  // left on, its bytes would be read as pairs.
  const sauce::Split parts = sauce::split(bytes);
  ASSERT_TRUE(parts.record);
  const colour::Read tall = colour::readBin(parts.text, &*parts.record);
  ASSERT_TRUE(tall.art);
  EXPECT_EQ(tall.art->rows(), 32767);
  EXPECT_EQ(tall.art->cols(), 2);
  EXPECT_NE(tall.message.find("cut after row 32767"), std::string::npos) << tall.message;
}

// The same four cells are read twice, first right after the header and then behind a palette and a
// font, so a wrong length for either would shift the cells and show in the rows.
TEST(ColourRead, XBinHeaderPaletteAndFont) {
  const std::string cells = std::string("A\x07" "B\x1F" "C\x8E" "D\x40", 8);
  {
    SCOPED_TRACE("plain");
    const colour::Read read = colour::readXBin(xbin(2, 2, 16, 0, cells));
    ASSERT_TRUE(read.art);
    EXPECT_EQ(read.message, "");
    EXPECT_EQ(rowsOf(*read.art), (std::vector<std::string>{"AB", "CD"}));
    EXPECT_EQ(coloursOf(*read.art), (std::vector<std::string>{"07 1F", "8E 40"}));
    EXPECT_EQ(read.art->look().palette, colour::kVgaPalette);
    EXPECT_TRUE(read.art->look().font.empty());
    EXPECT_FALSE(read.art->look().ice);
  }
  {
    SCOPED_TRACE("palette, font, non-blink");
    std::string palette;
    // Sixteen colours of three bytes, each from 0 to 63. The last byte is 63 rather than 47 to
    // show that the brightest value reaches the full 255.
    for (int i = 0; i < 48; ++i) palette += char(i == 47 ? 63 : i);
    std::string font;
    // 256 characters of 8 rows, one byte a row. The bytes repeat after 251, which does not fit
    // evenly into 8 or 256, so a font read from the wrong place differs: byte 300 must be 49.
    for (int i = 0; i < 256 * 8; ++i) font += char(i % 251);
    const colour::Read read = colour::readXBin(xbin(2, 2, 8, 1 | 2 | 8, palette + font + cells));
    ASSERT_TRUE(read.art);
    EXPECT_EQ(read.message, "");
    EXPECT_EQ(rowsOf(*read.art), (std::vector<std::string>{"AB", "CD"}));
    // Six bits widened to eight: the top bits copied into the bottom two.
    EXPECT_EQ(read.art->look().palette[0], (colour::Rgb{0, 4, 8}));
    EXPECT_EQ(read.art->look().palette[1], (colour::Rgb{12, 16, 20}));
    // 45 is 101101 in binary: moved up two bits it is 180, and its top two bits, 10, fill the gap
    // to make 182. 46 becomes 186 in the same way.
    EXPECT_EQ(read.art->look().palette[15], (colour::Rgb{45 << 2 | 2, 46 << 2 | 2, 255}));
    ASSERT_EQ(read.art->look().fontHeight, 8);
    ASSERT_EQ(read.art->look().font.size(), 256u * 8u);
    EXPECT_EQ(read.art->look().font[300], 300 % 251);
    EXPECT_TRUE(read.art->look().ice);
  }
}

TEST(ColourRead, XBinRunsOfEachKind) {
  struct Case {
    const char* what;
    std::string data;
    int width, height;
    std::vector<std::string> rows, colours;
  };
  // A run's first byte has its kind in the top two bits and its length less one in the other six:
  // 42 is kind 1 with 3 cells, C3 kind 3 with 4, FF kind 3 with 64. Kind 0 gives a pair for each
  // cell, kind 1 one character and then attributes, kind 2 one attribute and then characters, kind
  // 3 one of each for the whole run. C9 means 10 cells, of which a picture of two takes two
  // without a message.
  const Case cases[] = {
      {"no run: pairs", std::string("\x01" "a\x07" "b\x08", 5), 2, 1, {"ab"}, {"07 08"}},
      {"a character run", std::string("\x42" "c\x01\x02\x03", 5), 3, 1, {"ccc"}, {"01 02 03"}},
      {"an attribute run", std::string("\x82\x1E" "def", 5), 3, 1, {"def"}, {"1E 1E 1E"}},
      {"a run of both", std::string("\xC3" "z\x4F", 3), 2, 2, {"zz", "zz"}, {"4F 4F", "4F 4F"}},
      {"runs go on over row ends", std::string("\x01" "a\x07" "b\x08" "\xC3" "z\x4F", 8), 3, 2, {"abz", "zzz"},
       {"07 08 4F", "4F 4F 4F"}},
      {"64 cells a run", std::string("\xFF" "q\x09", 3), 64, 1, {std::string(64, 'q')},
       {sameCells("09", 64)}},
      {"a run longer than the picture ends with it", std::string("\xC9" "q\x09", 3), 2, 1, {"qq"}, {"09 09"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const colour::Read read = colour::readXBin(xbin(c.width, c.height, 16, 4, c.data));
    ASSERT_TRUE(read.art);
    EXPECT_EQ(rowsOf(*read.art), c.rows);
    EXPECT_EQ(coloursOf(*read.art), c.colours);
    EXPECT_EQ(read.message, "");
  }
}

TEST(ColourRead, DamagedXBinIsRefusedOrCutSayingWhy) {
  struct Case {
    const char* what;
    std::string bytes;
    bool art;
    std::string says;
  };
  // Offsets count from the file's start, so the 11 bytes of header come first: 20 bytes of palette
  // end at 31, and two whole pairs leave the lone C at 15. For a run the place told is where the
  // run begins: C1 fills two cells with bytes 11 to 13, and the run cut short starts at byte 14,
  // column 3. Where the header itself is refused there is no picture; where only cells are
  // missing, what was read is kept.
  const Case cases[] = {
      {"512 characters", xbin(8, 1, 16, 16, std::string(16, 'x')), false, "512 characters"},
      {"a font of no rows", xbin(8, 1, 0, 2, ""), false, "0 rows high"},
      {"a font of 33 rows", xbin(8, 1, 33, 2, std::string(256 * 33, 'x')), false, "33 rows high"},
      {"too large", xbin(65535, 65535, 16, 0, ""), false, "too large"},
      {"no cells", xbin(0, 25, 16, 0, ""), false, "0 by 25"},
      {"not an XBin", "XBIM\x1A" + std::string(20, '\0'), false, "no XBin"},
      {"a header cut short", std::string("XBIN\x1A\x50\x00", 7), false, "7 of its 11 bytes"},
      {"a palette cut short", xbin(2, 2, 16, 1, std::string(20, '\0')), false, "inside its palette, at byte 31"},
      {"a font cut short", xbin(2, 2, 8, 2, std::string(100, '\0')), false, "inside its font, at byte 111"},
      {"cells cut short", xbin(4, 2, 16, 0, "A\x07" "B\x07" "C"), true, "at byte 15, at row 1, column 3"},
      {"a run cut short", xbin(4, 2, 16, 4, std::string("\xC1" "z\x4F" "\x03" "ab", 6)), true,
       "at byte 14, at row 1, column 3"},
      {"a large picture of little data", xbin(4096, 4096, 16, 4, std::string("\xFF" "z\x4F", 3)), true,
       "at byte 14, at row 1, column 65 of its 4096 rows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const colour::Read read = colour::readArt(c.bytes, "damaged.xb");
    EXPECT_EQ(bool(read.art), c.art);
    EXPECT_NE(read.message.find(c.says), std::string::npos) << read.message;
    if (read.art) {
      // Holds for the 4096 by 4096 case too: its 64 cells of data leave one row, not the whole
      // height the header asks for.
      EXPECT_EQ(read.art->attributeBytes(), read.art->cellCount());
      // Cut after the row the data reached.
      EXPECT_EQ(read.art->rows(), 1);
    }
  }
}

TEST(ColourRead, TheNameChoosesTheReader) {
  // The same two bytes mean something else to each reader: one pair to .BIN, two characters to
  // .ANS, and the single cell after the header to .XB. The names mix upper and lower case, which
  // must make no difference.
  const std::string bin("A\x1F", 2);
  const colour::Read asBin = colour::readArt(bin, "PIC.BIN");
  ASSERT_TRUE(asBin.art);
  EXPECT_EQ(asBin.art->cols(), 160);
  const colour::Read asAnsi = colour::readArt(bin, "pic.Ans");
  ASSERT_TRUE(asAnsi.art);
  EXPECT_EQ(asAnsi.art->cols(), 80);
  EXPECT_EQ(asAnsi.art->at(1, 2), CellChar(0x1F));
  const colour::Read asXBin = colour::readArt(xbin(1, 1, 16, 0, bin), "pic.XB");
  ASSERT_TRUE(asXBin.art);
  EXPECT_EQ(asXBin.art->cols(), 1);
  const colour::Read other = colour::readArt(bin, "pic.txt");
  EXPECT_FALSE(other.art);
  EXPECT_NE(other.message.find(".ANS, .BIN and .XB"), std::string::npos);
}

namespace {

// The bytes into a file of this name in the test's folder; its path.
std::string written(const std::string& name, const std::string& bytes) {
  const std::string path = testing::TempDir() + "/" + name;
  // Binary mode keeps CR and LF bytes as they are on every platform. Opening for writing also
  // empties a file already there, so a second call with the same name replaces what it held.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

std::string randomBytes(std::size_t n, unsigned seed) {
  // The generator's numbers for a given seed are fixed by the C++ standard, so a failing case
  // fails again with the same bytes.
  std::mt19937 random(seed);
  std::string out(n, '\0');
  for (char& b : out) b = char(random() & 0xFF);
  return out;
}

// Runs of every kind and many lengths, each kind's bytes told apart.
std::string runsOfEveryKind(int runs, int* cells) {
  std::string data;
  *cells = 0;
  for (int i = 0; i < runs; ++i) {
    // As 7 and 64 share no factor, 64 runs one after another have every length from 1 to 64 once.
    const int kind = i % 4, length = (i * 7) % 64 + 1;
    data += char(kind << 6 | (length - 1));
    // Bit 0 of the kind means one character for the whole run and bit 1 one attribute; whatever is
    // not shared is written cell by cell. Run 1 is kind 1 with 8 cells: the byte 47, then b, then
    // the attributes 3 to 10.
    if (kind & 1) data += char('a' + i % 26);
    if (kind & 2) data += char(i & 0xFF);
    for (int k = 0; k < length; ++k) {
      if (!(kind & 1)) data += char('A' + (i + k) % 26);
      if (!(kind & 2)) data += char((i * 3 + k) & 0xFF);
    }
    *cells += length;
  }
  return data;
}

}  // namespace

// A file read a piece at a time is read as its bytes are read whole,
// wherever its pieces end: inside a pair, a run, an escape, the header.
// The XBins are longer than their longest header, which is read in one.
TEST(ColourRead, AFileReadInPiecesIsReadAsItsBytes) {
  int cells = 0;
  // The number of cells comes back so that the heights below can be fitted to the runs: 400 runs
  // make 12952 cells, or 350 rows of 37 with two cells over.
  const std::string runs = runsOfEveryKind(400, &cells);
  std::string palette;
  for (int i = 0; i < 48; ++i) palette += char(i);
  const std::string font = randomBytes(256 * 8, 3);
  std::string ansi;
  for (int i = 0; i < 400; ++i) ansi += "\x1B[" + std::to_string(30 + i % 8) + ";" + std::to_string(40 + i % 7) + "mab\x1B[1Ccd";
  saucebytes::Fields binary;
  binary.dataType = 5;
  binary.fileType = 20;
  saucebytes::Fields commented;
  commented.comments = {"one", "two"};
  struct Case {
    const char* what;
    std::string name, bytes;
  };
  // Several cases end badly on purpose, since a message must also be the same however the file was
  // cut up. In the runs cut short, the last run is of kind 3 and has three bytes; without two of
  // them only its first is left. The extra row keeps the picture from being full before that.
  const Case cases[] = {
      {"binary text of odd length, 40 columns by its record", "a.bin", withRecord(randomBytes(3001, 1), binary)},
      {"binary text, no record", "b.BIN", randomBytes(2 * 160 * 7 + 2, 2)},
      {"no bytes", "c.bin", ""},
      {"an XBin's pairs after its palette and font, a record with comments", "d.xb",
       withRecord(xbin(37, 150, 8, 1 | 2, palette + font + randomBytes(2 * 37 * 150, 4)), commented)},
      {"an XBin's pairs cut short", "e.xb", xbin(37, 150, 16, 0, randomBytes(2 * 37 * 120 + 1, 5))},
      {"runs of every kind", "f.xb", xbin(37, cells / 37, 16, 4, runs)},
      {"runs cut inside the last", "g.xb", xbin(37, cells / 37 + 1, 16, 4, runs.substr(0, runs.size() - 2))},
      {"ANSI art's escapes", "h.ans", withRecord(ansi, commented)},
      {"an end like a record, damaged", "i.bin", randomBytes(400, 6) + "SAUCE00" + std::string(100, ' ')},
  };
  // Pieces of one byte put a break at every place there can be one. The largest piece is longer
  // than any file here, so each is also read in a single piece.
  const std::size_t pieces[] = {1, 2, 3, 7, 64, 129, 130, 4096, std::size_t(1) << 18};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = written(c.name, c.bytes);
    // Reading the bytes whole is the measure: picture, message, record and damage must each come
    // out the same for every piece length.
    const colour::Read whole = colour::readArt(c.bytes, c.name);
    const sauce::Split parts = sauce::split(c.bytes);
    for (const std::size_t piece : pieces) {
      SCOPED_TRACE(piece);
      std::string seen;
      const colour::FileRead read = colour::readArtFile(
          path.c_str(), 1 << 24, c.name, [&seen](std::string_view bytes) { seen.append(bytes); }, piece);
      ASSERT_EQ(read.failure, plainfile::Bytes::Failure::None) << read.why;
      ASSERT_EQ(bool(read.read.art), bool(whole.art));
      if (whole.art) {
        EXPECT_TRUE(*read.read.art == *whole.art);
      }
      EXPECT_EQ(read.read.message, whole.message);
      EXPECT_EQ(read.record, parts.record);
      EXPECT_EQ(read.damage, parts.damage);
      // The callback must have been given the file's bytes once each and in order, the record at
      // the end included.
      EXPECT_TRUE(seen == c.bytes);
    }
  }
}

// A file that grows while it is read is read again, whole, as it is then.
TEST(ColourRead, AFileChangedWhileItIsReadIsReadAgain) {
  // The second text begins with the whole of the first, four rows of 160, and adds a fifth, so
  // what was read before the change looks right and only the rest tells the two apart.
  const std::string before = randomBytes(2 * 160 * 4, 7), after = before + randomBytes(2 * 160, 8);
  const std::string path = written("growing.bin", before);
  std::string seen;
  bool grown = false;
  const colour::FileRead read = colour::readArtFile(
      path.c_str(), 1 << 24, "growing.bin",
      [&](std::string_view bytes) {
        // The file is replaced during the first piece only; replacing it at each one would change
        // it under the second reading too.
        if (!grown) grown = !written("growing.bin", after).empty();
        // An empty piece is taken to mean that the reading starts over, so what was gathered is
        // dropped. Without that the bytes of the first try would stand before those of the second,
        // and the last check would fail.
        seen = bytes.empty() ? std::string() : seen + std::string(bytes);
      },
      256);
  ASSERT_EQ(read.failure, plainfile::Bytes::Failure::None) << read.why;
  const colour::Read whole = colour::readArt(after, "growing.bin");
  ASSERT_TRUE(read.read.art);
  // Five rows show that the added one was read; a reading that kept to the first length would have
  // four.
  EXPECT_EQ(read.read.art->rows(), 5);
  EXPECT_TRUE(*read.read.art == *whole.art);
  EXPECT_TRUE(seen == after);
}

TEST(ColourRead, AFileThatCannotBeReadSaysWhy) {
  // The reason's wording is left open here, as long as there is one and no picture comes with it.
  const colour::FileRead missing = colour::readArtFile((testing::TempDir() + "/none.xb").c_str(), 1 << 24, "none.xb");
  EXPECT_EQ(missing.failure, plainfile::Bytes::Failure::Open);
  EXPECT_FALSE(missing.why.empty());
  EXPECT_FALSE(missing.read.art);
  const std::string path = written("long.bin", std::string(300, 'x'));
  // 300 bytes against a limit of 200: refused with the same kind of failure as a missing file, so
  // the two are told apart by the reason, which gives the size and the limit.
  const colour::FileRead tooLong = colour::readArtFile(path.c_str(), 200, "long.bin");
  EXPECT_EQ(tooLong.failure, plainfile::Bytes::Failure::Open);
  EXPECT_EQ(tooLong.why, plainfile::tooLong(300, 200));
}
