// The view of the canvas: zoom steps, the pointer's cell at each zoom, the
// bars after a zoom, scaled glyphs, the canvas's edge and the wheel.
#include "canvas/CanvasPane.h"
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "canvas/ZoomedGlyphs.h"
#include "document/Document.h"
#include "support/Fixtures.h"
#include "tools/CharacterSlots.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <utility>
#include <vector>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Cell = std::pair<int, int>;
constexpr int kSteps[] = {25, 50, 100, 200, 300, 400, 600, 800};

void hover(Window& w, QPointF pos) { w.mouseAt(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton); }

// A wheel turned over a widget of the view at a place in its own pixels.
void wheel(QWidget* over, QPoint pos, QPoint delta, Qt::KeyboardModifiers mods = Qt::NoModifier,
           Qt::MouseButtons held = Qt::NoButton) {
  QWheelEvent e(QPointF(pos), QPointF(over->mapToGlobal(pos)), QPoint(), delta, held, mods, Qt::NoScrollPhase, false);
  QApplication::sendEvent(over, &e);
}

QString readout(int row, int col) { return QStringLiteral("Pos: Row: %1 Col: %2 ").arg(row).arg(col); }

// The frame's centre as the canvas sees it.
QPointF centreOnCanvas(Window& w) {
  return QPointF(w.canvasFrame()->width() / 2 - w.canvas()->x(), w.canvasFrame()->height() / 2 - w.canvas()->y());
}

QImage shown(Window& w, QRect r) { return w.canvas()->grab(r).toImage().convertToFormat(QImage::Format_RGB32); }

// A double frame with a single-line frame inside it, 4 by 4 cells from the
// corner, and below it a full block and a light shade.
void drawFrames(Window& w) {
  const std::uint8_t frame[4][4] = {{201, 205, 205, 187}, {186, 218, 191, 186}, {186, 192, 217, 186}, {200, 205, 205, 188}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) w.setCell(r + 1, c + 1, frame[r][c]);
  w.setCell(5, 1, std::uint8_t(219));
  w.setCell(5, 2, std::uint8_t(176));
}

void chooseTool(Window& w, const char* actionName) {
  QToolButton* b = w.button(actionName);
  ASSERT_NE(b, nullptr) << actionName;
  QTest::mouseClick(b, Qt::LeftButton);
}

}  // namespace

TEST(View, StepsThroughTheZoomsAndHoldsAtTheEnds) {
  Window w;
  CanvasPane& pane = w->canvasPane();
  EXPECT_EQ(pane.zoom(), 100);
  EXPECT_EQ(w.zoomLabel()->text(), "Zoom: 100%");
  QToolButton* in = w.button("zoomInAction");
  QToolButton* out = w.button("zoomOutAction");
  ASSERT_NE(in, nullptr);
  ASSERT_NE(out, nullptr);
  for (const int z : {200, 300, 400, 600, 800, 800}) {
    QTest::mouseClick(in, Qt::LeftButton);
    EXPECT_EQ(pane.zoom(), z);
    EXPECT_EQ(w.zoomLabel()->text(), QStringLiteral("Zoom: %1%").arg(z));
  }
  EXPECT_FALSE(in->isEnabled());
  EXPECT_FALSE(w.action("zoomInAction")->isEnabled());
  EXPECT_TRUE(out->isEnabled());
  for (const int z : {600, 400, 300, 200, 100, 50, 25, 25}) {
    pane.zoomOut();
    EXPECT_EQ(pane.zoom(), z);
    EXPECT_EQ(w.zoomLabel()->text(), QStringLiteral("Zoom: %1%").arg(z));
  }
  EXPECT_FALSE(out->isEnabled());
  EXPECT_FALSE(w.action("zoomOutAction")->isEnabled());
  EXPECT_TRUE(in->isEnabled());
  w.action("zoomResetAction")->trigger();
  EXPECT_EQ(pane.zoom(), 100);
  EXPECT_EQ(w.zoomLabel()->text(), "Zoom: 100%");
  EXPECT_TRUE(in->isEnabled());
  EXPECT_TRUE(out->isEnabled());
  // Only the steps are zooms.
  for (const int odd : {0, 150, 1600, 20, -100}) {
    pane.setZoom(odd);
    EXPECT_EQ(pane.zoom(), 100) << odd;
    EXPECT_EQ(w.canvas()->zoom(), 100) << odd;
  }
}

TEST(View, KeysZoomTheWholeWindowAndTooltipsNameThem) {
  Window w;
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.main.get()));
  // A focused text box lets the zoom keys through.
  QLineEdit* rows = w.rowsEdit();
  rows->setFocus();
  struct Case { Qt::Key key; int expected; };
  const Case cases[] = {{Qt::Key_Equal, 200}, {Qt::Key_Plus, 300}, {Qt::Key_Minus, 200}, {Qt::Key_0, 100},
                        {Qt::Key_Minus, 50}, {Qt::Key_Minus, 25}, {Qt::Key_Minus, 25}, {Qt::Key_0, 100}};
  for (const Case& c : cases) {
    QTest::keyClick(rows, c.key, Qt::ControlModifier);
    EXPECT_EQ(w->canvasPane().zoom(), c.expected) << c.key;
  }
  // The keypad's plus and minus do the same.
  QTest::keyClick(rows, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(w->canvasPane().zoom(), 200);
  QTest::keyClick(rows, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(w->canvasPane().zoom(), 100);
  EXPECT_EQ(rows->text(), "50");
  EXPECT_EQ(w.action("zoomInAction")->toolTip(), "Zoom In (Ctrl++, Ctrl+=)");
  EXPECT_EQ(w.action("zoomOutAction")->toolTip(), "Zoom Out (Ctrl+-)");
  EXPECT_EQ(w.button("zoomInAction")->toolTip(), "Zoom In (Ctrl++, Ctrl+=)");
  EXPECT_EQ(w.button("zoomOutAction")->toolTip(), "Zoom Out (Ctrl+-)");
  EXPECT_EQ(w.zoomLabel()->toolTip(), "Zoom 100% (Ctrl+0)");
}

TEST(View, ThePointerNamesTheCellUnderItAtEveryZoom) {
  Window w;
  // Positions in canvas pixels, at each zoom: first and last pixel of a
  // cell, the canvas's far corner and just past it, and less than a cell
  // before the canvas (which still counts as cell 1, as at 100 %).
  struct Case { int zoom; QPointF pos; int row, col; };
  const Case cases[] = {
      {50, {0, 0}, 1, 1},        {50, {2, 5}, 1, 1},         {50, {3, 6}, 2, 2},       {50, {239, 299}, 50, 80},
      {50, {240, 300}, 51, 81},  {50, {-2, -5}, 1, 1},       {50, {-4, -7}, 0, 0},     {100, {5, 11}, 1, 1},
      {100, {6, 12}, 2, 2},      {100, {479, 599}, 50, 80},  {200, {11, 23}, 1, 1},    {200, {12, 24}, 2, 2},
      {200, {959, 1199}, 50, 80}, {200, {960, 1200}, 51, 81}, {200, {-11, -23}, 1, 1}, {200, {-13, -25}, 0, 0},
      {300, {17, 35}, 1, 1},     {300, {18, 36}, 2, 2},      {300, {1439, 1799}, 50, 80}, {400, {23, 47}, 1, 1},
      {400, {24, 48}, 2, 2},     {400, {1919, 2399}, 50, 80}, {400, {1920, 2400}, 51, 81}, {400, {-25, -49}, 0, 0},
  };
  for (const Case& c : cases) {
    w->canvasPane().setZoom(c.zoom);
    hover(w, c.pos);
    EXPECT_EQ(w.positionLabel()->text(), readout(c.row, c.col)) << c.zoom << "% at " << c.pos.x() << "," << c.pos.y();
  }
  // Every pixel across the canvas names the cell drawn there.
  CanvasView* canvas = w.canvas();
  for (const int zoom : kSteps) {
    w->canvasPane().setZoom(zoom);
    for (int x = 0; x < canvas->width(); ++x) {
      const int col = x / canvas->cellWidth() + 1;
      ASSERT_TRUE(canvas->cellRect(1, col).contains(x, 0));
      hover(w, QPointF(x, 0));
      ASSERT_EQ(w.positionLabel()->text(), readout(1, col)) << zoom << "% at x " << x;
    }
  }
}

TEST(View, EveryBrushWritesTheSameCellsAtEveryZoom) {
  Window w;
  WriteLog log;
  w.picture().addObserver(&log);
  w->characters().setCode(CharacterSlots::Primary, CellChar('L'));
  const char* const brushes[] = {"pointTool", "squareTool", "circleTool"};
  std::vector<std::vector<Cell>> at100;
  for (const int zoom : {100, 50, 200, 300, 400}) {
    w->canvasPane().setZoom(zoom);
    std::size_t i = 0;
    for (const char* brush : brushes) {
      chooseTool(w, brush);
      ASSERT_TRUE(w->document().resize(50, 80, false));
      log.cells.clear();
      // A stroke from the middle of cell (5, 10) to the middle of (7, 30).
      w.drag({{5, 10}, {7, 30}});
      if (zoom == 100) {
        at100.push_back(log.cells);
      } else {
        EXPECT_EQ(log.cells, at100[i]) << brush << " at " << zoom << "%";
      }
      ++i;
    }
  }
  ASSERT_EQ(at100.size(), 3u);
  // The point brush paints the whole path: 21 cells from (5, 10) to (7, 30).
  ASSERT_EQ(at100[0].size(), 21u);
  EXPECT_EQ(at100[0].front(), (Cell{5, 10}));
  EXPECT_EQ(at100[0].back(), (Cell{7, 30}));
  // The wider brushes write more around the same path.
  EXPECT_GT(at100[1].size(), at100[0].size());
  EXPECT_GT(at100[2].size(), at100[0].size());
  w.picture().removeObserver(&log);
}

TEST(View, DrawingAtAZoomRepaintsOnlyTheCellsWritten) {
  Window w;
  chooseTool(w, "squareTool");
  CanvasView* canvas = w.canvas();
  for (const int zoom : {50, 400}) {
    w->canvasPane().setZoom(zoom);
    QApplication::processEvents();
    PaintProbe probe;
    canvas->installEventFilter(&probe);
    // Cells in the frame's view, whatever the zoom has scrolled to.
    const QPointF centre = centreOnCanvas(w);
    const int row = int(centre.y()) / canvas->cellHeight() + 1;
    const int col = int(centre.x()) / canvas->cellWidth() + 1;
    w.mouseAt(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(probe.region, QRegion(canvas->cellRect(row - 1, col - 1).united(canvas->cellRect(row + 1, col + 1))))
        << zoom;
    probe.region = QRegion();
    w.mouseAt(QEvent::MouseMove, centre + QPointF(canvas->cellWidth(), 0), Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(probe.region, QRegion(canvas->cellRect(row - 1, col).united(canvas->cellRect(row + 1, col + 2))))
        << zoom;
    w.mouseAt(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    canvas->removeEventFilter(&probe);
  }
}

TEST(View, ACellWrittenAtTheViewsEdgeRepaintsNothingBeyondIt) {
  // The bars lie over the frame's last pixel column and row; writing a cell
  // that reaches under them or past the frame repaints only the canvas, and
  // only where it is in sight.
  Window w;
  chooseTool(w, "squareTool");
  w->canvasPane().setZoom(400);
  w.horizontalBar()->setValue(0);
  w.verticalBar()->setValue(0);
  QApplication::processEvents();
  PaintProbe canvas, hBar, vBar;
  w.canvas()->installEventFilter(&canvas);
  w.horizontalBar()->installEventFilter(&hBar);
  w.verticalBar()->installEventFilter(&vBar);
  // The frame is 289 by 329 pixels; its pixel column 288 and row 328 lie
  // under the bars. Around cell (6, 12), the square reaches column 13
  // (pixels 288 on) and row 7 (pixels 288 to 335).
  w.press(6, 12);
  QApplication::processEvents();
  EXPECT_EQ(w.picture().at(7, 13), CellChar(219));
  EXPECT_EQ(canvas.region, QRegion(QRect(QPoint(10 * 24, 4 * 48), QPoint(287, 327))));
  EXPECT_TRUE(hBar.region.isEmpty());
  EXPECT_TRUE(vBar.region.isEmpty());
  w.mouseAt(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::NoButton);
  w.canvas()->removeEventFilter(&canvas);
  w.horizontalBar()->removeEventFilter(&hBar);
  w.verticalBar()->removeEventFilter(&vBar);
}

TEST(View, BarsCoverTheZoomedCanvas) {
  Window w;
  // The 50 by 80 canvas is 480 by 600 pixels at 100 %, seen through a frame
  // of 289 by 329. A canvas that fits has nothing to scroll.
  struct Case { int zoom; int hMax, hSmall, hLarge, vMax, vSmall, vLarge; };
  const Case cases[] = {{50, 0, 5, 24, 0, 6, 30},          {100, 191, 10, 48, 271, 12, 60},
                        {200, 671, 19, 96, 871, 24, 120},  {300, 1151, 29, 144, 1471, 36, 180},
                        {400, 1631, 38, 192, 2071, 48, 240}};
  for (const Case& c : cases) {
    w->canvasPane().setZoom(c.zoom);
    EXPECT_EQ(w.canvas()->size(), QSize(480 * c.zoom / 100, 600 * c.zoom / 100)) << c.zoom;
    EXPECT_EQ(w.horizontalBar()->maximum(), c.hMax) << c.zoom;
    EXPECT_EQ(w.horizontalBar()->singleStep(), c.hSmall) << c.zoom;
    EXPECT_EQ(w.horizontalBar()->pageStep(), c.hLarge) << c.zoom;
    EXPECT_EQ(w.verticalBar()->maximum(), c.vMax) << c.zoom;
    EXPECT_EQ(w.verticalBar()->singleStep(), c.vSmall) << c.zoom;
    EXPECT_EQ(w.verticalBar()->pageStep(), c.vLarge) << c.zoom;
    EXPECT_EQ(w.horizontalBar()->isEnabled(), c.hMax > 0) << c.zoom;
    EXPECT_EQ(w.verticalBar()->isEnabled(), c.vMax > 0) << c.zoom;
  }
  // A step exactly half way rounds to even: 75 columns at 50 % are 225
  // pixels, steps of 4.5 and 22.5.
  ASSERT_TRUE(w->document().resize(10, 75, false));
  w->canvasPane().setZoom(50);
  EXPECT_EQ(w.canvas()->width(), 225);
  EXPECT_EQ(w.horizontalBar()->singleStep(), 4);
  EXPECT_EQ(w.horizontalBar()->pageStep(), 22);

  // A new size keeps the zoom and shows the top-left corner.
  w->canvasPane().setZoom(200);
  ASSERT_TRUE(w->document().resize(50, 80, false));
  w.verticalBar()->setValue(333);
  ASSERT_EQ(w.verticalBar()->value(), 333);
  ASSERT_TRUE(w->document().resize(20, 100, false));
  EXPECT_EQ(w->canvasPane().zoom(), 200);
  EXPECT_EQ(w.canvas()->size(), QSize(1200, 480));
  EXPECT_EQ(w.horizontalBar()->maximum(), 1200 - 289);
  EXPECT_EQ(w.verticalBar()->maximum(), 480 - 329);
  EXPECT_EQ(w.verticalBar()->value(), 0);
  EXPECT_EQ(w.canvas()->pos(), QPoint(0, 0));
}

TEST(View, AZoomKeepsThePointUnderTheCentreOrTheAnchorWhereTheBarsAllow) {
  // The frame's centre is pixel (144, 164). Bar values in pixels.
  struct Case {
    const char* what;
    int from;
    int h, v;
    int to;
    std::optional<QPoint> anchor;
    int hAfter, vAfter;
  };
  const Case cases[] = {
      {"in from the corner", 100, 0, 0, 200, {}, 144, 164},
      {"in from a scrolled view", 100, 60, 120, 200, {}, 264, 404},
      {"in about an anchor", 100, 60, 120, 400, QPoint(10, 20), 4 * 70 - 10, 4 * 140 - 20},
      {"out to a canvas that fits", 100, 60, 120, 50, {}, 0, 0},
      {"in from the far corner", 100, 191, 271, 400, {}, 1196, 1576},
      {"out from the far corner, held at the bars' ends", 400, 1631, 2071, 300, QPoint(280, 320), 1151, 1471},
      {"out near the top left, held at zero", 200, 20, 20, 100, QPoint(100, 100), 0, 0},
  };
  for (const Case& c : cases) {
    Window w;
    w->canvasPane().setZoom(c.from);
    w.horizontalBar()->setValue(c.h);
    w.verticalBar()->setValue(c.v);
    ASSERT_EQ(w.horizontalBar()->value(), c.h) << c.what;
    ASSERT_EQ(w.verticalBar()->value(), c.v) << c.what;
    w->canvasPane().setZoom(c.to, c.anchor);
    EXPECT_EQ(w.horizontalBar()->value(), c.hAfter) << c.what;
    EXPECT_EQ(w.verticalBar()->value(), c.vAfter) << c.what;
    EXPECT_EQ(w.canvas()->pos(), QPoint(-c.hAfter, -c.vAfter)) << c.what;
  }
}

TEST(View, TheCellAtTheCentreStaysThroughEveryStep) {
  Window w;
  w.horizontalBar()->setValue(60);
  w.verticalBar()->setValue(120);
  hover(w, centreOnCanvas(w));
  const QString before = w.positionLabel()->text();
  EXPECT_EQ(before, readout(24, 35));  // canvas pixel (204, 284)
  for (const int zoom : {200, 300, 400, 300, 200, 100}) {
    w->canvasPane().setZoom(zoom);
    hover(w, centreOnCanvas(w));
    EXPECT_EQ(w.positionLabel()->text(), before) << zoom;
  }
}

TEST(View, GlyphsScaleByWholePixelsAndStillJoin) {
  Window w;
  drawFrames(w);
  const QRect cells(0, 0, 4 * 6, 5 * 12);
  const QImage one = shown(w, cells);
  const QRgb back = one.pixel(cells.width() - 1, 0);
  const QRgb ink = one.pixel(0, 4 * 12);  // the full block
  ASSERT_NE(back, ink);
  for (const int k : {2, 3, 4}) {
    w->canvasPane().setZoom(100 * k);
    const QImage big = shown(w, QRect(0, 0, cells.width() * k, cells.height() * k));
    // Each pixel of the 12-pixel glyphs becomes a k by k square: the lines
    // meet across the cell borders exactly as at 100 %, and no blur appears.
    for (int y = 0; y < big.height(); ++y)
      for (int x = 0; x < big.width(); ++x)
        ASSERT_EQ(big.pixel(x, y), one.pixel(x / k, y / k)) << k << "00% at " << x << "," << y;
  }
}

TEST(View, TheOverviewDrawsEachCellFromItsGlyphsCoveredShare) {
  Window w;
  drawFrames(w);
  const QRect cells(0, 0, 4 * 6, 5 * 12);
  const QImage one = shown(w, cells);
  const QRgb back = one.pixel(cells.width() - 1, 0);
  const QRgb ink = one.pixel(0, 4 * 12);
  w->canvasPane().setZoom(50);
  const QImage half = shown(w, QRect(0, 0, cells.width() / 2, cells.height() / 2));
  ASSERT_EQ(half.size(), QSize(12, 30));
  // Each pixel stands for a 2 by 2 block: its colour lies between the
  // background and the ink by the share of the block that is inked.
  auto channel = [](QRgb c, int i) { return i == 0 ? qRed(c) : i == 1 ? qGreen(c) : qBlue(c); };
  for (int y = 0; y < half.height(); ++y)
    for (int x = 0; x < half.width(); ++x) {
      int inked = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) inked += one.pixel(2 * x + dx, 2 * y + dy) == ink;
      for (int i = 0; i < 3; ++i) {
        const double want = channel(back, i) + (channel(ink, i) - channel(back, i)) * inked / 4.0;
        ASSERT_NEAR(channel(half.pixel(x, y), i), want, 1.5) << x << "," << y << " with " << inked << " of 4 inked";
      }
    }
  // The full block is solid ink.
  EXPECT_EQ(half.pixel(0, 24), ink);
  EXPECT_EQ(w.canvas()->cellRect(5, 2), QRect(3, 24, 3, 6));
}

TEST(View, ToolPreviewsShowOverTheCellsAtEveryZoom) {
  Window w;
  CanvasView* canvas = w.canvas();
  w.setCell(2, 2, std::uint8_t(219));
  canvas->setPreview({CanvasView::OverlayCell{2, 3, CellChar(219)}});
  for (const int zoom : kSteps) {
    w->canvasPane().setZoom(zoom);
    const QRect cell = canvas->cellRect(2, 3);
    const QImage img = shown(w, QRect(QPoint(0, 0), cell.bottomRight()));
    // The previewed full block fills its cell in the preview's own ink,
    // beside the picture's full block in the canvas's ink.
    const QRgb preview = img.pixel(cell.topLeft());
    EXPECT_NE(preview, img.pixel(canvas->cellRect(2, 2).topLeft())) << zoom;
    EXPECT_NE(preview, img.pixel(0, 0)) << zoom;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x)
        ASSERT_EQ(img.pixel(x, y), preview) << zoom << "% at " << x << "," << y;
  }
  canvas->setPreview({});
}

TEST(View, OnADoubleDensityScreenZoomedGlyphsStillRepeatWholePixels) {
  // At a device pixel ratio of 2, 200 % draws each glyph pixel as 4 by 4
  // device pixels and 50 % draws the glyph's own pixels one to one.
  const GlyphFont& font = GlyphFont::forPoints(6);
  const ZoomedGlyphs zoomed(font);
  const std::uint8_t codes[] = {201, 205, 219, 176};
  const int n = int(std::size(codes));
  QImage one(n * font.cellWidth(), font.cellHeight(), QImage::Format_RGB32);
  one.fill(Qt::white);
  {
    QPainter p(&one);
    p.setPen(Qt::black);
    font.drawCodes(p, QPoint(0, 0), codes, n);
  }
  struct Case { int percent; int devicePerGlyphPixel; bool asCells; };
  const Case cases[] = {{200, 4, false}, {400, 8, false}, {50, 1, false}, {200, 4, true}, {400, 8, true}, {50, 1, true}};
  for (const Case& c : cases) {
    QImage img(one.size() * c.devicePerGlyphPixel, QImage::Format_RGB32);
    img.setDevicePixelRatio(2.0);
    img.fill(Qt::red);
    {
      QPainter p(&img);
      if (c.asCells) {
        zoomed.drawCells(p, QPoint(0, 0), codes, n, 1, c.percent, qRgb(0, 0, 0), qRgb(255, 255, 255));
      } else {
        p.fillRect(QRect(QPoint(0, 0), img.deviceIndependentSize().toSize()), Qt::white);
        p.setPen(Qt::black);
        zoomed.drawCodes(p, QPoint(0, 0), codes, n, c.percent);
      }
    }
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        ASSERT_EQ(img.pixel(x, y), one.pixel(x / c.devicePerGlyphPixel, y / c.devicePerGlyphPixel))
            << c.percent << "% at " << x << "," << y << (c.asCells ? " as cells" : "");
  }
  EXPECT_EQ(zoomed.inkedPixels(219), font.cellWidth() * font.cellHeight());
  EXPECT_EQ(zoomed.inkedPixels(' '), 0);
}

TEST(View, TheFrameBeyondTheCanvasIsDarkerThanTheCanvas) {
  Window w;
  w->canvasPane().setZoom(50);  // 240 by 300 pixels in a frame of 289 by 329
  const QImage frame = w.canvasFrame()->grab().toImage();
  const QColor canvas = frame.pixelColor(100, 100);
  for (const QPoint beyond : {QPoint(260, 100), QPoint(100, 320), QPoint(288, 328)}) {
    const QColor edge = frame.pixelColor(beyond);
    EXPECT_LT(edge.lightness(), canvas.lightness() - 20) << beyond.x() << "," << beyond.y();
  }
  EXPECT_EQ(frame.pixelColor(239, 299), canvas);
}

TEST(View, TheWheelScrollsByTheSmallStepAndShiftTurnsItSideways) {
  Window w;
  // The small steps are 10 pixels across and 12 down.
  const QPoint over(100, 100);
  struct Step { QPoint delta; Qt::KeyboardModifiers mods; int h, v; };
  const Step steps[] = {
      {{0, -120}, Qt::NoModifier, 0, 12},        // a notch toward the user: down
      {{0, -360}, Qt::NoModifier, 0, 48},        // three at once
      {{0, 120}, Qt::NoModifier, 0, 36},         // back up
      {{0, -120}, Qt::ShiftModifier, 10, 36},    // sideways
      {{-120, 0}, Qt::NoModifier, 20, 36},       // a sideways wheel
      {{0, -60}, Qt::NoModifier, 20, 42},        // half a notch of a fine wheel
      {{0, 12000}, Qt::NoModifier, 20, 0},       // held at the top
      {{0, 12000}, Qt::ShiftModifier, 0, 0},     // and at the left
      {{0, -120000}, Qt::NoModifier, 0, 271},    // and at the bottom
  };
  for (const Step& s : steps) {
    wheel(w.canvas(), over - w.canvas()->pos(), s.delta, s.mods);
    EXPECT_EQ(w.horizontalBar()->value(), s.h) << s.delta.x() << "," << s.delta.y();
    EXPECT_EQ(w.verticalBar()->value(), s.v) << s.delta.x() << "," << s.delta.y();
    EXPECT_EQ(w.canvas()->pos(), QPoint(-s.h, -s.v));
  }
  EXPECT_EQ(w->canvasPane().zoom(), 100);
}

TEST(View, TheWheelOverTheCanvasEdgeScrollsTooAndTheReadoutFollows) {
  Window w;
  ASSERT_TRUE(w->document().resize(10, 30, false));
  w->canvasPane().setZoom(200);  // 360 by 240 pixels: the frame shows an edge below the canvas
  ASSERT_LT(w.canvas()->height(), w.canvasFrame()->height());
  ASSERT_GT(w.horizontalBar()->maximum(), 0);
  w.horizontalBar()->setValue(0);
  wheel(w.canvasFrame(), QPoint(100, 300), {0, -120}, Qt::ShiftModifier);
  EXPECT_EQ(w.horizontalBar()->value(), 7);  // 360 / 50, rounded
  // Over the canvas, at frame pixel (11, 11): canvas pixel 18 at first.
  const QPoint at(11, 11);
  hover(w, QPointF(at - w.canvas()->pos()));
  EXPECT_EQ(w.positionLabel()->text(), readout(1, 2));
  for (int i = 0; i < 5; ++i) wheel(w.canvas(), at - w.canvas()->pos(), {0, -120}, Qt::ShiftModifier);
  EXPECT_EQ(w.horizontalBar()->value(), 6 * 7);
  // The frame's pixel 11 shows canvas pixel 53, column 5.
  EXPECT_EQ(w.canvas()->x(), -42);
  EXPECT_EQ(w.positionLabel()->text(), readout(1, 5));
}

TEST(View, CtrlWithTheWheelZoomsAboutThePointer) {
  Window w;
  w.horizontalBar()->setValue(60);
  w.verticalBar()->setValue(120);
  const QPoint at(40, 250);  // frame pixels
  hover(w, QPointF(at - w.canvas()->pos()));
  const QString before = w.positionLabel()->text();
  EXPECT_EQ(before, readout(31, 17));  // canvas pixel (100, 370)
  // Whole notches zoom a step each; a fine wheel's halves add up to one.
  // Until the overview, where the whole canvas fits the frame, the cell
  // under the pointer stays under it.
  struct Step { int delta; int zoom; bool kept; };
  const Step steps[] = {{120, 200, true},  {60, 200, true},   {60, 300, true},    {240, 600, true},
                        {-120, 400, true}, {-120, 300, true}, {-360, 50, false},  {-120, 25, false},
                        {-120, 25, false}, {120, 50, false},  {120, 100, false}};
  for (const Step& s : steps) {
    wheel(w.canvas(), at - w.canvas()->pos(), {0, s.delta}, Qt::ControlModifier);
    EXPECT_EQ(w->canvasPane().zoom(), s.zoom) << s.delta;
    EXPECT_EQ(w.positionLabel()->text() == before, s.kept) << s.zoom << ": " << w.positionLabel()->text().toStdString();
  }
  // Back from the overview, the point under the pointer is the one it had there.
  EXPECT_EQ(w.positionLabel()->text(), readout(42, 14));
}

TEST(View, AStrokeHeldWhileTheWheelScrollsPaintsTheCellNowUnderThePointer) {
  Window w;
  WriteLog log;
  w.picture().addObserver(&log);
  const QPointF start = QRectF(w.canvas()->cellRect(3, 3)).center();
  w.mouseAt(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  const QPoint onFrame = start.toPoint() + w.canvas()->pos();
  // Five notches: 5 * 12 pixels, five rows.
  wheel(w.canvasFrame(), onFrame, {0, -600}, Qt::NoModifier, Qt::LeftButton);
  EXPECT_EQ(w.verticalBar()->value(), 60);
  EXPECT_EQ(log.cells, (std::vector<Cell>{{3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}}));
  w.mouseAt(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
  w.picture().removeObserver(&log);
}
