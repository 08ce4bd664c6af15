// The SAUCE record at the end of a text-art file: taken off the picture's
// text, kept as its bytes, edited by field and written back.
#include "core/Ansi.h"
#include "core/ArtFile.h"
#include "core/FileForm.h"
#include "core/Picture.h"
#include "core/Sauce.h"
#include "qtmodel/SauceFields.h"

#include "../support/SauceBytes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using sauce::Field;

using saucebytes::Fields;
using saucebytes::trailer;

// Two rows of four characters with CR LF, 12 bytes in all; the file sizes in the tests below count
// on that length.
const std::string kText = "/\\/\\\r\n\\/\\/\r\n";

std::string versioned(const char* version) {
  std::string r = trailer({}, false);
  r.replace(5, 2, version);
  return r;
}
std::string typed(std::uint8_t data, std::uint8_t file) {
  Fields f;
  f.dataType = data;
  f.fileType = file;
  return trailer(f, false);
}
// The mark counts toward the size a record may state: over the two-byte text "ab", a size of 3 is
// accepted with the mark and refused without it.
std::string sized(std::uint32_t size, bool mark = false) {
  Fields f;
  f.fileSize = size;
  return trailer(f, mark);
}
std::string plainEnd() {
  // Two rows of 65 bytes with their line ends make 130, so the letters at 2 stand 128 bytes from
  // the end, where a record would start. The NUL is at 65 + 41 = 106, which is byte 104 of such a
  // record, its comment count. The dashes where the version belongs show that it is none.
  std::string row1(63, '-'), row2(63, '=');
  row1.replace(2, 5, "SAUCE");
  row2[41] = '\0';
  return row1 + "\r\n" + row2 + "\r\n";
}

}  // namespace

TEST(Sauce, SplitTakesTheRecordOffTheText) {
  Fields two;
  two.comments = {"first line", std::string(64, 'x')};
  Fields wide;
  wide.width = 80;
  wide.rows = 2;
  struct Case {
    const char* what;
    std::string file;
    std::string text;  // what stays the picture's
    bool record;
    // Damage and a missing record are told apart: a file too short or of another version has
    // neither a record nor damage, while a damaged end stays in the text whole.
    bool damaged;
  };
  const Case cases[] = {
      {"no record", kText, kText, false, false},
      {"a plain record", kText + trailer({}), kText, true, false},
      {"no end-of-file mark", kText + trailer({}, false), kText, true, false},
      {"two comment lines", kText + trailer(two), kText, true, false},
      {"the text alone, no line end", "ab" + trailer({}), "ab", true, false},
      {"only a record", trailer({}), "", true, false},
      {"a record cut short", kText + trailer({}).substr(0, 120), kText + trailer({}).substr(0, 120), false, true},
      {"a record run on", kText + trailer({}) + "zz", kText + trailer({}) + "zz", false, true},
      {"comments past the file", "ab" + trailer([] { Fields f; f.commentCount = 3; return f; }()),
       "ab" + trailer([] { Fields f; f.commentCount = 3; return f; }()), false, true},
      {"a comment block not where counted",
       std::string(400, '.') + trailer([] { Fields f; f.commentCount = 2; return f; }()),
       std::string(400, '.') + trailer([] { Fields f; f.commentCount = 2; return f; }()), false, true},
      {"a record shorter than one", "SAUCE", "SAUCE", false, false},
      {"another version", "ab" + versioned("01"), "ab" + versioned("01"), false, false},
      {"a data type the format lacks", "ab" + typed(9, 0), "ab" + typed(9, 0), false, true},
      {"a file type character data lacks", "ab" + typed(1, 9), "ab" + typed(1, 9), false, true},
      {"a bitmap", "ab" + typed(2, 13), "ab", true, false},
      {"binary text of any width", "ab" + typed(5, 200), "ab", true, false},
      {"a file size past the text", "ab" + sized(3), "ab" + sized(3), false, true},
      {"a file size counting the mark", "ab" + sized(3, true), "ab", true, false},
      {"a file size of the text", "ab" + sized(2), "ab", true, false},
      // Two rows of 63 with "SAUCE" 128 bytes from the end and a NUL at 104.
      {"a plain picture's end", plainEnd(), plainEnd(), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const sauce::Split s = sauce::split(c.file);
    EXPECT_EQ(std::string(s.text), c.text);
    EXPECT_EQ(s.record.has_value(), c.record);
    EXPECT_EQ(!s.damage.empty(), c.damaged) << s.damage;
    if (s.record) {
      // A record's bytes include the mark and the comment block in front of it, where there are
      // any, so text and record joined must give the file back with nothing lost.
      EXPECT_EQ(std::string(s.text) + s.record->bytes(), c.file);
    }
  }
}

TEST(Sauce, FieldsReadAsTheyAreLaidOut) {
  Fields f;
  f.title = "Sea \xB0\xB1\xB2";  // code page 437 shades
  // The empty second comment must be counted and read back as a line of its own.
  f.comments = {"made for a test", ""};
  f.fileSize = 12;
  f.width = 44;
  f.rows = 6;
  const sauce::Split s = sauce::split(kText + trailer(f));
  ASSERT_TRUE(s.record);
  const sauce::Record& r = *s.record;
  EXPECT_EQ(r.field(Field::Title), f.title);
  EXPECT_EQ(r.field(Field::Author), "nobody");
  EXPECT_EQ(r.field(Field::Group), "test");
  EXPECT_EQ(r.field(Field::Date), "19960412");
  EXPECT_EQ(r.comments(), f.comments);
  EXPECT_EQ(r.fileSize(), 12u);
  EXPECT_EQ(r.info(1), 44);
  EXPECT_EQ(r.info(2), 6);
  EXPECT_EQ(r.width(), 44);
}

TEST(Sauce, WidthOnlyWhereTheTypeGivesOne) {
  struct Case {
    std::uint8_t dataType, fileType;
    std::uint16_t width;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {1, 0, 44, 44},            // plain text
      {1, 1, 160, 160},          // ANSI
      {1, 0, 0, std::nullopt},   // unset
      {1, 3, 80, std::nullopt},  // RIPScript: pixels, not columns
      {2, 0, 640, std::nullopt}, // a bitmap
  };
  for (const Case& c : cases) {
    Fields f;
    f.dataType = c.dataType;
    f.fileType = c.fileType;
    f.width = c.width;
    const sauce::Split s = sauce::split(trailer(f));
    ASSERT_TRUE(s.record);
    // The types are cast to int because a uint8_t would be streamed as a character.
    EXPECT_EQ(s.record->width(), c.expected) << int(c.dataType) << "/" << int(c.fileType);
  }
}

TEST(Sauce, AnUneditedRecordIsWrittenBackByteForByte) {
  Fields f;
  f.comments = {"one", "two"};
  f.fileSize = 1;  // wrong, and kept while the text is as long as it was
  // The three texts end with a line end, without one, and with an empty row. The stated size of 1
  // is not past the end of any of them, so split accepts it.
  for (const std::string& text : {kText, std::string("ab"), std::string("ab\r\n\r\n")}) {
    const std::string file = text + trailer(f);
    const sauce::Split s = sauce::split(file);
    ASSERT_TRUE(s.record);
    // A save writes every row with its line end; a text read without one gets none.
    const std::string rows = s.record->textEndsLine ? text : text + "\r\n";
    // For "ab" the rows come in with a line end added; append has to take it off again, going by
    // textEndsLine, to give the file's bytes back.
    EXPECT_EQ(sauce::append(rows, *s.record, "\r\n"), file);
  }
}

TEST(Sauce, AnotherTextGetsItsOwnFileSize) {
  Fields f;
  f.fileSize = std::uint32_t(kText.size());
  const sauce::Split s = sauce::split(kText + trailer(f));
  ASSERT_TRUE(s.record);
  const std::string longer = kText + "++\r\n";
  const std::string written = sauce::append(longer, *s.record, "\r\n");
  const sauce::Split again = sauce::split(written);
  ASSERT_TRUE(again.record);
  EXPECT_EQ(std::string(again.text), longer);
  EXPECT_EQ(again.record->fileSize(), longer.size());
  // Nothing else of the record moved.
  Fields sized = f;
  sized.fileSize = std::uint32_t(longer.size());
  EXPECT_EQ(written, longer + trailer(sized));
}

TEST(Sauce, EditsKeepToTheFieldSizes) {
  sauce::Record r = sauce::Record::made("20261222");
  EXPECT_EQ(r.bytes().size(), 129u);
  EXPECT_EQ(r.bytes()[0], '\x1A');
  EXPECT_EQ(r.field(Field::Date), "20261222");
  EXPECT_EQ(r.field(Field::Title), "");
  EXPECT_TRUE(r.setField(Field::Title, std::string(35, 'T')));
  // A value too long is refused rather than cut, and the title already there stays, as the next
  // check shows.
  EXPECT_FALSE(r.setField(Field::Title, std::string(36, 'T')));
  EXPECT_EQ(r.field(Field::Title), std::string(35, 'T'));
  EXPECT_FALSE(r.setField(Field::Date, "202612221"));
  EXPECT_TRUE(r.setField(Field::Author, "someone"));
  EXPECT_EQ(r.field(Field::Author), "someone");
  EXPECT_EQ(r.field(Field::Title), std::string(35, 'T'));  // neighbours untouched

  EXPECT_FALSE(r.setComments({std::string(65, 'c')}));
  // The count of comments is one byte, so 255 is the most a record can hold.
  EXPECT_FALSE(r.setComments(std::vector<std::string>(256, "c")));
  ASSERT_TRUE(r.setComments({"a", std::string(64, 'b')}));
  // One mark, the five letters that open the comment block, two lines of 64 and the record of 128
  // make 262 bytes. A comment takes a full line of 64 however short it is.
  EXPECT_EQ(r.bytes().size(), 1 + 5 + 2 * 64 + 128u);
  EXPECT_EQ(r.comments(), (std::vector<std::string>{"a", std::string(64, 'b')}));
  EXPECT_EQ(r.field(Field::Author), "someone");
  ASSERT_TRUE(r.setComments({"only"}));
  EXPECT_EQ(r.comments(), std::vector<std::string>{"only"});
  ASSERT_TRUE(r.setComments({}));
  EXPECT_EQ(r.bytes().size(), 129u);
  EXPECT_TRUE(r.comments().empty());

  // What was made reads back as a record.
  const sauce::Split s = sauce::split("x\r\n" + r.bytes());
  ASSERT_TRUE(s.record);
  EXPECT_EQ(s.record->bytes(), r.bytes());
}

TEST(SauceInThePicture, TheRecordIsAStepOfTheHistoryAndOfTheSavedState) {
  Picture picture;
  const sauce::Split parts = sauce::split("A\r\n" + trailer({}));
  ASSERT_TRUE(parts.record);
  picture.open(CellGrid(1, 1), "/a.nfo", fileform::Form(), parts.record);
  ASSERT_NE(picture.record(), nullptr);
  EXPECT_FALSE(picture.isModified());

  sauce::Record edited = *parts.record;
  ASSERT_TRUE(edited.setField(Field::Title, "New"));
  picture.setRecord(edited);
  EXPECT_TRUE(picture.isModified());
  picture.setRecord(edited);  // the same again is no step
  // The open and one edit; the second setRecord found an equal record and added nothing.
  EXPECT_EQ(picture.undoCount(), 2u);
  picture.markSaved();
  EXPECT_FALSE(picture.isModified());

  ASSERT_TRUE(picture.undo());
  EXPECT_EQ(picture.record()->field(Field::Title), "Harbour");
  EXPECT_TRUE(picture.isModified());  // the file holds the new title
  ASSERT_TRUE(picture.redo());
  EXPECT_FALSE(picture.isModified());

  picture.setRecord(std::nullopt);
  EXPECT_EQ(picture.record(), nullptr);
  ASSERT_TRUE(picture.undo());
  EXPECT_EQ(picture.record()->field(Field::Title), "New");

  // Undoing the open: the earlier picture had none.
  ASSERT_TRUE(picture.undo());
  // The undo before this takes back the new title and this one the open, which leaves the empty
  // history checked below.
  ASSERT_TRUE(picture.undo());
  EXPECT_EQ(picture.record(), nullptr);
  EXPECT_FALSE(picture.canUndo());
}

TEST(Sauce, AnyEndSplitsIntoTextAndRecordThatMakeItUp) {
  const std::string record = trailer([] {
    Fields f;
    f.comments = {"x"};
    return f;
  }());
  std::uint32_t seed = 777;
  // The comma operator steps the seed first and then yields bits 16 to 30 of it, a number from 0
  // to 32767. The seed starts from a fixed value, so the rounds are the same on each run.
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  for (int round = 0; round < 2000; ++round) {
    // A piece of text, then a record cut or grown at either end, or with its count changed.
    std::string file(next() % 8, 'a');
    // The record is 198 bytes: mark, five letters, one line of 64 and 128 more. Starting at 0
    // keeps it whole, at 1 drops the mark, at 70 leaves the bare record, and from 71 on cuts into
    // it.
    std::string tail = record.substr(next() % 80);
    if (next() % 3 == 0) tail.resize(tail.size() - next() % 4);
    // Puts 0 to 3 in the comment count, 104 bytes into the last 128. A tail under 128 bytes has no
    // room for a whole record and is left alone.
    if (next() % 3 == 0 && tail.size() >= 128) tail[tail.size() - 128 + 104] = char(next() % 4);
    file += tail;
    const sauce::Split s = sauce::split(file);
    if (s.record) {
      EXPECT_EQ(std::string(s.text) + s.record->bytes(), file);
      EXPECT_TRUE(s.damage.empty());
      EXPECT_EQ(sauce::append(std::string(s.text) + (s.record->textEndsLine ? "" : "\r\n"), *s.record, "\r\n"),
                file);
    } else {
      EXPECT_EQ(s.text, file);
    }
  }
}

TEST(Sauce, ArtFilesKeepTheirRaggedRowsInEveryForm) {
  CellGrid grid(3, 4);
  grid.set(1, 1, std::uint8_t('a'));
  grid.set(1, 3, std::uint8_t('b'));  // the empty cell before it is a space
  // The three empty cells before it are written as spaces, so this row gives four spaces, while
  // row 2 without cells gives just its line end.
  grid.set(3, 4, std::uint8_t(' '));  // a space is a cell, kept
  struct Case {
    fileform::Form form;
    std::string bytes;
  };
  const Case cases[] = {
      {{fileform::Encoding::Cp437, fileform::LineEnd::CrLf}, "a b\r\n\r\n    \r\n"},
      {{fileform::Encoding::Cp437, fileform::LineEnd::Lf}, "a b\n\n    \n"},
      {{fileform::Encoding::Utf8, fileform::LineEnd::Lf}, "a b\n\n    \n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fileform::raggedFileBytes(grid, c.form), c.bytes);
    // Read back and written again, the same bytes.
    const fileform::Read back = fileform::readBytes(c.bytes, c.form);
    ASSERT_TRUE(back.grid);
    // Bytes are compared and not grids: an empty cell before a row's last is written as a space,
    // so the file cannot say which of the two it was.
    EXPECT_EQ(fileform::raggedFileBytes(*back.grid, c.form), c.bytes);
  }
}

TEST(Sauce, ARecordGivesItsTypeFontAndTheSizeASaveWrites) {
  struct Case {
    std::uint8_t data, file;
    const char* type;
    bool givesSize;
  };
  const Case cases[] = {
      {1, 0, "Character, ASCII", true},      {1, 1, "Character, ANSI", true},
      {1, 3, "Character, RIPscript", false}, {1, 8, "Character, TundraDraw", true},
      {2, 10, "Bitmap, PNG", false},         {5, 40, "Binary text, 80 columns", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Fields f;
    f.dataType = c.data;
    f.fileType = c.file;
    f.width = 7;
    f.rows = 9;
    std::string bytes = trailer(f);
    // The font name is in the record's last 22 bytes. Nine bytes are replaced by nine, so the
    // length stays right.
    bytes.replace(bytes.size() - 22, 9, "IBM VGA50");
    std::optional<sauce::Record> r = sauce::Record::fromBytes(bytes);
    ASSERT_TRUE(r);
    // For binary text the file type is half the number of columns, so 40 gives 80.
    EXPECT_EQ(r->typeName(), c.type);
    EXPECT_EQ(r->fontName(), "IBM VGA50");
    EXPECT_EQ(r->givesSize(), c.givesSize);
    r->setSize(100, 70000);
    EXPECT_EQ(r->info(1), c.givesSize ? 100 : 7);
    // 70000 does not fit in 16 bits and is held at 65535; cut to its low bits it would be 4464.
    // Types that give no size keep the 7 and 9 set above.
    EXPECT_EQ(r->info(2), c.givesSize ? 65535 : 9);
  }
  const sauce::Record made = sauce::Record::made("20270101", 80, 25);
  EXPECT_EQ(made.info(1), 80);
  EXPECT_EQ(made.info(2), 25);
  EXPECT_EQ(made.field(sauce::Field::Date), "20270101");
}

TEST(SauceFields, TheDateIsARealDayOrNothing) {
  struct Case {
    const char* date;
    bool fits;
  };
  // Besides having eight digits, the day must exist: 2000 was a leap year and 1900 was not, month
  // 13 and 31 April fail, and 12041996 read as year, month and day has month 19. Eight spaces pass
  // like an empty date.
  const Case cases[] = {{"", true},         {"19960412", true},  {"20000229", true},  {"19000229", false},
                        {"19961301", false}, {"19960431", false}, {"1996041", false},  {"1996-4-1", false},
                        {"12041996", false}, {"        ", true},
                        {"\u0661\u0669\u0669\u0666\u0660\u0664\u0661\u0662", false}};  // Arabic-Indic digits
  for (const Case& c : cases) {
    sauce::Fields f = sauce::fieldsOf(nullptr, 10, 2);
    f.present = true;
    f.date = QString::fromUtf8(c.date);
    const QString problem = sauce::problemWith(f);
    EXPECT_EQ(problem.isEmpty(), c.fits) << c.date << ": " << problem.toStdString();
  }
}

TEST(SauceFields, ARecordMadeForAPictureGetsItsWidthAndRows) {
  sauce::Fields f = sauce::fieldsOf(nullptr, 44, 6);
  EXPECT_FALSE(f.present);
  EXPECT_EQ(f.type, QStringLiteral("Character, ASCII"));
  EXPECT_EQ(f.width, 44);
  EXPECT_EQ(f.rows, 6);
  f.present = true;
  const std::optional<sauce::Record> r = sauce::recordOf(f, nullptr, QStringLiteral("20270101"));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->info(1), 44);
  EXPECT_EQ(r->info(2), 6);
  // A record of a type with no size shows none.
  Fields bitmap;
  // The unqualified Fields is saucebytes::Fields, the raw layout that trailer takes; sauce::Fields
  // holds what fieldsOf shows.
  bitmap.dataType = 2;
  const std::optional<sauce::Record> png = sauce::Record::fromBytes(trailer(bitmap));
  ASSERT_TRUE(png);
  const sauce::Fields shown = sauce::fieldsOf(&*png, 44, 6);
  EXPECT_EQ(shown.width, 0);
  EXPECT_EQ(shown.type, QStringLiteral("Bitmap, GIF"));
}

TEST(Sauce, EveryPictureWrittenReopensAsTheSamePicture) {
  // Pictures whose last row ends in bytes laid out as a record, valid or
  // nearly: each is written as a save writes it, with a record or none,
  // and read back.
  std::uint32_t seed = 2027;
  // Gives 0 to n - 1 from bits 8 to 31 of the seed, which vary more than the lowest ones; n must
  // not be 0.
  const auto next = [&seed](std::uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return ((seed >> 8) & 0xFFFFFF) % n;
  };
  const fileform::Form form;
  // Counts the rounds whose end reads as a record, so that the test cannot pass without having met
  // the case it is for.
  int recordLike = 0;
  for (int round = 0; round < 3000; ++round) {
    Fields f;
    // About three rounds in four are character data, so that a good share of the ends can be valid
    // records; the rest take a type from 0 to 11, some of which the format lacks.
    f.dataType = std::uint8_t(next(4) == 0 ? next(12) : 1);
    f.fileType = std::uint8_t(next(3) == 0 ? next(30) : 0);
    f.fileSize = next(2) == 0 ? next(40) : next(5000);
    f.width = std::uint16_t(next(3) == 0 ? next(100) : 0);
    if (next(4) == 0) f.comments = {"c"};
    std::string tail = trailer(f, next(2) == 0);
    if (next(4) == 0) tail.replace(tail.size() - 128 + 5, 2, next(2) == 0 ? "01" : "\0\0");
    // The row ends where the record's last bytes are a line end.
    tail.replace(tail.size() - 2, 2, "\r\n");
    std::string text;
    const std::uint32_t rows = next(4);
    for (std::uint32_t r = 0; r < rows; ++r) text += std::string(next(70), char('a' + next(26))) + "\r\n";
    text += std::string(next(10), '#') + tail;
    const fileform::Read picture = fileform::readBytes(text, form);
    ASSERT_TRUE(picture.grid);
    recordLike += sauce::split(text).record.has_value();
    std::optional<sauce::Record> record;
    if (next(3) == 0) record = sauce::Record::made("19960412");
    // About two rounds in three pass no record. fileBytes must still add one if the picture's last
    // row would read as a record, or that row would be taken off the picture when the file is
    // read.
    const std::string file =
        artfile::fileBytes(*picture.grid, form, record ? &*record : nullptr, picture.ragged);
    const artfile::Read back = artfile::read(file, form, false);
    ASSERT_TRUE(back.picture.grid);
    ASSERT_EQ(*back.picture.grid, *picture.grid) << "round " << round;
    // A record only where there was one, or where the text alone would have read as one.
    const std::string alone = picture.ragged ? fileform::raggedFileBytes(*picture.grid, form)
                                             : fileform::fileBytes(*picture.grid, form);
    EXPECT_EQ(back.record.has_value(), record.has_value() || sauce::split(alone).record.has_value())
        << "round " << round;
  }
  // The rounds reached the ends that read as records.
  EXPECT_GT(recordLike, 100);
}
