// The Source page's text box: codes in and out, glyphs shown, and every way
// text from outside enters it.
#include "core/Cp437.h"
#include "widgets/SourceEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <functional>
#include <QMimeData>
#include <QTest>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>
#include <optional>
#include <gtest/gtest.h>

namespace {

// Holds the 256 codes in rising order, so 10 is followed by 11 and 13 by 14. No CR stands right
// before an LF, and the whole run is therefore one line.
QByteArray everyByte() {
  QByteArray b;
  for (int i = 0; i < 256; ++i) b.append(char(i));
  return b;
}

// A shown and focused box of a fixed 400 by 300, made anew by each test that declares one. The
// result of the wait is dropped, so a window that is slow to appear does not by itself fail a
// test.
struct Box {
  Box() : box(nullptr) {
    box.resize(400, 300);
    box.show();
    (void)QTest::qWaitForWindowExposed(&box);
    box.setFocus();
  }
  SourceEdit box;
};

// Typing through key events that carry the text, as a keyboard layout
// beyond ASCII gives them.
void type(QWidget* w, const QString& text) {
  // The key is unknown on purpose, so the character can come only from the event's text. The loop
  // goes by UTF-16 units: a character beyond the first plane would arrive as two events, so keep
  // such text to the paste tests.
  for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

}  // namespace

TEST(SourceEdit, EveryByteComesBackAndOnlyCrLfBreaksALine) {
  struct Case {
    QByteArray bytes;
    int lines;
  };
  // In "\r\r\n\n" the middle two bytes pair up as the break. The CR before them and the LF after
  // them stay as glyphs, one at the end of line one and one alone on line two.
  const Case cases[] = {
      {everyByte(), 1},                        // 10 and 13 apart: each one glyph
      {everyByte() + "\r\n" + everyByte(), 2},
      {QByteArray("\n\r"), 1},                 // LF then CR is no line break
      {QByteArray("\r\r\n\n"), 2},
      {QByteArray("\r\n"), 2},
      {QByteArray("\r\n\r\n"), 3},
      {QByteArray(3, '\0'), 1},
      {QByteArray("\xFF \xFF"), 1},            // the no-break space glyph stays itself
  };
  Box b;
  for (const Case& c : cases) {
    b.box.setCodes(c.bytes);
    // The bytes go into the failure message as hex because many of them are zeros or control codes
    // that would cut short or garble it.
    EXPECT_EQ(b.box.codes(), c.bytes) << c.bytes.toHex().constData();
    EXPECT_EQ(b.box.document()->blockCount(), c.lines) << c.bytes.toHex().constData();
  }
}

TEST(SourceEdit, ShowsEachCodeAsItsGlyph) {
  Box b;
  b.box.setCodes(QByteArray("A\x01\n\r\xDB"));
  // LF followed by CR is no break, so all five codes stand in the first block and can be checked
  // by index.
  const QString shown = b.box.document()->firstBlock().text();
  ASSERT_EQ(shown.size(), 5);
  EXPECT_EQ(shown[0], u'A');
  EXPECT_EQ(shown[1].unicode(), 0x263A);
  EXPECT_EQ(shown[2].unicode(), 0x25D9);
  EXPECT_EQ(shown[3].unicode(), 0x266A);
  EXPECT_EQ(shown[4].unicode(), 0x2588);
}

TEST(SourceEdit, TypedTextIsHeldAsCodesAndForeignCharactersAsTheNearestGlyphOrQuestionMarks) {
  Box b;
  // é is code 130, ━ is drawn as ─, € has nothing near.
  type(&b.box, QStringLiteral("a\u00e9\u20ac\u2588\u2501"));
  // Tab has to be entered as code 9, not move the focus away, or the keys after it would be lost
  // to the box.
  QTest::keyClick(&b.box, Qt::Key_Tab);
  QTest::keyClick(&b.box, Qt::Key_Return);
  QTest::keyClicks(&b.box, "z");
  // One character in gives one code out here: the euro sign becomes a single question mark, and
  // the heavy line is held as C4, the code of the light one. Return adds the two bytes CR LF.
  EXPECT_EQ(b.box.codes(), QByteArray("a\x82?\xDB\xC4\t\r\nz"));
  // What the box shows is what it saves: the tab is shown as its glyph.
  EXPECT_EQ(b.box.document()->firstBlock().text(), QStringLiteral("a\u00e9?\u2588\u2500\u25cb"));
}

TEST(SourceEdit, PastedTextKeepsItsLinesAndItsBoxDrawing) {
  struct Case {
    QString pasted;
    QByteArray held;
  };
  const Case cases[] = {
      {QStringLiteral("\u2554\u2550\u2557\n\u255a\u2550\u255d"), QByteArray("\xC9\xCD\xBB\r\n\xC8\xCD\xBC")},
      {QStringLiteral("a\r\nb\rc"), QByteArray("a\r\nb\r\nc")},
      {QStringLiteral("\U0001F600x"), QByteArray("?x")},  // one character outside the code page, one "?"
      {QStringLiteral("\u4e2d\u00a0"), QByteArray("?\xFF")},
      {QStringLiteral("\u250f\u2501\u2513\n\u2570\u2504\u256f"), QByteArray("\xDA\xC4\xBF\r\n\xC0\xC4\xD9")},
  };
  Box b;
  for (const Case& c : cases) {
    // One box serves all cases and paste inserts at the cursor, so what the last case left must go
    // first.
    b.box.clear();
    QApplication::clipboard()->setText(c.pasted);
    b.box.paste();
    // LF, CR LF and a lone CR from outside all become one CR LF: "a\r\nb\rc" gives three lines,
    // not four. This differs from setCodes, where a lone CR or LF is a glyph.
    EXPECT_EQ(b.box.codes(), c.held) << c.pasted.toStdString();
  }
}

TEST(SourceEdit, CopyCarriesTheGlyphs) {
  Box b;
  // The first CR has an LF after it and breaks the line. The second is followed by FF, so it is a
  // glyph and must be copied as the note sign, not as a line end.
  b.box.setCodes(QByteArray("\xC9\xCD\r\n\x0D\xFF"));
  b.box.selectAll();
  b.box.copy();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("\u2554\u2550\n\u266a\u00a0"));
}

namespace {

// Drops text on the box as a drag from another program would.
void drop(SourceEdit& box, const QString& text) {
  // The three events hold only a pointer to this data, so it has to outlive the last of them.
  QMimeData mime;
  mime.setText(text);
  const QPoint at = box.viewport()->rect().center();
  // Enter, move and drop go in the order of a real drag, and to the viewport, which is where a
  // scrolling widget gets its drag events.
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box.viewport(), &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box.viewport(), &move);
  QDropEvent dropped(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box.viewport(), &dropped);
}

}  // namespace

TEST(SourceEdit, EveryWayOfBreakingALineGivesCrLf) {
  Box b;
  QTest::keyClicks(&b.box, "XY");
  QTest::keyClick(&b.box, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(&b.box, "Z");
  QTest::keyClick(&b.box, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
  QTest::keyClicks(&b.box, "W");
  QTest::keyClick(&b.box, Qt::Key_Return);
  QTest::keyClicks(&b.box, "V");
  EXPECT_EQ(b.box.codes(), QByteArray("XY\r\nZ\r\nW\r\nV"));
  // Qt's own text boxes answer Shift+Enter with a line separator inside the same block. Counting
  // blocks shows that each break here starts a real new line, which the codes alone would not
  // tell.
  EXPECT_EQ(b.box.document()->blockCount(), 4);
  // Undone, the Shift+Enter break goes as one step, as a plain one does.
  b.box.setCodes("AB");
  // The cursor goes behind the B, so the break to be undone is at the end of the text.
  b.box.moveCursor(QTextCursor::End);
  QTest::keyClick(&b.box, Qt::Key_Return, Qt::ShiftModifier);
  b.box.undo();
  EXPECT_EQ(b.box.codes(), QByteArray("AB"));

  struct Case {
    QString text;
    QByteArray held;
  };
  // In the last case CR LF counts as one break, the line separator as one and the LF as one, so
  // three breaks stand between a and b.
  const Case cases[] = {
      {QStringLiteral("a\u2028b"), "a\r\nb"},
      {QStringLiteral("a\u2029b"), "a\r\nb"},
      {QStringLiteral("a\nb\n"), "a\r\nb\r\n"},
      {QStringLiteral("a\r\n\u2028\nb"), "a\r\n\r\n\r\nb"},
  };
  for (const Case& c : cases) {
    b.box.clear();
    QApplication::clipboard()->setText(c.text);
    b.box.paste();
    EXPECT_EQ(b.box.codes(), c.held) << "pasted " << c.text.toStdString();
    // Cleared again, so the dropped text is compared alone and not together with the pasted text.
    b.box.clear();
    drop(b.box, c.text);
    EXPECT_EQ(b.box.codes(), c.held) << "dropped " << c.text.toStdString();
  }
}

TEST(SourceEdit, OnlyTheUsersEditsAreSignalled) {
  Box b;
  // Counts the signals. It is connected before the first setCodes, so a signal from any of the
  // three program calls below would show.
  int changes = 0;
  QObject::connect(&b.box, &SourceEdit::edited, [&] { ++changes; });
  b.box.setCodes("AB");
  b.box.setPicture(CellGrid(2, 2));
  b.box.setCodes("AB\r\nCD");
  EXPECT_EQ(changes, 0);
  EXPECT_FALSE(b.box.document()->isUndoAvailable());  // the program's text is nothing to undo

  // The order matters, as each edit works on what the last one left: undo needs the typing and
  // backspace before it, redo needs the undo, and cut empties the box so that paste and drop alone
  // make up the final text.
  const std::pair<const char*, std::function<void()>> edits[] = {
      {"typing", [&] { QTest::keyClick(&b.box, Qt::Key_X); }},
      {"backspace", [&] { QTest::keyClick(&b.box, Qt::Key_Backspace); }},
      {"undo", [&] { QTest::keyClick(&b.box, Qt::Key_Z, Qt::ControlModifier); }},
      {"redo", [&] { b.box.redo(); }},
      {"cut", [&] {
         b.box.selectAll();
         b.box.cut();
       }},
      {"paste", [&] {
         QApplication::clipboard()->setText(QStringLiteral("pq"));
         b.box.paste();
       }},
      {"drop", [&] { drop(b.box, QStringLiteral("rs")); }},
  };
  for (const auto& [name, edit] : edits) {
    changes = 0;
    edit();
    // At least one signal is asked for, not exactly one, so an edit may be told in several steps.
    EXPECT_GE(changes, 1) << name;
  }
  // The drop point is the middle of the viewport, well past the short "pq", so "rs" lands at its
  // end.
  EXPECT_EQ(b.box.codes(), QByteArray("pqrs"));
}

TEST(SourceEdit, APictureGoesInAndOutARowALine) {
  Box b;
  // A CR LF inside a row is two cells, not a line break.
  CellGrid grid(2, 3);
  // Rows and columns count from 1. Row one becomes CR, LF, space and row two a full block and two
  // spaces.
  grid.set(1, 1, std::uint8_t('\r'));
  grid.set(1, 2, std::uint8_t('\n'));
  grid.set(2, 1, std::uint8_t(0xDB));
  b.box.setPicture(grid);
  EXPECT_EQ(b.box.document()->blockCount(), 2);
  EXPECT_FALSE(b.box.document()->isUndoAvailable());
  qint64 rows = 0, cols = 0;
  // The size comes back through the two pointers, apart from the grid, so it can be told even when
  // no grid is made.
  const std::optional<CellGrid> back = b.box.picture(&rows, &cols);
  ASSERT_TRUE(back);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(cols, 3);
  EXPECT_EQ(back->at(1, 1), CellChar(std::uint8_t('\r')));
  EXPECT_EQ(back->at(1, 2), CellChar(std::uint8_t('\n')));
  // Empty cells are shown, and come back, as spaces.
  EXPECT_EQ(back->at(1, 3), CellChar(std::uint8_t(' ')));
  EXPECT_EQ(back->at(2, 1), CellChar(std::uint8_t(0xDB)));

  struct Case {
    QByteArray codes;
    qint64 rows, cols;
    bool fits;
  };
  const Case cases[] = {
      {QByteArray("AB\r\nC"), 2, 2, true},
      {QByteArray(), 0, 0, true},
      {QByteArray("\r\n"), 2, 0, true},
      {QByteArray(32768, 'x'), 1, 32768, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codes.left(16).toHex().toStdString());
    b.box.setCodes(c.codes);
    const std::optional<CellGrid> made = b.box.picture(&rows, &cols);
    // The size is checked before the grid: for the row of 32768 cells it must still be reported
    // although picture returns nothing.
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(cols, c.cols);
    ASSERT_EQ(made.has_value(), c.fits);
    if (!made) continue;
    // At least one cell; short lines padded with empty ones.
    EXPECT_EQ(made->rows(), std::max<qint64>(c.rows, 1));
    // A text of no columns still makes a grid one cell wide: "\r\n" counts as 2 by 0 and gives 2
    // by 1, and the empty text gives 1 by 1.
    EXPECT_EQ(made->cols(), std::max<qint64>(c.cols, 1));
    if (c.rows == 2 && c.cols == 2) {
      EXPECT_EQ(made->at(2, 1), CellChar(std::uint8_t('C')));
      // The cell missing from the short line "C" is empty, unlike the spaces above, which were in
      // the text.
      EXPECT_FALSE(made->at(2, 2).has_value());
    }
  }
}

namespace {

// A text of rows by cols cells, each cell a glyph of its row and column, so
// a misplaced cell or row shows.
QByteArray gridText(int rows, int cols) {
  QByteArray out;
  for (int r = 0; r < rows; ++r) {
    // The break goes between rows and not after the last, so 200 rows make 200 lines with no empty
    // one at the end.
    if (r) out.append("\r\n");
    // Codes run from 33 to 122, all printable. Row 0 starts with 33 and row 1 with 40, so
    // neighbouring rows differ. The pattern repeats after 90 rows or 90 columns, so a shift by
    // exactly that much would not show.
    for (int c = 0; c < cols; ++c) out.append(char(33 + (r * 7 + c) % 90));
  }
  return out;
}

// Rows longer than the box lays out whole at once: most are only measured.
constexpr int kLong = 3000;

struct LongRows : Box {
  explicit LongRows(std::optional<glyph_tables::Face> face) {
    box.setFace(face);
    box.setCodes(gridText(200, kLong));
    // Lets work put off to the event loop finish, so tests start from a settled layout and scroll
    // range.
    QApplication::processEvents();
  }
  void put(int row, int col, QTextCursor::MoveMode mode = QTextCursor::MoveAnchor) {
    QTextCursor c = box.textCursor();
    // Row and column count from 0 here. With KeepAnchor the anchor stays and a selection grows to
    // the new place. The cursor is a copy, so it has no effect on the box until it is set back.
    c.setPosition(box.document()->findBlockByNumber(row).position() + col, mode);
    box.setTextCursor(c);
  }
  int row() const { return box.textCursor().blockNumber(); }
  int col() const { return box.textCursor().positionInBlock(); }
};

const std::optional<glyph_tables::Face> kFaces[] = {std::nullopt, glyph_tables::Face::Vga9};

}  // namespace

TEST(SourceEditLongRows, PageAndLineKeysKeepTheColumnAndTheCursorsPlaceInTheView) {
  for (const auto& face : kFaces) {
    LongRows b(face);
    const int page = b.box.verticalScrollBar()->pageStep();
    ASSERT_GT(page, 3);
    b.put(2, 37);
    QTest::keyClick(&b.box, Qt::Key_PageDown);
    // A page is the scroll bar's page step in rows. Cursor and view both move by it, so the cursor
    // keeps its height in the view.
    EXPECT_EQ(b.row(), 2 + page);
    EXPECT_EQ(b.col(), 37);
    EXPECT_EQ(b.box.verticalScrollBar()->value(), page);  // a line a row
    QTest::keyClick(&b.box, Qt::Key_Down);
    EXPECT_EQ(b.row(), 3 + page);
    EXPECT_EQ(b.col(), 37);
    QTest::keyClick(&b.box, Qt::Key_PageUp);
    QTest::keyClick(&b.box, Qt::Key_Up);
    // From row 3 + page, a page up gives row 3 and the line up gives row 2, the start.
    EXPECT_EQ(b.row(), 2);
    EXPECT_EQ(b.col(), 37);
    EXPECT_EQ(b.box.verticalScrollBar()->value(), 0);
    // At either end the cursor goes as far as the text goes.
    QTest::keyClick(&b.box, Qt::Key_PageUp);
    EXPECT_EQ(b.row(), 0);
    EXPECT_EQ(b.col(), 37);
    QTest::keyClick(&b.box, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&b.box, Qt::Key_Home);
    // From row 199, three pages up and three down must end on 199 again. This holds while three
    // pages are shorter than the text, as in a box of this height.
    for (int i = 0; i < 3; ++i) QTest::keyClick(&b.box, Qt::Key_PageUp);
    QTest::keyClick(&b.box, Qt::Key_PageDown);
    QTest::keyClick(&b.box, Qt::Key_PageDown);
    QTest::keyClick(&b.box, Qt::Key_PageDown);
    EXPECT_EQ(b.row(), 199);
    EXPECT_EQ(b.col(), 0);
  }
}

TEST(SourceEditLongRows, AShortRowOnTheWayDoesNotLoseTheColumn) {
  LongRows b(glyph_tables::Face::Vga9);
  QTextCursor c(b.box.document()->findBlockByNumber(5));
  // Selects the whole row, so the insert replaces its 3000 glyphs with three.
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  c.insertText(QStringLiteral("abc"));
  b.put(4, 900);
  QTest::keyClick(&b.box, Qt::Key_Down);
  EXPECT_EQ(b.row(), 5);
  EXPECT_EQ(b.col(), 3);
  QTest::keyClick(&b.box, Qt::Key_Down);
  EXPECT_EQ(b.row(), 6);
  // The column wanted, 900, has to be remembered apart from the cursor's real column, which was 3
  // on the short row.
  EXPECT_EQ(b.col(), 900);
}

TEST(SourceEditLongRows, ASelectionByPagesHoldsTheTextOfTheRowsItCrosses) {
  for (const auto& face : kFaces) {
    LongRows b(face);
    const int page = b.box.verticalScrollBar()->pageStep();
    b.put(1, 10);
    QTest::keyClick(&b.box, Qt::Key_PageDown, Qt::ShiftModifier);
    QTest::keyClick(&b.box, Qt::Key_Down, Qt::ShiftModifier);
    const QByteArray all = gridText(200, kLong);
    // In codes a row takes its 3000 bytes and two for CR LF, so row 1, column 10 is at 1 * 3002 +
    // 10 = 3012. The far end is one page and one line further down.
    const qsizetype from = 1 * (kLong + 2) + 10;
    const qsizetype to = (2 + page) * (kLong + 2) + 10;
    EXPECT_EQ(SourceEdit::fromDisplay(b.box.textCursor().selectedText()), all.mid(from, to - from));
    b.box.copy();
    QString copied = QApplication::clipboard()->text();
    // The clipboard has a bare LF between rows. It is made CR LF first, then the text takes the
    // way in from outside and on to codes.
    copied.replace(u'\n', QStringLiteral("\r\n"));
    EXPECT_EQ(SourceEdit::fromDisplay(SourceEdit::fromOutside(copied)), all.mid(from, to - from));
  }
}

TEST(SourceEditLongRows, AClickOnARowNotShownBeforeLandsOnTheCellClicked) {
  for (const auto& face : kFaces) {
    LongRows b(face);
    QTest::keyClick(&b.box, Qt::Key_PageDown);
    const int top = b.box.verticalScrollBar()->value();
    const int height = b.box.cursorRect().height();
    const QRect rowBox = b.box.cursorRect(QTextCursor(b.box.document()->findBlockByNumber(top + 2)));
    const qreal cell = QFontMetricsF(b.box.document()->defaultFont()).horizontalAdvance(QLatin1Char('M'));
    // A click goes to the nearer edge of a cell, so the point must lie in its left half. With
    // cells 9 wide, 20.3 cells is 182.7, inside cell 20 (180 to 189) and nearer its left edge,
    // which gives column 20.
    const QPoint at(qRound(b.box.document()->documentMargin() + 20.3 * cell), rowBox.top() + height / 2);
    QTest::mouseClick(b.box.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(b.row(), top + 2);
    EXPECT_EQ(b.col(), 20);
  }
}

TEST(SourceEditLongRows, TheScrollRangeReachesTheLastRowAndTheLongestRowShown) {
  Box b;
  b.box.setCodes(gridText(200, kLong));
  QApplication::processEvents();
  QScrollBar* down = b.box.verticalScrollBar();
  // The bar counts rows, so at its maximum the last page ends with row 200.
  EXPECT_EQ(down->maximum(), 200 - down->pageStep());
  // A longer row than any laid out widens the range once it shows.
  QTextCursor c(b.box.document()->findBlockByNumber(60));
  c.movePosition(QTextCursor::EndOfBlock);
  c.insertText(QString(2000, u'x'));
  // The box's own cursor stays at the start of the text, so it is the scrolling below that brings
  // the longer row into view.
  b.box.setTextCursor(QTextCursor(b.box.document()));
  down->setValue(55);
  // Painting is what meets the longer row; the event loop then runs in case the range is updated
  // afterwards.
  b.box.viewport()->repaint();
  QApplication::processEvents();
  const qreal cell = QFontMetricsF(b.box.document()->defaultFont()).horizontalAdvance(QLatin1Char('M'));
  // Maximum plus viewport width is the furthest pixel that can be scrolled to. It must reach the
  // end of the row of 5000 cells.
  EXPECT_GE(b.box.horizontalScrollBar()->maximum() + b.box.viewport()->width(), qRound((kLong + 2000) * cell));
}

// Rows only measured are drawn as rows laid out are: the same text in rows
// short enough to be laid out whole shows the same pixels where both show.
TEST(SourceEditLongRows, RowsNotLaidOutShowAsRowsLaidOut) {
  for (const auto& face : kFaces) {
    auto shot = [&](int cols) {
      Box b;
      b.box.setFace(face);
      b.box.setCodes(gridText(60, cols));
      // The cursor on the first row, a selection from the third to the sixth.
      QTextCursor c(b.box.document()->findBlockByNumber(2));
      c.setPosition(c.position() + 5);
      c.setPosition(b.box.document()->findBlockByNumber(0).position(), QTextCursor::KeepAnchor);
      b.box.setTextCursor(c);
      QTextCursor s(b.box.document()->findBlockByNumber(5));
      s.setPosition(s.position() + 9);
      // The anchor is at row 5, column 9 and the moving end at row 2, column 5, both from 0, so
      // the selection runs backwards over part rows at both ends and whole rows between.
      s.setPosition(b.box.document()->findBlockByNumber(2).position() + 5, QTextCursor::KeepAnchor);
      b.box.setTextCursor(s);
      b.box.viewport()->repaint();
      return b.box.viewport()->grab().toImage();
    };
    const QImage laid = shot(400);
    const QImage measured = shot(kLong);
    ASSERT_EQ(laid.size(), measured.size());
    // The four rightmost pixel columns are left out of the comparison.
    const QRect shared(0, 0, laid.width() - 4, laid.height());
    EXPECT_EQ(laid.copy(shared), measured.copy(shared)) << (face ? "face" : "no face");
  }
}
