// Painting through the window: the brushes and the picker under the mouse,
// the position readout, the character slots and the palette.
#include "canvas/CanvasPane.h"
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "document/Document.h"
#include "core/Drawing.h"
#include "support/Fixtures.h"
#include "tools/CharacterSlots.h"
#include "tools/ToolBox.h"
#include "widgets/PaletteList.h"
#include "widgets/SlotWidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

// Readable failure messages for texts.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Cell = std::pair<int, int>;

// The colour of the active slot's box; the other box takes the button colour of the window's
// palette.
const QColor kCyan(0, 255, 255);

// Each test gets its own window with a log of the cells written to its picture. The first slot
// holds L and the second R, so the character found in a cell tells which slot painted it.
class Paint : public ::testing::Test {
 protected:
  Paint() {
    w.picture().addObserver(&log);
    w->characters().setCode(CharacterSlots::Primary, CellChar('L'));
    w->characters().setCode(CharacterSlots::Secondary, CellChar('R'));
  }
  // The log is declared after the window and so is destroyed before it. It has to be taken off the
  // picture here, while both still exist, or the picture would keep a pointer to a dead observer.
  ~Paint() override { w.picture().removeObserver(&log); }

  CanvasView* canvas() { return w.canvas(); }
  // The middle of a cell, in canvas pixels.
  QPointF at(int row, int col) { return QRectF(canvas()->cellRect(row, col)).center(); }
  // Mouse events with any buttons held, as a second button pressed during a drag gives.
  void down(Qt::MouseButton b, QPointF pos, Qt::MouseButtons held) {
    // As in Qt's own events, the held buttons include the one just pressed, while on a release
    // they no longer include the one let go.
    w.mouseAt(QEvent::MouseButtonPress, pos, b, held);
  }
  // A move names no button of its own; what is held is the sole sign of a drag in the event.
  // Without any it is a hover, unless a stroke has already begun.
  void move(QPointF pos, Qt::MouseButtons held) { w.mouseAt(QEvent::MouseMove, pos, Qt::NoButton, held); }
  void up(Qt::MouseButton b, QPointF pos, Qt::MouseButtons held) {
    w.mouseAt(QEvent::MouseButtonRelease, pos, b, held);
  }
  void click(int row, int col, Qt::MouseButton b = Qt::LeftButton) {
    w.press(row, col, b);
    w.release(row, col, b);
  }

  CellChar cell(int row, int col) { return w.picture().at(row, col); }
  CellChar slot(CharacterSlots::Slot s) { return w->characters().code(s); }
  // Counts cells that have a value, whatever it is: a painted space counts, an empty cell does
  // not.
  int filledCells() {
    int n = 0;
    for (int r = 1; r <= w.picture().rows(); ++r)
      for (int c = 1; c <= w.picture().cols(); ++c) n += cell(r, c).has_value();
    return n;
  }
  QString position() { return w.positionLabel()->text(); }
  QColor buttonFace() { return w->palette().color(QPalette::Button); }

  Window w;
  // Keeps the written cells in the order of writing, repeats included, so tests can compare the
  // course of a stroke and not just its result.
  WriteLog log;
};

TEST_F(Paint, StartsWithThePointBrushAndTheFullBlockInTheActiveFirstSlot) {
  // A second window is needed because the fixture has already put L and R into the slots of its
  // own.
  Window fresh;
  EXPECT_EQ(fresh.currentTool(), "Point");
  EXPECT_TRUE(fresh->toolBox().actionFor(fresh->toolBox().current())->isChecked());
  EXPECT_TRUE(fresh.button("pointTool")->isChecked());
  EXPECT_EQ(fresh->characters().active(), CharacterSlots::Primary);
  EXPECT_EQ(fresh.slotBox(1)->color(), kCyan);
  EXPECT_EQ(fresh.slotBox(2)->color(), fresh->palette().color(QPalette::Button));
  EXPECT_EQ(fresh->characters().code(CharacterSlots::Primary), CellChar(219));
  EXPECT_EQ(fresh->characters().code(CharacterSlots::Secondary), CellChar(' '));
  EXPECT_EQ(fresh.slotGlyph(1)->codes(), QByteArray(1, char(219)));
  EXPECT_EQ(fresh.slotGlyph(2)->codes(), QByteArray(" "));
  EXPECT_EQ(fresh.slotCode(1)->text(), "219");
  EXPECT_EQ(fresh.slotCode(2)->text(), "32");
  EXPECT_EQ(fresh.positionLabel()->text(), "Pos:");
  EXPECT_EQ(fresh.paletteCategory()->currentText(), "All");
  EXPECT_EQ(fresh.palette()->count(), 256);
  EXPECT_FALSE(fresh->toolBox().buttonHeld());
}

TEST_F(Paint, EachBrushWritesItsCellsInOrderAndOnlyThoseInsideTheGrid) {
  // The shapes are offsets of row and column from the cell under the mouse, listed in the order in
  // which they must be written: the centre, above, below, left, right, then for the square its
  // four corners. The log is compared as a sequence, so a brush that fills the right cells in
  // another order fails.
  const std::vector<Cell> point = {{0, 0}};
  const std::vector<Cell> circle = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  const std::vector<Cell> square = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  struct Brush {
    const char* action;
    const std::vector<Cell>* shape;
  };
  const Brush brushes[] = {{"pointTool", &point}, {"squareTool", &square}, {"circleTool", &circle}};
  // One place in the middle, then edges and corners, where part of a brush falls outside. At 1,1
  // the square keeps four of its nine cells: the centre, the one below, the one to the right and
  // the one diagonally between them.
  const Cell places[] = {{5, 10}, {1, 10}, {20, 1}, {1, 1}, {50, 80}, {50, 40}};
  for (const Brush& b : brushes) {
    QTest::mouseClick(w.button(b.action), Qt::LeftButton);
    for (const Cell& p : places) {
      // A resize without keeping the picture empties it even at the same size, which gives each
      // stroke a blank grid. The log is cleared after it so that it holds the stroke alone.
      w->document().resize(50, 80, false);
      ASSERT_EQ(filledCells(), 0);
      log.cells.clear();
      w.press(p.first, p.second);
      std::vector<Cell> expected;
      for (const Cell& o : *b.shape) {
        const Cell c{p.first + o.first, p.second + o.second};
        // Cells outside are left out and not moved to the edge, and those that remain keep their
        // order.
        if (c.first >= 1 && c.first <= 50 && c.second >= 1 && c.second <= 80) expected.push_back(c);
      }
      EXPECT_EQ(log.cells, expected) << b.action << " at " << p.first << "," << p.second;
      for (const Cell& c : expected) EXPECT_EQ(cell(c.first, c.second), CellChar('L')) << b.action;
      EXPECT_EQ(filledCells(), int(expected.size())) << b.action;
      w.release(p.first, p.second);
      EXPECT_EQ(log.cells.size(), expected.size()) << "a release paints nothing";
    }
  }
}

// The mouse button chooses the slot to paint with: left the first, right the second. The active
// slot plays no part in that, and painting must not change it.
TEST_F(Paint, TheRightButtonLaysTheSecondSlotWhicheverSlotIsActive) {
  for (const CharacterSlots::Slot active : {CharacterSlots::Primary, CharacterSlots::Secondary}) {
    w->characters().setActive(active);
    w->document().resize(50, 80, false);
    click(10, 10, Qt::RightButton);
    click(12, 12, Qt::LeftButton);
    EXPECT_EQ(cell(10, 10), CellChar('R')) << active;
    EXPECT_EQ(cell(12, 12), CellChar('L')) << active;
    EXPECT_EQ(w->characters().active(), active);
  }
}

TEST_F(Paint, XSwapsTheSlotsOnTheEditorPageOnly) {
  // Key presses meant as shortcuts need an active window, and activation may take a moment, so the
  // test waits for it before it sends X.
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.main.get()));
  // The second slot is made active to show that the swap exchanges the characters and leaves the
  // active slot where it was. The code shown for the first slot turns to 82, the code of R.
  w->characters().setActive(CharacterSlots::Secondary);
  QTest::keyClick(w.main.get(), Qt::Key_X);
  EXPECT_EQ(slot(CharacterSlots::Primary), CellChar('R'));
  EXPECT_EQ(slot(CharacterSlots::Secondary), CellChar('L'));
  EXPECT_EQ(w.slotCode(1)->text(), QStringLiteral("82"));
  EXPECT_EQ(w->characters().active(), CharacterSlots::Secondary);
  click(3, 3);
  EXPECT_EQ(cell(3, 3), CellChar('R'));
  // Elsewhere X is only a letter.
  w->showPage(MainWindow::About);
  QTest::keyClick(w.main.get(), Qt::Key_X);
  EXPECT_EQ(slot(CharacterSlots::Primary), CellChar('R'));
}

TEST_F(Paint, ADragPaintsTheWholePathBetweenEventsAndHoveringOnlyTracks) {
  move(at(3, 3), Qt::NoButton);
  EXPECT_EQ(filledCells(), 0);
  EXPECT_EQ(position(), "Pos: Row: 3 Col: 3 ");
  down(Qt::LeftButton, at(3, 3), Qt::LeftButton);
  EXPECT_TRUE(w->toolBox().buttonHeld());
  move(at(3, 6), Qt::LeftButton);
  move(at(4, 9), Qt::LeftButton);
  move(at(4, 9), Qt::LeftButton);  // no way to go: the cell itself again
  move(at(1, 9), Qt::LeftButton);
  // A move paints from the cell after the last one up to the new one, so no cell between two
  // events is skipped and the start is not written twice. From 3,6 to 4,9 there are three columns
  // for one row, so the row changes at the nearer step: 3,7, then 4,8 and 4,9. A move within the
  // same cell writes it again, hence 4,9 twice.
  const std::vector<Cell> path = {{3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}, {4, 8}, {4, 9}, {4, 9}, {3, 9}, {2, 9}, {1, 9}};
  EXPECT_EQ(log.cells, path);
  // The release is away from the last cell painted: it updates the readout but draws no line to
  // 8,8.
  up(Qt::LeftButton, at(8, 8), Qt::NoButton);
  EXPECT_EQ(position(), "Pos: Row: 8 Col: 8 ");
  move(at(9, 9), Qt::NoButton);
  EXPECT_EQ(log.cells.size(), path.size());
  EXPECT_FALSE(w->toolBox().buttonHeld());
}

TEST_F(Paint, AMiddleButtonStopsTheStrokeUntilTheNextMainButtonGoesDown) {
  // Pressing the middle button ends the stroke for good. Letting it go does not resume it, even
  // with the left button still down, so the log holds the first cell alone until a new press of a
  // main button.
  down(Qt::LeftButton, at(5, 5), Qt::LeftButton);
  down(Qt::MiddleButton, at(5, 6), Qt::LeftButton | Qt::MiddleButton);
  EXPECT_FALSE(w->toolBox().buttonHeld()) << "the stroke has stopped";
  move(at(5, 7), Qt::LeftButton | Qt::MiddleButton);
  up(Qt::MiddleButton, at(5, 8), Qt::LeftButton);
  move(at(5, 9), Qt::LeftButton);  // left still held, yet no stroke
  EXPECT_EQ(log.cells, (std::vector<Cell>{{5, 5}}));
  down(Qt::LeftButton, at(6, 6), Qt::LeftButton);
  EXPECT_EQ(cell(6, 6), CellChar('L'));
}

TEST_F(Paint, ASecondButtonTakesTheStrokeOverAndEitherReleaseEndsIt) {
  // The right button pressed during a left stroke starts a stroke of its own, with its own slot
  // and from its own cell. As both buttons are then held, the slot must come from the remembered
  // stroke and not from the event. Letting go of either button ends it, even of the one that did
  // not start it.
  down(Qt::LeftButton, at(5, 5), Qt::LeftButton);
  down(Qt::RightButton, at(5, 6), Qt::LeftButton | Qt::RightButton);
  EXPECT_TRUE(w->toolBox().buttonHeld());
  EXPECT_EQ(cell(5, 6), CellChar('R'));
  move(at(5, 7), Qt::LeftButton | Qt::RightButton);  // both held: the stroke's own slot
  EXPECT_EQ(cell(5, 7), CellChar('R'));
  up(Qt::LeftButton, at(5, 8), Qt::RightButton);
  EXPECT_FALSE(w->toolBox().buttonHeld());
  move(at(5, 9), Qt::RightButton);
  EXPECT_EQ(log.cells, (std::vector<Cell>{{5, 5}, {5, 6}, {5, 7}}));  // the path starts again at the press

  // A move that reports no button during a stroke also keeps to its slot.
  down(Qt::LeftButton, at(7, 1), Qt::LeftButton);
  // The same event without a stroke would be a hover and paint nothing; here the stroke that began
  // with the press decides.
  move(at(7, 2), Qt::NoButton);
  EXPECT_EQ(cell(7, 2), CellChar('L'));
}

TEST_F(Paint, ThePickerTakesCellsIntoTheButtonsSlot) {
  QTest::mouseClick(w.button("pickerTool"), Qt::LeftButton);
  ASSERT_EQ(w.currentTool(), "Picker");
  w.setCell(2, 2, CellChar('a'));
  w.setCell(2, 3, CellChar('b'));
  w.setCell(2, 4, CellChar(178));
  w.setCell(4, 4, CellChar('z'));
  // The second slot is active while the left button picks, which shows that the picker goes by the
  // button, as the brushes do.
  w->characters().setActive(CharacterSlots::Secondary);
  // Cleared after the cells are set up, so that the empty log at the end shows that picking writes
  // nothing to the picture.
  log.cells.clear();

  down(Qt::LeftButton, at(2, 2), Qt::LeftButton);
  move(at(2, 3), Qt::LeftButton);
  move(at(2, 4), Qt::LeftButton);
  EXPECT_EQ(slot(CharacterSlots::Primary), CellChar(178));  // the last cell passed over
  EXPECT_EQ(w.slotCode(1)->text(), "178");
  // The release is over the z at 4,4, yet the slot keeps 178: picking happens on the press and on
  // moves, not on the release.
  up(Qt::LeftButton, at(4, 4), Qt::NoButton);
  EXPECT_EQ(slot(CharacterSlots::Primary), CellChar(178));

  click(4, 4, Qt::RightButton);
  EXPECT_EQ(slot(CharacterSlots::Secondary), CellChar('z'));
  EXPECT_EQ(w.slotGlyph(2)->codes(), QByteArray("z"));

  // An empty cell empties the slot; its code reads 0.
  click(9, 9, Qt::RightButton);
  // An empty slot is not the same as one holding the character of code 0, although both read 0.
  // The glyph tells them apart: it has no codes here, but one zero byte for code 0.
  EXPECT_EQ(slot(CharacterSlots::Secondary), CellChar());
  EXPECT_TRUE(w.slotGlyph(2)->codes().isEmpty());
  EXPECT_EQ(w.slotCode(2)->text(), "0");

  // Off the canvas there is nothing to pick.
  down(Qt::LeftButton, at(2, 2), Qt::LeftButton);
  const double ch = canvas()->cellHeight();
  const double cw = canvas()->cellWidth();
  // Two and a half cells outside, because less than one cell above or left still counts as row or
  // column 1. The four moves leave by each side in turn, and the slot must keep the a picked on
  // the press at 2,2.
  move(QPointF(-2.5 * cw, 10), Qt::LeftButton);
  move(QPointF(10, -2.5 * ch), Qt::LeftButton);
  move(QPointF(80 * cw + 3, 10), Qt::LeftButton);
  move(QPointF(10, 50 * ch + 3), Qt::LeftButton);
  EXPECT_EQ(slot(CharacterSlots::Primary), CellChar('a'));
  up(Qt::LeftButton, at(2, 2), Qt::NoButton);

  EXPECT_TRUE(log.cells.empty());
  EXPECT_EQ(w->characters().active(), CharacterSlots::Secondary);
  EXPECT_EQ(w.currentTool(), "Picker");
}

TEST_F(Paint, TheReadoutNamesTheCellAlsoAboveAndLeftOfTheCanvas) {
  const double cw = canvas()->cellWidth();
  const double ch = canvas()->cellHeight();
  struct Case {
    QPointF pos;
    const char* text;
  };
  // The numbers follow from dividing the position by the cell size, dropping the fraction toward
  // zero and adding 1. Three pixels above the canvas give 0 and so row 1, while a cell and two
  // pixels above give -1 and so row 0. The count is not held to the grid, so the bottom right case
  // reads 51 and 81.
  const Case cases[] = {
      {at(3, 17), "Pos: Row: 3 Col: 17 "},
      {QPointF(5, -3), "Pos: Row: 1 Col: 1 "},       // less than a cell above
      {QPointF(-3, 5), "Pos: Row: 1 Col: 1 "},       // less than a cell to the left
      {QPointF(5, -ch - 2), "Pos: Row: 0 Col: 1 "},  // one to two cells above
      {QPointF(-cw - 2, -2 * ch - 2), "Pos: Row: -1 Col: 0 "},
      {QPointF(80 * cw + 1, 50 * ch + 1), "Pos: Row: 51 Col: 81 "},
  };
  for (const Case& c : cases) {
    move(c.pos, Qt::NoButton);
    EXPECT_EQ(position(), c.text) << c.pos.x() << "," << c.pos.y();
  }
  EXPECT_EQ(filledCells(), 0);
}

TEST_F(Paint, TheReadoutCountsTowardZeroFromTheCellEdgesAtEachZoom) {
  for (const int zoom : {100, 200}) {
    w->canvasPane().setZoom(zoom);
    ASSERT_EQ(canvas()->zoom(), zoom);
    // A position in cells plus pixels, and the cell it falls in.
    struct Case {
      int cells;
      double pixels;
      int cell;
    };
    // Half a pixel either side of an edge shows where the count changes. Exactly one cell in
    // already reads 2, and half a pixel less reads 1. Left of zero, one whole cell out reads 0,
    // and half a pixel nearer still reads 1.
    const Case cases[] = {{1, -0.5, 1},  {1, 0, 2},     {2, 0.5, 3},   {0, -0.5, 1},
                          {-1, 0.5, 1},  {-1, 0, 0},    {-1, -0.5, 0}, {-2, -0.5, -1},
                          {0, 1e9, 32767}, {0, -1e9, -32768}};  // far off: held to 16-bit counts
    for (const Case& c : cases) {
      const double x = c.cells * canvas()->cellWidth() + c.pixels;
      const double y = c.cells * canvas()->cellHeight() + c.pixels;
      // The other coordinate stays half a pixel inside the first cell, so just one number of the
      // readout changes at a time.
      move(QPointF(x, 0.5), Qt::NoButton);
      EXPECT_EQ(position(), QStringLiteral("Pos: Row: 1 Col: %1 ").arg(c.cell)) << zoom << " x " << x;
      move(QPointF(0.5, y), Qt::NoButton);
      EXPECT_EQ(position(), QStringLiteral("Pos: Row: %1 Col: 1 ").arg(c.cell)) << zoom << " y " << y;
    }
  }
}

TEST_F(Paint, EachEventRepaintsOnlyTheCellsItWrote) {
  PaintProbe probe;
  canvas()->installEventFilter(&probe);
  // Repaints still waiting are let through before the region is cleared; otherwise they would be
  // counted with the first press. The same run of the event loop after each step brings in the
  // repaint that the step caused.
  QApplication::processEvents();
  QTest::mouseClick(w.button("squareTool"), Qt::LeftButton);
  QApplication::processEvents();
  const auto block = [&](int row, int col) {
    // The rectangle around two opposite corner cells covers the whole three by three block that
    // the square brush writes around a cell.
    return QRegion(canvas()->cellRect(row - 1, col - 1).united(canvas()->cellRect(row + 1, col + 1)));
  };
  probe.region = QRegion();
  down(Qt::LeftButton, at(5, 10), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(probe.region, block(5, 10));
  probe.region = QRegion();
  move(at(5, 14), Qt::LeftButton);
  QApplication::processEvents();
  QRegion path;
  // The path begins at column 11, since column 10 was painted by the press. The block around 11
  // still reaches back to 10, but column 9 must not be repainted.
  for (int col = 11; col <= 14; ++col) path += block(5, col);
  EXPECT_EQ(probe.region, path);
  probe.region = QRegion();
  move(at(12, 20), Qt::LeftButton);
  QApplication::processEvents();
  path = QRegion();
  const std::vector<drawing::Cell> cells = drawing::pathCells({5, 14}, {12, 20});
  // The first cell of the path is the start, painted by the event before, so the loop begins at 1.
  // On a slanted path the expected region is the blocks along it and not one rectangle around them
  // all.
  for (std::size_t i = 1; i < cells.size(); ++i) path += block(cells[i].row, cells[i].col);
  EXPECT_EQ(probe.region, path);
  probe.region = QRegion();
  up(Qt::LeftButton, at(12, 20), Qt::NoButton);
  move(at(14, 22), Qt::NoButton);
  QApplication::processEvents();
  EXPECT_TRUE(probe.region.isEmpty());
  // The probe is local to this test while the canvas lives on in the fixture, so the filter is
  // taken off before the probe goes.
  canvas()->removeEventFilter(&probe);
}

// ---- the slots and the palette ----

// A category picked with the keys, as the user steps through the drop-down.
void choose(QComboBox* box, int index) {
  while (box->currentIndex() < index) QTest::keyClick(box, Qt::Key_Down);
  while (box->currentIndex() > index) QTest::keyClick(box, Qt::Key_Up);
}

TEST_F(Paint, EachCategoryListsItsCodesDownAndAcrossInItsColumns) {
  struct Case {
    const char* name;
    int count, first, last, columns;
  };
  // Each category is an unbroken run of codes, so the count is the last less the first plus 1: 33
  // to 127 gives 95, and 176 to 223 gives 48.
  const Case cases[] = {{"Normal Characters", 95, 33, 127, 8},
                        {"Blocks & Lines", 48, 176, 223, 4},
                        {"All", 256, 0, 255, 18}};
  PaletteList* lst = w.palette();
  QComboBox* category = w.paletteCategory();
  ASSERT_EQ(category->count(), 3);
  for (const Case& c : cases) {
    choose(category, category->findText(c.name));
    ASSERT_EQ(category->currentText(), c.name);
    ASSERT_EQ(lst->count(), c.count) << c.name;
    EXPECT_EQ(lst->codeAt(0), c.first) << c.name;
    EXPECT_EQ(lst->codeAt(c.count - 1), c.last) << c.name;
    for (int i = 1; i < c.count; ++i) EXPECT_EQ(lst->codeAt(i), lst->codeAt(i - 1) + 1);
    EXPECT_EQ(lst->currentRow(), -1) << "nothing chosen yet";

    // Exactly the given number of columns fits the width.
    const int colWidth = lst->visualItemRect(lst->item(0)).width();
    // The division drops the rest, so some width may be left over as long as it is less than one
    // more column.
    const int shown = lst->viewport()->width() / colWidth;
    EXPECT_EQ(shown, c.columns) << c.name;

    // Items run down a column, then on at the top of the next.
    int perColumn = 0;
    while (perColumn < c.count && lst->visualItemRect(lst->item(perColumn)).left() == 0) ++perColumn;
    ASSERT_GT(perColumn, 1);
    for (int i = 0; i < c.count; ++i) {
      // With 12 items to a column, for instance, item 14 would stand in column 1 at row 2, both
      // counted from 0. The positions are relative to the viewport, so this holds while the list
      // is not scrolled.
      const QRect r = lst->visualItemRect(lst->item(i));
      EXPECT_EQ(r.left(), (i / perColumn) * colWidth) << c.name << i;
      EXPECT_EQ(r.top(), (i % perColumn) * r.height()) << c.name << i;
    }
    // Rounds up, so a last column that is only partly filled counts as well: 95 items at 12 to a
    // column need 8.
    const int used = (c.count + perColumn - 1) / perColumn;
    std::set<int> visible;
    for (int i = 0; i < c.count; ++i) {
      const QRect r = lst->visualItemRect(lst->item(i));
      // Items of one column share their left edge, so the set of edges counts columns. A column
      // cut off at the border is not counted, because the whole item must lie inside.
      if (lst->viewport()->rect().contains(r)) visible.insert(r.left());
    }
    EXPECT_EQ(int(visible.size()), std::min(used, c.columns)) << c.name;
    if (c.count == 256) {
      EXPECT_GT(used, c.columns) << "the rest scroll sideways";
    }
  }
}

TEST_F(Paint, PaletteItemsShowTheirGlyphs) {
  choose(w.paletteCategory(), w.paletteCategory()->findText("Blocks & Lines"));
  PaletteList* lst = w.palette();
  ASSERT_EQ(lst->codeAt(0), 176);
  QApplication::processEvents();
  const QImage shot = lst->viewport()->grab().toImage();
  const QColor face = lst->palette().color(QPalette::Button);
  // Counts the pixels of an item that differ from the button colour. Item positions are used
  // directly as image positions, which needs one image pixel for each widget pixel.
  auto inked = [&](int index) {
    const QRect r = lst->visualItemRect(lst->item(index));
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += shot.pixelColor(x, y) != face;
    return n;
  };
  const int full = lst->glyphFont().cellWidth() * lst->glyphFont().cellHeight();
  // The list begins at code 176, so a code less 176 is its item. The full block must cover nine
  // tenths of a glyph's cell, while the shade must lie between an eighth and a half, which tells a
  // pattern from both a blank and a solid block.
  EXPECT_GE(inked(219 - 176), full * 9 / 10);  // the full block fills its cell
  EXPECT_GT(inked(176 - 176), full / 8);       // light shade
  EXPECT_LT(inked(176 - 176), full / 2);
  EXPECT_GT(inked(205 - 176), 0);  // a double line
}

TEST_F(Paint, AClickedPaletteItemFillsTheActiveSlotOnly) {
  PaletteList* lst = w.palette();
  // The item is scrolled into view first, because the whole set is wider than the list and a click
  // on a hidden item would miss. In this category the item number is also the code, so 65 gives A.
  auto clickCode = [&](int index) {
    lst->scrollToItem(lst->item(index));
    QTest::mouseClick(lst->viewport(), Qt::LeftButton, {}, lst->visualItemRect(lst->item(index)).center());
  };
  QTest::mouseClick(w.slotGlyph(2), Qt::LeftButton);
  ASSERT_EQ(w->characters().active(), CharacterSlots::Secondary);
  clickCode(65);
  EXPECT_EQ(slot(CharacterSlots::Secondary), CellChar('A'));
  EXPECT_EQ(w.slotGlyph(2)->codes(), QByteArray("A"));
  EXPECT_EQ(w.slotCode(2)->text(), "65");
  EXPECT_EQ(slot(CharacterSlots::Primary), CellChar('L'));
  EXPECT_EQ(w->characters().active(), CharacterSlots::Secondary);

  // Code 0 is a blank item and puts the character of code 0 in the slot.
  EXPECT_TRUE(lst->item(0)->text().isEmpty());
  clickCode(0);
  EXPECT_EQ(slot(CharacterSlots::Secondary), CellChar(0));
  EXPECT_EQ(w.slotGlyph(2)->codes(), QByteArray(1, '\0'));
  EXPECT_EQ(w.slotCode(2)->text(), "0");

  QTest::mouseClick(w.slotBox(1), Qt::LeftButton, {}, QPoint(2, 2));
  clickCode(250);
  EXPECT_EQ(slot(CharacterSlots::Primary), CellChar(250));
  EXPECT_EQ(w.slotCode(1)->text(), "250");
  EXPECT_EQ(slot(CharacterSlots::Secondary), CellChar(0));

  // Choosing the same category again rebuilds it with nothing chosen.
  QTest::keyClick(w.paletteCategory(), Qt::Key_Down);
  // Down leaves the category and Up returns to it. The list is built anew each time, so the choice
  // of item 250 must not survive.
  QTest::keyClick(w.paletteCategory(), Qt::Key_Up);
  EXPECT_EQ(lst->count(), 256);
  EXPECT_EQ(lst->currentRow(), -1);
}

TEST_F(Paint, ClickingABoxOrItsGlyphSelectsThatSlot) {
  struct Step {
    QWidget* target;
    int slot;
  };
  // The second click on the same glyph shows that a click selects and does not switch back and
  // forth. The remaining steps reach each slot through its box as well as its glyph.
  const Step steps[] = {
      {w.slotGlyph(2), 2}, {w.slotGlyph(2), 2}, {w.slotBox(1), 1}, {w.slotBox(2), 2}, {w.slotGlyph(1), 1}};
  for (const Step& s : steps) {
    QTest::mouseClick(s.target, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(w->characters().active(), CharacterSlots::Slot(s.slot));
    EXPECT_EQ(w.slotBox(s.slot)->color(), kCyan) << s.slot;
    // The slots are numbered 1 and 2, so 3 less one of them is the other.
    EXPECT_EQ(w.slotBox(3 - s.slot)->color(), buttonFace()) << s.slot;
  }
}

}  // namespace
