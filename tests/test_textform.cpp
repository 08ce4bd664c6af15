// The picture's text form: as the Source page shows the picture and takes
// an edit of it back, and as the model writes and reads it. The two must
// agree, since a file is read and written by the model's.
#include "canvas/CanvasView.h"
#include "document/Document.h"
#include "qtmodel/TextForm.h"
#include "support/ColouredCells.h"
#include "support/Fixtures.h"
#include "widgets/SourceEdit.h"

#include <QImage>
#include <QTest>
#include <QTextCursor>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A picture written row by row: '.' is an empty cell.
void fill(Window& w, std::initializer_list<const char*> rows) {
  const int r = int(rows.size());
  const int c = int(std::strlen(*rows.begin()));
  w->document().resize(r, c, false);
  int row = 1;
  for (const char* line : rows) {
    for (int col = 1; col <= c; ++col)
      if (line[col - 1] != '.') w.setCell(row, col, std::uint8_t(line[col - 1]));
    ++row;
  }
}

// A grid read back the same way.
std::vector<std::string> rowsOf(const CellGrid& grid) {
  std::vector<std::string> out;
  for (int r = 1; r <= grid.rows(); ++r) {
    std::string line;
    for (int c = 1; c <= grid.cols(); ++c) {
      const CellChar ch = grid.at(r, c);
      line += ch ? char(*ch) : '.';
    }
    out.push_back(line);
  }
  return out;
}

// Makes the Source text `text` as the user's own edit (a character typed
// past it, taken back with Backspace) and answers Yes on the way to the
// Editor page. False when the window stayed with the edits.
bool takeAsEdit(Window& w, const QByteArray& text) {
  if (w->currentPage() != MainWindow::Source) w->showPage(MainWindow::Source);
  SourceEdit* box = w.sourceEdit();
  box->setCodes(text + 'x');
  box->setFocus();
  box->moveCursor(QTextCursor::End);
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_TRUE(w->document().pendingEdits());
  w.prompts.answers = {Answer::Yes};
  w->showPage(MainWindow::Editor);
  return w->currentPage() == MainWindow::Editor;
}

QByteArray everyByte() {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  return all;
}

}  // namespace

TEST(TextForm, RowsAreJoinedByCrLfWithSpacesForEmptyCells) {
  Window w;
  struct Case {
    std::initializer_list<const char*> grid;
    QByteArray text;
  };
  const Case cases[] = {
      {{"A.B", "..."}, QByteArray("A B\r\n   ")},
      {{"."}, QByteArray(" ")},
      {{"xy", "z.", ".w"}, QByteArray("xy\r\nz \r\n w")},
  };
  for (const Case& c : cases) {
    fill(w, c.grid);
    EXPECT_EQ(textform::gridToText(w.picture().grid()), c.text);
    w->showPage(MainWindow::Source);
    const QByteArray shown = w.sourceEdit()->codes();
    EXPECT_EQ(shown, c.text);
    EXPECT_EQ(shown.size(), w.picture().rows() * (w.picture().cols() + 2) - 2);
    EXPECT_FALSE(w->document().pendingEdits());
    w->showPage(MainWindow::Editor);
  }
}

TEST(TextForm, AnEditSizesThePictureByLinesAndLongestLine) {
  Window w;
  struct Case {
    QByteArray text;
    std::vector<std::string> grid;
  };
  const Case cases[] = {
      {QByteArray(), {"."}},
      {QByteArray("AB"), {"AB"}},
      {QByteArray("A\r\nBCD"), {"A..", "BCD"}},
      {QByteArray("AB\r\n"), {"AB", ".."}},
      {QByteArray("\r\n"), {".", "."}},
      {QByteArray("a\nb\rc"), {"a\nb\rc"}},  // lone LF and CR are cells
      {QByteArray("\r\r\n\n"), {"\r", "\n"}},  // only the pair separates
      {QByteArray("  \r\n"), {"  ", ".."}},    // trailing spaces count
      {QByteArray("x\r\n\r\nyz"), {"x.", "..", "yz"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toHex().toStdString());
    const std::optional<CellGrid> model = textform::textToGrid(c.text);
    ASSERT_TRUE(model);
    EXPECT_EQ(rowsOf(*model), c.grid);
    ASSERT_TRUE(takeAsEdit(w, c.text));
    EXPECT_EQ(rowsOf(w.picture().grid()), c.grid);
    EXPECT_FALSE(w->document().pendingEdits());
  }
}

TEST(TextForm, RoundTripKeepsTheTextAndFillsEmptyCellsWithSpaces) {
  Window w;
  fill(w, {"a..b", "....", ".cd."});
  w->showPage(MainWindow::Source);
  const QByteArray text = w.sourceEdit()->codes();
  ASSERT_TRUE(takeAsEdit(w, text));
  EXPECT_EQ(rowsOf(w.picture().grid()), (std::vector<std::string>{"a  b", "    ", " cd "}));
  w->showPage(MainWindow::Source);
  EXPECT_EQ(w.sourceEdit()->codes(), text);

  // Every byte value survives the text form, both ways.
  const QByteArray all = everyByte();
  ASSERT_TRUE(takeAsEdit(w, all));
  EXPECT_EQ(w.picture().rows(), 1);  // 13 is followed by 14: no CR LF pair
  EXPECT_EQ(w.picture().cols(), 256);
  w->showPage(MainWindow::Source);
  EXPECT_EQ(w.sourceEdit()->codes(), all);
  EXPECT_EQ(textform::gridToText(w.picture().grid()), all);
  EXPECT_EQ(textform::gridToText(*textform::textToGrid(all)), all);
}

TEST(TextForm, AnEditDrawsEveryCharacter) {
  Window w;
  ASSERT_TRUE(takeAsEdit(w, QByteArray("\xdb\r\n \xdb")));
  CanvasView* canvas = w.canvas();
  const QImage img = canvas->grab().toImage();
  const QImage solid = img.copy(canvas->cellRect(1, 1));
  EXPECT_EQ(img.copy(canvas->cellRect(2, 2)), solid);
  EXPECT_NE(img.copy(canvas->cellRect(2, 1)), solid);
  EXPECT_NE(img.copy(canvas->cellRect(1, 2)), solid);
}

TEST(TextForm, TextTooLargeIsRefusedAndThePictureStays) {
  Window w;
  fill(w, {"keep"});
  struct Case {
    QByteArray text;
    const char* says;
    std::int64_t rows, cols;
  };
  QByteArray manyLines;
  for (int i = 0; i < 32768; ++i) manyLines += "\r\n";
  QByteArray manyCells;
  for (int i = 0; i < 4097; ++i) manyCells += QByteArray(4096, 'y') + "\r\n";
  const Case cases[] = {
      {QByteArray(32768, 'x'), "1 row by 32768 columns", 1, 32768},
      {manyLines, "32769 rows by 1 column", 32769, 0},
      {manyCells, "4098 rows by 4096 columns", 4098, 4096},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    const textform::Size size = textform::measure(c.text);
    EXPECT_EQ(size.rows, c.rows);
    EXPECT_EQ(size.cols, c.cols);
    EXPECT_FALSE(textform::textToGrid(c.text));
    w.prompts.told.clear();
    EXPECT_FALSE(takeAsEdit(w, c.text));
    ASSERT_EQ(w.prompts.told.size(), 1);
    EXPECT_TRUE(w.prompts.told[0].contains(QString::fromLatin1(c.says))) << w.prompts.told[0].toStdString();
    EXPECT_EQ(rowsOf(w.picture().grid()), std::vector<std::string>{"keep"});
    // Refused, the edits stay on the Source page.
    EXPECT_EQ(w->currentPage(), MainWindow::Source);
    EXPECT_TRUE(w->document().pendingEdits());
  }
}

// A Source text makes characters only; the picture it came from gives them
// their colours. Rows alike at the start and the end are matched, so a row
// added or taken out moves no colour onto the wrong row; a changed cell
// keeps its own; what the text adds is in the default pair.
TEST(TextForm, ATextKeepsTheColoursOfThePictureItWasMadeFrom) {
  colour::Look look;
  look.ice = true;
  look.fontName = "IBM VGA";
  const CellGrid was = colouredCells(*textform::textToGrid("abc\r\ndef\r\nghi"), look);
  struct Case {
    const char* text;
    // The row of `was` each row takes its colours from; 0 for a row added.
    std::vector<int> from;
  };
  const Case cases[] = {
      {"abc\r\ndef\r\nghi", {1, 2, 3}},
      {"abc\r\ndXf\r\nghi", {1, 2, 3}},
      {"abc\r\nnew\r\ndef\r\nghi", {1, 0, 2, 3}},
      {"top\r\nabc\r\ndef\r\nghi", {0, 1, 2, 3}},
      {"abc\r\ndef\r\nghi\r\nend", {1, 2, 3, 0}},
      {"abc\r\nghi", {1, 3}},
      {"abc\r\ndefXY\r\nghi", {1, 2, 3}},
      {"abc\r\nDEF\r\nxyz\r\nghi", {1, 2, 0, 3}},
      {"ab\r\nde", {1, 2}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    CellGrid grid = *textform::textToGrid(k.text);
    const CellGrid text = grid;
    textform::keepColours(grid, was);
    ASSERT_TRUE(grid.coloured());
    EXPECT_EQ(grid.look(), look);
    ASSERT_EQ(grid.rows(), int(k.from.size()));
    for (int r = 1; r <= grid.rows(); ++r)
      for (int c = 1; c <= grid.cols(); ++c) {
        EXPECT_EQ(grid.at(r, c), text.at(r, c)) << "the characters are the text's";
        const int f = k.from[std::size_t(r - 1)];
        const std::uint8_t want = f > 0 && c <= was.cols() ? was.attributeAt(f, c) : colour::kDefaultAttribute;
        EXPECT_EQ(int(grid.attributeAt(r, c)), int(want)) << r << "," << c;
      }
  }
  // From a plain picture a text stays plain.
  CellGrid plain = *textform::textToGrid("abc");
  textform::keepColours(plain, *textform::textToGrid("xyz"));
  EXPECT_FALSE(plain.coloured());
}

// On the Source page of a coloured picture: an edit taken keeps the colours
// and the look (one step, which the undo takes back whole); a text taken
// unchanged is no step at all.
TEST(TextForm, TheSourcePageOfAColouredPictureKeepsItsColours) {
  Window w;
  colour::Look look;
  look.nineColumns = true;
  const CellGrid was = colouredCells(*textform::textToGrid("abc\r\ndef"), look);
  w.picture().replace(was);
  w.picture().clearHistory();
  ASSERT_TRUE(takeAsEdit(w, "abc\r\ndef"));
  EXPECT_EQ(w.picture().grid(), was);
  EXPECT_FALSE(w.picture().canUndo());

  ASSERT_TRUE(takeAsEdit(w, "aXc\r\nnew\r\ndef"));
  EXPECT_EQ(rowsOf(w.picture().grid()), (std::vector<std::string>{"aXc", "new", "def"}));
  ASSERT_TRUE(w.picture().coloured());
  EXPECT_EQ(w.picture().look(), look);
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(w.picture().attributeAt(1, c), was.attributeAt(1, c)) << c;
    EXPECT_EQ(w.picture().attributeAt(2, c), colour::kDefaultAttribute) << c;
    EXPECT_EQ(w.picture().attributeAt(3, c), was.attributeAt(2, c)) << c;
  }
  w->undo();
  EXPECT_EQ(w.picture().grid(), was);
}
