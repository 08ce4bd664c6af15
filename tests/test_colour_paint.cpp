// Painting in colour in the window: the pen's pair and its keys, the colour
// bar, Image > Colours and iCE Colours, colour-only mode, the picker's
// colours and the half-block brush.
#include "canvas/CanvasView.h"
#include "core/HalfBlock.h"
#include "document/Document.h"
#include "support/ColouredCells.h"
#include "support/Fixtures.h"
#include "tools/CharacterSlots.h"
#include "tools/ToolBox.h"
#include "widgets/CellReadout.h"
#include "widgets/ColourBar.h"
#include "widgets/SlotWidgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets a new fixture, and so a window of its own: an empty plain picture of 6 rows by 8
// columns, no history and the keyboard on the canvas. Tests drive it as a user would, by keys,
// menu actions and mouse events, then read the picture, the pen and the widgets. Rows and columns
// count from 1.
class ColourPaint : public ::testing::Test {
 protected:
  ColourPaint() {
    w->activateWindow();
    (void)QTest::qWaitForWindowActive(w.main.get());
    w->document().resize(6, 8, false);
    // The resize must not count as a step: tests below check that nothing can be undone before
    // they change anything.
    w.picture().clearHistory();
    // Two different characters, so a test can tell which slot drew and which was left alone.
    w->characters().setCode(CharacterSlots::Primary, CellChar('#'));
    w->characters().setCode(CharacterSlots::Secondary, CellChar('.'));
    w.canvas()->setFocus();
  }
  // Keys go to whatever has the focus, as real typing does, and to the main window only when
  // nothing has it. A test that moves the focus off the canvas therefore changes where its later
  // keys land.
  void key(int k, Qt::KeyboardModifiers mods = {}) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : w.main.get(), Qt::Key(k), mods);
  }
  // Goes through the menu action, which toggles: call it only on a plain picture. It leaves one
  // "Colours" step in the history. The ASSERT ends this helper alone, so the calling test runs on
  // after a failure here.
  void makeColoured() {
    w.action("coloursAction")->trigger();
    ASSERT_TRUE(w.picture().coloured());
  }
  // Letters along row 2 in pairs of their own.
  void startColoured() {
    CellGrid g(6, 8);
    // Column 1 holds 'a' and column 8 'h', so (2, 3) is 'c' and (2, 4) is 'd', which later tests
    // rely on.
    for (int c = 1; c <= 8; ++c) g.set(2, c, CellChar('a' + c - 1));
    w.picture().replace(colouredCells(g));
    w.picture().clearHistory();
  }
  ColourBar* bar() { return w.find<ColourBar>("colourBar"); }
  CharacterSlots& pen() { return w->characters(); }
  // A point in the upper or lower half of a cell.
  QPointF halfOf(int row, int col, bool lower) {
    // QRect's bottom() is the last row inside the rectangle, so both points lie one pixel within
    // the cell. For a cell with top 0 and height 16 they are at y 1 and y 14.
    const QRect r = w.canvas()->cellRect(row, col);
    return QPointF(r.center().x(), lower ? r.bottom() - 1 : r.top() + 1);
  }
  // The last two arguments follow Qt's mouse events: the button that changed, then the buttons
  // held afterwards. A press has its button in both, a move has no changed button, and a release
  // leaves none held. A move with NoButton is plain hovering.
  void pressAt(QPointF at, Qt::MouseButton b) { w.mouseAt(QEvent::MouseButtonPress, at, b, b); }
  void moveAt(QPointF at, Qt::MouseButton b) { w.mouseAt(QEvent::MouseMove, at, Qt::NoButton, b); }
  void releaseAt(QPointF at, Qt::MouseButton b) { w.mouseAt(QEvent::MouseButtonRelease, at, b, Qt::NoButton); }
  void clickAt(QPointF at, Qt::MouseButton b = Qt::LeftButton) {
    pressAt(at, b);
    releaseAt(at, b);
  }

  Window w;
};

TEST_F(ColourPaint, TheKeysStepTheForegroundAndBackgroundRoundAndSwapThem) {
  // The cases run on from one another, so their order matters: each row gives the pair after its
  // key, starting from what the row before left. Left takes the background from 0 round to 15, the
  // two Rights bring it to 0 and then 1, and the swap turns 7 on 1 into 1 on 7.
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    int fore, back;
  };
  // From 7 on 0.
  const Case cases[] = {
      {Qt::Key_Down, Qt::ControlModifier, 8, 0},  {Qt::Key_Up, Qt::ControlModifier, 7, 0},
      {Qt::Key_Left, Qt::ControlModifier, 7, 15}, {Qt::Key_Right, Qt::ControlModifier, 7, 0},
      {Qt::Key_Right, Qt::ControlModifier, 7, 1}, {Qt::Key_X, Qt::ShiftModifier, 1, 7},
  };
  EXPECT_EQ(pen().attribute(), colour::kDefaultAttribute);
  for (const Case& k : cases) {
    key(k.key, k.mods);
    EXPECT_EQ(pen().foreground(), k.fore) << k.key;
    EXPECT_EQ(pen().background(), k.back) << k.key;
  }
  pen().setForeground(15);
  key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(pen().foreground(), 0) << "round from 15 to 0";
  key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(pen().foreground(), 15);
  // Each names its key in its tooltip.
  EXPECT_EQ(w.action("nextForegroundAction")->toolTip(),
            "Next Foreground (" + QKeySequence(Qt::CTRL | Qt::Key_Down).toString(QKeySequence::NativeText) + ")");
  EXPECT_EQ(w.action("swapColoursAction")->toolTip(),
            "Swap Colours (" + QKeySequence(Qt::SHIFT | Qt::Key_X).toString(QKeySequence::NativeText) + ")");
}

TEST_F(ColourPaint, TheSlotsShowTheirCharactersInThePensPair) {
  makeColoured();
  // The background is the high four bits and the foreground the low four: 0x1E is 14 on 1, the
  // yellow ink and blue back expected below.
  pen().setAttribute(0x1E);
  const std::optional<ZoomedGlyphs::Shade> shade = w.slotGlyph(1)->shade();
  ASSERT_TRUE(shade);
  EXPECT_EQ(shade->ink, qRgb(0xFF, 0xFF, 0x55));
  EXPECT_EQ(shade->back, qRgb(0x00, 0x00, 0xAA));
  EXPECT_EQ(w.slotGlyph(2)->shade(), shade);
}

TEST_F(ColourPaint, TheColourBarChoosesByLeftAndRightClickAndNamesEachColour) {
  ColourBar* b = bar();
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->isEnabled()) << "a plain picture has no colours";
  makeColoured();
  EXPECT_TRUE(b->isEnabled());
  QTest::mouseClick(b, Qt::LeftButton, {}, b->swatch(9).center());
  QTest::mouseClick(b, Qt::RightButton, {}, b->swatch(4).center());
  EXPECT_EQ(pen().foreground(), 9);
  EXPECT_EQ(pen().background(), 4);
  EXPECT_EQ(b->foreground(), 9) << "the bar marks the pair";
  EXPECT_EQ(b->background(), 4);
  key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(b->foreground(), 10) << "and follows the keys";
  const std::pair<int, const char*> names[] = {{0, "Black (0)"}, {7, "Light grey (7)"}, {9, "Light blue (9)"},
                                               {14, "Yellow (14)"}, {15, "White (15)"}};
  for (const auto& [i, name] : names) EXPECT_EQ(b->toolTipAt(b->swatch(i).center()), name);
  // The centre of each swatch must lead back to its own index, so drawing and hit testing agree on
  // the layout.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b->colourAt(b->swatch(i).center()), i);
}

TEST_F(ColourPaint, ImageColoursMakesAPlainPictureColouredAndBackInOneStepEachWay) {
  w.setCell(2, 3, CellChar('x'));
  // With the history emptied here, the two undos at the end take back exactly the two conversions,
  // the later one first.
  w.picture().clearHistory();
  const CellGrid plain = w.picture().grid();
  QAction* colours = w.action("coloursAction");
  EXPECT_FALSE(colours->isChecked());
  EXPECT_FALSE(w.action("iceAction")->isEnabled());
  colours->trigger();
  ASSERT_TRUE(w.picture().coloured());
  EXPECT_TRUE(colours->isChecked());
  EXPECT_TRUE(w.action("iceAction")->isEnabled());
  EXPECT_EQ(w.picture().at(2, 3), CellChar('x'));
  for (std::size_t i = 0; i < w.picture().grid().cellCount(); ++i)
    ASSERT_EQ(w.picture().grid().attributeAtIndex(i), colour::kDefaultAttribute);
  EXPECT_EQ(w.picture().undoName(), "Colours");
  // Only the default pair: back to plain without a question.
  colours->trigger();
  EXPECT_FALSE(w.picture().coloured());
  EXPECT_TRUE(w.prompts.asked.isEmpty());
  EXPECT_EQ(w.picture().grid(), plain);
  w->undo();
  EXPECT_TRUE(w.picture().coloured());
  EXPECT_TRUE(colours->isChecked()) << "the menu follows the undo";
  w->undo();
  EXPECT_FALSE(w.picture().coloured());
  EXPECT_EQ(w.picture().grid(), plain);
  EXPECT_FALSE(colours->isChecked());
}

TEST_F(ColourPaint, MakingAPicturePlainAsksFirstWhenColoursWouldBeLost) {
  startColoured();
  const CellGrid was = w.picture().grid();
  QAction* colours = w.action("coloursAction");
  w.prompts.answers = {Answer::No};
  colours->trigger();
  EXPECT_EQ(w.prompts.asked.size(), 1);
  EXPECT_EQ(w.prompts.choices.back(), Choice::YesNo);
  EXPECT_TRUE(w.picture().coloured()) << "No keeps the colours";
  // Triggering a checkable action flips its check before the answer is known, so a No has to leave
  // it checked again.
  EXPECT_TRUE(colours->isChecked());
  EXPECT_FALSE(w.picture().canUndo());
  w.prompts.answers = {Answer::Yes};
  colours->trigger();
  EXPECT_FALSE(w.picture().coloured());
  EXPECT_EQ(w.picture().at(2, 4), CellChar('d'));
  w->undo();
  EXPECT_EQ(w.picture().grid(), was) << "the undo brings every cell's colours back";
}

TEST_F(ColourPaint, IceColoursIsAStepAndABrightBackgroundBlinksWithoutIt) {
  makeColoured();
  QAction* ice = w.action("iceAction");
  // 0xC1 has background 12. Without iCE the top bit means blinking and only the low three bits of
  // the background count, so 12 shows as 4. With iCE all four bits are colour and nothing blinks.
  pen().setAttribute(0xC1);  // blue on light red
  key(Qt::Key_P);
  w.drag({{3, 3}});
  EXPECT_EQ(int(w.picture().attributeAt(3, 3)), 0xC1);
  std::optional<CellReadout::Colours> shown = CellReadout::coloursAt(w.picture().grid(), 3, 3);
  ASSERT_TRUE(shown);
  EXPECT_TRUE(shown->blinks);
  EXPECT_EQ(shown->back, 4) << "without iCE the background shows dark";
  ice->trigger();
  EXPECT_TRUE(w.picture().look().ice);
  EXPECT_TRUE(ice->isChecked());
  EXPECT_EQ(w.picture().undoName(), "iCE Colours");
  shown = CellReadout::coloursAt(w.picture().grid(), 3, 3);
  EXPECT_FALSE(shown->blinks);
  EXPECT_EQ(shown->back, 12);
  w->undo();
  EXPECT_FALSE(w.picture().look().ice);
  EXPECT_FALSE(ice->isChecked());
  // Only the reading of the attribute changed: the stored byte is the same before, during and
  // after iCE.
  EXPECT_EQ(int(w.picture().attributeAt(3, 3)), 0xC1);
}

TEST_F(ColourPaint, ColourOnlyPaintsThePairAndKeepsTheCharacters) {
  startColoured();
  const CellGrid was = w.picture().grid();
  pen().setAttribute(0x1E);
  key(Qt::Key_O);
  ASSERT_TRUE(w.action("colourOnlyAction")->isChecked());
  EXPECT_TRUE(w->toolBox().context().colourOnly);
  struct Case {
    const char* name;
    int tool;
    std::vector<std::pair<int, int>> cells;  // painted
  };
  key(Qt::Key_P);
  w.drag({{2, 2}, {2, 4}});
  for (int c = 1; c <= 8; ++c) {
    EXPECT_EQ(w.picture().at(2, c), was.at(2, c)) << c;
    // Columns 2 to 4 take 0x1E, the rest keep the pairs they started with.
    EXPECT_EQ(int(w.picture().attributeAt(2, c)), int(c >= 2 && c <= 4 ? 0x1E : was.attributeAt(2, c))) << c;
  }
  w->undo();
  EXPECT_EQ(w.picture().grid(), was);
  // The fill: a region of one character and one pair takes the pen's pair.
  CellGrid even(3, 4);
  for (int c = 1; c <= 4; ++c) even.set(1, c, CellChar('z'));
  even.setLook(colour::Look{});
  // Row 1 is now four 'z' in the pairs 07, 07, 20, 07. Cell (1, 4) matches the first two but is
  // cut off by (1, 3), so a fill that wrongly jumped the gap would show there.
  even.setAttribute(1, 3, 0x20);
  w.picture().replace(even);
  key(Qt::Key_F);
  w.drag({{1, 1}});
  EXPECT_EQ(int(w.picture().attributeAt(1, 1)), 0x1E);
  EXPECT_EQ(int(w.picture().attributeAt(1, 2)), 0x1E);
  EXPECT_EQ(int(w.picture().attributeAt(1, 3)), 0x20) << "another pair bounds the region";
  EXPECT_EQ(int(w.picture().attributeAt(1, 4)), 0x07);
  EXPECT_EQ(int(w.picture().attributeAt(2, 1)), 0x07) << "another character bounds it";
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(w.picture().at(1, c), CellChar('z'));
  w->undo();
  EXPECT_EQ(w.picture().grid(), even);
  // Off again: characters and colours.
  key(Qt::Key_O);
  key(Qt::Key_P);
  // The same pencil now writes the primary slot's '#' as well as the pair.
  w.drag({{3, 1}});
  EXPECT_EQ(w.picture().at(3, 1), CellChar('#'));
  EXPECT_EQ(int(w.picture().attributeAt(3, 1)), 0x1E);
}

TEST_F(ColourPaint, ThePickerTakesCharacterAndColoursAndWithShiftTheColoursAlone) {
  startColoured();
  const CellGrid g = w.picture().grid();
  key(Qt::Key_K);
  w.drag({{2, 3}});
  EXPECT_EQ(pen().code(CharacterSlots::Primary), CellChar('c'));
  EXPECT_EQ(pen().attribute(), g.attributeAt(2, 3));
  // The right button picks for the secondary slot, so that is the slot checked for being
  // unchanged.
  w.drag({{2, 6}}, Qt::RightButton, Qt::ShiftModifier);
  EXPECT_EQ(pen().code(CharacterSlots::Secondary), CellChar('.')) << "Shift: the character stays";
  EXPECT_EQ(pen().attribute(), g.attributeAt(2, 6));
  // Guards the checks above: were the two pairs equal, the second pick would prove nothing.
  ASSERT_NE(g.attributeAt(2, 3), g.attributeAt(2, 6));
  // A plain picture has only characters to pick.
  CellGrid plain(6, 8);
  plain.set(1, 1, CellChar('q'));
  w.picture().replace(plain);
  // A pair unlike the default, so a pick that wrongly reset the colours would be seen.
  pen().setAttribute(0x4F);
  w.drag({{1, 1}});
  w.drag({{1, 1}}, Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(pen().code(CharacterSlots::Primary), CellChar('q'));
  EXPECT_EQ(pen().attribute(), 0x4F);
}

TEST_F(ColourPaint, TheHalfBlockBrushPaintsTheHalfUnderThePointer) {
  key(Qt::Key_U);
  ASSERT_EQ(w.currentTool(), "Half block");
  clickAt(halfOf(2, 2, false));
  EXPECT_EQ(w.picture().at(2, 2), CellChar()) << "a plain picture has no colours to paint";
  EXPECT_FALSE(w.picture().canUndo());
  makeColoured();
  pen().setAttribute(0x1E);  // yellow on blue
  // The left button paints the upper half in the pen's foreground, 14. The lower half keeps the
  // cell's background 0, giving an upper half block in 0x0E.
  clickAt(halfOf(2, 2, false));
  EXPECT_EQ(w.picture().at(2, 2), CellChar(halfblock::kUpper));
  EXPECT_EQ(int(w.picture().attributeAt(2, 2)), 0x0E) << "yellow over the cell's black";
  // The right button paints with the pen's background, 1. The lower half becomes 1 under the 14
  // already above, so the cell reads 0x1E.
  clickAt(halfOf(2, 2, true), Qt::RightButton);
  EXPECT_EQ(int(w.picture().attributeAt(2, 2)), 0x1E) << "the right button: blue below";
  EXPECT_EQ(w.positionLabel()->text(), QStringLiteral("Pos: 2, 2 bottom \u00B7 14 on 1"));
  moveAt(halfOf(3, 4, false), Qt::NoButton);
  EXPECT_TRUE(w.positionLabel()->text().startsWith(QStringLiteral("Pos: 3, 4 top"))) << w.positionLabel()->text().toStdString();
  // A drag paints each pixel on its way, down two cells, one step.
  const std::size_t steps = w.picture().undoCount();
  pressAt(halfOf(3, 5, false), Qt::LeftButton);
  // One move jumps three half rows, so the brush must fill in the halves between the two points.
  // Both halves of both cells end up in one colour, which is stored as a full block.
  moveAt(halfOf(4, 5, true), Qt::LeftButton);
  releaseAt(halfOf(4, 5, true), Qt::LeftButton);
  EXPECT_EQ(w.picture().at(3, 5), CellChar(halfblock::kFull));
  EXPECT_EQ(w.picture().at(4, 5), CellChar(halfblock::kFull));
  EXPECT_EQ(w.picture().undoCount(), steps + 1);
  w->undo();
  EXPECT_EQ(w.picture().at(3, 5), CellChar());
  // The undo takes back the drag alone, and the earlier clicks stay.
  EXPECT_EQ(w.picture().at(2, 2), CellChar(halfblock::kUpper));
}

TEST_F(ColourPaint, TheHalfBlockLineModeDrawsFromThePressToTheRelease) {
  makeColoured();
  pen().setAttribute(0x0C);
  key(Qt::Key_U);
  auto* line = w.find<QCheckBox>("halfBlockLineBox");
  ASSERT_NE(line, nullptr);
  line->setChecked(true);
  // From the top of (1, 1) to the bottom of (2, 4): four pixel rows over four columns.
  pressAt(halfOf(1, 1, false), Qt::LeftButton);
  // This stop on the way leaves no trace: the line ends where the button is released. Its four
  // pixels fall one to a column, so (1, 1) gets its upper half and (2, 4) its lower.
  moveAt(halfOf(2, 2, false), Qt::LeftButton);
  EXPECT_EQ(w.picture().at(1, 1), CellChar()) << "nothing until the release";
  releaseAt(halfOf(2, 4, true), Qt::LeftButton);
  EXPECT_EQ(w.picture().at(1, 1), CellChar(halfblock::kUpper));
  EXPECT_EQ(w.picture().at(2, 4), CellChar(halfblock::kLower));
  EXPECT_EQ(int(w.picture().attributeAt(2, 4)), 0x0C);
  w->undo();
  EXPECT_EQ(w.picture().at(1, 1), CellChar());
  EXPECT_EQ(w.picture().at(2, 4), CellChar());
}

TEST_F(ColourPaint, ABoxOverColouredLinesJoinsAsInAPlainPicture) {
  auto draw = [&] {
    key(Qt::Key_L);
    w.drag({{3, 1}, {3, 8}});
    key(Qt::Key_R);
    w.drag({{1, 3}, {5, 6}});
  };
  draw();
  // The characters drawn without colour are the yardstick for the coloured drawing below.
  const CellGrid plain = w.picture().grid();
  w.picture().replace(CellGrid(6, 8));
  makeColoured();
  pen().setAttribute(0x1E);
  key(Qt::Key_L);
  w.drag({{3, 1}, {3, 8}});
  // A second pair tells the box's cells from the line's. The box's left side crosses the line at
  // (3, 3), while (3, 1) lies outside the box and keeps the line's pair.
  pen().setAttribute(0x2C);
  key(Qt::Key_R);
  w.drag({{1, 3}, {5, 6}});
  // Only characters are compared, since the pairs are meant to differ from the plain picture. A
  // join that looked at colours would leave other characters where box and line meet.
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(w.picture().at(r, c), plain.at(r, c)) << r << "," << c;
  EXPECT_EQ(int(w.picture().attributeAt(3, 3)), 0x2C) << "the box's pair at a junction";
  EXPECT_EQ(int(w.picture().attributeAt(3, 1)), 0x1E);
}

}  // namespace
