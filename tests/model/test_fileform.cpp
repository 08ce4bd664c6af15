// The forms of a picture's file: bytes to cells and cells to bytes, with
// no text form between them.
#include "core/ArtFile.h"
#include "qtmodel/FileFormQt.h"
#include "core/Limits.h"

#include "../support/SauceBytes.h"

#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace {

using fileform::Encoding;
using fileform::Form;
using fileform::LineEnd;

constexpr Form kCp437CrLf{Encoding::Cp437, LineEnd::CrLf};
constexpr Form kCp437Lf{Encoding::Cp437, LineEnd::Lf};
constexpr Form kUtf8Lf{Encoding::Utf8, LineEnd::Lf};
constexpr Form kUtf8CrLf{Encoding::Utf8, LineEnd::CrLf};

// "." is an empty cell; every other byte a code.
CellGrid gridOf(std::initializer_list<QByteArray> rows) {
  qsizetype cols = 1;
  for (const QByteArray& row : rows) cols = std::max(cols, row.size());
  CellGrid g(int(rows.size()), int(cols));
  int r = 1;
  for (const QByteArray& row : rows) {
    for (int c = 1; c <= row.size(); ++c)
      if (row[c - 1] != '.') g.set(r, c, std::uint8_t(row[c - 1]));
    ++r;
  }
  return g;
}

// The grid's rows as gridOf takes them.
std::vector<QByteArray> rowsOf(const CellGrid& g) {
  std::vector<QByteArray> rows;
  for (int r = 1; r <= g.rows(); ++r) {
    QByteArray row;
    for (int c = 1; c <= g.cols(); ++c) row += g.at(r, c) ? char(*g.at(r, c)) : '.';
    rows.push_back(row);
  }
  return rows;
}

std::string hex(const QByteArray& b) { return b.toHex(' ').toStdString(); }
std::string name(Form f) { return fileform::shortName(f).toStdString(); }

}  // namespace

TEST(FileForm, GuessNamesWhatTheBytesLookLike) {
  struct Case { QByteArray in; Form form; };
  QByteArray binary("\x7F" "ELF\x02\x01\x01\n", 8);
  binary += QByteArray(64, '\0') + "\n";
  const Case cases[] = {
      {"\xDA\xC4\xBF\r\n\xC0\xC4\xD9\r\n", kCp437CrLf},
      {"\xE2\x94\x8C\xE2\x94\x90\n\xE2\x94\x94\xE2\x94\x98\n", kUtf8Lf},
      {"\xE2\x94\x8C\xE2\x94\x90\r\n", kUtf8CrLf},
      // Characters the code page lacks are still UTF-8: chafa's blocks, toilet's heavy lines.
      {"\xE2\x96\x9C\xE2\x96\x99\xE2\x96\x9F\n\xE2\x96\x81\xE2\x96\x94\n", kUtf8Lf},
      {"\xE2\x94\x8F\xE2\x94\x81\xE2\x95\xB8\n", kUtf8Lf},
      {"caf\xC3\xA9 \xE2\x82\xAC\n", kUtf8Lf},
      {"\xE2\x94\x8C\xB3\n", kCp437Lf},  // not UTF-8: code page 437 bytes
      {"ab\ncd\n", kCp437Lf},
      {"a\tb\ncd\n", kCp437Lf},
      {"ab\ncd\r\n", kCp437CrLf},  // one CR LF anywhere is enough
      {"abcd", kCp437CrLf},
      {binary, kCp437CrLf},                                   // a NUL: a program, not text
      {QByteArray("ab\n\0", 4), kCp437CrLf},
      {"\x01\x02\x03\n\x04\x05x\n", kCp437CrLf},               // mostly control codes
      {"\x03\x03 love\n", kCp437Lf},                          // a few are glyphs
  };
  for (const Case& c : cases) EXPECT_EQ(name(fileform::guess(c.in)), name(c.form)) << hex(c.in);
}

TEST(FileForm, ReadingSplitsRowsAtTheFormsOwnLineEndsOnly) {
  struct Case {
    QByteArray in;
    Form form;
    std::vector<QByteArray> rows;
    std::int64_t unmapped = 0, nearest = 0, tabs = 0;
  };
  const Case cases[] = {
      // UTF-8: any line end, one dropped at the end.
      {"a\nbc\n", kUtf8Lf, {"a.", "bc"}},
      {"a\r\nb\nc\rd", kUtf8CrLf, {"a", "b", "c", "d"}},
      {"\r\r\n\n", kUtf8Lf, {".", ".", "."}},
      {"ab\r", kUtf8Lf, {"ab"}},
      // ♪ and ◙ are cells of their own, not line ends.
      {"\xE2\x99\xAA\xE2\x97\x99X\n", kUtf8Lf, {"\r\nX"}},
      {"\xEF\xBB\xBF\xE2\x94\x8C\xE2\x94\x80", kUtf8Lf, {"\xDA\xC4"}},  // the byte order mark is no cell
      {"x\xEF\xBB\xBFy", kUtf8Lf, {"x?y"}, 1},                          // ... only at the start
      {"\xE2\x82\xAC 5", kUtf8Lf, {"? 5"}, 1},
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", kUtf8Lf, {"??"}, 2},          // one ? a character
      {"\x1B\x7F\x0C", kUtf8Lf, {"\x1B\x7F\x0C"}},                       // controls keep their codes
      {"\xC2\x85", kUtf8Lf, {"?"}, 1},                                  // a C1 control has no glyph
      {"a\xFF" "b\xE2\x94", kUtf8Lf, {"a?b??"}, 3},                      // bytes that are no UTF-8
      // Characters the code page lacks, drawn with the nearest glyph.
      {"\xE2\x94\x8F\xE2\x94\x81\xE2\x94\x93\n\xE2\x94\x97\xE2\x94\x81\xE2\x94\x9B\n", kUtf8Lf,
       {"\xDA\xC4\xBF", "\xC0\xC4\xD9"}, 0, 6},
      {"\xE2\x95\xAD\xE2\x94\x84\xE2\x95\xAE\xE2\x95\xB8", kUtf8Lf, {"\xDA\xC4\xBF\xC4"}, 0, 4},
      {"\xE2\x96\x9C\xE2\x96\x99\xE2\x96\x9F\xE2\x96\x81\xE2\x96\x94\xE2\x82\xAC", kUtf8Lf,
       {"\xDB\xDB\xDB\xDC\xDF?"}, 1, 5},
      // Tabs, in the forms of text from other programs, to the next multiple of 8 columns.
      {"a\tb\n\tc\n12345678\tx\n", kUtf8Lf,
       {"a       b........", "        c........", "12345678        x"}, 0, 0, 3},
      {"\xE2\x94\x80\t|", kUtf8CrLf, {"\xC4       |"}, 0, 0, 1},
      {"a\tb\n", kCp437Lf, {"a       b"}, 0, 0, 1},
      {"a\tb\r\n", kCp437CrLf, {"a\tb"}},
      // Code page 437: each byte a cell but the form's line end.
      {"a\rb\nc\n", kCp437Lf, {"a\rb", "c.."}},
      {"ab\r\n", kCp437Lf, {"ab\r"}},
      {"a\nb\r\nc\r\n", kCp437CrLf, {"a\nb", "c.."}},
      {"a\r\r\n\nb", kCp437CrLf, {"a\r", "\nb"}},
      {"\xE2\x94\x80\n", kCp437Lf, {"\xE2\x94\x80"}},
      // No bytes, or a line end alone: one empty cell.
      {"", kUtf8Lf, {"."}},
      {"\n", kUtf8Lf, {"."}},
      {"\xEF\xBB\xBF", kUtf8Lf, {"."}},
      {"", kCp437CrLf, {"."}},
      {"\r\n", kCp437CrLf, {"."}},
      {"\n", kCp437Lf, {"."}},
      {"\n\n", kCp437Lf, {".", "."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hex(c.in) + " as " + name(c.form));
    const fileform::Read read = fileform::fromFile(c.in, c.form);
    ASSERT_TRUE(read.grid.has_value());
    EXPECT_EQ(rowsOf(*read.grid), c.rows);
    EXPECT_EQ(read.unmapped, c.unmapped);
    EXPECT_EQ(read.nearest, c.nearest);
    EXPECT_EQ(read.tabs, c.tabs);
  }
}

// The grid a read writes row after row stays within the size it was given.
TEST(CellRows, RowsKeepToTheirSizeAndWhatIsNotWrittenIsEmpty) {
  const auto* codes = reinterpret_cast<const std::uint8_t*>("abcd");
  CellRows rows(4, 3);
  rows.append(codes, 4);  // one too many: cut at the last column
  rows.put('x');
  rows.put('y');
  rows.put('z');
  rows.put('w');  // past the row's end
  rows.endRow();
  rows.append(codes, 0);
  const CellGrid grid = std::move(rows).finish();  // the fourth row never written
  EXPECT_EQ(rowsOf(grid), (std::vector<QByteArray>{"abc", "xyz", "...", "..."}));

  CellRows full(1, 2);
  full.append(codes, 1);
  full.append(codes + 2, 2);  // a row more than asked for: dropped
  full.put('q');
  full.endRow();
  EXPECT_EQ(rowsOf(std::move(full).finish()), (std::vector<QByteArray>{"a."}));
}

TEST(FileForm, WritingGoesStraightFromTheCellsRowsEndingAtTheLastCellThatIsNotEmpty) {
  // "." empty, " " a space: a space is kept, only empty cells at the end are left out.
  const CellGrid g = gridOf({"a\xC4..", "....", ".c .", "\r\n\t.", "...."});
  struct Case { Form form; QByteArray bytes; };
  const Case cases[] = {
      {kCp437CrLf, "a\xC4  \r\n    \r\n c  \r\n\r\n\t \r\n    \r\n"},  // rectangular, as it always was
      {kCp437Lf, "a\xC4\n\n c \n\r\n\t\n\n"},
      {kUtf8Lf, "a\xE2\x94\x80\n\n c \n\xE2\x99\xAA\xE2\x97\x99\xE2\x97\x8B\n\n"},
      {kUtf8CrLf, "a\xE2\x94\x80\r\n\r\n c \r\n\xE2\x99\xAA\xE2\x97\x99\xE2\x97\x8B\r\n\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(hex(fileform::toFile(g, c.form)), hex(c.bytes)) << name(c.form);
}

TEST(FileForm, AFileOpenedAndSavedUnchangedComesBackByteForByte) {
  // tree's output: rows of every length, box lines, a trailing space.
  const QByteArray tree = ".\n\xE2\x94\x9C\xE2\x94\x80\xE2\x94\x80 src\n\xE2\x94\x82\xC2\xA0\xC2\xA0 "
                          "\xE2\x94\x94\xE2\x94\x80\xE2\x94\x80 main.cpp \n\xE2\x94\x94\xE2\x94\x80\xE2\x94\x80 "
                          "README.md\n\n3 files\n";
  const QByteArray music = "\xE2\x99\xAA\xE2\x97\x99X\n";
  struct Case { QByteArray bytes; Form form; };
  const Case cases[] = {
      {tree, kUtf8Lf},
      {QByteArray(tree).replace("\n", "\r\n"), kUtf8CrLf},
      {music, kUtf8Lf},
      {"\xE2\x95\x94\xE2\x95\x97\n \xE2\x96\x88\n\n", kUtf8Lf},
      {"short\nlonger line\n  \n", kCp437Lf},
      {"\xDA\xC4\xBF\r\n\xC0\xC4\xD9\r\n", kCp437CrLf},
      {"a\r\n\n", kCp437Lf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hex(c.bytes) + " as " + name(c.form));
    const fileform::Read read = fileform::fromFile(c.bytes, c.form);
    ASSERT_TRUE(read.grid.has_value());
    EXPECT_FALSE(fileform::firstUnheld(*read.grid, c.form).has_value());
    EXPECT_EQ(hex(fileform::toFile(*read.grid, c.form)), hex(c.bytes));
  }
}

TEST(FileForm, AnOpenAndASaveWriteTheseBytes) {
  // As a save writes them: rows read ragged end at their last cell, rows
  // read one length stay whole, and a record follows with the picture's size.
  const auto withRecord = [](std::uint16_t width, std::uint16_t rows, std::uint32_t size) {
    saucebytes::Fields f;
    f.width = width;
    f.rows = rows;
    f.fileSize = size;
    return QByteArray::fromStdString(saucebytes::trailer(f));
  };
  struct Case {
    const char* what;
    QByteArray in;
    Form form;
    bool ragged;
    QByteArray saved;
  };
  const Case cases[] = {
      {"a DOS README", "READ ME\r\n\r\nA longer line of text.\r\n  indented\r\n", kCp437CrLf, true,
       "READ ME\r\n\r\nA longer line of text.\r\n  indented\r\n"},
      {"an .NFO's box", "\xC9\xCD\xCD\xBB\r\n\xBA h\r\n\xC8\xCD\xCD\xBC\r\n", kCp437CrLf, true,
       "\xC9\xCD\xCD\xBB\r\n\xBA h\r\n\xC8\xCD\xCD\xBC\r\n"},
      {"rows one length, spaces at their ends", "ab  \r\ncdef\r\n", kCp437CrLf, false, "ab  \r\ncdef\r\n"},
      {"ragged, the last line end missing", "ab\r\ncdef", kCp437CrLf, true, "ab\r\ncdef\r\n"},
      {"rows one length, the last line end missing", "ab\r\ncd", kCp437CrLf, false, "ab\r\ncd\r\n"},
      {"one row", "abc", kCp437CrLf, false, "abc\r\n"},
      {"tree --charset=IBM437", ".\n\xC3\xC4\xC4 src\n\xB3   \xC0\xC4\xC4 main.cpp\n\n3 files\n", kCp437Lf, true,
       ".\n\xC3\xC4\xC4 src\n\xB3   \xC0\xC4\xC4 main.cpp\n\n3 files\n"},
      {"a tab in LF text", "a\tb\nc\n", kCp437Lf, true, "a       b\nc\n"},
      {"UTF-8", "caf\xC3\xA9\nab\n", kUtf8Lf, true, "caf\xC3\xA9\nab\n"},
      {"UTF-8, rows one length", "\xC3\xA9 \r\nab\r\n", kUtf8CrLf, false, "\xC3\xA9 \r\nab\r\n"},
      {"ragged with a record", "ab\r\ncdef\r\n" + withRecord(0, 0, 10), kCp437CrLf, true,
       "ab\r\ncdef\r\n" + withRecord(4, 2, 10)},
      {"rows short of the record's width", "ab\r\ncd\r\n" + withRecord(10, 2, 8), kCp437CrLf, true,
       "ab\r\ncd\r\n" + withRecord(10, 2, 8)},
      {"rows one length with a record", "abcd\r\nefgh\r\n" + withRecord(4, 2, 12), kCp437CrLf, false,
       "abcd\r\nefgh\r\n" + withRecord(4, 2, 12)},
      {"spaces at the ends of ragged rows", "ab \r\nc\r\n" + withRecord(3, 2, 7), kCp437CrLf, true,
       "ab \r\nc\r\n" + withRecord(3, 2, 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const artfile::Read read =
        artfile::read(std::string_view(c.in.constData(), std::size_t(c.in.size())), c.form, false);
    ASSERT_TRUE(read.picture.grid.has_value());
    EXPECT_EQ(read.picture.ragged, c.ragged);
    const std::string saved = artfile::fileBytes(*read.picture.grid, c.form,
                                                 read.record ? &*read.record : nullptr, read.picture.ragged);
    EXPECT_EQ(hex(QByteArray::fromStdString(saved)), hex(c.saved));
  }
  // Made in the program, a picture's rows are whole.
  EXPECT_EQ(artfile::fileBytes(gridOf({"a.", ".."}), kCp437CrLf, nullptr, false), "a \r\n  \r\n");
}

TEST(FileForm, TheFirstRowAFormCannotHoldIsFoundAndEveryOtherPictureComesBack) {
  struct Case { CellGrid grid; Form form; int row; int code; };
  const Case cases[] = {
      {gridOf({"ab", "c\n"}), kCp437Lf, 2, 10},
      {gridOf({"ab", "\t.", "\n."}), kCp437Lf, 2, 9},  // read back as a tab
      {gridOf({"\r\n"}), kCp437Lf, 1, 10},
      {gridOf({"a\r", "\rb"}), kCp437Lf, 0, 0},
      {gridOf({"ab", "x\r\n"}), kCp437CrLf, 2, 10},
      {gridOf({"\n\r"}), kCp437CrLf, 0, 0},
      {gridOf({"\r.\n"}), kCp437CrLf, 0, 0},    // an empty cell between is a space
      {gridOf({"x\r", "\ny"}), kCp437CrLf, 0, 0},  // across a line end
      {gridOf({"\t\n", "\r"}), kCp437CrLf, 0, 0},
      {gridOf({"\r\n\t", "\n\r"}), kUtf8Lf, 0, 0},
      {gridOf({"\r\n\t", "\n\r"}), kUtf8CrLf, 0, 0},
  };
  // What reading gives back: an empty cell as a space, a row to its last
  // cell that is not one; UTF-8 holds code 0 as a space.
  const auto seen = [](const CellGrid& g) {
    std::vector<QByteArray> rows = rowsOf(g);
    for (QByteArray& row : rows) {
      row.replace('.', ' ').replace('\0', ' ');
      while (row.endsWith(' ')) row.chop(1);
    }
    return rows;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hex(rowsOf(c.grid).front()) + " as " + name(c.form));
    const std::optional<fileform::Unheld> unheld = fileform::firstUnheld(c.grid, c.form);
    EXPECT_EQ(unheld ? unheld->row : 0, c.row);
    EXPECT_EQ(unheld ? int(unheld->code) : 0, c.code);
    const fileform::Read back = fileform::fromFile(fileform::toFile(c.grid, c.form), c.form);
    EXPECT_EQ(seen(*back.grid) != seen(c.grid), unheld.has_value());
  }
  // Every code but 0 in one row, 10 before 13: all forms but code page 437
  // with LF hold them.
  CellGrid every(1, 255);
  for (int code = 1; code < 256; ++code) every.set(1, code, std::uint8_t(code));
  for (const Form form : fileform::kForms) {
    const fileform::Read back = fileform::fromFile(fileform::toFile(every, form), form);
    EXPECT_EQ(*back.grid == every, form != kCp437Lf) << name(form);
    EXPECT_EQ(fileform::firstUnheld(every, form).has_value(), form == kCp437Lf) << name(form);
  }
}

TEST(FileForm, AUtf8FileIsLimitedByTheCellsItDecodesTo) {
  // Three bytes a cell: longer than any code page 437 file, yet a picture.
  const QByteArray box = (QByteArray("\xE2\x94\x80").repeated(4096) + '\n').repeated(1500);
  ASSERT_GT(box.size(), limits::kMaxTextBytes);
  ASSERT_LE(box.size(), limits::kMaxUtf8Bytes);
  const fileform::Read read = fileform::fromFile(box, kUtf8Lf);
  ASSERT_TRUE(read.grid.has_value());
  EXPECT_EQ(read.grid->rows(), 1500);
  EXPECT_EQ(read.grid->cols(), 4096);
  EXPECT_EQ(read.grid->at(1500, 4096), CellChar(0xC4));

  // Past the cells, or the columns, it is measured and refused; tabs count as what they fill.
  struct Case { QByteArray bytes; std::int64_t rows, cols; };
  const Case refused[] = {
      {QByteArray(4097, 'x').append('\n').repeated(4096), 4096, 4097},
      {QByteArray(4096, '\t'), 1, 32768},
      {QByteArray("\xE2\x94\x80").repeated(32768), 1, 32768},
  };
  for (const Case& c : refused) {
    const fileform::Read r = fileform::fromFile(c.bytes, kUtf8Lf);
    EXPECT_FALSE(r.grid.has_value());
    EXPECT_EQ(r.size.rows, c.rows);
    EXPECT_EQ(r.size.cols, c.cols);
  }
}

TEST(FileForm, Messages) {
  fileform::Read read;
  EXPECT_EQ(fileform::readMessage(read), QString());
  read.unmapped = 1;
  EXPECT_EQ(fileform::readMessage(read), QStringLiteral("1 character has no code page 437 glyph and became ?"));
  read.unmapped = 3;
  read.nearest = 1;
  read.tabs = 2;
  EXPECT_EQ(fileform::readMessage(read),
            QStringLiteral("3 characters have no code page 437 glyph and became ?; 1 character has no code page 437 "
                           "glyph and is drawn with the nearest one; 2 tabs became spaces up to the next multiple "
                           "of 8 columns"));
  EXPECT_EQ(fileform::unheldMessage({4, 10}, kCp437CrLf),
            QStringLiteral("row 4 holds \u266A\u25D9 (codes 13 and 10), which that form writes as a line break"));
  EXPECT_EQ(fileform::unheldMessage({2, 10}, kCp437Lf),
            QStringLiteral("row 2 holds \u25D9 (code 10), which that form writes as a line break"));
  EXPECT_EQ(fileform::unheldMessage({7, 9}, kCp437Lf),
            QStringLiteral("row 7 holds \u25CB (code 9), which that form reads back as a tab"));
  EXPECT_EQ(fileform::description(kUtf8Lf), QStringLiteral("UTF-8 text with LF line ends"));
}
