// The drawing tools in the window: by key and by button, each operation one
// step of the history, previews only over the canvas.
#include "app/KeyedToolbar.h"
#include "app/TabControl.h"
#include "canvas/CanvasView.h"
#include "model/ClipCells.h"
#include "model/Cp437.h"
#include "paint/ToolState.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

void PrintTo(const QString& s, std::ostream* os) { *os << "\n" << s.toStdString(); }

namespace {

class Tools : public ::testing::Test {
 protected:
  void SetUp() override {
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w.main.get());
    w->SetDimensions(6, 8, false);
    w->picture.clearHistory();
    w->SetSlotChar(CellChar('#'), 1);
    w->SetSlotChar(CellChar('.'), 2);
  }
  CanvasView* canvas() { return w->pic_Image; }
  QPoint at(int row, int col) {
    return QPoint((col - 1) * canvas()->cellPixelWidth() + 2, (row - 1) * canvas()->cellPixelHeight() + 5);
  }
  void send(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held, Qt::KeyboardModifiers mods) {
    QMouseEvent e(type, QPointF(pos), canvas()->mapToGlobal(QPointF(pos)), button, held, mods);
    QApplication::sendEvent(canvas(), &e);
  }
  // A drag through the cells given, the button held all along.
  void drag(std::initializer_list<std::pair<int, int>> cells, Qt::MouseButton b = Qt::LeftButton,
            Qt::KeyboardModifiers mods = {}) {
    auto it = cells.begin();
    send(QEvent::MouseButtonPress, at(it->first, it->second), b, b, mods);
    for (++it; it != cells.end(); ++it) send(QEvent::MouseMove, at(it->first, it->second), Qt::NoButton, b, mods);
    send(QEvent::MouseButtonRelease, at((cells.end() - 1)->first, (cells.end() - 1)->second), b, Qt::NoButton, mods);
  }
  void click(int row, int col, Qt::MouseButton b = Qt::LeftButton) { drag({{row, col}}, b); }
  void key(int k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.main.get(), Qt::Key(k), mods); }
  // Typed characters outside ASCII, as a keyboard layout would send them.
  void type(const QString& s) {
    for (const QChar ch : s) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(canvas(), &press);
    }
  }
  void button(const char* key) { QTest::mouseClick(w->tlb_Editor->ButtonByKey(key)->Widget(), Qt::LeftButton); }

  // The picture as text, a line a row, every cell of it, empty cells as spaces.
  QString text() {
    QString out;
    for (int r = 1; r <= w->sCells.rows(); ++r) {
      if (r > 1) out += QLatin1Char('\n');
      for (int c = 1; c <= w->sCells.cols(); ++c) {
        const CellChar cell = w->sCells.at(r, c);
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
    ASSERT_TRUE(w->picture.canUndo());
    w->EditUndo();
    EXPECT_EQ(text(), before);
    w->EditRedo();
    EXPECT_EQ(text(), after);
  }

  Window w;
};

TEST_F(Tools, EachToolKeyChoosesItsButtonOnTheEditorPageOnly) {
  struct Case {
    Qt::Key key;
    const char* button;
    std::int32_t kind;
  };
  const Case cases[] = {{Qt::Key_L, "Tool_Line", 4},   {Qt::Key_R, "Tool_Box", 5},     {Qt::Key_F, "Tool_Fill", 6},
                        {Qt::Key_S, "Tool_Select", 7}, {Qt::Key_T, "Tool_Text", 8},    {Qt::Key_Q, "Brush_Square", 1},
                        {Qt::Key_C, "Brush_Circle", 2}, {Qt::Key_K, "Brush_Picker", 3}, {Qt::Key_P, "Brush_Point", 0}};
  for (const Case& c : cases) {
    key(c.key);
    EXPECT_EQ(w->lBrush, c.kind) << c.button;
    EXPECT_TRUE(w->tlb_Editor->ButtonByKey(c.button)->Widget()->isChecked()) << c.button;
  }
  // A focused text box takes its letters; another page takes no tool keys.
  w->txt_Rows->setFocus();
  QTest::keyClick(w->txt_Rows, Qt::Key_L);
  EXPECT_EQ(w->lBrush, 0);
  EXPECT_TRUE(w->txt_Rows->text().endsWith(QLatin1Char('l')));
  canvas()->setFocus();
  w->tab_Main->SetTab(2);
  QTest::keyClick(w.main.get(), Qt::Key_R);
  EXPECT_EQ(w->lBrush, 0);
  w->tab_Main->SetTab(0);
  QTest::keyClick(w.main.get(), Qt::Key_R);
  EXPECT_EQ(w->lBrush, 5);
}

TEST_F(Tools, ALineIsAPreviewUntilReleasedAndEscapeCancelsIt) {
  key(Qt::Key_L);
  const QString blank = text();
  send(QEvent::MouseButtonPress, at(2, 2), Qt::LeftButton, Qt::LeftButton, {});
  send(QEvent::MouseMove, at(2, 6), Qt::NoButton, Qt::LeftButton, {});
  EXPECT_EQ(text(), blank);  // not yet in the grid
  send(QEvent::MouseButtonRelease, at(2, 6), Qt::LeftButton, Qt::NoButton, {});
  const QString line = rows({u"        ", u" ─────  ", u"        ", u"        ", u"        ", u"        "});
  EXPECT_EQ(text(), line);
  expectUndoRedo(blank, line);

  send(QEvent::MouseButtonPress, at(4, 2), Qt::LeftButton, Qt::LeftButton, {});
  send(QEvent::MouseMove, at(5, 7), Qt::NoButton, Qt::LeftButton, {});
  key(Qt::Key_Escape);
  send(QEvent::MouseMove, at(6, 7), Qt::NoButton, Qt::LeftButton, {});
  send(QEvent::MouseButtonRelease, at(6, 7), Qt::LeftButton, Qt::NoButton, {});
  EXPECT_EQ(text(), line);
  EXPECT_EQ(w->picture.undoCount(), 1u);
}

TEST_F(Tools, TheSlotStyleLineFollowsShiftToADiagonalAndUsesTheButtonsSlot) {
  key(Qt::Key_L);
  for (int i = 0; i < 4; ++i) key(Qt::Key_B);  // single, double, two mixed, then the slot's character
  EXPECT_EQ(w->tool->style, tools::Style::Slot);
  drag({{1, 1}, {4, 3}}, Qt::LeftButton, Qt::ShiftModifier);
  drag({{6, 1}, {6, 8}}, Qt::RightButton);
  EXPECT_EQ(text(), rows({u"#       ", u" #      ", u"  #     ", u"   #    ", u"        ", u"........"}));
}

TEST_F(Tools, ABoxAcrossABoxJoinsAndAltLeavesItApart) {
  button("Tool_Box");
  drag({{1, 1}, {4, 5}});
  key(Qt::Key_B);  // double lines
  const QString single = text();
  drag({{3, 3}, {6, 7}});
  const QString joined = rows({u"┌───┐   ", u"│   │   ", u"│ ╔═╪═╗ ", u"└─╫─┘ ║ ", u"  ║   ║ ", u"  ╚═══╝ "});
  EXPECT_EQ(text(), joined);
  expectUndoRedo(single, joined);
  w->EditUndo();
  drag({{3, 3}, {6, 7}}, Qt::LeftButton, Qt::AltModifier);
  EXPECT_EQ(text(), rows({u"┌───┐   ", u"│   │   ", u"│ ╔═══╗ ", u"└─║─┘ ║ ", u"  ║   ║ ", u"  ╚═══╝ "}));
}

TEST_F(Tools, ThePreviewRepaintsOnlyTheCellsItTouches) {
  w->SetDimensions(40, 60, false);
  key(Qt::Key_R);
  PaintProbe probe;
  canvas()->installEventFilter(&probe);
  send(QEvent::MouseButtonPress, at(2, 2), Qt::LeftButton, Qt::LeftButton, {});
  send(QEvent::MouseMove, at(10, 20), Qt::NoButton, Qt::LeftButton, {});
  QApplication::processEvents();
  probe.region = QRegion();
  send(QEvent::MouseMove, at(10, 21), Qt::NoButton, Qt::LeftButton, {});
  QApplication::processEvents();
  auto cells = [&](int top, int left, int bottom, int right) {
    return QRegion(canvas()->cellRect(top, left).united(canvas()->cellRect(bottom, right)));
  };
  // The old outline and the new one, nothing inside them.
  QRegion expected = cells(2, 2, 2, 21) + cells(10, 2, 10, 21) + cells(2, 2, 10, 2) + cells(2, 20, 10, 21);
  EXPECT_EQ(probe.region, expected);
  EXPECT_FALSE(probe.region.contains(canvas()->cellRect(5, 10)));
  send(QEvent::MouseButtonRelease, at(10, 21), Qt::LeftButton, Qt::NoButton, {});
  canvas()->removeEventFilter(&probe);
}

TEST_F(Tools, TheSelectionFrameRepaintsOnlyTheEdgeCells) {
  w->SetDimensions(40, 60, false);
  key(Qt::Key_S);
  PaintProbe probe;
  canvas()->installEventFilter(&probe);
  send(QEvent::MouseButtonPress, at(2, 2), Qt::LeftButton, Qt::LeftButton, {});
  send(QEvent::MouseMove, at(10, 20), Qt::NoButton, Qt::LeftButton, {});
  QApplication::processEvents();
  probe.region = QRegion();
  send(QEvent::MouseButtonRelease, at(12, 20), Qt::LeftButton, Qt::NoButton, {});
  QApplication::processEvents();
  auto cells = [&](int top, int left, int bottom, int right) {
    return QRegion(canvas()->cellRect(top, left).united(canvas()->cellRect(bottom, right)));
  };
  const QRegion expected = cells(2, 2, 2, 20) + cells(10, 2, 10, 20) + cells(12, 2, 12, 20) + cells(2, 2, 12, 2) +
                           cells(2, 20, 12, 20);
  EXPECT_EQ(probe.region, expected);
  EXPECT_EQ(*w->tool->selection, (tools::Rect{2, 2, 12, 20}));
  canvas()->removeEventFilter(&probe);
}

TEST_F(Tools, AFillTakesTheEnclosedRegionOrTheOutsideUpToTheEdges) {
  key(Qt::Key_R);
  drag({{2, 2}, {5, 5}});
  const QString box = text();
  key(Qt::Key_F);
  click(3, 3);
  const QString inside = rows({u"        ", u" ┌──┐   ", u" │##│   ", u" │##│   ", u" └──┘   ", u"        "});
  EXPECT_EQ(text(), inside);
  expectUndoRedo(box, inside);
  click(1, 8, Qt::RightButton);
  EXPECT_EQ(text(), rows({u"........", u".┌──┐...", u".│##│...", u".│##│...", u".└──┘...", u"........"}));
  EXPECT_EQ(w->picture.undoCount(), 3u);
}

TEST_F(Tools, SelectCopyAndPasteBackIsExact) {
  w->SetCell(2, 2, CellChar(201));
  w->SetCell(2, 3, CellChar(0));
  w->SetCell(3, 3, CellChar('z'));
  key(Qt::Key_S);
  drag({{2, 2}, {3, 4}});
  ASSERT_TRUE(w->tool->selection.has_value());
  EXPECT_EQ(*w->tool->selection, (tools::Rect{2, 2, 3, 4}));
  key(Qt::Key_C, Qt::ControlModifier);
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  // Code 0 as a space; each row ends at its last cell that is not empty.
  EXPECT_EQ(mime->text(), QString::fromUtf16(u"╔ \n z", 5));
  EXPECT_TRUE(mime->hasFormat(QLatin1String(clipcells::kMimeType)));

  const QString before = text();
  send(QEvent::MouseMove, at(5, 5), Qt::NoButton, Qt::NoButton, {});
  key(Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(w->tool->floating.has_value());
  EXPECT_EQ(text(), before);  // floating, not yet placed
  send(QEvent::MouseMove, at(4, 6), Qt::NoButton, Qt::NoButton, {});
  key(Qt::Key_Right);
  click(4, 6);  // the click places it where the pointer is
  EXPECT_FALSE(w->tool->floating.has_value());
  EXPECT_EQ(w->sCells.at(4, 6), CellChar(201));
  EXPECT_EQ(w->sCells.at(4, 7), CellChar(0));
  EXPECT_EQ(w->sCells.at(4, 8), CellChar());
  EXPECT_EQ(w->sCells.at(5, 7), CellChar('z'));
  expectUndoRedo(before, text());

  // Enter places it too, after the arrows moved it; Escape drops one.
  key(Qt::Key_V, Qt::ControlModifier);
  send(QEvent::MouseMove, at(1, 1), Qt::NoButton, Qt::NoButton, {});
  key(Qt::Key_Down);
  key(Qt::Key_Right);
  key(Qt::Key_Return);
  EXPECT_EQ(w->sCells.at(2, 2), CellChar(201));
  EXPECT_EQ(w->sCells.at(3, 3), CellChar('z'));
  const QString placed = text();
  key(Qt::Key_V, Qt::ControlModifier);
  key(Qt::Key_Escape);
  click(6, 1);
  EXPECT_EQ(text(), placed);
  EXPECT_FALSE(w->tool->floating.has_value());
}

TEST_F(Tools, PastedTextBecomesCodesAndAQuestionMarkWhereNoneFits) {
  // Read as a UTF-8 file is: ┃ drawn with the nearest glyph, a tab to column 8.
  QApplication::clipboard()->setText(QString::fromUtf16(u"é€\n╬┃\tx"));
  send(QEvent::MouseMove, at(2, 1), Qt::NoButton, Qt::NoButton, {});
  key(Qt::Key_V, Qt::ControlModifier);
  key(Qt::Key_Return);
  EXPECT_EQ(text(), rows({u"        ", u"é?      ", u"╬│      ", u"        ", u"        ", u"        "}));
  EXPECT_EQ(w->picture.undoCount(), 1u);
}

TEST_F(Tools, CutAndDeleteEmptyTheSelectionAndSelectAllTakesEverything) {
  key(Qt::Key_R);
  drag({{1, 1}, {3, 3}});
  const QString box = text();
  key(Qt::Key_S);
  drag({{1, 1}, {2, 3}});
  key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf16(u"┌─┐\n│ │"));
  const QString cut = rows({u"        ", u"        ", u"└─┘     ", u"        ", u"        ", u"        "});
  EXPECT_EQ(text(), cut);
  expectUndoRedo(box, cut);
  key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(*w->tool->selection, (tools::Rect{1, 1, 6, 8}));
  key(Qt::Key_Delete);
  EXPECT_EQ(text(), rows({u"        ", u"        ", u"        ", u"        ", u"        ", u"        "}));
  expectUndoRedo(cut, text());
}

TEST_F(Tools, TheSelectionShrinksWithThePictureAndTextBoxesKeepTheirEditingKeys) {
  key(Qt::Key_R);
  drag({{1, 1}, {6, 8}});
  key(Qt::Key_A, Qt::ControlModifier);
  w->SetDimensions(3, 4, true);
  key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf16(u"┌───\n│\n│"));
  EXPECT_EQ(*w->tool->selection, (tools::Rect{1, 1, 3, 4}));
  const QString kept = text();
  w->txt_Rows->setFocus();
  QTest::keyClick(w->txt_Rows, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(w->txt_Rows, Qt::Key_Delete);
  EXPECT_EQ(text(), kept);
  EXPECT_TRUE(w->txt_Rows->text().isEmpty());
}

TEST_F(Tools, FlipsTurnTheSelectionOverMirroringItsGlyphs) {
  key(Qt::Key_R);
  drag({{1, 1}, {2, 3}});
  w->SetCell(3, 1, CellChar('/'));
  w->SetCell(3, 2, CellChar(221));
  key(Qt::Key_S);
  drag({{1, 1}, {3, 4}});
  const QString before = text();
  key(Qt::Key_H);
  const QString flipped =
      rows({u" ┌─┐    ", u" └─┘    ", u"  ▐\\    ", u"        ", u"        ", u"        "});
  EXPECT_EQ(text(), flipped);
  expectUndoRedo(before, flipped);
  // Undo and redo forget the selection: it is chosen again.
  drag({{1, 1}, {3, 4}});
  key(Qt::Key_V);
  EXPECT_EQ(text(), rows({u"  ▐/    ", u" ┌─┐    ", u" └─┘    ", u"        ", u"        ", u"        "}));
}

TEST_F(Tools, TypingWritesARunAsOneStepWithEnterAndBackspaceAtTheEdges) {
  key(Qt::Key_T);
  const QString blank = text();
  click(5, 6);
  EXPECT_FALSE(w->tool->keyed.front()->isEnabled()) << "typing: the tool keys are letters";
  QTest::keyClicks(canvas(), QStringLiteral("abc"));
  type(QString::fromUtf16(u"€"));  // past the right edge nothing is written
  key(Qt::Key_Return);
  QTest::keyClicks(canvas(), QStringLiteral("LR"));
  key(Qt::Key_Return);  // the last row: Enter goes back to where typing began on it
  QTest::keyClicks(canvas(), QStringLiteral("xy"));
  key(Qt::Key_Backspace);
  const QString typed = rows({u"        ", u"        ", u"        ", u"        ", u"     abc", u"     x  "});
  EXPECT_EQ(text(), typed);
  key(Qt::Key_Escape);
  EXPECT_TRUE(w->tool->keyed.front()->isEnabled());
  EXPECT_EQ(w->picture.undoCount(), 1u);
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
  EXPECT_EQ(w->picture.undoCount(), 2u);
}

TEST_F(Tools, UndoEndsARunOfTypingFirst) {
  key(Qt::Key_T);
  click(1, 1);
  QTest::keyClicks(canvas(), QStringLiteral("hi"));
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(w->sCells.at(1, 1).has_value());
  EXPECT_FALSE(w->tool->cursor.has_value());
  EXPECT_TRUE(w->picture.canRedo());
}

}  // namespace
