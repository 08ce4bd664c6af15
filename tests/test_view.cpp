// The view of the canvas: zoom steps, the pointer's cell at each zoom, the
// bars after a zoom, scaled glyphs, the canvas's edge and the wheel.
#include "app/KeyedToolbar.h"
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "canvas/ZoomedGlyphs.h"
#include "canvas/ScrollBar.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Cell = std::pair<int, int>;
constexpr std::int16_t kSteps[] = {50, 100, 200, 300, 400};

void send(QWidget* to, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, pos, to->mapToGlobal(pos), button, held, Qt::NoModifier);
  QApplication::sendEvent(to, &e);
}

void hover(FMain& w, QPointF pos) { send(w.pic_Image, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton); }

// A wheel turned over a widget of the view at a place in its own pixels.
void wheel(QWidget* over, QPoint pos, QPoint delta, Qt::KeyboardModifiers mods = Qt::NoModifier,
           Qt::MouseButtons held = Qt::NoButton) {
  QWheelEvent e(QPointF(pos), QPointF(over->mapToGlobal(pos)), QPoint(), delta, held, mods, Qt::NoScrollPhase, false);
  QApplication::sendEvent(over, &e);
}

QString readout(int row, int col) { return QStringLiteral("Pos: Row: %1 Col: %2 ").arg(row).arg(col); }

// The frame's centre as the canvas sees it.
QPointF centreOnCanvas(FMain& w) {
  return QPointF(w.fr_Image->width() / 2 - w.pic_Image->x(), w.fr_Image->height() / 2 - w.pic_Image->y());
}

QImage shown(FMain& w, QRect r) { return w.pic_Image->grab(r).toImage().convertToFormat(QImage::Format_RGB32); }

// A double frame with a single-line frame inside it, 4 by 4 cells from the corner.
void drawFrames(FMain& w) {
  const std::uint8_t frame[4][4] = {{201, 205, 205, 187}, {186, 218, 191, 186}, {186, 192, 217, 186}, {200, 205, 205, 188}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) w.SetCell(std::int16_t(r + 1), std::int16_t(c + 1), frame[r][c]);
  w.SetCell(5, 1, std::uint8_t(219));
  w.SetCell(5, 2, std::uint8_t(176));
}

}  // namespace

TEST(View, StepsThroughTheZoomsAndHoldsAtTheEnds) {
  Window w;
  EXPECT_EQ(w->Zoom(), 100);
  EXPECT_EQ(w->lbl_Zoom->text(), "Zoom: 100%");
  QToolButton* in = w->tlb_Source->ButtonByKey("zoom_in")->Widget();
  QToolButton* out = w->tlb_Source->ButtonByKey("zoom_out")->Widget();
  const std::int16_t ups[] = {200, 300, 400, 400};
  for (const std::int16_t z : ups) {
    QTest::mouseClick(in, Qt::LeftButton);
    EXPECT_EQ(w->Zoom(), z);
    EXPECT_EQ(w->lbl_Zoom->text(), QStringLiteral("Zoom: %1%").arg(z));
  }
  EXPECT_FALSE(in->isEnabled());
  EXPECT_FALSE(w->act_ZoomIn->isEnabled());
  EXPECT_TRUE(out->isEnabled());
  const std::int16_t downs[] = {300, 200, 100, 50, 50};
  for (const std::int16_t z : downs) {
    w->ZoomOut();
    EXPECT_EQ(w->Zoom(), z);
  }
  EXPECT_FALSE(out->isEnabled());
  EXPECT_FALSE(w->act_ZoomOut->isEnabled());
  EXPECT_TRUE(in->isEnabled());
  w->ZoomReset();
  EXPECT_EQ(w->Zoom(), 100);
  // Only the steps are zooms.
  for (const std::int16_t odd : {std::int16_t(0), std::int16_t(150), std::int16_t(800), std::int16_t(-100)}) {
    w->SetZoom(odd);
    EXPECT_EQ(w->Zoom(), 100) << odd;
  }
}

TEST(View, KeysZoomTheWholeWindowAndTooltipsNameThem) {
  Window w;
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.main.get()));
  // A focused text box lets the zoom keys through.
  w->txt_Rows->setFocus();
  struct Case { int key; int expected; };
  const Case cases[] = {{Qt::Key_Equal, 200}, {Qt::Key_Plus, 300}, {Qt::Key_Minus, 200}, {Qt::Key_0, 100},
                        {Qt::Key_Minus, 50}, {Qt::Key_Minus, 50}, {Qt::Key_0, 100}};
  for (const Case& c : cases) {
    QTest::keyClick(w->txt_Rows, Qt::Key(c.key), Qt::ControlModifier);
    EXPECT_EQ(w->Zoom(), c.expected) << c.key;
  }
  // The keypad's plus and minus do the same.
  QTest::keyClick(w->txt_Rows, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(w->Zoom(), 200);
  QTest::keyClick(w->txt_Rows, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_EQ(w->Zoom(), 100);
  EXPECT_EQ(w->txt_Rows->text(), "50");
  EXPECT_EQ(w->act_ZoomIn->toolTip(), "Zoom in (Ctrl++, Ctrl+=)");
  EXPECT_EQ(w->act_ZoomOut->toolTip(), "Zoom out (Ctrl+-)");
  EXPECT_EQ(w->lbl_Zoom->toolTip(), "Zoom to 100% (Ctrl+0)");
}

TEST(View, ThePointerNamesTheCellUnderItAtEveryZoom) {
  Window w;
  // Positions in canvas pixels, at each zoom: first and last pixel of a
  // cell, the canvas's far corner and just past it, and less than a cell
  // before the canvas (which still counts as cell 1, as at 100 %).
  struct Case { std::int16_t zoom; QPointF pos; int row, col; };
  const Case cases[] = {
      {50, {0, 0}, 1, 1},        {50, {2, 5}, 1, 1},         {50, {3, 6}, 2, 2},       {50, {239, 299}, 50, 80},
      {50, {240, 300}, 51, 81},  {50, {-2, -5}, 1, 1},       {50, {-4, -7}, 0, 0},     {100, {5, 11}, 1, 1},
      {100, {6, 12}, 2, 2},      {100, {479, 599}, 50, 80},  {200, {11, 23}, 1, 1},    {200, {12, 24}, 2, 2},
      {200, {959, 1199}, 50, 80}, {200, {960, 1200}, 51, 81}, {200, {-11, -23}, 1, 1}, {200, {-13, -25}, 0, 0},
      {300, {17, 35}, 1, 1},     {300, {18, 36}, 2, 2},      {300, {1439, 1799}, 50, 80}, {400, {23, 47}, 1, 1},
      {400, {24, 48}, 2, 2},     {400, {1919, 2399}, 50, 80}, {400, {1920, 2400}, 51, 81}, {400, {-25, -49}, 0, 0},
  };
  for (const Case& c : cases) {
    w->SetZoom(c.zoom);
    hover(*w.main, c.pos);
    EXPECT_EQ(w->lbl_Pos->text(), readout(c.row, c.col)) << c.zoom << "% at " << c.pos.x() << "," << c.pos.y();
  }
  // Every pixel across the canvas names the cell drawn there.
  for (const std::int16_t zoom : kSteps) {
    w->SetZoom(zoom);
    for (int x = 0; x < w->pic_Image->width(); ++x) {
      const int col = x / w->pic_Image->cellPixelWidth() + 1;
      ASSERT_TRUE(w->pic_Image->cellRect(1, col).contains(x, 0));
      hover(*w.main, QPointF(x, 0));
      ASSERT_EQ(w->lbl_Pos->text(), readout(1, col)) << zoom << "% at x " << x;
    }
  }
}

TEST(View, EveryBrushWritesTheSameCellsAtEveryZoom) {
  Window w;
  WriteLog log;
  w->picture.addObserver(&log);
  w->SetSlotChar(CellChar('L'), 1);
  const char* const brushes[] = {"Brush_Point", "Brush_Square", "Brush_Circle"};
  std::vector<std::vector<Cell>> at100;
  for (const std::int16_t zoom : {std::int16_t(100), std::int16_t(50), std::int16_t(200), std::int16_t(300),
                                  std::int16_t(400)}) {
    w->SetZoom(zoom);
    std::size_t i = 0;
    for (const char* brush : brushes) {
      w->tlb_Editor_ButtonClick(brush);
      w->SetDimensions(50, 80, false);
      log.cells.clear();
      // A stroke from the middle of cell (5, 10) to the middle of (7, 30).
      const QPointF from = QRectF(w->pic_Image->cellRect(5, 10)).center();
      const QPointF to = QRectF(w->pic_Image->cellRect(7, 30)).center();
      send(w->pic_Image, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
      send(w->pic_Image, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
      send(w->pic_Image, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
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
  w->picture.removeObserver(&log);
}

TEST(View, DrawingAtAZoomRepaintsOnlyTheCellsWritten) {
  Window w;
  w->tlb_Editor_ButtonClick("Brush_Square");
  for (const std::int16_t zoom : {std::int16_t(50), std::int16_t(400)}) {
    w->SetZoom(zoom);
    QApplication::processEvents();
    PaintProbe probe;
    w->pic_Image->installEventFilter(&probe);
    // Cells in the frame's view, whatever the zoom has scrolled to.
    const QPointF centre = centreOnCanvas(*w.main);
    const int row = int(centre.y()) / w->pic_Image->cellPixelHeight() + 1;
    const int col = int(centre.x()) / w->pic_Image->cellPixelWidth() + 1;
    send(w->pic_Image, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(probe.region, QRegion(w->pic_Image->cellRect(row - 1, col - 1).united(w->pic_Image->cellRect(row + 1, col + 1))))
        << zoom;
    probe.region = QRegion();
    send(w->pic_Image, QEvent::MouseMove, centre + QPointF(w->pic_Image->cellPixelWidth(), 0), Qt::NoButton,
         Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(probe.region, QRegion(w->pic_Image->cellRect(row - 1, col).united(w->pic_Image->cellRect(row + 1, col + 2))))
        << zoom;
    send(w->pic_Image, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    w->pic_Image->removeEventFilter(&probe);
  }
}

TEST(View, ACellWrittenAtTheViewsEdgeRepaintsNothingBeyondIt) {
  // The bars lie over the frame's last pixel column and row; writing a cell
  // that reaches under them or past the frame repaints only the canvas, and
  // only where it is in sight.
  Window w;
  w->tlb_Editor_ButtonClick("Brush_Square");
  w->SetZoom(400);
  w->scr_Image_H->SetValue(0);
  w->scr_Image_V->SetValue(0);
  QApplication::processEvents();
  PaintProbe canvas, hBar, vBar;
  w->pic_Image->installEventFilter(&canvas);
  w->scr_Image_H->installEventFilter(&hBar);
  w->scr_Image_V->installEventFilter(&vBar);
  // The frame is 289 by 329 pixels; its pixel column 288 and row 328 lie
  // under the bars. Around cell (6, 12), the square reaches column 13
  // (pixels 288 on) and row 7 (pixels 288 to 335).
  send(w->pic_Image, QEvent::MouseButtonPress, QRectF(w->pic_Image->cellRect(6, 12)).center(), Qt::LeftButton,
       Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(w->sCells.at(7, 13), CellChar(219));
  EXPECT_EQ(canvas.region, QRegion(QRect(QPoint(10 * 24, 4 * 48), QPoint(287, 327))));
  EXPECT_TRUE(hBar.region.isEmpty());
  EXPECT_TRUE(vBar.region.isEmpty());
  send(w->pic_Image, QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::NoButton);
  w->pic_Image->removeEventFilter(&canvas);
  w->scr_Image_H->removeEventFilter(&hBar);
  w->scr_Image_V->removeEventFilter(&vBar);
}

TEST(View, BarsCoverTheZoomedCanvas) {
  Window w;
  // The 50 by 80 canvas is 7200 by 9000 twips at 100 %; the bars are 4335
  // and 4935 twips long.
  struct Case { std::int16_t zoom; int hMax, hSmall, hLarge, vMax, vSmall, vLarge; };
  const Case cases[] = {{50, -735, 72, 360, -435, 90, 450},        {100, 2865, 144, 720, 4065, 180, 900},
                        {200, 10065, 288, 1440, 13065, 360, 1800}, {300, 17265, 432, 2160, 22065, 540, 2700},
                        {400, 24465, 576, 2880, 31065, 720, 3600}};
  for (const Case& c : cases) {
    w->SetZoom(c.zoom);
    EXPECT_EQ(w->pic_Image->size(), QSize(480 * c.zoom / 100, 600 * c.zoom / 100)) << c.zoom;
    EXPECT_EQ(w->scr_Image_H->Max(), c.hMax) << c.zoom;
    EXPECT_EQ(w->scr_Image_H->SmallChange(), c.hSmall) << c.zoom;
    EXPECT_EQ(w->scr_Image_H->LargeChange(), c.hLarge) << c.zoom;
    EXPECT_EQ(w->scr_Image_V->Max(), c.vMax) << c.zoom;
    EXPECT_EQ(w->scr_Image_V->SmallChange(), c.vSmall) << c.zoom;
    EXPECT_EQ(w->scr_Image_V->LargeChange(), c.vLarge) << c.zoom;
    EXPECT_EQ(w->scr_Image_H->isEnabled(), c.hMax > 0) << c.zoom;
    EXPECT_EQ(w->scr_Image_V->isEnabled(), c.vMax > 0) << c.zoom;
  }
  // A new size keeps the zoom and shows the top-left corner.
  w->SetZoom(200);
  w->scr_Image_V->SetValue(5000);
  ASSERT_TRUE(w->SetDimensions(20, 100, false));
  EXPECT_EQ(w->Zoom(), 200);
  EXPECT_EQ(w->pic_Image->size(), QSize(1200, 480));
  EXPECT_EQ(w->scr_Image_H->Max(), 2 * 9000 - 4335);
  EXPECT_EQ(w->scr_Image_V->Max(), 2 * 3600 - 4935);
  EXPECT_EQ(w->scr_Image_V->Value(), 0);
  EXPECT_EQ(w->pic_Image->pos(), QPoint(0, 0));
}

TEST(View, AZoomKeepsThePointUnderTheCentreOrTheAnchorWhereTheBarsAllow) {
  // The frame's centre is pixel (144, 164). Bar values in twips, 15 a pixel.
  struct Case {
    const char* what;
    std::int16_t from;
    int h, v;
    std::int16_t to;
    std::optional<QPoint> anchor;
    int hAfter, vAfter;
  };
  const Case cases[] = {
      {"in from the corner", 100, 0, 0, 200, {}, 144 * 15, 164 * 15},
      {"in from a scrolled view", 100, 900, 1800, 200, {}, 264 * 15, 404 * 15},
      {"in about an anchor", 100, 900, 1800, 400, QPoint(10, 20), (4 * 70 - 10) * 15, (4 * 140 - 20) * 15},
      {"out to a canvas that fits", 100, 900, 1800, 50, {}, 0, 0},
      {"in from the far corner", 100, 2865, 4065, 400, {}, 1196 * 15, 1576 * 15},
      {"out from the far corner, held at the bars' ends", 400, 24465, 31065, 300, QPoint(280, 320), 17265, 22065},
      {"out near the top left, held at zero", 200, 300, 300, 100, QPoint(100, 100), 0, 0},
  };
  for (const Case& c : cases) {
    Window w;
    w->SetZoom(c.from);
    w->scr_Image_H->SetValue(c.h);
    w->scr_Image_V->SetValue(c.v);
    w->SetZoom(c.to, c.anchor);
    EXPECT_EQ(w->scr_Image_H->Value(), c.hAfter) << c.what;
    EXPECT_EQ(w->scr_Image_V->Value(), c.vAfter) << c.what;
    EXPECT_EQ(w->pic_Image->pos(), QPoint(-c.hAfter / 15, -c.vAfter / 15)) << c.what;
  }
}

TEST(View, TheCellAtTheCentreStaysThroughEveryStep) {
  Window w;
  w->scr_Image_H->SetValue(900);
  w->scr_Image_V->SetValue(1800);
  hover(*w.main, centreOnCanvas(*w.main));
  const QString before = w->lbl_Pos->text();
  EXPECT_EQ(before, readout(24, 35));  // canvas pixel (204, 284)
  const std::int16_t zooms[] = {200, 300, 400, 300, 200, 100};
  for (const std::int16_t zoom : zooms) {
    w->SetZoom(zoom);
    hover(*w.main, centreOnCanvas(*w.main));
    EXPECT_EQ(w->lbl_Pos->text(), before) << zoom;
  }
}

TEST(View, GlyphsScaleByWholePixelsAndStillJoin) {
  Window w;
  drawFrames(*w.main);
  const QRect cells(0, 0, 4 * 6, 5 * 12);
  const QImage one = shown(*w.main, cells);
  const QRgb back = one.pixel(cells.width() - 1, 0);
  const QRgb ink = one.pixel(0, 4 * 12);  // the full block
  ASSERT_NE(back, ink);
  for (const int k : {2, 3, 4}) {
    w->SetZoom(std::int16_t(100 * k));
    const QImage big = shown(*w.main, QRect(0, 0, cells.width() * k, cells.height() * k));
    // Each pixel of the 12-pixel glyphs becomes a k by k square: the lines
    // meet across the cell borders exactly as at 100 %, and no blur appears.
    for (int y = 0; y < big.height(); ++y)
      for (int x = 0; x < big.width(); ++x)
        ASSERT_EQ(big.pixel(x, y), one.pixel(x / k, y / k)) << k << "00% at " << x << "," << y;
  }
}

TEST(View, TheOverviewDrawsEachCellFromItsGlyphsCoveredShare) {
  Window w;
  drawFrames(*w.main);
  const QRect cells(0, 0, 4 * 6, 5 * 12);
  const QImage one = shown(*w.main, cells);
  const QRgb back = one.pixel(cells.width() - 1, 0);
  const QRgb ink = one.pixel(0, 4 * 12);
  w->SetZoom(50);
  const QImage half = shown(*w.main, QRect(0, 0, cells.width() / 2, cells.height() / 2));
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
  EXPECT_EQ(w->pic_Image->cellRect(5, 2), QRect(3, 24, 3, 6));
}

TEST(View, ToolPreviewsShowOverTheCellsAtEveryZoom) {
  Window w;
  w->SetCell(2, 2, std::uint8_t(219));
  w->pic_Image->setPreview({CanvasView::OverlayCell{2, 3, CellChar(219)}});
  for (const std::int16_t zoom : kSteps) {
    w->SetZoom(zoom);
    const QRect cell = w->pic_Image->cellRect(2, 3);
    const QImage img = shown(*w.main, QRect(QPoint(0, 0), cell.bottomRight()));
    // The previewed full block fills its cell in the preview's own ink,
    // beside the picture's full block in the canvas's ink.
    const QRgb preview = img.pixel(cell.topLeft());
    EXPECT_NE(preview, img.pixel(w->pic_Image->cellRect(2, 2).topLeft())) << zoom;
    EXPECT_NE(preview, img.pixel(0, 0)) << zoom;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x)
        ASSERT_EQ(img.pixel(x, y), preview) << zoom << "% at " << x << "," << y;
  }
  w->pic_Image->setPreview({});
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
  w->SetZoom(50);  // 240 by 300 pixels in a frame of 289 by 329
  const QImage frame = w->fr_Image->grab().toImage();
  const QColor canvas = frame.pixelColor(100, 100);
  for (const QPoint beyond : {QPoint(260, 100), QPoint(100, 320), QPoint(288, 328)}) {
    const QColor edge = frame.pixelColor(beyond);
    EXPECT_LT(edge.lightness(), canvas.lightness() - 20) << beyond.x() << "," << beyond.y();
  }
  EXPECT_EQ(frame.pixelColor(239, 299), canvas);
}

TEST(View, TheWheelScrollsBySmallChangeAndShiftTurnsItSideways) {
  Window w;
  const QPoint over(100, 100);
  struct Step { QPoint delta; Qt::KeyboardModifiers mods; int h, v; };
  const Step steps[] = {
      {{0, -120}, Qt::NoModifier, 0, 180},                  // a notch toward the user: down
      {{0, -360}, Qt::NoModifier, 0, 720},                  // three at once
      {{0, 120}, Qt::NoModifier, 0, 540},                   // back up
      {{0, -120}, Qt::ShiftModifier, 144, 540},             // sideways
      {{-120, 0}, Qt::NoModifier, 288, 540},                // a sideways wheel
      {{0, -60}, Qt::NoModifier, 288, 630},                 // half a notch of a fine wheel
      {{0, 12000}, Qt::NoModifier, 288, 0},                 // held at the top
      {{0, 12000}, Qt::ShiftModifier, 0, 0},                // and at the left
      {{0, -120000}, Qt::NoModifier, 0, 4065},              // and at the bottom
  };
  for (const Step& s : steps) {
    wheel(w->pic_Image, over - w->pic_Image->pos(), s.delta, s.mods);
    EXPECT_EQ(w->scr_Image_H->Value(), s.h) << s.delta.x() << "," << s.delta.y();
    EXPECT_EQ(w->scr_Image_V->Value(), s.v) << s.delta.x() << "," << s.delta.y();
    EXPECT_EQ(w->pic_Image->pos(), QPoint(int(std::lrint(-s.h / 15.0)), int(std::lrint(-s.v / 15.0))));
  }
  EXPECT_EQ(w->Zoom(), 100);
}

TEST(View, TheWheelOverTheCanvasEdgeScrollsTooAndTheReadoutFollows) {
  Window w;
  ASSERT_TRUE(w->SetDimensions(10, 30, false));
  w->SetZoom(200);  // 360 by 240 pixels: the frame shows an edge below the canvas
  ASSERT_LT(w->pic_Image->height(), w->fr_Image->height());
  ASSERT_GT(w->scr_Image_H->Max(), 0);
  w->scr_Image_H->SetValue(0);
  wheel(w->fr_Image, QPoint(100, 300), {0, -120}, Qt::ShiftModifier);
  EXPECT_EQ(w->scr_Image_H->Value(), 108);  // 5400 / 50
  // Over the canvas, at frame pixel (11, 11): canvas pixel 18 at first.
  const QPoint at(11, 11);
  hover(*w.main, QPointF(at - w->pic_Image->pos()));
  EXPECT_EQ(w->lbl_Pos->text(), readout(1, 2));
  for (int i = 0; i < 5; ++i) wheel(w->pic_Image, at - w->pic_Image->pos(), {0, -120}, Qt::ShiftModifier);
  EXPECT_EQ(w->scr_Image_H->Value(), 6 * 108);
  // 648 twips is 43 pixels: the frame's pixel 11 shows canvas pixel 54, column 5.
  EXPECT_EQ(w->pic_Image->x(), -43);
  EXPECT_EQ(w->lbl_Pos->text(), readout(1, 5));
}

TEST(View, CtrlWithTheWheelZoomsAboutThePointer) {
  Window w;
  w->scr_Image_H->SetValue(900);
  w->scr_Image_V->SetValue(1800);
  const QPoint at(40, 250);  // frame pixels
  hover(*w.main, QPointF(at - w->pic_Image->pos()));
  const QString before = w->lbl_Pos->text();
  EXPECT_EQ(before, readout(31, 17));  // canvas pixel (100, 370)
  // Whole notches zoom a step each; a fine wheel's halves add up to one.
  // Until the overview, where the whole canvas fits the frame, the cell
  // under the pointer stays under it.
  struct Step { int delta; int zoom; bool kept; };
  const Step steps[] = {{120, 200, true},   {60, 200, true},   {60, 300, true},  {240, 400, true},
                        {-120, 300, true},  {-360, 50, false}, {-120, 50, false}, {120, 100, false}};
  for (const Step& s : steps) {
    wheel(w->pic_Image, at - w->pic_Image->pos(), {0, s.delta}, Qt::ControlModifier);
    EXPECT_EQ(w->Zoom(), s.zoom) << s.delta;
    EXPECT_EQ(w->lbl_Pos->text() == before, s.kept) << s.zoom << ": " << w->lbl_Pos->text().toStdString();
  }
  // Back from the overview, the point under the pointer is the one it had there.
  EXPECT_EQ(w->lbl_Pos->text(), readout(42, 14));
}

TEST(View, AStrokeHeldWhileTheWheelScrollsPaintsTheCellNowUnderThePointer) {
  Window w;
  WriteLog log;
  w->picture.addObserver(&log);
  const QPointF start = QRectF(w->pic_Image->cellRect(3, 3)).center();
  send(w->pic_Image, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  const QPoint onFrame = start.toPoint() + w->pic_Image->pos();
  // Five notches: 5 * 180 twips = 60 pixels, five rows.
  wheel(w->fr_Image, onFrame, {0, -600}, Qt::NoModifier, Qt::LeftButton);
  EXPECT_EQ(log.cells, (std::vector<Cell>{{3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 3}, {8, 3}}));
  w->picture.removeObserver(&log);
}
