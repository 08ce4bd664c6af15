// The drawing tools in the window: by key and by button, each operation one
// step of the history, previews only over the canvas.
#include "canvas/CanvasView.h"
#include "document/Document.h"
#include "qtmodel/ClipCells.h"
#include "core/Cp437.h"
#include "support/ColouredCells.h"
#include "support/Fixtures.h"
#include "tools/CharacterSlots.h"
#include "tools/SelectTool.h"
#include "tools/ToolBox.h"

#include "canvas/GlyphFont.h"
#include "glyphs/InkRamps.h"

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

void PrintTo(const QString& s, std::ostream* os) { *os << "\n" << s.toStdString(); }

namespace {

class Tools : public ::testing::Test {
 protected:
  Tools() {
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w.main.get());
    w->document().resize(6, 8, false);
    w.picture().clearHistory();
    w->characters().setCode(CharacterSlots::Primary, CellChar('#'));
    w->characters().setCode(CharacterSlots::Secondary, CellChar('.'));
  }
  CanvasView* canvas() { return w.canvas(); }
  void click(int row, int col, Qt::MouseButton b = Qt::LeftButton) { w.drag({{row, col}}, b); }
  void hover(int row, int col) { w.moveTo(row, col, Qt::NoButton); }
  // A key where the keyboard's focus is, as the user types it.
  void key(int k, Qt::KeyboardModifiers mods = {}) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : w.main.get(), Qt::Key(k), mods);
  }
  // Typed characters outside ASCII, as a keyboard layout would send them.
  void type(const QString& s) {
    for (const QChar ch : s) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(canvas(), &press);
    }
  }
  void button(const char* action) { QTest::mouseClick(w.button(action), Qt::LeftButton); }
  SelectTool& select() { return *w->toolBox().find<SelectTool>(); }
  std::optional<drawing::Rect> selection() { return select().selection(w->toolBox().context()); }

  // The picture as text, a line a row, every cell of it, empty cells as spaces.
  QString text() {
    QString out;
    for (int r = 1; r <= w.picture().rows(); ++r) {
      if (r > 1) out += QLatin1Char('\n');
      for (int c = 1; c <= w.picture().cols(); ++c) {
        const CellChar cell = w.picture().at(r, c);
        out += cell ? QChar(cp437::toUnicode(*cell)) : QLatin1Char(' ');
      }
    }
    return out;
  }
  static QString rows(std::initializer_list<const char16_t*> lines) {
    QString out;
    for (const char16_t* l : lines) {
      if (!out.isEmpty()) out += QLatin1Char('\n');
      out += QString::fromUtf16(l);
    }
    return out;
  }
  // Undone, the picture is as before; redone, as after.
  void expectUndoRedo(const QString& before, const QString& after) {
    ASSERT_TRUE(w.picture().canUndo());
    w->undo();
    EXPECT_EQ(text(), before);
    w->redo();
    EXPECT_EQ(text(), after);
  }

  Window w;
};

TEST_F(Tools, EachToolKeyChoosesItsButtonOnTheEditorPageOnly) {
  struct Case {
    Qt::Key key;
    const char* action;
    const char* tool;
  };
  const Case cases[] = {{Qt::Key_L, "lineTool", "Line"},     {Qt::Key_R, "boxTool", "Box"},
                        {Qt::Key_F, "fillTool", "Fill"},     {Qt::Key_S, "selectTool", "Select"},
                        {Qt::Key_T, "textTool", "Text"},     {Qt::Key_Q, "squareTool", "Square"},
                        {Qt::Key_C, "circleTool", "Circle"}, {Qt::Key_K, "pickerTool", "Picker"},
                        {Qt::Key_E, "eraserTool", "Eraser"}, {Qt::Key_D, "shadeTool", "Shade"},
                        {Qt::Key_P, "pointTool", "Point"}};
  for (const Case& c : cases) {
    key(c.key);
    EXPECT_EQ(w.currentTool(), c.tool);
    EXPECT_TRUE(w.button(c.action)->isChecked()) << c.action;
  }
  // A focused text box takes its letters; another page takes no tool keys.
  w.rowsEdit()->setFocus();
  QTest::keyClick(w.rowsEdit(), Qt::Key_L);
  EXPECT_EQ(w.currentTool(), "Point");
  EXPECT_TRUE(w.rowsEdit()->text().endsWith(QLatin1Char('l')));
  canvas()->setFocus();
  w->showPage(MainWindow::About);
  QTest::keyClick(w.main.get(), Qt::Key_R);
  EXPECT_EQ(w.currentTool(), "Point");
  w->showPage(MainWindow::Editor);
  QTest::keyClick(w.main.get(), Qt::Key_R);
  EXPECT_EQ(w.currentTool(), "Box");
}

TEST_F(Tools, ALineIsAPreviewUntilReleasedAndEscapeCancelsIt) {
  key(Qt::Key_L);
  const QString blank = text();
  w.press(2, 2);
  w.moveTo(2, 6);
  EXPECT_EQ(text(), blank);  // not yet in the grid
  w.release(2, 6);
  const QString line = rows({u"        ", u" ─────  ", u"        ", u"        ", u"        ", u"        "});
  EXPECT_EQ(text(), line);
  expectUndoRedo(blank, line);

  w.press(4, 2);
  w.moveTo(5, 7);
  key(Qt::Key_Escape);
  w.moveTo(6, 7);
  w.release(6, 7);
  EXPECT_EQ(text(), line);
  EXPECT_EQ(w.picture().undoCount(), 1u);
}

TEST_F(Tools, TheSlotStyleLineFollowsShiftToADiagonalAndUsesTheButtonsSlot) {
  key(Qt::Key_L);
  // Single, double, two mixed, single with an arrowhead, ASCII, ASCII with
  // an arrowhead, then round to the slot's character.
  for (int i = 0; i < 7; ++i) key(Qt::Key_B);
  EXPECT_EQ(w->toolBox().style(), drawing::Style::Slot);
  w.drag({{1, 1}, {4, 3}}, Qt::LeftButton, Qt::ShiftModifier);
  w.drag({{6, 1}, {6, 8}}, Qt::RightButton);
  EXPECT_EQ(text(), rows({u"#       ", u" #      ", u"  #     ", u"   #    ", u"        ", u"........"}));
}

TEST_F(Tools, ABoxAcrossABoxJoinsAndAltLeavesItApart) {
  button("boxTool");
  w.drag({{1, 1}, {4, 5}});
  key(Qt::Key_B);  // double lines
  const QString single = text();
  w.drag({{3, 3}, {6, 7}});
  const QString joined = rows({u"┌───┐   ", u"│   │   ", u"│ ╔═╪═╗ ", u"└─╫─┘ ║ ", u"  ║   ║ ", u"  ╚═══╝ "});
  EXPECT_EQ(text(), joined);
  expectUndoRedo(single, joined);
  w->undo();
  w.drag({{3, 3}, {6, 7}}, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(text(), rows({u"┌───┐   ", u"│   │   ", u"│ ╔═══╗ ", u"└─║─┘ ║ ", u"  ║   ║ ", u"  ╚═══╝ "}));
}

TEST_F(Tools, ThePreviewRepaintsOnlyTheCellsItTouches) {
  w->document().resize(40, 60, false);
  key(Qt::Key_R);
  PaintProbe probe;
  canvas()->installEventFilter(&probe);
  w.press(2, 2);
  w.moveTo(10, 20);
  QApplication::processEvents();
  probe.region = QRegion();
  w.moveTo(10, 21);
  QApplication::processEvents();
  auto cells = [&](int top, int left, int bottom, int right) {
    return QRegion(canvas()->cellRect(top, left).united(canvas()->cellRect(bottom, right)));
  };
  // The old outline and the new one, nothing inside them.
  QRegion expected = cells(2, 2, 2, 21) + cells(10, 2, 10, 21) + cells(2, 2, 10, 2) + cells(2, 20, 10, 21);
  EXPECT_EQ(probe.region, expected);
  EXPECT_FALSE(probe.region.contains(canvas()->cellRect(5, 10)));
  w.release(10, 21);
  canvas()->removeEventFilter(&probe);
}

TEST_F(Tools, TheSelectionFrameRepaintsOnlyTheEdgeCells) {
  w->document().resize(40, 60, false);
  key(Qt::Key_S);
  PaintProbe probe;
  canvas()->installEventFilter(&probe);
  w.press(2, 2);
  w.moveTo(10, 20);
  QApplication::processEvents();
  probe.region = QRegion();
  w.release(12, 20);
  QApplication::processEvents();
  auto cells = [&](int top, int left, int bottom, int right) {
    return QRegion(canvas()->cellRect(top, left).united(canvas()->cellRect(bottom, right)));
  };
  const QRegion expected = cells(2, 2, 2, 20) + cells(10, 2, 10, 20) + cells(12, 2, 12, 20) + cells(2, 2, 12, 2) +
                           cells(2, 20, 12, 20);
  EXPECT_EQ(probe.region, expected);
  EXPECT_EQ(selection(), (drawing::Rect{2, 2, 12, 20}));
  canvas()->removeEventFilter(&probe);
}

TEST_F(Tools, AFillTakesTheEnclosedRegionOrTheOutsideUpToTheEdges) {
  key(Qt::Key_R);
  w.drag({{2, 2}, {5, 5}});
  const QString box = text();
  key(Qt::Key_F);
  click(3, 3);
  const QString inside = rows({u"        ", u" ┌──┐   ", u" │##│   ", u" │##│   ", u" └──┘   ", u"        "});
  EXPECT_EQ(text(), inside);
  expectUndoRedo(box, inside);
  click(1, 8, Qt::RightButton);
  EXPECT_EQ(text(), rows({u"........", u".┌──┐...", u".│##│...", u".│##│...", u".└──┘...", u"........"}));
  EXPECT_EQ(w.picture().undoCount(), 3u);
}

TEST_F(Tools, SelectCopyAndPasteBackIsExact) {
  w.setCell(2, 2, CellChar(201));
  w.setCell(2, 3, CellChar(0));
  w.setCell(3, 3, CellChar('z'));
  key(Qt::Key_S);
  w.drag({{2, 2}, {3, 4}});
  ASSERT_TRUE(selection().has_value());
  EXPECT_EQ(*selection(), (drawing::Rect{2, 2, 3, 4}));
  key(Qt::Key_C, Qt::ControlModifier);
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  // Code 0 as a space; each row ends at its last cell that is not empty.
  EXPECT_EQ(mime->text(), QString::fromUtf16(u"╔ \n z", 5));
  EXPECT_TRUE(mime->hasFormat(QLatin1String(clipcells::kMimeType)));

  const QString before = text();
  hover(5, 5);
  key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(select().floating());
  EXPECT_EQ(text(), before);  // floating, not yet placed
  hover(4, 6);
  key(Qt::Key_Right);
  click(4, 6);  // the click places it where the pointer is
  EXPECT_FALSE(select().floating());
  EXPECT_EQ(w.picture().at(4, 6), CellChar(201));
  EXPECT_EQ(w.picture().at(4, 7), CellChar(0));
  EXPECT_EQ(w.picture().at(4, 8), CellChar());
  EXPECT_EQ(w.picture().at(5, 7), CellChar('z'));
  expectUndoRedo(before, text());

  // Enter places it too, after the arrows moved it; Escape drops one.
  key(Qt::Key_V, Qt::ControlModifier);
  hover(1, 1);
  key(Qt::Key_Down);
  key(Qt::Key_Right);
  key(Qt::Key_Return);
  EXPECT_EQ(w.picture().at(2, 2), CellChar(201));
  EXPECT_EQ(w.picture().at(3, 3), CellChar('z'));
  const QString placed = text();
  key(Qt::Key_V, Qt::ControlModifier);
  key(Qt::Key_Escape);
  click(6, 1);
  EXPECT_EQ(text(), placed);
  EXPECT_FALSE(select().floating());
}

TEST_F(Tools, PastedTextBecomesCodesAndAQuestionMarkWhereNoneFits) {
  // Read as a UTF-8 file is: ┃ drawn with the nearest glyph, a tab to column 8.
  QApplication::clipboard()->setText(QString::fromUtf16(u"é€\n╬┃\tx"));
  hover(2, 1);
  key(Qt::Key_V, Qt::ControlModifier);
  key(Qt::Key_Return);
  EXPECT_EQ(text(), rows({u"        ", u"é?      ", u"╬│      ", u"        ", u"        ", u"        "}));
  EXPECT_EQ(w.picture().undoCount(), 1u);
}

TEST_F(Tools, CutAndDeleteEmptyTheSelectionAndSelectAllTakesEverything) {
  key(Qt::Key_R);
  w.drag({{1, 1}, {3, 3}});
  const QString box = text();
  key(Qt::Key_S);
  w.drag({{1, 1}, {2, 3}});
  key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf16(u"┌─┐\n│ │"));
  const QString cut = rows({u"        ", u"        ", u"└─┘     ", u"        ", u"        ", u"        "});
  EXPECT_EQ(text(), cut);
  expectUndoRedo(box, cut);
  key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(selection(), (drawing::Rect{1, 1, 6, 8}));
  key(Qt::Key_Delete);
  EXPECT_EQ(text(), rows({u"        ", u"        ", u"        ", u"        ", u"        ", u"        "}));
  expectUndoRedo(cut, text());
}

TEST_F(Tools, TheSelectionShrinksWithThePictureAndTextBoxesKeepTheirEditingKeys) {
  key(Qt::Key_R);
  w.drag({{1, 1}, {6, 8}});
  key(Qt::Key_A, Qt::ControlModifier);
  w->document().resize(3, 4, true);
  key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf16(u"┌───\n│\n│"));
  EXPECT_EQ(selection(), (drawing::Rect{1, 1, 3, 4}));
  const QString kept = text();
  w.rowsEdit()->setFocus();
  QTest::keyClick(w.rowsEdit(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(w.rowsEdit(), Qt::Key_Delete);
  EXPECT_EQ(text(), kept);
  EXPECT_TRUE(w.rowsEdit()->text().isEmpty());
}

TEST_F(Tools, FlipsTurnTheSelectionOverMirroringItsGlyphs) {
  key(Qt::Key_R);
  w.drag({{1, 1}, {2, 3}});
  w.setCell(3, 1, CellChar('/'));
  w.setCell(3, 2, CellChar(221));
  key(Qt::Key_S);
  w.drag({{1, 1}, {3, 4}});
  const QString before = text();
  key(Qt::Key_H);
  const QString flipped = rows({u" ┌─┐    ", u" └─┘    ", u"  ▐\\    ", u"        ", u"        ", u"        "});
  EXPECT_EQ(text(), flipped);
  expectUndoRedo(before, flipped);
  // Undo and redo forget the selection: it is chosen again.
  w.drag({{1, 1}, {3, 4}});
  key(Qt::Key_V);
  EXPECT_EQ(text(), rows({u"  ▐/    ", u" ┌─┐    ", u" └─┘    ", u"        ", u"        ", u"        "}));
}

TEST_F(Tools, TypingWritesARunAsOneStepWithEnterAndBackspaceAtTheEdges) {
  key(Qt::Key_T);
  const QString blank = text();
  click(5, 6);
  ASSERT_TRUE(w->toolBox().typing());
  QTest::keyClicks(canvas(), QStringLiteral("abc"));
  type(QString::fromUtf16(u"€"));  // past the right edge nothing is written
  key(Qt::Key_Return);
  QTest::keyClicks(canvas(), QStringLiteral("LR"));
  // Typing: the tool keys are letters.
  EXPECT_EQ(w.currentTool(), "Text");
  EXPECT_EQ(w.picture().at(6, 6), CellChar('L'));
  key(Qt::Key_Return);  // the last row: Enter goes back to where typing began on it
  QTest::keyClicks(canvas(), QStringLiteral("xy"));
  key(Qt::Key_Backspace);
  const QString typed = rows({u"        ", u"        ", u"        ", u"        ", u"     abc", u"     x  "});
  EXPECT_EQ(text(), typed);
  key(Qt::Key_Escape);
  EXPECT_FALSE(w->toolBox().typing());
  EXPECT_EQ(w.picture().undoCount(), 1u);
  expectUndoRedo(blank, typed);

  // At the left edge Backspace empties nothing; arrows move the cursor.
  click(2, 1);
  key(Qt::Key_Backspace);
  type(QString::fromUtf16(u"é€┏"));  // ┏ has no glyph of its own: the nearest, ┌
  key(Qt::Key_Up);
  key(Qt::Key_Left);
  QTest::keyClicks(canvas(), QStringLiteral("*"));
  key(Qt::Key_Escape);
  EXPECT_EQ(text(), rows({u"  *     ", u"é?┌     ", u"        ", u"        ", u"     abc", u"     x  "}));
  EXPECT_EQ(w.picture().undoCount(), 2u);
  // Typing over, the letters are the tools' keys again.
  key(Qt::Key_L);
  EXPECT_EQ(w.currentTool(), "Line");
}

TEST_F(Tools, UndoEndsARunOfTypingFirst) {
  key(Qt::Key_T);
  click(1, 1);
  QTest::keyClicks(canvas(), QStringLiteral("hi"));
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(w.picture().at(1, 1).has_value());
  EXPECT_FALSE(w->toolBox().typing());
  EXPECT_TRUE(w.picture().canRedo());
}

// ---- the eraser, the shade brush, the gradient, the ASCII styles ----

TEST_F(Tools, TheEraserShowsWhatItTakesOutAndTakesItOutOnRelease) {
  // A double box with a single line down through it, drawn as a user does.
  key(Qt::Key_R);
  key(Qt::Key_B);  // double lines
  w.drag({{2, 2}, {4, 6}});
  key(Qt::Key_B);
  key(Qt::Key_B);
  key(Qt::Key_B);
  key(Qt::Key_B);
  key(Qt::Key_B);
  key(Qt::Key_B);
  key(Qt::Key_B);  // round to single lines
  ASSERT_EQ(w->toolBox().style(), drawing::Style::Single);
  key(Qt::Key_L);
  w.drag({{1, 4}, {5, 4}});
  const QString crossed = rows({u"   │    ", u" ╔═╪═╗  ", u" ║ │ ║  ", u" ╚═╪═╝  ", u"   │    ", u"        "});
  ASSERT_EQ(text(), crossed);
  const std::size_t steps = w.picture().undoCount();

  key(Qt::Key_E);
  EXPECT_EQ(w.currentTool(), "Eraser");
  w.press(1, 4, Qt::RightButton);
  w.moveTo(5, 4, Qt::RightButton);
  EXPECT_EQ(text(), crossed) << "a preview until the release";
  w.release(5, 4, Qt::RightButton);
  const QString erased = rows({u"        ", u" ╔═══╗  ", u" ║   ║  ", u" ╚═══╝  ", u"        ", u"        "});
  EXPECT_EQ(text(), erased);
  EXPECT_EQ(w.picture().undoCount(), steps + 1);
  expectUndoRedo(crossed, erased);

  // Escape drops a drag; a click empties one cell.
  w.press(3, 2);
  w.moveTo(3, 6);
  key(Qt::Key_Escape);
  w.release(3, 6);
  EXPECT_EQ(text(), erased);
  click(2, 4);
  EXPECT_EQ(text(), rows({u"        ", u" ╔═ ═╗  ", u" ║   ║  ", u" ╚═══╝  ", u"        ", u"        "}));
}

TEST_F(Tools, TheShadeBrushStepsEachCellOnceAStrokeUpOrDownItsRamp) {
  key(Qt::Key_D);
  EXPECT_EQ(w.currentTool(), "Shade");
  key(Qt::Key_BracketLeft);
  key(Qt::Key_BracketLeft);  // size 1
  ASSERT_EQ(w->toolBox().brushSize(), 1);
  w.setCell(2, 3, 'x');  // a code of no ramp steps from its own ink
  const std::size_t steps = w.picture().undoCount();
  // Back and forth over the same cells: each is stepped once.
  w.drag({{2, 1}, {2, 3}, {2, 1}, {2, 3}});
  const CellChar lightShade(176), mediumShade(177), darkShade(178), full(219);
  EXPECT_EQ(w.picture().at(2, 1), lightShade);
  EXPECT_EQ(w.picture().at(2, 2), lightShade);
  const glyph_tables::Strike& shown = w.canvas()->font().table();
  EXPECT_EQ(w.picture().at(2, 3), ink::stepped(shown, ink::ramp(ink::Ramp::Blocks, shown), 'x', ink::Way::Darker));
  EXPECT_EQ(w.picture().undoCount(), steps + 1);
  for (int i = 0; i < 5; ++i) click(2, 1);
  EXPECT_EQ(w.picture().at(2, 1), full) << "the top of the ramp stays";
  click(2, 1, Qt::RightButton);
  EXPECT_EQ(w.picture().at(2, 1), darkShade);
  click(2, 2, Qt::RightButton);
  EXPECT_EQ(w.picture().at(2, 2), CellChar(' '));
  click(2, 2, Qt::RightButton);
  EXPECT_EQ(w.picture().at(2, 2), CellChar(' ')) << "nothing is lighter than blank";
  click(2, 2);
  click(2, 2);
  EXPECT_EQ(w.picture().at(2, 2), mediumShade);

  // Another ramp, chosen on the brush bar, ranked by the canvas's font.
  auto* ramp = w.find<QComboBox>("rampBox");
  ASSERT_NE(ramp, nullptr);
  ASSERT_EQ(ramp->count(), ink::kRampCount);
  ramp->setCurrentIndex(int(ink::Ramp::Ascii));
  emit ramp->activated(int(ink::Ramp::Ascii));
  EXPECT_EQ(w->toolBox().ramp(), ink::Ramp::Ascii);
  click(5, 5);
  EXPECT_EQ(w.picture().at(5, 5), CellChar(ink::ramp(ink::Ramp::Ascii, shown)[1]));
  EXPECT_NE(w.picture().at(5, 5), CellChar(' '));

  // A larger brush steps the cells round the pointer.
  key(Qt::Key_BracketRight);
  key(Qt::Key_BracketRight);
  click(5, 2);
  for (const auto& [r, c] : {std::pair{4, 1}, {4, 3}, {6, 1}, {6, 3}, {5, 2}})
    EXPECT_NE(w.picture().at(r, c).value_or(' '), ' ') << r << "," << c;
}

TEST_F(Tools, BracketsSizeTheSquareAndCircleBrushesWithinOneToNine) {
  auto* size = w.find<QSpinBox>("brushSizeBox");
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->value(), 3);
  key(Qt::Key_Q);
  for (int i = 0; i < 12; ++i) key(Qt::Key_BracketRight);
  EXPECT_EQ(w->toolBox().brushSize(), 9);
  EXPECT_EQ(size->value(), 9);
  w->document().resize(12, 12, false);
  click(6, 6);
  int written = 0;
  for (int r = 1; r <= 12; ++r)
    for (int c = 1; c <= 12; ++c) written += w.picture().at(r, c) == CellChar('#');
  EXPECT_EQ(written, 81);
  EXPECT_EQ(w.picture().at(2, 2), CellChar('#'));
  EXPECT_EQ(w.picture().at(10, 10), CellChar('#'));
  EXPECT_EQ(w.picture().at(11, 11), CellChar());

  for (int i = 0; i < 12; ++i) key(Qt::Key_BracketLeft);
  EXPECT_EQ(size->value(), 1);
  key(Qt::Key_C);
  click(12, 1, Qt::RightButton);
  EXPECT_EQ(w.picture().at(12, 1), CellChar('.'));
  EXPECT_EQ(w.picture().at(11, 1), CellChar());
  // The box and the keys agree; another page takes no brush keys.
  size->setValue(4);
  EXPECT_EQ(w->toolBox().brushSize(), 4);
  w->showPage(MainWindow::About);
  QTest::keyClick(w.main.get(), Qt::Key_BracketRight);
  EXPECT_EQ(w->toolBox().brushSize(), 4);
  w->showPage(MainWindow::Editor);
  QTest::keyClick(w.main.get(), Qt::Key_BracketRight);
  EXPECT_EQ(w->toolBox().brushSize(), 5);
  // While the text tool types, the new tools' letters and the brackets are text.
  key(Qt::Key_T);
  click(1, 1);
  for (const Qt::Key k : {Qt::Key_BracketLeft, Qt::Key_E, Qt::Key_D, Qt::Key_G, Qt::Key_BracketRight}) key(k);
  key(Qt::Key_Escape);
  EXPECT_EQ(text().left(5), "[edg]");
  EXPECT_EQ(w->toolBox().brushSize(), 5);
  EXPECT_EQ(w.currentTool(), "Text");
}

TEST_F(Tools, GFillsTheSelectionWithTheRampsGradientAsOneStep) {
  const QString blank = text();
  key(Qt::Key_G);
  EXPECT_EQ(text(), blank) << "nothing selected";
  EXPECT_FALSE(w.picture().canUndo());

  key(Qt::Key_S);
  w.drag({{2, 2}, {3, 6}});
  key(Qt::Key_G);
  const QString leftToRight = rows({u"        ", u"  ░▒▓█  ", u"  ░▒▓█  ", u"        ", u"        ", u"        "});
  // The first column of the way is the ramp's blank: a space, written.
  EXPECT_EQ(text(), leftToRight);
  EXPECT_EQ(w.picture().at(2, 2), CellChar(' '));
  EXPECT_EQ(w.picture().undoCount(), 1u);
  expectUndoRedo(blank, leftToRight);

  auto* way = w.find<QComboBox>("gradientBox");
  ASSERT_NE(way, nullptr);
  ASSERT_EQ(way->count(), shading::kGradientCount);
  way->setCurrentIndex(int(shading::Gradient::BottomToTop));
  emit way->activated(int(shading::Gradient::BottomToTop));
  ASSERT_EQ(w->toolBox().gradient(), shading::Gradient::BottomToTop);
  w.drag({{2, 2}, {3, 6}});  // the undo forgot the selection
  key(Qt::Key_G);
  EXPECT_EQ(text(), rows({u"        ", u" █████  ", u"        ", u"        ", u"        ", u"        "}));
  EXPECT_EQ(w.picture().at(3, 2), CellChar(' '));
}

TEST_F(Tools, TheStyleKeyReachesTheAsciiStylesForLinesThatJoinAsAPlus) {
  key(Qt::Key_L);
  for (int i = 0; i < 5; ++i) key(Qt::Key_B);
  ASSERT_EQ(w->toolBox().style(), drawing::Style::Ascii);
  EXPECT_EQ(w.button("styleAction")->toolTip(),
            "Box and line style: ASCII + - | (B); hold Ctrl to draw without joining");
  w.drag({{3, 1}, {3, 6}});
  w.drag({{1, 3}, {5, 3}});
  key(Qt::Key_B);
  EXPECT_EQ(w->toolBox().style(), drawing::Style::AsciiArrow);
  w.drag({{6, 1}, {6, 4}});
  w.drag({{1, 8}, {4, 6}});
  // Along the first row, then down the column through the first line.
  EXPECT_EQ(text(), rows({u"  |  +--", u"  |  |  ", u"--+--+  ", u"  |  v  ", u"  |     ", u"--->    "}));
}

TEST_F(Tools, NoTwoActionsOfTheWindowShareAKey) {
  std::map<QString, QString> owner;
  for (QAction* a : w->actions()) {
    for (const QKeySequence& k : a->shortcuts()) {
      const QString name = k.toString();
      const auto [it, fresh] = owner.emplace(name, a->objectName());
      EXPECT_TRUE(fresh) << name.toStdString() << ": " << it->second.toStdString() << " and "
                         << a->objectName().toStdString();
    }
  }
  for (const char* k : {"E", "D", "G", "[", "]"}) EXPECT_TRUE(owner.count(QLatin1String(k))) << k;
}

}  // namespace

// The same tools on a coloured picture: what carries cells carries their
// colours, and what only writes characters leaves each cell's own.
class ColouredTools : public Tools {
 protected:
  ColouredTools() { reset(start()); }
  // Letters along row 4, the rest empty, every cell in a pair of its own.
  static CellGrid start(colour::Look look = {}) {
    CellGrid g(6, 8);
    for (int c = 1; c <= 8; ++c) g.set(4, c, CellChar('a' + c - 1));
    return colouredCells(g, std::move(look));
  }
  void reset(const CellGrid& g) {
    w.picture().replace(g);
    w.picture().clearHistory();
  }
  QMimeData* clipboardOf(const CellGrid& g, drawing::Rect r, bool withBytes = true, bool withText = true) {
    auto* mime = new QMimeData;
    if (withText) mime->setText(clipcells::toText(g, r));
    if (withBytes) mime->setData(QLatin1String(clipcells::kMimeType), clipcells::toBytes(g, r));
    return mime;
  }
  // Each cell's pair as it should be: the start's, except the cells given,
  // which are in the default pair.
  void expectColours(const CellGrid& was, std::initializer_list<drawing::Rect> emptied, const char* name) {
    for (int r = 1; r <= was.rows(); ++r)
      for (int c = 1; c <= was.cols(); ++c) {
        bool fresh = false;
        for (const drawing::Rect& e : emptied) fresh |= e.contains({r, c});
        EXPECT_EQ(int(w.picture().attributeAt(r, c)), int(fresh ? colour::kDefaultAttribute : was.attributeAt(r, c)))
            << name << " at " << r << "," << c;
      }
  }
};

TEST_F(ColouredTools, EachToolPaintsThePensColoursWhereItWritesAndTheEraserEmptiesToTheDefault) {
  struct Case {
    const char* name;
    std::function<void()> use;
    std::vector<drawing::Rect> emptied;
  };
  const Case cases[] = {
      {"point", [this] { key(Qt::Key_P); w.drag({{2, 2}, {2, 5}, {5, 5}}); }, {}},
      {"square", [this] { key(Qt::Key_Q); click(3, 3); }, {}},
      {"circle", [this] { key(Qt::Key_C); click(4, 4, Qt::RightButton); }, {}},
      {"line", [this] { key(Qt::Key_L); w.drag({{2, 1}, {5, 6}}); }, {}},
      {"box", [this] { key(Qt::Key_R); w.drag({{2, 2}, {5, 7}}); }, {}},
      {"fill", [this] { key(Qt::Key_F); click(1, 1); }, {}},
      {"text",
       [this] {
         key(Qt::Key_T);
         click(4, 2);
         key(Qt::Key_X);
         key(Qt::Key_Y);
         key(Qt::Key_Backspace);
         key(Qt::Key_Escape);
       },
       {}},
      {"text art",
       [this] {
         hover(2, 2);
         key(Qt::Key_A);
         QTest::keyClicks(w.find<QLineEdit>("textArtText"), QStringLiteral("o"));
         key(Qt::Key_Return);
       },
       {}},
      {"shade", [this] { key(Qt::Key_D); w.drag({{4, 1}, {4, 8}, {1, 8}}); }, {}},
      {"gradient",
       [this] {
         key(Qt::Key_S);
         w.drag({{3, 2}, {5, 7}});
         key(Qt::Key_G);
       },
       {}},
      // Every cell the eraser empties is fresh again, a blank one too.
      {"eraser", [this] { key(Qt::Key_E); w.drag({{4, 2}, {4, 5}, {6, 5}}); },
       {{4, 2, 4, 5}, {5, 5, 6, 5}}},
  };
  // Yellow on blue: no cell of the start holds it.
  constexpr std::uint8_t pen = 0x1E;
  w->characters().setAttribute(pen);
  for (const Case& k : cases) {
    const CellGrid was = start();
    reset(was);
    k.use();
    const CellGrid after = w.picture().grid();
    EXPECT_TRUE(after.coloured()) << k.name;
    bool wrote = false, painted = false;
    for (std::size_t i = 0; i < after.cellCount(); ++i) {
      wrote |= after.atIndex(i) != was.atIndex(i);
      painted |= after.attributeAtIndex(i) == pen;
    }
    EXPECT_TRUE(wrote) << k.name << " wrote nothing";
    if (k.emptied.empty()) {
      // A cell whose character changed is in the pen's pair; any other
      // keeps its own or was written in the pen's pair with its character.
      EXPECT_TRUE(painted) << k.name;
      for (int r = 1; r <= was.rows(); ++r)
        for (int c = 1; c <= was.cols(); ++c) {
          const std::uint8_t a = after.attributeAt(r, c);
          if (after.at(r, c) != was.at(r, c)) EXPECT_EQ(int(a), int(pen)) << k.name << " at " << r << "," << c;
          else EXPECT_TRUE(a == pen || a == was.attributeAt(r, c)) << k.name << " at " << r << "," << c;
        }
    } else {
      expectColours(was, {k.emptied[0], k.emptied[1]}, k.name);
    }
    ASSERT_TRUE(w.picture().canUndo()) << k.name;
    w->undo();
    EXPECT_EQ(w.picture().grid(), was) << k.name << ": the undo gives the colours back";
    w->redo();
    EXPECT_EQ(w.picture().grid(), after) << k.name;
    if (w->toolBox().find<SelectTool>()->floating()) key(Qt::Key_Escape);
  }
}

TEST_F(ColouredTools, CutAndDeleteEmptyTheSelectionToTheDefaultPair) {
  for (const int k : {int(Qt::Key_X), int(Qt::Key_Delete)}) {
    const CellGrid was = start();
    reset(was);
    key(Qt::Key_S);
    w.drag({{3, 2}, {4, 5}});
    key(k, k == Qt::Key_X ? Qt::ControlModifier : Qt::NoModifier);
    for (int c = 2; c <= 5; ++c) EXPECT_EQ(w.picture().at(4, c), CellChar()) << k;
    expectColours(was, {{3, 2, 4, 5}}, k == Qt::Key_X ? "cut" : "delete");
    w->undo();
    EXPECT_EQ(w.picture().grid(), was) << k;
  }
}

TEST_F(ColouredTools, AFlippedSelectionTakesItsColoursAlongAndTheUndoBringsThemBack) {
  const CellGrid was = start();
  struct Case {
    int key;
    drawing::Cell (*from)(int r, int c);  // where each cell of the flipped rows came from
  };
  // The selection: rows 3 to 4, columns 2 to 5.
  const Case cases[] = {{Qt::Key_H, [](int r, int c) { return drawing::Cell{r, 7 - c}; }},
                        {Qt::Key_V, [](int r, int c) { return drawing::Cell{7 - r, c}; }}};
  for (const Case& k : cases) {
    reset(was);
    key(Qt::Key_S);
    w.drag({{3, 2}, {4, 5}});
    key(k.key);
    for (int r = 3; r <= 4; ++r)
      for (int c = 2; c <= 5; ++c) {
        const drawing::Cell f = k.from(r, c);
        EXPECT_EQ(w.picture().at(r, c), was.at(f.row, f.col)) << k.key << " " << r << "," << c;
        EXPECT_EQ(w.picture().attributeAt(r, c), was.attributeAt(f.row, f.col)) << k.key << " " << r << "," << c;
      }
    EXPECT_EQ(w.picture().attributeAt(4, 6), was.attributeAt(4, 6));
    w->undo();
    EXPECT_EQ(w.picture().grid(), was);
  }
}

// Copied from a coloured picture, cells carry their colours in Glyphmill's
// own type, beside a text of characters only: into another coloured picture
// (the clipboard as this run left it, or as another run's, read afresh)
// they bring them; into a plain picture only the characters go. Text and
// copies made before colours write characters over the colours there.
TEST_F(ColouredTools, PastedCellsBringTheirColoursWhereThePictureHasColours) {
  const CellGrid source = start();
  const drawing::Rect copied{4, 2, 4, 4};  // "bcd"
  colour::Look ice;
  ice.ice = true;
  CellGrid other = CellGrid(5, 6);
  std::vector<std::uint8_t> blue(other.cellCount(), 0x1E);
  other.setColours(blue, ice);
  enum class Clip { Copied, FreshBytes, TextOnly, BeforeColours };
  struct Case {
    const char* name;
    Clip clip;
    bool colouredTarget;
    bool bringsColours;
  };
  const Case cases[] = {
      {"copied into coloured", Clip::Copied, true, true},
      {"another run's bytes into coloured", Clip::FreshBytes, true, true},
      {"copied into plain", Clip::Copied, false, false},
      {"text into coloured", Clip::TextOnly, true, false},
      {"the form before colours into coloured", Clip::BeforeColours, true, false},
  };
  for (const Case& k : cases) {
    reset(source);
    key(Qt::Key_S);
    w.drag({{copied.top, copied.left}, {copied.bottom, copied.right}});
    key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->text(), QStringLiteral("bcd")) << "characters only";
    const std::optional<CellGrid> bytes = clipcells::fromBytes(mime->data(QLatin1String(clipcells::kMimeType)));
    ASSERT_TRUE(bytes && bytes->coloured());
    CellGrid plainSource(6, 8);
    for (int c = 1; c <= 8; ++c) plainSource.set(4, c, source.at(4, c));
    switch (k.clip) {
      case Clip::Copied: break;
      case Clip::FreshBytes: QApplication::clipboard()->setMimeData(clipboardOf(source, copied, true, false)); break;
      case Clip::TextOnly: QApplication::clipboard()->setMimeData(clipboardOf(source, copied, false, true)); break;
      case Clip::BeforeColours: QApplication::clipboard()->setMimeData(clipboardOf(plainSource, copied)); break;
    }
    const CellGrid target = k.colouredTarget ? other : CellGrid(5, 6);
    reset(target);
    hover(2, 3);
    key(Qt::Key_V, Qt::ControlModifier);
    key(Qt::Key_Return);
    EXPECT_EQ(w.picture().coloured(), k.colouredTarget) << k.name;
    EXPECT_EQ(w.picture().look(), target.look()) << k.name << ": the picture keeps its look";
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(w.picture().at(2, 3 + c), source.at(4, 2 + c)) << k.name;
      const std::uint8_t want = k.bringsColours ? source.attributeAt(4, 2 + c) : target.attributeAt(2, 3 + c);
      EXPECT_EQ(int(w.picture().attributeAt(2, 3 + c)), int(want)) << k.name << " column " << 3 + c;
    }
    EXPECT_EQ(w.picture().attributeAt(2, 6), target.attributeAt(2, 6)) << k.name;
    w->undo();
    EXPECT_EQ(w.picture().grid(), target) << k.name;
  }
}
