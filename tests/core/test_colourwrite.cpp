// Coloured art written as .ANS, .BIN and .XB: the bytes of small cases,
// their SAUCE records, and the cells, colours and look read back.
#include "core/ColourRead.h"
#include "core/ColourWrite.h"
#include "support/PngRead.h"
#include "support/SauceBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

using colour::ArtForm;

// A coloured grid of one row per string, a cell per character ('.' empty),
// each row's attributes given as a list; missing attributes are 7 on 0.
CellGrid artOf(const std::vector<std::string>& rows, const std::vector<std::vector<int>>& attributes = {},
               colour::Look look = {}) {
  // The widest string sets the width. A shorter row leaves its last cells empty in the default
  // colours, so a case can leave them off instead of padding with '.'.
  std::size_t cols = 0;
  for (const std::string& r : rows) cols = std::max(cols, r.size());
  CellGrid grid(int(rows.size()), int(cols));
  std::vector<std::uint8_t> plane(grid.cellCount(), colour::kDefaultAttribute);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      // Strings count from 0 and the grid from 1, hence the + 1. A '.' leaves the cell empty but
      // its attribute below is still set, which is how a case gets an empty cell in a colour; a
      // real full stop cannot be drawn with this helper.
      if (rows[r][c] != '.') grid.set(int(r) + 1, int(c) + 1, std::uint8_t(rows[r][c]));
      if (r < attributes.size() && c < attributes[r].size())
        plane[grid.index(int(r) + 1, int(c) + 1)] = std::uint8_t(attributes[r][c]);
    }
  EXPECT_TRUE(grid.setColours(std::move(plane), std::move(look)));
  return grid;
}

// A refusal fails the test with the writer's message and gives back an empty string, so the caller
// runs on and its own comparison fails too. Without a record, the writer makes one from `made`.
std::string bytesOf(const CellGrid& art, ArtForm form, const sauce::Record* record = nullptr,
                    const colour::NewRecord& made = {}) {
  const colour::Written w = colour::writeArt(art, form, record, made);
  EXPECT_TRUE(w.bytes) << w.message;
  return w.bytes.value_or("");
}

// The art's own bytes: what comes before its record.
std::string textOf(const std::string& file) { return std::string(sauce::split(file).text); }

// When the file has no record the test fails here, with what the split found damaged, and an empty
// made record stands in so that the caller's field checks can still run.
sauce::Record recordOf(const std::string& file) {
  const sauce::Split parts = sauce::split(file);
  EXPECT_TRUE(parts.record) << parts.damage;
  return parts.record.value_or(sauce::Record::made(""));
}

// ESC written as "\e" in the expected bytes.
std::string esc(std::string s) {
  // The search goes on from where the last ESC was put. That byte is no backslash, so the loop
  // moves forward: the five characters of "\\e[0m" become the four bytes ESC [ 0 m.
  for (std::size_t at = s.find("\\e"); at != std::string::npos; at = s.find("\\e", at)) s.replace(at, 2, "\x1B");
  return s;
}

// The reader is given a file name as well as bytes, so this ending has to be one that
// colour::artFormOf takes back to the same form.
const char* extensionOf(ArtForm form) {
  switch (form) {
    case ArtForm::Ansi: return ".ans";
    case ArtForm::Bin: return ".bin";
    case ArtForm::XBin: return ".xb";
  }
  return "";
}

// What a reader gives back: an empty cell is a space in its colours, as
// every form writes it.
void expectSameArt(const CellGrid& want, const CellGrid& got) {
  // The sizes come first because the loops below index `got` by the size of `want`. A failed
  // ASSERT leaves this function alone, and the calling test carries on with its next case.
  ASSERT_EQ(got.rows(), want.rows());
  ASSERT_EQ(got.cols(), want.cols());
  ASSERT_TRUE(got.coloured());
  for (int r = 1; r <= want.rows(); ++r)
    for (int c = 1; c <= want.cols(); ++c) {
      // value_or makes an empty cell equal to code 32 on either side. Codes 0 and 255 look blank
      // as well but are compared as themselves, so a writer that turned them into spaces would
      // fail here.
      ASSERT_EQ(got.at(r, c).value_or(' '), want.at(r, c).value_or(' ')) << "row " << r << ", column " << c;
      ASSERT_EQ(got.attributeAt(r, c), want.attributeAt(r, c)) << "row " << r << ", column " << c;
    }
  EXPECT_EQ(got.look(), want.look());
}

// The message has to be empty as well: a file that this writer made should give the reader nothing
// to remark on. A failed read gives an empty grid, which then fails the size check in
// expectSameArt.
CellGrid readBack(const std::string& file, ArtForm form) {
  colour::Read read = colour::readArt(file, std::string("art") + extensionOf(form));
  EXPECT_TRUE(read.art) << read.message;
  EXPECT_EQ(read.message, "");
  return read.art.value_or(CellGrid());
}

// The whole file goes to the reader, record included, since the art's bytes alone do not settle
// its shape. Full ANSI rows carry no line end, so two rows "ABC" and "DEF" have the same text as
// one row "ABCDEF"; pairs in .BIN have no row marks either.
void expectRoundTrip(const CellGrid& art, ArtForm form) {
  SCOPED_TRACE(extensionOf(form));
  expectSameArt(art, readBack(bytesOf(art, form), form));
}

// Every attribute once, on characters that every form holds.
CellGrid everyAttribute(int cols, bool ice, bool anyCode) {
  // Rounded up so that 256 cells fit. With 16 columns they fill 16 rows exactly; with 21 they take
  // (256 + 20) / 21 = 13 rows, or 273 cells, and the last 17 stay empty in the default colours.
  const int rows = (256 + cols - 1) / cols;
  CellGrid grid(rows, cols);
  std::vector<std::uint8_t> plane(grid.cellCount(), colour::kDefaultAttribute);
  for (int i = 0; i < 256; ++i) {
    // With anyCode the character is the attribute's own number, which takes in codes such as 10
    // and 27 that ANSI refuses. Without it a third of the cells are spaces and the rest letters
    // from A to Z, so the attributes are tried on blanks as well: 6 gives a space, 7 gives 'H'.
    std::uint8_t code = std::uint8_t(anyCode ? i : (i % 3 == 0 ? ' ' : 'A' + i % 26));
    grid.setAtIndex(std::size_t(i), code);
    plane[std::size_t(i)] = std::uint8_t(i);
  }
  colour::Look look;
  look.ice = ice;
  grid.setColours(std::move(plane), look);
  return grid;
}

}  // namespace

// The low four bits of an attribute are the foreground, with bit 3 as bold; the next three are the
// background, and the top bit is blink. SGR numbers its colours with red and blue the other way
// round, so attribute 4 is 31 and attribute 1 is 34.
TEST(ColourWriteAnsi, EachChangeOfAttributeTakesTheShortestSequence) {
  struct Case {
    std::string what;
    std::vector<int> attributes;  // of the cells "AB", then a default blank
    std::string text;
  };
  // Two ways compete at a change: setting what differs, or a reset and then what is needed. From
  // 0x14 to 0x07 the reset takes 4 bytes against 8 for "\\e[37;40m"; from 0x1C to 0x1E, "\\e[33m"
  // takes 5 against 12 for "\\e[0;1;33;44m". Where bold or blink has to go, the reset is the way
  // used.
  const std::vector<Case> cases = {
      {"the default needs none", {0x07, 0x07}, "AB\r\n\\e[0m"},
      {"a foreground", {0x01, 0x01}, "\\e[34mAB\r\n\\e[0m"},
      {"a background", {0x17, 0x17}, "\\e[44mAB\r\n\\e[0m"},
      {"both", {0x14, 0x24}, "\\e[31;44mA\\e[42mB\r\n\\e[0m"},
      {"bold is a bright foreground", {0x0F, 0x0E}, "\\e[1mA\\e[33mB\r\n\\e[0m"},
      {"blink is the background's high bit", {0x87, 0xC7}, "\\e[5mA\\e[41mB\r\n\\e[0m"},
      {"a bright background is blink", {0xC0, 0xC0}, "\\e[5;30;41mAB\r\n\\e[0m"},
      {"bold ends only in a reset", {0x0F, 0x04}, "\\e[1mA\\e[0;31mB\r\n\\e[0m"},
      {"blink ends only in a reset", {0x97, 0x17}, "\\e[5;44mA\\e[0;44mB\r\n\\e[0m"},
      {"a reset where it is shorter", {0x14, 0x07}, "\\e[31;44mA\\e[0mB\r\n\\e[0m"},
      {"a change where it is shorter", {0x1C, 0x1E}, "\\e[1;31;44mA\\e[33mB\r\n\\e[0m"},
      {"bold and blink kept while colours change", {0x8F, 0xF9}, "\\e[1;5mA\\e[34;47mB\r\n\\e[0m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The '.' keeps the row one cell short of full, so it ends in CR LF instead of wrapping. The
    // blank itself is not written, which is why no change back to the default comes before the
    // line end, just the closing reset.
    EXPECT_EQ(textOf(bytesOf(artOf({"AB."}, {c.attributes}), ArtForm::Ansi)), esc(c.text));
  }
}

// A move steps over cells without writing them, so it can stand just for blanks in the default
// colours; blanks on another background have to be written as spaces or their attribute would be
// lost.
TEST(ColourWriteAnsi, BlanksInTheDefaultColoursMoveTheCursorWhereThatIsShorter) {
  struct Case {
    std::string what, row;
    std::vector<int> attributes;
    std::string text;
  };
  // "\\e[4C" is as long as four spaces, and the spaces win the tie; "\\e[5C" saves one byte over
  // five. Between two red cells a single default blank is worth a move: "\\e[1C" takes 4 bytes and
  // leaves red in force, while a reset, a space and "\\e[31m" would take 10.
  const std::vector<Case> cases = {
      {"four blanks are shorter as spaces", "A....B.", {}, "A    B\r\n\\e[0m"},
      {"five blanks are a move", "A.....B.", {}, "A\\e[5CB\r\n\\e[0m"},
      {"spaces in the default colours are blanks", "A     B.", {}, "A\\e[5CB\r\n\\e[0m"},
      {"twelve blanks", "A............B.", {}, "A\\e[12CB\r\n\\e[0m"},
      {"one blank between colours saves two changes", "A.B.", {4, 7, 4}, "\\e[31mA\\e[1CB\r\n\\e[0m"},
      {"blanks in another colour are spaces", "A.....B.", {7, 0x17, 0x17, 0x17, 0x17, 0x17, 7},
       "A\\e[44m     \\e[0mB\r\n\\e[0m"},
      {"blanks at the start", "......B.", {}, "\\e[6CB\r\n\\e[0m"},
      {"blanks at the end are left to the line end", "AB......", {}, "AB\r\n\\e[0m"},
      {"code 255 is no blank", "A\xFF\xFF\xFF\xFF\xFF\xFF.", {}, "A\xFF\xFF\xFF\xFF\xFF\xFF\r\n\\e[0m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(textOf(bytesOf(artOf({c.row}, {c.attributes}), ArtForm::Ansi)), esc(c.text));
  }
}

// A row that reaches the width gets no line end, because the cursor wraps by itself and a CR LF
// could add a row. What counts as reaching the width is a written last cell: a default blank there
// leaves the row short, a coloured one fills it.
TEST(ColourWriteAnsi, RowsEndWithALineEndUnlessTheyFillTheWidth) {
  struct Case {
    std::string what;
    std::vector<std::string> rows;
    std::vector<std::vector<int>> attributes;
    std::string text;
  };
  // In the seven-column case, the six blanks before X become one space and a move of five. In the
  // last-row case after red text, the kept space must read back as 7 on 0, so a reset comes before
  // it; the blank at the end of "AB." needs none, as it is not written.
  const std::vector<Case> cases = {
      {"full rows wrap by themselves", {"ABC", "DEF"}, {}, "ABCDEF\\e[0m"},
      {"a short row ends with CR LF", {"AB.", "DEF"}, {}, "AB\r\nDEF\\e[0m"},
      {"a row ending in a coloured blank is full", {"AB.", "DEF"}, {{7, 7, 0x17}}, "AB\\e[44m \\e[0mDEF\\e[0m"},
      // The character takes the cursor to the row however the screen
      // wraps; a move would stay on the full row where the wrap waits.
      {"after a full row, blanks start with a space", {"ABCDEFG", "......X"}, {}, "ABCDEFG \\e[5CX\\e[0m"},
      {"after a full row, an empty row is a space", {"ABC", "...", "GHI"}, {}, "ABC \r\nGHI\\e[0m"},
      {"empty rows between are line ends", {"AB.", "...", "...", "GH."}, {}, "AB\r\n\r\n\r\nGH\r\n\\e[0m"},
      {"the last row empty keeps a character", {"AB.", "..."}, {}, "AB\r\n \r\n\\e[0m"},
      {"the last row, from a colour, back to the default", {"AB.", "..."}, {{4, 4}}, "\\e[31mAB\r\n\\e[0m \r\n\\e[0m"},
      {"one empty cell", {"."}, {}, " \\e[0m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CellGrid art = artOf(c.rows, c.attributes);
    const std::string file = bytesOf(art, ArtForm::Ansi);
    EXPECT_EQ(textOf(file), esc(c.text));
    // The bytes are also read back, which shows that the spaces, moves and line ends expected
    // above put the cells in the rows they came from.
    expectSameArt(art, readBack(file, ArtForm::Ansi));
  }
}

TEST(ColourWriteAnsi, CodesAnsiReadsAsControlsAreRefusedNamingTheFirst) {
  struct Case {
    int code;
    std::string message;
  };
  // The sign in each message is the code page 437 glyph of the code, written out as its three
  // UTF-8 bytes.
  const std::vector<Case> cases = {
      {9, "Row 2, column 3 holds \xE2\x97\x8B (code 9), which ANSI reads as a tab: .BIN and .XB keep every code"},
      {10, "Row 2, column 3 holds \xE2\x97\x99 (code 10), which ANSI reads as a line feed: .BIN and .XB keep every "
           "code"},
      {13, "Row 2, column 3 holds \xE2\x99\xAA (code 13), which ANSI reads as a carriage return: .BIN and .XB keep "
           "every code"},
      {26, "Row 2, column 3 holds \xE2\x86\x92 (code 26), which ANSI reads as the end of the file: .BIN and .XB keep "
           "every code"},
      {27, "Row 2, column 3 holds \xE2\x86\x90 (code 27), which ANSI reads as the start of an escape sequence: .BIN "
           "and .XB keep every code"},
  };
  for (const Case& c : cases) {
    // Made afresh for each case, as the two cells set below would otherwise carry over. Both hold
    // the code, so a message that names column 3 shows that the first one in reading order is
    // reported.
    CellGrid art = artOf({"ABCD", "EFGH"});
    art.set(2, 3, std::uint8_t(c.code));
    art.set(2, 4, std::uint8_t(c.code));
    const colour::Written w = colour::writeArt(art, ArtForm::Ansi, nullptr);
    EXPECT_FALSE(w.bytes);
    EXPECT_EQ(w.message, c.message);
    // The same grid goes through as .BIN, where a code is plain data in a pair of bytes. Its four
    // columns are even, so the width cannot be what refuses it.
    EXPECT_TRUE(colour::writeArt(art, ArtForm::Bin, nullptr).bytes);
  }
}

// The same art goes out in the three forms with one made record. What a form's record says
// differs: .BIN keeps half its width in the file type, and an XBin's sizes and flags are left at
// zero in the record, since its own header holds the size and the iCE flag.
TEST(ColourWriteSauce, AMadeRecordGivesTheFormTheSizeAndTheLook) {
  colour::Look look;
  look.ice = true;
  look.nineColumns = true;
  look.fontName = "IBM VGA";
  const CellGrid art = artOf({"ABCD", "EF.."}, {}, look);
  const colour::NewRecord made{"A title", "An author", "A group", "20270101"};
  struct Case {
    ArtForm form;
    int dataType, fileType, width, rows, flags;
  };
  // Flags 0x05 are iCE (0x01) and 9-pixel letter spacing (0x04). The .BIN file type 2 stands for 4
  // columns.
  for (const Case& c : std::vector<Case>{{ArtForm::Ansi, 1, 1, 4, 2, 0x05},
                                         {ArtForm::Bin, 5, 2, 4, 2, 0x05},
                                         {ArtForm::XBin, 6, 0, 0, 0, 0x00}}) {
    SCOPED_TRACE(extensionOf(c.form));
    const std::string file = bytesOf(art, c.form, nullptr, made);
    const sauce::Record record = recordOf(file);
    EXPECT_EQ(record.field(sauce::Field::Title), "A title");
    EXPECT_EQ(record.field(sauce::Field::Author), "An author");
    EXPECT_EQ(record.field(sauce::Field::Group), "A group");
    EXPECT_EQ(record.field(sauce::Field::Date), "20270101");
    EXPECT_EQ(record.dataType(), c.dataType);
    EXPECT_EQ(record.fileType(), c.fileType);
    EXPECT_EQ(record.info(1), c.width);
    EXPECT_EQ(record.info(2), c.rows);
    EXPECT_EQ(record.flags(), c.flags);
    EXPECT_EQ(record.fontName(), "IBM VGA");
    // The size in the record counts the art alone, without the end-of-file mark, the comments or
    // the record itself.
    EXPECT_EQ(record.fileSize(), textOf(file).size());
    // The end-of-file mark comes between the art and its record.
    EXPECT_EQ(file[textOf(file).size()], '\x1A');
  }
  // Without iCE and in 8-pixel cells, the record says so.
  const sauce::Record plain = recordOf(bytesOf(artOf({"AB"}), ArtForm::Ansi));
  // 0x02 says 8-pixel spacing outright, which is not the same as leaving both spacing bits at 0
  // for no preference.
  EXPECT_EQ(plain.flags(), 0x02);
  EXPECT_EQ(plain.fontName(), "");
}

// An existing record wins over the NewRecord: its texts, date and comments stay, and "ignored" and
// "19990101" do not show up. What describes the art is written anew from the grid and its look:
// size, iCE, spacing, font name and file size.
TEST(ColourWriteSauce, ThePicturesOwnRecordIsKeptAndMadeTrue) {
  saucebytes::Fields f;
  f.dataType = 1;
  f.fileType = 1;
  f.width = 80;
  f.rows = 25;
  f.flags = 0x01 | 0x04 | 0x08;  // iCE, 9 pixels, an aspect ratio
  f.font = "IBM VGA50";
  f.comments = {"first line", "second line"};
  f.fileSize = 1;
  // The single "x" stands for the art, which agrees with the fileSize of 1 above. The trailer
  // supplies the title "Harbour" and the date 19960412 checked below.
  const sauce::Record kept = *sauce::split("x" + saucebytes::trailer(f)).record;

  colour::Look look;  // blink, 8 pixels, another font
  look.fontName = "IBM EGA";
  const CellGrid art = artOf({"ABC", "DEF", "GHI"}, {}, look);
  const std::string file = bytesOf(art, ArtForm::Ansi, &kept, {"ignored", "", "", "19990101"});
  const sauce::Record record = recordOf(file);
  EXPECT_EQ(record.field(sauce::Field::Title), "Harbour");
  EXPECT_EQ(record.field(sauce::Field::Date), "19960412");
  EXPECT_EQ(record.comments(), (std::vector<std::string>{"first line", "second line"}));
  EXPECT_EQ(record.info(1), 3);
  EXPECT_EQ(record.info(2), 3);
  // Traced in bits, 0x0D loses 0x01 for iCE, swaps 0x04 for 0x02 in the spacing, and keeps 0x08,
  // since a look has nothing to say on the aspect ratio: 0x0A.
  EXPECT_EQ(record.flags(), 0x02 | 0x08) << "iCE off, 8 pixels, the aspect ratio kept";
  EXPECT_EQ(record.fontName(), "IBM EGA");
  EXPECT_EQ(record.fileSize(), textOf(file).size());

  // A record of no letter spacing stays so for 8 pixels, and takes 9.
  f.flags = 0;
  const sauce::Record none = *sauce::split("x" + saucebytes::trailer(f)).record;
  EXPECT_EQ(recordOf(bytesOf(art, ArtForm::Ansi, &none)).flags(), 0x00);
  look.nineColumns = true;
  EXPECT_EQ(recordOf(bytesOf(artOf({"AB"}, {}, look), ArtForm::Ansi, &none)).flags(), 0x04);
}

// One record is carried along a chain, ANSI to .BIN to .XB and back to ANSI, each step starting
// from the record of the file just written. The texts survive a change of form while type, size
// and flags are set for the new one.
TEST(ColourWriteSauce, ARecordOfAnotherFormTakesThisFormsType) {
  saucebytes::Fields f;
  f.dataType = 1;
  f.fileType = 1;
  f.width = 80;
  f.rows = 25;
  f.flags = 0x08;
  const sauce::Record ansi = *sauce::split("x" + saucebytes::trailer(f)).record;
  const CellGrid art = artOf({"ABCDEF"});
  const sauce::Record bin = recordOf(bytesOf(art, ArtForm::Bin, &ansi));
  EXPECT_EQ(bin.dataType(), 5);
  // Half of the six columns, as .BIN counts its width in pairs of columns.
  EXPECT_EQ(bin.fileType(), 3);
  EXPECT_EQ(bin.info(1), 6) << "for ansilove, which takes the width from there";
  EXPECT_EQ(bin.info(2), 1);
  EXPECT_EQ(bin.flags(), 0x08) << "the flags mean the same in both types";
  EXPECT_EQ(bin.field(sauce::Field::Title), "Harbour");
  const sauce::Record xbin = recordOf(bytesOf(art, ArtForm::XBin, &bin));
  EXPECT_EQ(xbin.dataType(), 6);
  EXPECT_EQ(xbin.fileType(), 0);
  EXPECT_EQ(xbin.flags(), 0);
  const sauce::Record back = recordOf(bytesOf(art, ArtForm::Ansi, &xbin));
  EXPECT_EQ(back.dataType(), 1);
  EXPECT_EQ(back.fileType(), 1);
  EXPECT_EQ(back.info(1), 6);
  EXPECT_EQ(back.info(2), 1);
  // The XBin step set the flags to 0, so the aspect ratio bit is gone by now. Coming from another
  // form, the zero is not taken as a choice of no letter spacing, as it is for an ANSI record, and
  // 8 pixels are written.
  EXPECT_EQ(back.flags(), 0x02);
}

TEST(ColourWriteBin, CellsArePairsAndTheWidthMustBeEvenAndHeldByTheRecord) {
  const CellGrid art = artOf({"AB", ".D"}, {{0x1F, 0x80}, {0x42, 0x07}});
  // The second row's empty cell is written as a space in its own 0x42. The literals are split
  // because a hex escape runs on over hex digits: "\x1F" followed directly by B would be read as a
  // single number.
  EXPECT_EQ(textOf(bytesOf(art, ArtForm::Bin)), std::string("A\x1F" "B\x80" " \x42" "D\x07", 8));

  // The file type is one byte holding half the width. 1 and 81 are odd; 512 is even, but its half,
  // 256, does not fit in a byte.
  for (const int cols : {1, 81, 512}) {
    CellGrid wide(2, cols);
    wide.setLook(colour::Look{});
    const colour::Written w = colour::writeArt(wide, ArtForm::Bin, nullptr);
    EXPECT_FALSE(w.bytes) << cols;
    EXPECT_NE(w.message.find(std::to_string(cols) + " columns wide"), std::string::npos) << w.message;
  }
  // The widest that fits: 510 columns are 255 pairs.
  CellGrid widest(1, 510);
  widest.setLook(colour::Look{});
  EXPECT_TRUE(colour::writeArt(widest, ArtForm::Bin, nullptr).bytes);
}

// The header is 11 bytes: the name with its 0x1A, width and rows as two bytes each with the low
// byte first, the font height and the flags. A palette of 16 times 3 bytes follows, then a font of
// 256 times its height, then the cells, so with both they start at 11 + 48 + 2048 = 2107.
TEST(ColourWriteXBin, HeaderChunksAndFlagsFollowTheLook) {
  struct Case {
    std::string what;
    bool palette, font, ice;
    int flags;
    std::size_t dataAt;
  };
  const std::vector<Case> cases = {
      {"the defaults", false, false, false, 0x00, 11},
      {"iCE", false, false, true, 0x08, 11},
      {"an own palette", true, false, false, 0x01, 11 + 48},
      {"an own font", false, true, false, 0x02, 11 + 256 * 8},
      {"all", true, true, true, 0x0B, 11 + 48 + 256 * 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    colour::Look look;
    look.ice = c.ice;
    // XBin keeps six bits for each part of a colour, so these become 0x04, 0x08 and 0x3F. The
    // values are chosen to survive that: reading back has to give 0xFF again from 0x3F, not the
    // 0xFC of a plain shift. A value such as 0x11 would not come back.
    if (c.palette) look.palette[3] = {0x10, 0x20, 0xFF};
    if (c.font) {
      look.fontHeight = 8;
      look.font.assign(256 * 8, 0);
      for (std::size_t i = 0; i < look.font.size(); ++i) look.font[i] = std::uint8_t(i * 7);
    }
    const CellGrid art = artOf({"AB", "CD", "EF"}, {{1, 2}, {3, 4}, {5, 6}}, look);
    const std::string text = textOf(bytesOf(art, ArtForm::XBin));
    // Six cells of two bytes, written raw: no two neighbours share a character or an attribute, so
    // runs would only add bytes and flag 0x04 stays off.
    ASSERT_EQ(text.size(), c.dataAt + 12);
    EXPECT_EQ(text.substr(0, 9), std::string("XBIN\x1A\x02\x00\x03\x00", 9));
    EXPECT_EQ(int(std::uint8_t(text[9])), c.font ? 8 : 16);
    EXPECT_EQ(int(std::uint8_t(text[10])), c.flags);
    if (c.palette) {
      // Entry 3 starts 9 bytes into the palette, which itself starts right after the header.
      EXPECT_EQ(text.substr(11 + 9, 3), "\x04\x08\x3F");
    }
    EXPECT_EQ(text.substr(c.dataAt), std::string("A\x01" "B\x02" "C\x03" "D\x04" "E\x05" "F\x06", 12));
    expectRoundTrip(art, ArtForm::XBin);
  }
}

// A run opens with one byte: the top two bits give its kind (00 plain pairs, 01 one character, 10
// one attribute, 11 both the same), the low six its length less one. So 0xC5 is 11 and 5, six
// equal cells in 3 bytes instead of 12.
TEST(ColourWriteXBin, CompressionIsChosenWhenSmallerAndEachKindOfRunReadsBack) {
  struct Case {
    std::string what;
    std::vector<std::string> rows;
    std::vector<std::vector<int>> attributes;
    std::string data;  // empty: written raw
  };
  // The mixed row takes 10 bytes against 18 raw: 0x02 and three pairs, then 0xC5 and one pair.
  // Four cells with nothing in common would need a run byte and 8 bytes of pairs, 9 against 8, so
  // they are written raw. Two rows of "AAA" give two runs of three, not one of six.
  const std::vector<Case> cases = {
      {"one cell repeated", {"AAAAAA"}, {}, std::string("\xC5" "A\x07", 3)},
      {"one character, attributes changing", {"AAAA"}, {{1, 2, 3, 4}}, std::string("\x43" "A\x01\x02\x03\x04", 6)},
      {"one attribute, characters changing", {"ABCD"}, {{9, 9, 9, 9}}, std::string("\x83\x09" "ABCD", 6)},
      {"a run stops at its row's end", {"AAA", "AAA"}, {}, std::string("\xC2" "A\x07" "\xC2" "A\x07", 6)},
      {"runs of kinds together", {"XYZAAAAAA"}, {{1, 2, 3}},
       std::string("\x02" "X\x01" "Y\x02" "Z\x03" "\xC5" "A\x07", 10)},
      {"all different is raw", {"ABCD"}, {{1, 2, 3, 4}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CellGrid art = artOf(c.rows, c.attributes);
    const std::string text = textOf(bytesOf(art, ArtForm::XBin));
    // Flag 0x04 tells the reader that the cells are in runs. Without it they would be taken as
    // plain pairs.
    EXPECT_EQ(int(std::uint8_t(text[10])) & 0x04, c.data.empty() ? 0 : 0x04);
    if (!c.data.empty()) {
      EXPECT_EQ(text.substr(11), c.data);
    } else {
      EXPECT_EQ(text.size(), 11 + 2 * art.cellCount());
    }
    expectRoundTrip(art, ArtForm::XBin);
  }
  // A run is at most 64 cells.
  const CellGrid wide = artOf({std::string(200, 'Q')});
  const std::string text = textOf(bytesOf(wide, ArtForm::XBin));
  // 200 cells are three runs of 64 (0xFF, whose low six bits are 63) and one of 8 (0xC7).
  EXPECT_EQ(text.substr(11), std::string("\xFFQ\x07\xFFQ\x07\xFFQ\x07\xC7Q\x07", 12));
  expectRoundTrip(wide, ArtForm::XBin);
}

TEST(ColourWriteRoundTrip, EveryAttributeWithAndWithoutIceInEachForm) {
  // The attribute bytes are the same with and without iCE; what has to come back differently is
  // the look, which says whether the top bit means a bright background or blink. Of the widths, 16
  // leaves no cells over, 20 and 21 leave some empty at the end, and 21 is odd, so .BIN skips it.
  for (const bool ice : {false, true})
    for (const int cols : {16, 20, 21}) {
      SCOPED_TRACE(std::string(ice ? "iCE, " : "blink, ") + std::to_string(cols) + " columns");
      expectRoundTrip(everyAttribute(cols, ice, false), ArtForm::Ansi);
      expectRoundTrip(everyAttribute(cols, ice, true), ArtForm::XBin);
      if (cols % 2 == 0) expectRoundTrip(everyAttribute(cols, ice, true), ArtForm::Bin);
    }
}

TEST(ColourWriteRoundTrip, RowsFullShortAndBlankReadBackWhole) {
  // Full rows, rows ending in default blanks, empty rows in between and at
  // the end, blanks after a full row, coloured blanks and empty cells.
  const CellGrid art = artOf({"ABCDEFGH", "AB......", "........", "ABCDEFGH", ".......X", "ABCDEFGH", "........",
                              "..C..F..", "........", "........"},
                             {{}, {0x1F, 0x1F, 7, 0x10}, {}, {0x8F, 0xF0}, {}, {}, {}, {0, 0, 0x4E}, {}, {}});
  // Eight columns, so that .BIN can take the art too. The attributes put a blank of 0x10 behind
  // two default-sized steps of row 2 and blanks of 0 on 0 at the start of row 8, neither of which
  // may be dropped or replaced by a move.
  for (const ArtForm form : {ArtForm::Ansi, ArtForm::Bin, ArtForm::XBin}) expectRoundTrip(art, form);
}

TEST(ColourWriteRoundTrip, RandomArtReadsBackInEachForm) {
  // The seed is fixed and numbers are taken by remainder straight from the engine, whose sequence
  // the C++ standard lays down, so a failing trial number means the same art on another machine.
  std::mt19937 random(31);
  for (int trial = 0; trial < 40; ++trial) {
    // From 1 to 12 rows and 2 to 90 columns. The width is doubled to keep it even, as .BIN would
    // refuse the others.
    const int rows = 1 + int(random() % 12), cols = 2 * (1 + int(random() % 45));
    CellGrid art(rows, cols);
    std::vector<std::uint8_t> plane(art.cellCount());
    // Mostly blanks and repeats, for the moves and the runs.
    const std::uint8_t codes[] = {' ', ' ', ' ', 'A', 0xDB, 0xB0, 0, 0xFF};
    const std::uint8_t attributes[] = {7, 7, 7, 0x1F, 0x80, 0xF0, 0x08, 0x4E};
    for (std::size_t i = 0; i < art.cellCount(); ++i) {
      // About one cell in five stays empty, so empty cells and written spaces turn up side by side
      // and have to read back alike. One attribute in four is drawn from the full range, the
      // others from the short list.
      if (random() % 5 != 0) art.setAtIndex(i, codes[random() % 8]);
      plane[i] = random() % 4 == 0 ? std::uint8_t(random()) : attributes[random() % 8];
    }
    colour::Look look;
    look.ice = trial % 2 == 0;
    art.setColours(std::move(plane), look);
    for (const ArtForm form : {ArtForm::Ansi, ArtForm::Bin, ArtForm::XBin}) {
      SCOPED_TRACE("trial " + std::to_string(trial));
      expectRoundTrip(art, form);
    }
  }
}

// Something a form cannot hold is reported in leftOut and is not a refusal. XBin holds a palette
// and font but no 9-pixel spacing; .BIN is the other way round, its spacing being kept in the
// record's flags.
TEST(ColourWriteRoundTrip, TheLookEachFormKeepsAndWhatItLeavesOut) {
  colour::Look look;
  // Like 0xAA, 0x55 and 0xFF below, these values come back unchanged from XBin's six bits, which
  // the comparison of the whole look depends on.
  look.palette[0] = {0x04, 0x08, 0x0C};
  look.palette[15] = {0xAA, 0x55, 0xFF};
  look.fontHeight = 14;
  look.font.resize(256 * 14);
  for (std::size_t i = 0; i < look.font.size(); ++i) look.font[i] = std::uint8_t(i ^ (i >> 8));
  look.fontName = "IBM VGA";
  const CellGrid art = everyAttribute(32, false, true);
  CellGrid own = art;
  own.setLook(look);
  expectRoundTrip(own, ArtForm::XBin);
  EXPECT_EQ(colour::writeArt(own, ArtForm::XBin, nullptr).leftOut, "");
  EXPECT_EQ(colour::writeArt(own, ArtForm::Bin, nullptr).leftOut, "its own palette and font");
  // Clearing the bytes is enough to be without an own font: fontHeight still says 14, yet only the
  // palette is named as left out.
  look.font.clear();
  own.setLook(look);
  EXPECT_EQ(colour::writeArt(own, ArtForm::Bin, nullptr).leftOut, "its own palette");

  colour::Look nine;
  nine.nineColumns = true;
  nine.fontName = "IBM VGA";
  own.setLook(nine);
  expectRoundTrip(own, ArtForm::Bin);
  EXPECT_EQ(colour::writeArt(own, ArtForm::Bin, nullptr).leftOut, "");
  EXPECT_EQ(colour::writeArt(own, ArtForm::XBin, nullptr).leftOut, "its 9-pixel letter spacing");
}

TEST(ColourWriteRoundTrip, APlainGridIsWrittenInTheDefaultColours) {
  CellGrid plain(2, 4);
  plain.set(1, 1, std::uint8_t('A'));
  plain.set(2, 4, std::uint8_t('Z'));
  for (const ArtForm form : {ArtForm::Ansi, ArtForm::Bin, ArtForm::XBin}) {
    const CellGrid back = readBack(bytesOf(plain, form), form);
    CellGrid want = plain;
    // What comes back is coloured even though `plain` was not, so the grid to compare with is
    // given the default look first.
    want.setLook(colour::Look{});
    expectSameArt(want, back);
  }
}

TEST(ColourWriteFile, TheFileIsTheBytesAndARefusalLeavesTheOldFileWhole) {
  // The process number in the name keeps two runs of the tests at the same time from writing to,
  // or deleting, each other's files.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("colourwrite-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "art.bin").string();
  // Opens the file anew at each call, so the same check can be made before and after the refused
  // write.
  const auto contents = [&] {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const CellGrid art = artOf({"ABCD"}, {{1, 2, 3, 4}});
  const colour::WrittenFile written = colour::writeArtFile(art, ArtForm::Bin, nullptr, {}, path);
  EXPECT_TRUE(written.whole) << written.why;
  // Writing to a file uses the same null record and empty NewRecord as bytesOf does by default, so
  // the two results can be compared whole, record included.
  EXPECT_EQ(contents(), bytesOf(art, ArtForm::Bin));

  // Three columns are refused as .BIN before the file is touched; `refused` marks that the art was
  // at fault, and the bytes of the first write are still there.
  const colour::WrittenFile odd = colour::writeArtFile(artOf({"ABC"}), ArtForm::Bin, nullptr, {}, path);
  EXPECT_FALSE(odd.whole);
  EXPECT_TRUE(odd.refused);
  EXPECT_NE(odd.why.find("even width"), std::string::npos) << odd.why;
  EXPECT_EQ(contents(), bytesOf(art, ArtForm::Bin));

  const colour::WrittenFile folder = colour::writeArtFile(art, ArtForm::XBin, nullptr, {}, dir.string());
  EXPECT_FALSE(folder.whole);
  EXPECT_EQ(folder.why, "it is a folder, not a file");
  std::filesystem::remove_all(dir);
}

// The ending counts without regard to case, and a dot in a folder's name does not mislead it.
// "ans" without a dot is a name with no ending, so it has no form.
TEST(ColourWriteForm, TheNameChoosesTheForm) {
  EXPECT_EQ(colour::artFormOf("a.ans"), ArtForm::Ansi);
  EXPECT_EQ(colour::artFormOf("A.BIN"), ArtForm::Bin);
  EXPECT_EQ(colour::artFormOf("dir.x/a.Xb"), ArtForm::XBin);
  EXPECT_EQ(colour::artFormOf("a.txt"), std::nullopt);
  EXPECT_EQ(colour::artFormOf("ans"), std::nullopt);
}

namespace {

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void putFile(const std::filesystem::path& path, const std::string& bytes) {
  // Closed and flushed on return, which has to happen before ansilove is started on the file.
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// ansilove's drawing of a file, with the options its record gives (-S).
DecodedPng ansilove(const std::filesystem::path& in) {
  const std::filesystem::path png = in.string() + ".png";
  const std::string command = "ansilove -S -q -o '" + png.string() + "' '" + in.string() + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return decodePng(fileBytes(png));
}

// ANSI art made byte by byte: each SGR that ANSI.SYS and ansilove know,
// alone and together, over characters and blanks, rows short and full.
std::string sgrFixture() {
  std::string out;
  // Inverse without bold or blink: ansilove and the reader here part on
  // where those go under inverse.
  const char* sequences[] = {"0",     "1", "5",         "31", "1;32", "44", "5;47",   "0;36",
                             "35;42", "7", "0;7;34;41", "0",  "40",   "37", "1;5;33", "0;1;5;30;47"};
  // Colours carry over from one row to the next until a reset, after which the later parts build
  // on the default again: the row of "31" is still bold and blinking from the two rows before it.
  for (std::size_t i = 0; i < std::size(sequences); ++i) {
    const std::string label = std::to_string(i);
    out += std::string("\x1B[") + sequences[i] + "m" + "Ab\xDB\xB1 " + label;
    if (i % 4 == 3) out += "\x1B[0m";
    out += "    \xDC\xDF";
    // A row is 11 cells plus its label: five, four spaces and two half blocks. Row 4 gets 80 - 11
    // - 1 = 68 shades, row 14 gets 67. Being full, these rows take no line end and the next one
    // starts by the wrap.
    if (i % 5 == 4) out += std::string(80 - 11 - label.size(), '\xB2');  // fills the row
    else out += "\r\n";
  }
  return out + "\x1B[0m";
}

std::string withIce(const std::string& text, std::uint8_t dataType, std::uint8_t fileType) {
  saucebytes::Fields f;
  f.dataType = dataType;
  f.fileType = fileType;
  f.width = dataType == 1 ? 80 : 160;  // ansilove takes binary text's width from here too
  f.flags = 0x01;
  f.fileSize = std::uint32_t(text.size());
  return text + saucebytes::trailer(f);
}

// The attributes without the high bit (which ansilove draws wrong in
// binary text) on shades and blanks, in five full rows of 160 columns.
std::string binFixture() {
  std::string out;
  // 800 cells of two bytes. i % 128 keeps the top bit clear, and i % 3 and i % 5 move the blanks
  // and shades over different attributes as the rows go on.
  for (int i = 0; i < 160 * 5; ++i) {
    out += char(i % 3 == 0 ? ' ' : 0xB0 + i % 5);
    out += char(i % 128);
  }
  return out;
}

// 40 by 6 with its own palette and font of 8 rows, in iCE colours.
std::string xbinFixture() {
  // 0x28 is 40 columns and 0x06 the rows, low bytes first; 0x08 is the font height. Flags 0x0B are
  // palette, font and iCE without 0x04, so the cells that follow are plain pairs. The length is
  // given because the header has zero bytes in it.
  std::string out("XBIN\x1A\x28\x00\x06\x00\x08\x0B", 11);
  // Kept below 64, as a palette byte has six bits.
  for (int i = 0; i < 48; ++i) out += char((i * 5) % 64);
  for (int i = 0; i < 256 * 8; ++i) out += char((i * 37) ^ (i >> 3));
  for (int i = 0; i < 240; ++i) {
    out += char(i % 7 == 0 ? 'X' : i);
    out += char(i % 7 == 0 ? 0x1F : 255 - i);
  }
  return out;
}

}  // namespace

// Whether ansilove draws art of these colours right in the form: it draws
// an XBin's high background bit bright whatever its non-blink flag, and
// binary text's without heed of its record's iCE flag (background 8 grey,
// 9 to 15 dark), and binary text in 8-pixel cells whatever its record's
// letter spacing.
bool ansiloveDraws(ArtForm form, const CellGrid& art) {
  bool high = false;
  for (std::size_t i = 0; i < art.cellCount() && !high; ++i) high = (art.attributeAtIndex(i) & 0x80) != 0;
  // cells.bin passes here although its record says iCE: with no high bit in its cells, the flag
  // has nothing to change.
  if (form == ArtForm::Bin) return !high && !art.look().nineColumns;
  if (form == ArtForm::XBin) return !high || art.look().ice;
  return true;
}

// The scene's renderer draws what was written as it draws what was read.
TEST(ColourWriteAnsilove, DrawsEachFormAsItDrawsTheSource) {
  if (std::system("command -v ansilove >/dev/null 2>&1") != 0) GTEST_SKIP() << "ansilove is not installed";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("colourwrite-ansilove-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  putFile(dir / "sgr.ans", sgrFixture());
  putFile(dir / "sgr-ice.ans", withIce(sgrFixture(), 1, 1));
  putFile(dir / "cells.bin", withIce(binFixture(), 5, 80));
  putFile(dir / "own.xb", xbinFixture());
  std::vector<std::filesystem::path> sources = {dir / "sgr.ans", dir / "sgr-ice.ans", dir / "cells.bin",
                                                dir / "own.xb"};
  // Sources before this index were made above and have to be compared; those after it are
  // ansilove's examples, when installed, and may be passed over for their height.
  const std::size_t fixtures = sources.size();
  const std::filesystem::path examples("/usr/share/doc/ansilove/examples");
  if (std::filesystem::is_directory(examples))
    for (const auto& entry : std::filesystem::recursive_directory_iterator(examples))
      if (colour::artName(entry.path().string())) sources.push_back(entry.path());
  int n = 0, compared = 0;
  for (std::size_t k = 0; k < sources.size(); ++k) {
    const std::filesystem::path& source = sources[k];
    SCOPED_TRACE(source.string());
    const std::string bytes = fileBytes(source);
    const colour::Read read = colour::readArt(bytes, source.string());
    ASSERT_TRUE(read.art) << read.message;
    const CellGrid& art = *read.art;
    const sauce::Split parts = sauce::split(bytes);
    const DecodedPng want = ansilove(source);
    ASSERT_GT(want.width, 0);
    // The reader places some art otherwise than ansilove (where a full row
    // is followed by a line end): the writer is not judged on that.
    if (k >= fixtures && want.height != 16 * art.rows()) {
      std::printf("%s: read as %d rows, drawn by ansilove in %d: not compared\n", source.c_str(), art.rows(),
                  want.height / 16);
      continue;
    }
    for (const ArtForm form : {ArtForm::Ansi, ArtForm::Bin, ArtForm::XBin}) {
      SCOPED_TRACE(extensionOf(form));
      // Both drawings have to be right for the comparison to mean something, so the art is checked
      // against the form it came from as well as the one it goes to.
      if (!ansiloveDraws(form, art) || !ansiloveDraws(*colour::artFormOf(source.string()), art)) continue;
      // The source's own record goes along, so that -S finds the same options in the written file
      // as it did in the source.
      const colour::Written w = colour::writeArt(art, form, parts.record ? &*parts.record : nullptr);
      // What the form cannot hold is not drawn alike.
      if (!w.bytes || !w.leftOut.empty()) continue;
      const std::filesystem::path written = dir / ("written" + std::to_string(n++) + extensionOf(form));
      putFile(written, *w.bytes);
      const DecodedPng got = ansilove(written);
      EXPECT_EQ(got.width, want.width);
      EXPECT_EQ(got.height, want.height);
      // The pixels are looked up by the source's size, so a drawing of another size has failed
      // already and is not gone through.
      if (got.width != want.width || got.height != want.height) continue;
      std::size_t differ = 0;
      // Adds one for each pixel that differs, which gives a single failure with a count instead of
      // one for each pixel.
      for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) differ += got.at(x, y) != want.at(x, y);
      EXPECT_EQ(differ, 0u) << "pixels of " << written.string();
      ++compared;
    }
  }
  // The skips above could pass over nearly everything and leave the test green without having
  // compared much. This makes it fail instead.
  EXPECT_GE(compared, 8);
  std::filesystem::remove_all(dir);
}
