#include "canvas/CanvasView.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace {

// A grid written row by row: '.' is an empty cell.
void fill(FMain& w, std::initializer_list<const char*> rows) {
  const int r = int(rows.size());
  const int c = int(std::strlen(*rows.begin()));
  w.SetDimensions(std::int16_t(r), std::int16_t(c), false);
  int row = 1;
  for (const char* line : rows) {
    for (int col = 1; col <= c; ++col)
      if (line[col - 1] != '.') w.SetCell(std::int16_t(row), std::int16_t(col), std::uint8_t(line[col - 1]));
    ++row;
  }
}

// The grid read back the same way.
std::vector<std::string> rowsOf(const FMain& w) {
  std::vector<std::string> out;
  for (int r = 1; r <= w.sCells.rows(); ++r) {
    std::string line;
    for (int c = 1; c <= w.sCells.cols(); ++c) {
      const CellChar ch = w.sCells.at(r, c);
      line += ch ? char(*ch) : '.';
    }
    out.push_back(line);
  }
  return out;
}

}  // namespace

TEST(TextForm, BuildSourceWritesRowsJoinedByCrLfWithSpacesForEmptyCells) {
  Window w;
  struct Case { std::initializer_list<const char*> grid; QByteArray text; };
  const Case cases[] = {
      {{"A.B", "..."}, QByteArray("A B\r\n   ")},
      {{"."}, QByteArray(" ")},
      {{"xy", "z.", ".w"}, QByteArray("xy\r\nz \r\n w")},
  };
  for (const Case& c : cases) {
    fill(*w.main, c.grid);
    w->bSourceChanged = true;
    const QByteArray text = w->BuildSource();
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(text.size(), w->iRows * (w->iCols + 2) - 2);
    EXPECT_FALSE(w->bSourceChanged);
  }
}

TEST(TextForm, BuildImageSizesTheCanvasByLinesAndLongestLine) {
  Window w;
  struct Case { QByteArray text; std::vector<std::string> grid; };
  const Case cases[] = {
      {QByteArray(), {"."}},
      {QByteArray("AB"), {"AB"}},
      {QByteArray("A\r\nBCD"), {"A..", "BCD"}},
      {QByteArray("AB\r\n"), {"AB", ".."}},
      {QByteArray("\r\n"), {".", "."}},
      {QByteArray("a\nb\rc"), {"a\nb\rc"}},           // lone LF and CR are cells
      {QByteArray("\r\r\n\n"), {"\r", "\n"}},           // only the pair separates
      {QByteArray("  \r\n"), {"  ", ".."}},             // trailing spaces count
      {QByteArray("x\r\n\r\nyz"), {"x.", "..", "yz"}},
  };
  for (const Case& c : cases) {
    w->bSourceChanged = true;
    ASSERT_TRUE(w->BuildImage(c.text));
    EXPECT_EQ(rowsOf(*w.main), c.grid) << c.text.toStdString();
    EXPECT_TRUE(w->bSourceChanged);  // only BuildSource clears it
  }
}

TEST(TextForm, RoundTripKeepsTheTextAndFillsEmptyCellsWithSpaces) {
  Window w;
  fill(*w.main, {"a..b", "....", ".cd."});
  const QByteArray text = w->BuildSource();
  ASSERT_TRUE(w->BuildImage(text));
  EXPECT_EQ(rowsOf(*w.main), (std::vector<std::string>{"a  b", "    ", " cd "}));
  EXPECT_EQ(w->BuildSource(), text);

  // Every byte value survives the text form.
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  ASSERT_TRUE(w->BuildImage(all));
  EXPECT_EQ(w->iRows, 1);  // 13 is followed by 14: no CR LF pair
  EXPECT_EQ(w->iCols, 256);
  EXPECT_EQ(w->BuildSource(), all);
}

TEST(TextForm, BuildImageDrawsEveryCharacter) {
  Window w;
  ASSERT_TRUE(w->BuildImage(QByteArray("\xdb\r\n \xdb")));
  const QImage img = w->pic_Image->grab().toImage();
  const QImage solid = img.copy(w->pic_Image->cellRect(1, 1));
  EXPECT_EQ(img.copy(w->pic_Image->cellRect(2, 2)), solid);
  EXPECT_NE(img.copy(w->pic_Image->cellRect(2, 1)), solid);
  EXPECT_NE(img.copy(w->pic_Image->cellRect(1, 2)), solid);
}

TEST(TextForm, TextTooLargeIsRefusedAndTheCanvasStays) {
  Window w;
  fill(*w.main, {"keep"});
  struct Case { QByteArray text; const char* says; };
  QByteArray manyLines;
  for (int i = 0; i < 32768; ++i) manyLines += "\r\n";
  const Case cases[] = {
      {QByteArray(32768, 'x'), "1 row by 32768 columns"},
      {manyLines, "32769 rows by 1 column"},
      {[] { QByteArray t; for (int i = 0; i < 4097; ++i) t += QByteArray(4096, 'y') + "\r\n"; return t; }(),
       "4098 rows by 4096 columns"},
  };
  for (const Case& c : cases) {
    w.prompts.told.clear();
    EXPECT_FALSE(w->BuildImage(c.text));
    ASSERT_EQ(w.prompts.told.size(), 1);
    EXPECT_TRUE(w.prompts.told[0].contains(QString::fromLatin1(c.says))) << w.prompts.told[0].toStdString();
    EXPECT_EQ(rowsOf(*w.main), std::vector<std::string>{"keep"});
  }
}
