// The canvas pane's workspace look: a small picture centred in its frame,
// the bars only where the picture is larger, and the rulers of column and
// row numbers lined up with the cells and marking the one under the pointer.
#include "canvas/CanvasPane.h"
#include "canvas/CanvasRuler.h"
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "support/Fixtures.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kBar = 17;  // the bars' thickness beside the frame

struct Pane {
  Picture picture;
  QWidget top;
  CanvasPane* pane;
  Pane(int rows, int cols, QSize size, bool centred, bool rulers) {
    EXPECT_TRUE(picture.resize(rows, cols, false));
    pane = new CanvasPane(&top, picture, GlyphFont::forPoints(6));
    pane->setCentred(centred);
    pane->setRulersShown(rulers);
    top.resize(size);
    pane->resize(size);
    top.show();
    (void)QTest::qWaitForWindowExposed(&top);
    pane->showFromTop();
  }
  CanvasView* canvas() const { return pane->canvas(); }
  QRect frame() const { return pane->frame()->geometry(); }
  bool across() const { return pane->horizontalBar()->isVisible(); }
  bool down() const { return pane->verticalBar()->isVisible(); }
  void hover(int row, int col) {
    const QPointF at = canvas()->cellRect(row, col).center();
    QMouseEvent e(QEvent::MouseMove, at, canvas()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(canvas(), &e);
  }
};

TEST(CentredCanvas, BarsShowOnlyWherePictureIsLarger) {
  // The Terminus cells are 6 by 12; the pane 400 by 300.
  struct Case {
    int rows, cols;
    bool across, down;
  };
  const Case cases[] = {
      {10, 20, false, false},   // 120 x 120: fits both ways
      {25, 66, false, false},   // 396 x 300: fits exactly
      {10, 100, true, false},   // 600 wide, 120 high
      {40, 20, false, true},    // 120 wide, 480 high
      {24, 100, true, true},    // 288 high fits 300, not 300 less the bar
      {26, 64, true, true},     // 312 high does not fit; then 384 wide fits 400, not 400 less the bar
      {30, 100, true, true},
  };
  for (const Case& c : cases) {
    Pane p(c.rows, c.cols, QSize(400, 300), true, false);
    EXPECT_EQ(p.across(), c.across) << c.rows << "x" << c.cols;
    EXPECT_EQ(p.down(), c.down) << c.rows << "x" << c.cols;
    // The frame takes what the shown bars leave.
    EXPECT_EQ(p.frame(), QRect(0, 0, 400 - (c.down ? kBar : 0), 300 - (c.across ? kBar : 0))) << c.rows;
    const QSize picture(c.cols * 6, c.rows * 12);
    const int x = picture.width() <= p.frame().width() ? (p.frame().width() - picture.width()) / 2 : 0;
    const int y = picture.height() <= p.frame().height() ? (p.frame().height() - picture.height()) / 2 : 0;
    EXPECT_EQ(p.canvas()->pos(), QPoint(x, y)) << c.rows << "x" << c.cols;
  }
}

TEST(CentredCanvas, StaysCentredAsTheZoomAndTheSizeChange) {
  Pane p(10, 20, QSize(400, 300), true, false);
  EXPECT_EQ(p.canvas()->pos(), QPoint(140, 90));
  p.pane->setZoom(200);  // 240 x 240
  EXPECT_EQ(p.canvas()->pos(), QPoint(80, 30));
  EXPECT_FALSE(p.across() || p.down());
  p.pane->setZoom(400);  // 480 x 480: scrolled, no longer centred
  EXPECT_TRUE(p.across() && p.down());
  p.pane->horizontalBar()->setValue(50);
  EXPECT_EQ(p.canvas()->x(), -50);
  p.pane->setZoom(100);
  EXPECT_EQ(p.canvas()->pos(), QPoint(140, 90));
  p.pane->resize(200, 200);
  EXPECT_EQ(p.canvas()->pos(), QPoint(40, 40));
  // Off again: at the top left, both bars back, as it always was.
  p.pane->setCentred(false);
  EXPECT_EQ(p.canvas()->pos(), QPoint(0, 0));
  EXPECT_TRUE(p.across() && p.down());
  EXPECT_EQ(p.frame(), QRect(0, 0, 200 - kBar + 1, 200 - kBar + 1));
}

TEST(CentredCanvas, FitUsesTheWholeFrameWithNoBars) {
  Pane p(10, 20, QSize(400, 300), true, false);
  p.pane->fitToWindow();
  // 20 x 10 cells fit 400 x 300 at 254 % (15 x 30 pixel cells; at 255 % they are 31 high), centred.
  EXPECT_EQ(p.pane->zoom(), 254);
  EXPECT_FALSE(p.across() || p.down());
  EXPECT_EQ(p.canvas()->pos(), QPoint(50, 0));
}

TEST(CanvasRulers, LabelEveryStepThatLeavesRoom) {
  struct Case {
    int cell, label, step;
  };
  const Case cases[] = {{20, 10, 1}, {6, 10, 2}, {6, 12, 2}, {6, 13, 5}, {2, 18, 10}, {1, 25, 50}, {12, 12, 1}};
  for (const Case& c : cases) EXPECT_EQ(CanvasRuler::labelStep(c.cell, c.label), c.step) << c.cell << " " << c.label;
}

TEST(CanvasRulers, LineUpWithTheCellsAndFollowTheScroll) {
  Pane p(50, 100, QSize(400, 300), true, true);
  CanvasRuler* columns = p.pane->columnRuler();
  CanvasRuler* rows = p.pane->rowRuler();
  ASSERT_TRUE(columns->isVisible() && rows->isVisible());
  EXPECT_EQ(columns->objectName(), QStringLiteral("columnRuler"));
  EXPECT_EQ(rows->objectName(), QStringLiteral("rowRuler"));
  // Along the frame's top and left edges, as long as the frame.
  EXPECT_EQ(p.frame().topLeft(), QPoint(rows->width(), columns->height()));
  EXPECT_EQ(columns->geometry(), QRect(p.frame().left(), 0, p.frame().width(), columns->height()));
  EXPECT_EQ(rows->geometry(), QRect(0, p.frame().top(), rows->width(), p.frame().height()));
  auto check = [&] {
    for (int col : {1, 2, 10, 57}) {
      const QRect cell = p.canvas()->cellRect(1, col).translated(p.canvas()->pos());
      EXPECT_EQ(columns->cellSpan(col).left(), cell.left()) << col;
      EXPECT_EQ(columns->cellSpan(col).width(), cell.width()) << col;
    }
    for (int row : {1, 3, 44}) {
      const QRect cell = p.canvas()->cellRect(row, 1).translated(p.canvas()->pos());
      EXPECT_EQ(rows->cellSpan(row).top(), cell.top()) << row;
      EXPECT_EQ(rows->cellSpan(row).height(), cell.height()) << row;
    }
  };
  check();
  p.pane->horizontalBar()->setValue(37);
  p.pane->verticalBar()->setValue(61);
  check();
  p.pane->setZoom(300);
  check();
}

TEST(CanvasRulers, MarkTheCellUnderThePointer) {
  Pane p(20, 30, QSize(400, 300), true, true);
  CanvasRuler* columns = p.pane->columnRuler();
  CanvasRuler* rows = p.pane->rowRuler();
  p.hover(7, 13);
  EXPECT_EQ(columns->marked(), 13);
  EXPECT_EQ(rows->marked(), 7);
  const QColor mark = columns->palette().color(QPalette::Highlight);
  const QImage across = columns->grab().toImage();
  const QImage down = rows->grab().toImage();
  const QRect col13 = columns->cellSpan(13);
  const QRect col20 = columns->cellSpan(20);
  // The marked cell's span is filled (its number, written from two pixels
  // in, aside); another cell's is not.
  EXPECT_EQ(QColor(across.pixel(col13.left(), 1)), mark);
  EXPECT_EQ(QColor(across.pixel(col13.left() + 1, 1)), mark);
  EXPECT_NE(QColor(across.pixel(col20.left(), 1)), mark);
  EXPECT_EQ(QColor(down.pixel(1, rows->cellSpan(7).top())), mark);
  EXPECT_NE(QColor(down.pixel(1, rows->cellSpan(9).top())), mark);
  // The pointer leaves the canvas: nothing is marked.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(p.canvas(), &leave);
  EXPECT_EQ(columns->marked(), std::nullopt);
  EXPECT_EQ(rows->marked(), std::nullopt);
  // Off, the rulers go and the frame takes their room.
  p.pane->setRulersShown(false);
  EXPECT_FALSE(columns->isVisible() || rows->isVisible());
  EXPECT_EQ(p.frame().topLeft(), QPoint(0, 0));
}

TEST(CanvasRulers, WindowShowsThemInTheWorkspaceLookOnly) {
  Window w;
  QAction* rulers = w.main->rulersAction();
  ASSERT_NE(rulers, nullptr);
  EXPECT_EQ(rulers->objectName(), QStringLiteral("rulersAction"));
  auto* view = w.main->findChild<QMenu*>(QStringLiteral("viewMenu"));
  EXPECT_TRUE(view->actions().contains(rulers));
  EXPECT_FALSE(rulers->isVisible());
  EXPECT_FALSE(w.main->canvasPane().rulersShown());
  EXPECT_FALSE(w.main->canvasPane().centred());
  w.main->setWorkspaceLook(true);
  EXPECT_TRUE(rulers->isVisible());
  EXPECT_TRUE(w.main->canvasPane().rulersShown());
  EXPECT_TRUE(w.main->canvasPane().centred());
  rulers->trigger();
  EXPECT_FALSE(w.main->canvasPane().rulersShown());
  rulers->trigger();
  EXPECT_TRUE(w.main->canvasPane().rulersShown());
  w.main->setWorkspaceLook(false);
  EXPECT_FALSE(w.main->canvasPane().rulersShown());
  EXPECT_FALSE(w.main->canvasPane().centred());
  EXPECT_FALSE(rulers->isVisible());
}

}  // namespace
