#include "app/KeyedToolbar.h"
#include "app/Widgets.h"
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "canvas/Units.h"
#include "model/Tools.h"
#include "paint/PaletteList.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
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

class Paint : public ::testing::Test {
 protected:
  void SetUp() override {
    log = std::make_unique<WriteLog>();
    w->picture.addObserver(log.get());
    w->SetSlotChar(CellChar('L'), 1);
    w->SetSlotChar(CellChar('R'), 2);
  }
  void TearDown() override { w->picture.removeObserver(log.get()); }

  CanvasView* canvas() { return w->pic_Image; }
  // The middle of a cell, in canvas pixels.
  QPointF at(int row, int col) {
    return QPointF((col - 1 + 0.5) * canvas()->cellPixelWidth(), (row - 1 + 0.5) * canvas()->cellPixelHeight());
  }
  void send(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, pos, canvas()->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &e);
  }
  void down(Qt::MouseButton b, QPointF pos, Qt::MouseButtons held) { send(QEvent::MouseButtonPress, pos, b, held); }
  void move(QPointF pos, Qt::MouseButtons held) { send(QEvent::MouseMove, pos, Qt::NoButton, held); }
  void up(Qt::MouseButton b, QPointF pos, Qt::MouseButtons held) { send(QEvent::MouseButtonRelease, pos, b, held); }

  void clickBrush(const char* key) {
    QTest::mouseClick(w->tlb_Editor->ButtonByKey(key)->Widget(), Qt::LeftButton);
  }
  CellChar cell(int row, int col) { return w->sCells.at(row, col); }
  int filledCells() {
    int n = 0;
    for (int r = 1; r <= w->iRows; ++r)
      for (int c = 1; c <= w->iCols; ++c) n += cell(r, c).has_value();
    return n;
  }

  Window w;
  std::unique_ptr<WriteLog> log;
};

TEST_F(Paint, StartsWithThePointBrushAndTheFullBlockInTheActiveFirstSlot) {
  Window fresh;
  EXPECT_EQ(fresh->lBrush, 0);
  EXPECT_TRUE(fresh->sCheckedBrushKey.isEmpty());
  EXPECT_TRUE(fresh->tlb_Editor->ButtonByKey("Brush_Point")->Checked());
  EXPECT_TRUE(fresh->tlb_Editor->ButtonByKey("Brush_Point")->Widget()->isChecked());
  EXPECT_EQ(fresh->iActiveSlot, 1);
  EXPECT_EQ(fresh->pic_Char[1]->BackColor(), 0x00FFFF00u);
  EXPECT_EQ(fresh->pic_Char[2]->BackColor(), units::kButtonFace);
  EXPECT_EQ(fresh->sSlotChar[1], CellChar(219));
  EXPECT_EQ(fresh->sSlotChar[2], CellChar(' '));
  EXPECT_EQ(fresh->lbl_Char[1]->Caption(), QByteArray(1, char(219)));
  EXPECT_EQ(fresh->lbl_CharAsc[1]->text(), "219");
  EXPECT_EQ(fresh->lbl_CharAsc[2]->text(), "32");
  EXPECT_EQ(fresh->lbl_Pos->text(), "Pos:");
  EXPECT_EQ(fresh->cbo_Palette->currentText(), "All");
  EXPECT_EQ(fresh->lst_Palette->count(), 256);
  EXPECT_EQ(fresh->iStrokeButton, 0);
}

TEST_F(Paint, EachBrushWritesItsCellsInOrderAndOnlyThoseInsideTheGrid) {
  const std::vector<Cell> point = {{0, 0}};
  const std::vector<Cell> circle = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  const std::vector<Cell> square = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  struct Brush { const char* key; const std::vector<Cell>* shape; };
  const Brush brushes[] = {{"Brush_Point", &point}, {"Brush_Square", &square}, {"Brush_Circle", &circle}};
  const Cell places[] = {{5, 10}, {1, 10}, {20, 1}, {1, 1}, {50, 80}, {50, 40}};
  for (const Brush& b : brushes) {
    clickBrush(b.key);
    for (const Cell& p : places) {
      w->SetDimensions(50, 80, false);
      log->cells.clear();
      QTest::mousePress(canvas(), Qt::LeftButton, {}, at(p.first, p.second).toPoint());
      std::vector<Cell> expected;
      for (const Cell& o : *b.shape) {
        const Cell c{p.first + o.first, p.second + o.second};
        if (c.first >= 1 && c.first <= 50 && c.second >= 1 && c.second <= 80) expected.push_back(c);
      }
      EXPECT_EQ(log->cells, expected) << b.key << " at " << p.first << "," << p.second;
      for (const Cell& c : expected) EXPECT_EQ(cell(c.first, c.second), CellChar('L')) << b.key;
      EXPECT_EQ(filledCells(), int(expected.size())) << b.key;
      QTest::mouseRelease(canvas(), Qt::LeftButton, {}, at(p.first, p.second).toPoint());
      EXPECT_EQ(log->cells.size(), expected.size()) << "a release paints nothing";
    }
  }
}

TEST_F(Paint, TheRightButtonLaysSlotTwoWhicheverSlotIsActive) {
  for (const std::int16_t active : {std::int16_t(1), std::int16_t(2)}) {
    w->SelectCharSlot(active);
    w->SetDimensions(50, 80, false);
    QTest::mouseClick(canvas(), Qt::RightButton, {}, at(10, 10).toPoint());
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, at(12, 12).toPoint());
    EXPECT_EQ(cell(10, 10), CellChar('R')) << active;
    EXPECT_EQ(cell(12, 12), CellChar('L')) << active;
    EXPECT_EQ(w->iActiveSlot, active);
  }
}

TEST_F(Paint, ADragPaintsTheWholePathBetweenEventsAndHoveringOnlyTracks) {
  move(at(3, 3), Qt::NoButton);
  EXPECT_EQ(filledCells(), 0);
  EXPECT_EQ(w->lbl_Pos->text(), "Pos: Row: 3 Col: 3 ");
  down(Qt::LeftButton, at(3, 3), Qt::LeftButton);
  move(at(3, 6), Qt::LeftButton);
  move(at(4, 9), Qt::LeftButton);
  move(at(4, 9), Qt::LeftButton);  // no way to go: the cell itself again
  move(at(1, 9), Qt::LeftButton);
  const std::vector<Cell> path = {{3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}, {4, 8}, {4, 9}, {4, 9}, {3, 9}, {2, 9}, {1, 9}};
  EXPECT_EQ(log->cells, path);
  up(Qt::LeftButton, at(8, 8), Qt::NoButton);
  EXPECT_EQ(w->lbl_Pos->text(), "Pos: Row: 8 Col: 8 ");
  move(at(9, 9), Qt::NoButton);
  EXPECT_EQ(log->cells.size(), path.size());
  EXPECT_EQ(w->iStrokeButton, 0);
}

TEST_F(Paint, AMiddleButtonStopsTheStrokeUntilTheNextMainButtonGoesDown) {
  down(Qt::LeftButton, at(5, 5), Qt::LeftButton);
  down(Qt::MiddleButton, at(5, 6), Qt::LeftButton | Qt::MiddleButton);
  EXPECT_EQ(w->iStrokeButton, 4);
  move(at(5, 7), Qt::LeftButton | Qt::MiddleButton);
  up(Qt::MiddleButton, at(5, 8), Qt::LeftButton);
  move(at(5, 9), Qt::LeftButton);  // left still held, yet no stroke
  EXPECT_EQ(log->cells, (std::vector<Cell>{{5, 5}}));
  down(Qt::LeftButton, at(6, 6), Qt::LeftButton);
  EXPECT_EQ(cell(6, 6), CellChar('L'));
}

TEST_F(Paint, ASecondButtonTakesTheStrokeOverAndEitherReleaseEndsIt) {
  down(Qt::LeftButton, at(5, 5), Qt::LeftButton);
  down(Qt::RightButton, at(5, 6), Qt::LeftButton | Qt::RightButton);
  EXPECT_EQ(w->iStrokeButton, 2);
  EXPECT_EQ(cell(5, 6), CellChar('R'));
  move(at(5, 7), Qt::LeftButton | Qt::RightButton);  // both held: the stroke's own slot
  EXPECT_EQ(cell(5, 7), CellChar('R'));
  up(Qt::LeftButton, at(5, 8), Qt::RightButton);
  move(at(5, 9), Qt::RightButton);
  EXPECT_EQ(log->cells, (std::vector<Cell>{{5, 5}, {5, 6}, {5, 7}}));  // the path starts again at the press
  EXPECT_EQ(w->iStrokeButton, 0);

  // A move that reports no button during a stroke also keeps to its slot.
  down(Qt::LeftButton, at(7, 1), Qt::LeftButton);
  move(at(7, 2), Qt::NoButton);
  EXPECT_EQ(cell(7, 2), CellChar('L'));
}

TEST_F(Paint, ThePickerTakesCellsIntoTheButtonsSlot) {
  clickBrush("Brush_Picker");
  ASSERT_EQ(w->lBrush, 3);
  w->SetCell(2, 2, CellChar('a'));
  w->SetCell(2, 3, CellChar('b'));
  w->SetCell(2, 4, CellChar(178));
  w->SetCell(4, 4, CellChar('z'));
  w->SelectCharSlot(2);
  log->cells.clear();

  down(Qt::LeftButton, at(2, 2), Qt::LeftButton);
  move(at(2, 3), Qt::LeftButton);
  move(at(2, 4), Qt::LeftButton);
  EXPECT_EQ(w->sSlotChar[1], CellChar(178));  // the last cell passed over
  EXPECT_EQ(w->lbl_CharAsc[1]->text(), "178");
  up(Qt::LeftButton, at(4, 4), Qt::NoButton);
  EXPECT_EQ(w->sSlotChar[1], CellChar(178));

  QTest::mouseClick(canvas(), Qt::RightButton, {}, at(4, 4).toPoint());
  EXPECT_EQ(w->sSlotChar[2], CellChar('z'));
  EXPECT_EQ(w->lbl_Char[2]->Caption(), QByteArray("z"));

  // An empty cell empties the slot; its code reads 0.
  QTest::mouseClick(canvas(), Qt::RightButton, {}, at(9, 9).toPoint());
  EXPECT_EQ(w->sSlotChar[2], CellChar());
  EXPECT_TRUE(w->lbl_Char[2]->Caption().isEmpty());
  EXPECT_EQ(w->lbl_CharAsc[2]->text(), "0");

  // Off the canvas there is nothing to pick.
  down(Qt::LeftButton, at(2, 2), Qt::LeftButton);
  const int ch = canvas()->cellPixelHeight();
  const int cw = canvas()->cellPixelWidth();
  move(QPointF(-2.5 * cw, 10), Qt::LeftButton);
  move(QPointF(10, -2.5 * ch), Qt::LeftButton);
  move(QPointF(80 * cw + 3, 10), Qt::LeftButton);
  move(QPointF(10, 50 * ch + 3), Qt::LeftButton);
  EXPECT_EQ(w->sSlotChar[1], CellChar('a'));
  up(Qt::LeftButton, at(2, 2), Qt::NoButton);

  EXPECT_TRUE(log->cells.empty());
  EXPECT_EQ(w->iActiveSlot, 2);
  EXPECT_EQ(w->lBrush, 3);
}

TEST_F(Paint, TheReadoutNamesTheCellAlsoAboveAndLeftOfTheCanvas) {
  const double cw = canvas()->cellPixelWidth();
  const double ch = canvas()->cellPixelHeight();
  struct Case { QPointF pos; const char* text; };
  const Case cases[] = {
      {at(3, 17), "Pos: Row: 3 Col: 17 "},
      {QPointF(5, -3), "Pos: Row: 1 Col: 1 "},            // less than a cell above
      {QPointF(-3, 5), "Pos: Row: 1 Col: 1 "},            // less than a cell to the left
      {QPointF(5, -ch - 2), "Pos: Row: 0 Col: 1 "},       // one to two cells above
      {QPointF(-cw - 2, -2 * ch - 2), "Pos: Row: -1 Col: 0 "},
      {QPointF(80 * cw + 1, 50 * ch + 1), "Pos: Row: 51 Col: 81 "},
  };
  for (const Case& c : cases) {
    move(c.pos, Qt::NoButton);
    EXPECT_EQ(w->lbl_Pos->text(), c.text) << c.pos.x() << "," << c.pos.y();
  }
  EXPECT_EQ(filledCells(), 0);
}

TEST_F(Paint, PositionsRoundHalfToEvenBeforeTheTruncatingDivision) {
  // An odd cell size puts cell borders where the two ways of rounding halves part.
  const std::int32_t width = w->iCellWidth, height = w->iCellHeight;
  w->iCellWidth = 9;
  w->iCellHeight = 9;
  struct Case { float pos; int cell; };
  const Case cases[] = {{8.5f, 1}, {7.5f, 1}, {9.5f, 2}, {26.5f, 3}, {17.5f, 3}, {-0.5f, 1},
                        {-4.0f, 1}, {-8.5f, 1}, {-9.5f, 0}, {-17.5f, -1}};
  for (const Case& c : cases) {
    w->HandleImageMouse(1, 0, c.pos, 0);
    EXPECT_EQ(w->lbl_Pos->text(), QStringLiteral("Pos: Row: 1 Col: %1 ").arg(c.cell)) << c.pos;
    w->HandleImageMouse(1, 0, 0, c.pos);
    EXPECT_EQ(w->lbl_Pos->text(), QStringLiteral("Pos: Row: %1 Col: 1 ").arg(c.cell)) << c.pos;
  }
  w->iCellWidth = width;
  w->iCellHeight = height;
}

TEST_F(Paint, EachEventRepaintsOnlyTheCellsItWrote) {
  PaintProbe probe;
  canvas()->installEventFilter(&probe);
  QApplication::processEvents();
  clickBrush("Brush_Square");
  QApplication::processEvents();
  const auto block = [&](int row, int col) {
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
  for (int col = 11; col <= 14; ++col) path += block(5, col);
  EXPECT_EQ(probe.region, path);
  probe.region = QRegion();
  move(at(12, 20), Qt::LeftButton);
  QApplication::processEvents();
  path = QRegion();
  const std::vector<tools::Cell> cells = tools::pathCells({5, 14}, {12, 20});
  for (std::size_t i = 1; i < cells.size(); ++i) path += block(cells[i].row, cells[i].col);
  EXPECT_EQ(probe.region, path);
  probe.region = QRegion();
  up(Qt::LeftButton, at(12, 20), Qt::NoButton);
  move(at(14, 22), Qt::NoButton);
  QApplication::processEvents();
  EXPECT_TRUE(probe.region.isEmpty());
  canvas()->removeEventFilter(&probe);
}

// ---- the slots and the palette ----

void choose(QComboBox* cbo, int index) {
  while (cbo->currentIndex() < index) QTest::keyClick(cbo, Qt::Key_Down);
  while (cbo->currentIndex() > index) QTest::keyClick(cbo, Qt::Key_Up);
}

TEST_F(Paint, EachCategoryListsItsCodesDownAndAcrossInItsColumns) {
  struct Case { const char* name; int count, first, last, columns; };
  const Case cases[] = {{"Normal Characters", 95, 33, 127, 8},
                        {"Blocks & Lines", 48, 176, 223, 4},
                        {"All", 256, 0, 255, 18}};
  PaletteList* lst = w->lst_Palette;
  ASSERT_EQ(w->cbo_Palette->count(), 3);
  for (const Case& c : cases) {
    choose(w->cbo_Palette, w->cbo_Palette->findText(c.name));
    ASSERT_EQ(w->cbo_Palette->currentText(), c.name);
    ASSERT_EQ(lst->count(), c.count) << c.name;
    EXPECT_EQ(lst->CodeAt(0), c.first) << c.name;
    EXPECT_EQ(lst->CodeAt(c.count - 1), c.last) << c.name;
    for (int i = 1; i < c.count; ++i) EXPECT_EQ(lst->CodeAt(i), lst->CodeAt(i - 1) + 1);
    EXPECT_EQ(lst->currentRow(), -1) << "nothing chosen yet";

    // Exactly the given number of columns fits the width.
    const int colWidth = lst->visualItemRect(lst->item(0)).width();
    const int shown = lst->viewport()->width() / colWidth;
    EXPECT_EQ(shown, c.columns) << c.name;

    // Items run down a column, then on at the top of the next.
    int perColumn = 0;
    while (perColumn < c.count && lst->visualItemRect(lst->item(perColumn)).left() == 0) ++perColumn;
    ASSERT_GT(perColumn, 1);
    for (int i = 0; i < c.count; ++i) {
      const QRect r = lst->visualItemRect(lst->item(i));
      EXPECT_EQ(r.left(), (i / perColumn) * colWidth) << c.name << i;
      EXPECT_EQ(r.top(), (i % perColumn) * r.height()) << c.name << i;
    }
    const int used = (c.count + perColumn - 1) / perColumn;
    std::set<int> visible;
    for (int i = 0; i < c.count; ++i) {
      const QRect r = lst->visualItemRect(lst->item(i));
      if (lst->viewport()->rect().contains(r)) visible.insert(r.left());
    }
    EXPECT_EQ(int(visible.size()), std::min(used, c.columns)) << c.name;
    if (c.count == 256) {
      EXPECT_GT(used, c.columns) << "the rest scroll sideways";
    }
  }
}

TEST_F(Paint, PaletteItemsShowTheirGlyphs) {
  choose(w->cbo_Palette, 2);
  PaletteList* lst = w->lst_Palette;
  QApplication::processEvents();
  const QImage shot = lst->viewport()->grab().toImage();
  const QColor face = lst->palette().color(QPalette::Button);
  auto inked = [&](int index) {
    const QRect r = lst->visualItemRect(lst->item(index));
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += shot.pixelColor(x, y) != face;
    return n;
  };
  const int full = lst->glyphFont().cellWidth() * lst->glyphFont().cellHeight();
  EXPECT_GE(inked(219 - 176), full * 9 / 10);  // the full block fills its cell
  EXPECT_GT(inked(176 - 176), full / 8);       // light shade
  EXPECT_LT(inked(176 - 176), full / 2);
  EXPECT_GT(inked(205 - 176), 0);  // a double line
}

TEST_F(Paint, AClickedPaletteItemFillsTheActiveSlotOnly) {
  PaletteList* lst = w->lst_Palette;
  auto clickCode = [&](int index) {
    lst->scrollToItem(lst->item(index));
    QTest::mouseClick(lst->viewport(), Qt::LeftButton, {}, lst->visualItemRect(lst->item(index)).center());
  };
  QTest::mouseClick(w->lbl_Char[2], Qt::LeftButton);
  ASSERT_EQ(w->iActiveSlot, 2);
  clickCode(65);
  EXPECT_EQ(w->sSlotChar[2], CellChar('A'));
  EXPECT_EQ(w->lbl_Char[2]->Caption(), QByteArray("A"));
  EXPECT_EQ(w->lbl_CharAsc[2]->text(), "65");
  EXPECT_EQ(w->sSlotChar[1], CellChar('L'));
  EXPECT_EQ(w->iActiveSlot, 2);

  // Code 0 is a blank item and puts the character of code 0 in the slot.
  EXPECT_TRUE(lst->item(0)->text().isEmpty());
  clickCode(0);
  EXPECT_EQ(w->sSlotChar[2], CellChar(0));
  EXPECT_EQ(w->lbl_Char[2]->Caption(), QByteArray(1, '\0'));
  EXPECT_EQ(w->lbl_CharAsc[2]->text(), "0");

  QTest::mouseClick(w->pic_Char[1], Qt::LeftButton, {}, QPoint(2, 2));
  clickCode(250);
  EXPECT_EQ(w->sSlotChar[1], CellChar(250));
  EXPECT_EQ(w->lbl_CharAsc[1]->text(), "250");
  EXPECT_EQ(w->sSlotChar[2], CellChar(0));

  // Choosing the same category again rebuilds it with nothing chosen.
  QTest::keyClick(w->cbo_Palette, Qt::Key_Down);
  QTest::keyClick(w->cbo_Palette, Qt::Key_Up);
  EXPECT_EQ(lst->count(), 256);
  EXPECT_EQ(lst->currentRow(), -1);
}

TEST_F(Paint, ClickingABoxOrItsLabelSelectsThatSlot) {
  struct Step { QWidget* target; std::int16_t slot; };
  const Step steps[] = {{w->lbl_Char[2], 2}, {w->lbl_Char[2], 2}, {w->pic_Char[1], 1},
                        {w->pic_Char[2], 2}, {w->lbl_Char[1], 1}};
  for (const Step& s : steps) {
    QTest::mouseClick(s.target, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(w->iActiveSlot, s.slot);
    EXPECT_EQ(w->pic_Char[s.slot]->BackColor(), 0x00FFFF00u);
    EXPECT_EQ(w->pic_Char[3 - s.slot]->BackColor(), units::kButtonFace);
  }
}

// ---- the brush bar ----

TEST(BrushBar, CheckedButtonsAfterEachClickSequence) {
  struct Case {
    std::vector<const char*> clicks;
    std::set<QString> checked;
    std::int32_t brush;
    const char* remembered;
  };
  const Case cases[] = {
      {{}, {"Brush_Point"}, 0, ""},
      {{"Brush_Square"}, {"Brush_Square"}, 1, "Brush_Square"},
      {{"Brush_Square", "Brush_Square"}, {"Brush_Square"}, 1, "Brush_Square"},
      {{"Brush_Picker"}, {"Brush_Picker"}, 3, "Brush_Picker"},
      {{"Brush_Circle", "Brush_Point"}, {"Brush_Point"}, 0, "Brush_Point"},
      {{"ico-pick"}, {"ico-pick", "Brush_Point"}, 0, "ico-pick"},
      {{"ico-pick", "Brush_Circle"}, {"Brush_Circle"}, 2, "Brush_Circle"},
      {{"Brush_Square", "ico-pick"}, {"ico-pick"}, 1, "ico-pick"},
  };
  for (const Case& c : cases) {
    Window w;
    QString sequence;
    for (const char* key : c.clicks) {
      QTest::mouseClick(w->tlb_Editor->ButtonByKey(key)->Widget(), Qt::LeftButton);
      sequence += QString::fromLatin1(key) + ' ';
    }
    const std::string where = sequence.toStdString();
    EXPECT_EQ(w->lBrush, c.brush) << where;
    EXPECT_EQ(w->sCheckedBrushKey, c.remembered) << where;
    for (int i = 0; i < w->tlb_Editor->ButtonCount(); ++i) {
      KeyedToolbar::Button& b = w->tlb_Editor->ButtonAt(i);
      EXPECT_EQ(b.Checked(), c.checked.count(b.Key()) == 1) << where << b.Key().toStdString();
      EXPECT_EQ(b.Widget()->isChecked(), b.Checked()) << where << b.Key().toStdString();
    }
  }
}

TEST(BrushBar, SetBrushChecksByKeyAndKeepsAnyKind) {
  Window w;
  QTest::mouseClick(w->tlb_Editor->ButtonByKey("Brush_Square")->Widget(), Qt::LeftButton);
  w->SetBrush(2);
  EXPECT_TRUE(w->tlb_Editor->ButtonByKey("Brush_Circle")->Widget()->isChecked());
  EXPECT_FALSE(w->tlb_Editor->ButtonByKey("Brush_Square")->Checked());
  EXPECT_EQ(w->sCheckedBrushKey, "Brush_Square");
  w->SetBrush(12);  // no button for it, and nothing paints
  EXPECT_EQ(w->lBrush, 12);
  EXPECT_TRUE(w->tlb_Editor->ButtonByKey("Brush_Circle")->Checked());
  QTest::mouseClick(w->pic_Image, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_FALSE(w->sCells.at(1, 1).has_value());
}

TEST(BrushBar, ButtonsAreMadeAsTheLayoutNamesThem) {
  Window w;
  struct Case { const char* key; const char* tip; int group; };
  const Case editor[] = {{"ico-pick", "ico-pick", 0},
                         {"Brush_Point", "Point (P)", 1},
                         {"Brush_Square", "Square (Q)", 1},
                         {"Brush_Circle", "Circle (C)", 1},
                         {"Brush_Picker", "Picker (K)", 1},
                         {"Tool_Line", "Line (L); Shift keeps it straight or diagonal", 1},
                         {"Tool_Box", "Box (R)", 1},
                         {"Tool_Fill", "Fill (F)", 1},
                         {"Tool_Select", "Select (S); flip left to right (H), top to bottom (V)", 1},
                         {"Tool_Text", "Text (T)", 1},
                         {"Tool_Style", "Box and line style: single lines (B); hold Alt to draw without joining", 0}};
  ASSERT_EQ(w->tlb_Editor->ButtonCount(), int(std::size(editor)));
  for (int i = 0; i < int(std::size(editor)); ++i) {
    EXPECT_EQ(w->tlb_Editor->ButtonAt(i).Key(), editor[i].key);
    EXPECT_EQ(w->tlb_Editor->ButtonAt(i).Widget()->toolTip(), editor[i].tip);
    EXPECT_EQ(w->tlb_Editor->ButtonAt(i).GroupId(), editor[i].group);
    if (i > 0) {
      EXPECT_FALSE(w->tlb_Editor->ButtonAt(i).Widget()->icon().isNull()) << editor[i].key;
    }
  }
  EXPECT_EQ(w->tlb_Editor->ButtonAt(4).Widget()->iconSize(), QSize(28, 28));
  const char* const files[][2] = {
      {"new", "New (Ctrl+N)"}, {"open", "Open (Ctrl+O)"}, {"save", "Save as (Ctrl+Shift+S)"}, {"undo", "Undo (Ctrl+Z)"}, {"redo", "Redo (Ctrl+Y, Ctrl+Shift+Z)"},
      {"export", "Export as PNG (Ctrl+E)"}, {"zoom_in", "Zoom in (Ctrl++, Ctrl+=)"}, {"zoom_out", "Zoom out (Ctrl+-)"}};
  ASSERT_EQ(w->tlb_Source->ButtonCount(), 8);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(w->tlb_Source->ButtonAt(i).Key(), files[i][0]);
    EXPECT_EQ(w->tlb_Source->ButtonAt(i).Widget()->toolTip(), files[i][1]);
    EXPECT_EQ(w->tlb_Source->ButtonAt(i).GroupId(), 0);
    EXPECT_FALSE(w->tlb_Source->ButtonAt(i).Widget()->icon().isNull());
  }
}

}  // namespace
