#include "core/Cp437.h"
#include "qtmodel/FileFormQt.h"
#include "qtmodel/Utf8.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

CellGrid gridOf(std::initializer_list<const char*> rows) {
  CellGrid g(int(rows.size()), int(std::strlen(*rows.begin())));
  int r = 1;
  for (const char* line : rows) {
    for (int c = 1; c <= g.cols(); ++c)
      if (line[c - 1] != '.') g.set(r, c, std::uint8_t(line[c - 1]));
    ++r;
  }
  return g;
}

QByteArray hex(const QByteArray& b) { return b.toHex(' '); }

}  // namespace

TEST(Utf8, EveryCodeBecomesItsGlyphAndComesBack) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    CellGrid g(1, 1);
    g.set(1, 1, std::uint8_t(code));
    const QByteArray out = utf8::fromCells(g, utf8::CellRect::whole(g), "\n", false);
    // Qt's own decoder reads back the glyph of the code (code 0 a space).
    const QString decoded = QString::fromUtf8(out);
    ASSERT_EQ(decoded.size(), 1);
    EXPECT_EQ(decoded[0].unicode(), code == 0 ? u' ' : cp437::toUnicode(std::uint8_t(code)));
    EXPECT_EQ(utf8::encode(std::uint8_t(code)), QByteArrayView(out));
    // Read as a UTF-8 file, the glyph is the code again: ♪ (13) and ◙ (10)
    // are cells, not line ends, and ○ (9) is no tab.
    const fileform::Read back = fileform::fromFile(out, {fileform::Encoding::Utf8, fileform::LineEnd::Lf});
    ASSERT_TRUE(back.grid.has_value());
    EXPECT_EQ(back.grid->rows(), 1);
    EXPECT_EQ(back.grid->cols(), 1);
    EXPECT_EQ(back.grid->at(1, 1), CellChar(std::uint8_t(code == 0 ? ' ' : code)));
    EXPECT_EQ(back.unmapped + back.nearest + back.tabs, 0);
  }
}

TEST(Utf8, KnownCodesAndTheirBytes) {
  struct Case { int code; const char* utf8; };
  const Case cases[] = {{0, " "},           {1, "\xE2\x98\xBA"}, {9, "\xE2\x97\x8B"}, {10, "\xE2\x97\x99"},
                        {13, "\xE2\x99\xAA"}, {65, "A"},         {127, "\xE2\x8C\x82"}, {128, "\xC3\x87"},
                        {179, "\xE2\x94\x82"}, {219, "\xE2\x96\x88"}, {255, "\xC2\xA0"}};
  for (const Case& c : cases) EXPECT_EQ(utf8::encode(std::uint8_t(c.code)), QByteArrayView(c.utf8)) << c.code;
}

TEST(Utf8, ARectangleOfCellsEachRowToItsLastCellThatIsNotEmpty) {
  // "." an empty cell, " " a space: only empty cells at a row's end are left out.
  const CellGrid g = gridOf({"abcd", "e\xC4.h", "ij .", "....", ".k.."});
  struct Case { utf8::CellRect rect; const char* end; bool final; QByteArray want; };
  const Case cases[] = {
      {utf8::CellRect::whole(g), "\n", false, "abcd\ne\xE2\x94\x80 h\nij \n\n k"},
      {utf8::CellRect::whole(g), "\r\n", true, "abcd\r\ne\xE2\x94\x80 h\r\nij \r\n\r\n k\r\n"},
      {{2, 2, 3, 3}, "\n", false, "\xE2\x94\x80\nj "},
      {{2, 3, 5, 3}, "\n", false, "\n \n\n"},  // empty rows stay rows
      {{3, 4, 9, 9}, "\n", true, "\n\n\n"},   // clipped to the grid
      {{2, 3, 1, 3}, "\n", true, ""},         // no cells
  };
  for (const Case& c : cases) EXPECT_EQ(hex(utf8::fromCells(g, c.rect, c.end, c.final)), hex(c.want));
}

TEST(Utf8, InvalidInputIsFoundAtItsFirstByte) {
  struct Case { QByteArray in; std::optional<qsizetype> at; };
  const Case cases[] = {
      {"", std::nullopt},
      {"plain", std::nullopt},
      {"\xE2\x94\x8C\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", std::nullopt},
      {"ab\x80", 2},                 // a continuation with no start
      {"ab\xC3", 2},                 // cut short at the end
      {"a\xE2\x94z", 1},             // cut short before another character
      {"\xC0\xAF", 0},               // overlong
      {"x\xE0\x80\x80", 1},          // overlong in three bytes
      {"\xED\xA0\x80", 0},           // a surrogate
      {"\xF4\x90\x80\x80", 0},       // past U+10FFFF
      {"ok\xF8\x88\x80\x80\x80", 2}, // no five-byte forms
  };
  for (const Case& c : cases) EXPECT_EQ(utf8::firstInvalid(c.in), c.at) << hex(c.in).toStdString();
}

TEST(Utf8, WideTextIsValidWithACharacterOfMoreThanOneByte) {
  struct Case { QByteArray in; bool wide; };
  const Case cases[] = {
      {"\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\n", true},
      {"caf\xC3\xA9", true},
      {"plain ascii\n", false},
      {"", false},
      {"\xE2\x94\x8C\xE2\x82\xAC", true},    // a character with no glyph is still UTF-8
      {"\xE2\x94\x8F\xE2\x94\x81\xE2\x95\xB8", true},  // ┏━╸
      {"\xE2\x96\x9C\xE2\x96\x81", true},    // ▜▁
      {"\xF0\x9F\x98\x80", true},
      {"\xE2\x94\x8C\xB3", false},            // not UTF-8
      {"\xEF\xBB\xBF" "ascii", true},         // declared by its byte order mark
      {"\xDA\xC4\xC4\xBF\r\n", false},        // code page 437 box bytes
  };
  for (const Case& c : cases) EXPECT_EQ(utf8::isWideText(c.in), c.wide) << hex(c.in).toStdString();
}

// Long runs of ASCII are read a word at a time: a character of more than one
// byte, whole or cut short, is seen wherever it falls against the words.
TEST(Utf8, WideTextIsSeenAtEveryPlaceInALongAsciiRun) {
  for (int at = 0; at < 24; ++at) {
    SCOPED_TRACE(at);
    QByteArray text(40, 'a');
    text.insert(at, "\xE2\x94\x80");  // ─
    EXPECT_TRUE(utf8::isWideText(text));
    QByteArray cut(40, 'a');
    cut.insert(at, "\xE2\x94");  // cut short before the next ASCII byte
    EXPECT_FALSE(utf8::isWideText(cut));
    QByteArray atEnd(at, 'a');
    atEnd.append("\xE2\x94");  // cut short by the end
    EXPECT_FALSE(utf8::isWideText(atEnd));
  }
  EXPECT_FALSE(utf8::isWideText(QByteArray(1000, 'a')));
}
