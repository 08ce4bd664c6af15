#include "model/Cp437.h"
#include "model/FileForm.h"
#include "model/TextForm.h"
#include "model/Utf8.h"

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
    const utf8::Decoded back = utf8::toText(out);
    EXPECT_EQ(back.text, QByteArray(1, char(code == 0 ? ' ' : code)));
    EXPECT_EQ(back.unmapped, 0);
  }
}

TEST(Utf8, KnownCodesAndTheirBytes) {
  struct Case { int code; const char* utf8; };
  const Case cases[] = {{0, " "},           {1, "\xE2\x98\xBA"}, {9, "\xE2\x97\x8B"}, {10, "\xE2\x97\x99"},
                        {13, "\xE2\x99\xAA"}, {65, "A"},         {127, "\xE2\x8C\x82"}, {128, "\xC3\x87"},
                        {179, "\xE2\x94\x82"}, {219, "\xE2\x96\x88"}, {255, "\xC2\xA0"}};
  for (const Case& c : cases) EXPECT_EQ(utf8::encode(std::uint8_t(c.code)), QByteArrayView(c.utf8)) << c.code;
}

TEST(Utf8, ARectangleOfCellsWithItsLineEnds) {
  const CellGrid g = gridOf({"abcd", "e\xC4.h", "ijkl"});
  struct Case { utf8::CellRect rect; const char* end; bool final; QByteArray want; };
  const Case cases[] = {
      {utf8::CellRect::whole(g), "\n", false, "abcd\ne\xE2\x94\x80 h\nijkl"},
      {utf8::CellRect::whole(g), "\r\n", true, "abcd\r\ne\xE2\x94\x80 h\r\nijkl\r\n"},
      {{2, 2, 3, 3}, "\n", false, "\xE2\x94\x80 \njk"},
      {{3, 4, 9, 9}, "\n", true, "l\n"},      // clipped to the grid
      {{2, 3, 1, 3}, "\n", true, ""},         // no cells
  };
  for (const Case& c : cases) EXPECT_EQ(hex(utf8::fromCells(g, c.rect, c.end, c.final)), hex(c.want));
}

TEST(Utf8, TextFormLinesBecomeTheAskedLineEnd) {
  EXPECT_EQ(hex(utf8::fromText("a\r\nb\rc\nd", "\n")), hex("a\nb\xE2\x99\xAA" "c\xE2\x97\x99" "d"));
  EXPECT_EQ(hex(utf8::fromText("\r\n\r\n", "\r\n")), hex("\r\n\r\n"));
  EXPECT_EQ(utf8::fromText("", "\n"), QByteArray());
}

TEST(Utf8, PaddedTextIsThePictureItMakes) {
  // The same bytes as the grid the text builds, short lines filled with spaces.
  const QByteArray texts[] = {"ab\r\n\xC4\r\n\r\nabcd", "x", "\x00\r\n\n\r", "\r\n", "\xDB\xDB\r\n\xDB"};
  for (const QByteArray& text : texts) {
    const CellGrid grid = *textform::textToGrid(text);
    for (const char* end : {"\n", "\r\n"}) {
      EXPECT_EQ(hex(utf8::fromText(text, end, grid.cols(), true)),
                hex(utf8::fromCells(grid, utf8::CellRect::whole(grid), end, true)))
          << hex(text).toStdString();
    }
  }
}

TEST(Utf8, ReadingTakesEveryLineEndAndCountsCharactersWithoutAGlyph) {
  struct Case { QByteArray in; QByteArray text; std::int64_t unmapped; };
  const Case cases[] = {
      {"a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd", 0},
      {"\r\r\n\n", "\r\n\r\n\r\n", 0},
      {"\xEF\xBB\xBF\xE2\x94\x8C\xE2\x94\x80", "\xDA\xC4", 0},  // the byte order mark is dropped
      {"x\xEF\xBB\xBFy", "x?y", 1},                             // ... only at the start
      {"\xE2\x82\xAC 5", "? 5", 1},                             // euro sign
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "??", 2},             // one ? per character, not per unit
      {"\t\x7F", "\x09\x7F", 0},                                // controls keep their codes
      {"\xC2\x85", "?", 1},                                     // a C1 control has no glyph
      {"a\xFF" "b", "a?b", 1},                                  // a byte that is no UTF-8
  };
  for (const Case& c : cases) {
    const utf8::Decoded d = utf8::toText(c.in);
    EXPECT_EQ(hex(d.text), hex(c.text)) << hex(c.in).toStdString();
    EXPECT_EQ(d.unmapped, c.unmapped) << hex(c.in).toStdString();
  }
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

TEST(Utf8, GlyphTextIsValidWithAWideCharacterAndAllOfThemGlyphs) {
  struct Case { QByteArray in; bool glyphs; };
  const Case cases[] = {
      {"\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\n", true},
      {"caf\xC3\xA9", true},
      {"plain ascii\n", false},
      {"\xE2\x94\x8C\xE2\x82\xAC", false},  // one character with no glyph
      {"\xE2\x94\x8C\xF0\x9F\x98\x80", false},
      {"\xE2\x94\x8C\xB3", false},          // not UTF-8
      {"\xEF\xBB\xBF" "ascii", true},       // declared by its byte order mark
      {"\xDA\xC4\xC4\xBF\r\n", false},      // code page 437 box bytes
  };
  for (const Case& c : cases) EXPECT_EQ(utf8::isGlyphText(c.in), c.glyphs) << hex(c.in).toStdString();
}

TEST(FileForm, GuessNamesWhatTheBytesLookLike) {
  using fileform::Encoding;
  using fileform::LineEnd;
  struct Case { QByteArray in; fileform::Form form; };
  const Case cases[] = {
      {"\xDA\xC4\xBF\r\n\xC0\xC4\xD9\r\n", {Encoding::Cp437, LineEnd::CrLf}},
      {"\xE2\x94\x8C\xE2\x94\x90\n\xE2\x94\x94\xE2\x94\x98\n", {Encoding::Utf8, LineEnd::Lf}},
      {"\xE2\x94\x8C\xE2\x94\x90\r\n", {Encoding::Utf8, LineEnd::CrLf}},
      {"ab\ncd\n", {Encoding::Cp437, LineEnd::Lf}},
      {"ab\ncd\r\n", {Encoding::Cp437, LineEnd::CrLf}},  // one CR LF anywhere is enough
      {"abcd", {Encoding::Cp437, LineEnd::CrLf}},
  };
  for (const Case& c : cases) EXPECT_TRUE(fileform::guess(c.in) == c.form) << hex(c.in).toStdString();
}

TEST(FileForm, EveryFormWritesAndReadsBackTheTextForm) {
  // Every code but 0 (written as a space) in two lines; a lone LF and CR among them.
  QByteArray text;
  for (int code = 1; code < 256; ++code) text.append(char(code));
  text += "\r\nsecond line";
  for (const fileform::Form form : fileform::kForms) {
    SCOPED_TRACE(fileform::shortName(form).toStdString());
    QByteArray kept = text;
    // With LF line ends, a code 10 cell would be a line end.
    if (form == fileform::Form{fileform::Encoding::Cp437, fileform::LineEnd::Lf}) kept.replace('\n', '.');
    const QByteArray file = fileform::toFile(kept, form);
    EXPECT_TRUE(file.endsWith(fileform::lineEnd(form)));
    EXPECT_EQ(file.contains("\r\n"), form.lineEnd == fileform::LineEnd::CrLf);
    const fileform::Read read = fileform::fromFile(file, form);
    EXPECT_EQ(hex(read.text), hex(kept));
    EXPECT_EQ(read.unmapped, 0);
  }
}

TEST(FileForm, Messages) {
  EXPECT_EQ(fileform::unmappedMessage(1), QStringLiteral("1 character has no code page 437 glyph and became ?"));
  EXPECT_EQ(fileform::unmappedMessage(3), QStringLiteral("3 characters have no code page 437 glyph and became ?"));
  EXPECT_EQ(fileform::description({fileform::Encoding::Utf8, fileform::LineEnd::Lf}),
            QStringLiteral("UTF-8 text with LF line ends"));
}
