// The far zooms and the fit, cells of any strike at any zoom, the column
// guide and the cell grid, and the readout that follows the pointer.
#include "canvas/CanvasPane.h"
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "canvas/ZoomedGlyphs.h"
#include "document/Document.h"
#include "support/Fixtures.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

QImage shown(CanvasView* canvas, QRect r) { return canvas->grab(r).toImage().convertToFormat(QImage::Format_RGB32); }

void hover(Window& w, QPointF pos) { w.mouseAt(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton); }

QString readout(int row, int col) { return QStringLiteral("Pos: Row: %1 Col: %2 ").arg(row).arg(col); }

// A canvas pane of its own, at a size, over a picture of rows by cols.
struct Pane {
  Picture picture;
  QWidget top;
  CanvasPane* pane;
  Pane(int rows, int cols, QSize size) {
    EXPECT_TRUE(picture.resize(rows, cols, false));
    pane = new CanvasPane(&top, picture, GlyphFont::forPoints(6));
    top.resize(size);
    pane->resize(size);
    top.show();
    pane->showFromTop();
  }
};

// A 9 by 16 strike of a few glyphs, for the cell sizes no bundled strike has.
struct WideStrike {
  static constexpr int kWidth = 9;
  static constexpr int kHeight = 16;
  std::vector<std::uint32_t> rows = std::vector<std::uint32_t>(256 * kHeight, 0);
  glyph_tables::Strike strike{16, kWidth, kHeight, nullptr};
  WideStrike() {
    for (int y = 0; y < kHeight; ++y) {
      row(219, y) = (1u << kWidth) - 1;          // the full block
      row(1, y) = 1u << (kWidth - 1);            // the leftmost column
      row(2, y) = y % 2 == 0 ? 0x155u : 0x0AAu;  // a checkerboard
      row(3, y) = y < 5 ? 0x1F0u : 0;            // a corner of 5 by 5
    }
    strike.rows = rows.data();
  }
  std::uint32_t& row(int code, int y) { return rows[std::size_t(code) * kHeight + std::size_t(y)]; }
};

}  // namespace

TEST(Zoom, ACellIsTheStrikesCellRoundedToWholePixels) {
  struct Case { int w, h, percent, zw, zh; };
  const Case cases[] = {
      {6, 12, 25, 2, 3},    {6, 12, 50, 3, 6},   {6, 12, 54, 3, 6},     {6, 12, 58, 3, 7},    {6, 12, 100, 6, 12},
      {6, 12, 150, 9, 18},  {6, 12, 800, 48, 96}, {9, 16, 25, 2, 4},    {9, 16, 50, 5, 8},    {9, 16, 300, 27, 48},
      {8, 16, 25, 2, 4},    {9, 16, 1, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZoomedGlyphs::cellSize(c.w, c.h, c.percent), QSize(c.zw, c.zh)) << c.w << "x" << c.h << " at " << c.percent;
}

TEST(Zoom, FitShowsTheWholePictureAtTheLargestZoomThatDoes) {
  // The 6 by 12 strike; what the bars leave of a pane is 17 pixels less
  // each way. Worked by hand from the rounding of the cell's sides.
  struct Case { const char* what; int rows, cols; QSize pane; int zoom; };
  const Case cases[] = {
      {"tiny: the most zoom", 2, 3, {400, 300}, 800},
      {"huge: the least zoom, though it does not fit", 4096, 4096, {400, 300}, 25},
      {"square in a wide pane: the height decides", 100, 100, {1000, 700}, 54},
      {"wide: the width decides", 10, 200, {1000, 700}, 74},
      {"tall: below the second step", 200, 10, {1000, 700}, 29},
      {"exactly 100 % fits, and a little more still rounds to it", 40, 64, {401, 497}, 104},
  };
  for (const Case& c : cases) {
    Pane p(c.rows, c.cols, c.pane);
    p.pane->fitToWindow();
    EXPECT_EQ(p.pane->zoom(), c.zoom) << c.what;
    CanvasView* canvas = p.pane->canvas();
    const QSize room = p.pane->frame()->size() - QSize(1, 1);
    if (c.zoom > CanvasView::kMinZoom) {
      EXPECT_LE(canvas->width(), room.width()) << c.what;
      EXPECT_LE(canvas->height(), room.height()) << c.what;
      EXPECT_EQ(p.pane->horizontalBar()->maximum(), 0) << c.what;
      EXPECT_EQ(p.pane->verticalBar()->maximum(), 0) << c.what;
    }
    // One percent more would not fit.
    if (c.zoom < CanvasView::kMaxZoom) {
      const QSize cell = ZoomedGlyphs::cellSize(6, 12, c.zoom + 1);
      EXPECT_TRUE(c.cols * cell.width() > room.width() || c.rows * cell.height() > room.height()) << c.what;
    }
  }
}

TEST(Zoom, FromAFitTheStepsGoOnToTheNextStepEachWay) {
  Window w;
  CanvasPane& pane = w->canvasPane();
  // The 50 by 80 picture fits the 289 by 329 frame at 54 %.
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.main.get()));
  QTest::keyClick(w.main.get(), Qt::Key_9, Qt::ControlModifier);
  ASSERT_EQ(pane.zoom(), 54);
  EXPECT_EQ(w.zoomLabel()->text(), "Zoom: 54%");
  EXPECT_TRUE(w.action("zoomInAction")->isEnabled());
  EXPECT_TRUE(w.action("zoomOutAction")->isEnabled());
  pane.zoomIn();
  EXPECT_EQ(pane.zoom(), 100);
  w.action("fitAction")->trigger();
  pane.zoomOut();
  EXPECT_EQ(pane.zoom(), 50);
  // Ctrl with the wheel steps the same way from a fit.
  w.action("fitAction")->trigger();
  pane.wheel(QPoint(0, -120), Qt::ControlModifier, QPoint(10, 10));
  EXPECT_EQ(pane.zoom(), 50);
  // A picture too large to fit anywhere fits at the least zoom, which only zooms in.
  ASSERT_TRUE(w->document().resize(1000, 1000, false));
  w.action("fitAction")->trigger();
  EXPECT_EQ(pane.zoom(), 25);
  EXPECT_FALSE(w.action("zoomOutAction")->isEnabled());
  pane.zoomOut();
  EXPECT_EQ(pane.zoom(), 25);
  pane.zoomIn();
  EXPECT_EQ(pane.zoom(), 50);
}

TEST(Zoom, EveryPixelNamesTheCellDrawnThereAtTheFarZoomsAndAFit) {
  Window w;
  CanvasView* canvas = w.canvas();
  for (const int zoom : {25, 800, 54}) {
    if (zoom == 54)
      w.action("fitAction")->trigger();
    else
      w->canvasPane().setZoom(zoom);
    ASSERT_EQ(canvas->zoom(), zoom);
    const int cw = canvas->cellWidth();
    const int ch = canvas->cellHeight();
    // The cells tile the canvas: the last one ends at its edge.
    EXPECT_EQ(canvas->cellRect(50, 80).bottomRight(), QPoint(canvas->width() - 1, canvas->height() - 1)) << zoom;
    for (const int x : {0, cw - 1, cw, 2 * cw - 1, 41 * cw, canvas->width() - 1, canvas->width()}) {
      for (const int y : {0, ch - 1, ch, canvas->height() - 1}) {
        const drawing::Cell cell = canvas->cellAt(QPointF(x, y));
        if (x < canvas->width())
          EXPECT_TRUE(canvas->cellRect(cell.row, cell.col).contains(x, y)) << zoom << "% at " << x << "," << y;
        else
          EXPECT_EQ(cell.col, 81) << zoom;
        hover(w, QPointF(x, y));
        EXPECT_EQ(w.positionLabel()->text(), readout(cell.row, cell.col));
      }
    }
  }
}

TEST(Zoom, ReducedGlyphsKeepTheirInkOnAStrikeOfAnyCellSize) {
  // Each reduced pixel's ink is the share of the glyph's area under it, so
  // a cell's pixels together hold the glyph's share of ink, whatever the
  // rounding of a 9-pixel side.
  WideStrike wide;
  const ZoomedGlyphs zoomed(wide.strike);
  const std::uint8_t codes[] = {219, 1, 2, 3, ' '};
  const int n = int(std::size(codes));
  for (const int percent : {25, 50, 54, 75}) {
    const QSize cell = zoomed.cellSize(percent);
    QImage img(cell.width() * n, cell.height(), QImage::Format_RGB32);
    img.fill(Qt::red);
    {
      QPainter p(&img);
      zoomed.drawCells(p, QPoint(0, 0), codes, n, 1, percent, qRgb(0, 0, 0), qRgb(255, 255, 255));
    }
    for (int i = 0; i < n; ++i) {
      double ink = 0;
      for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) ink += (255 - qRed(img.pixel(i * cell.width() + x, y))) / 255.0;
      const double share = double(zoomed.inkedPixels(codes[i])) / (wide.kWidth * wide.kHeight);
      const double pixels = cell.width() * cell.height();
      EXPECT_NEAR(ink, share * pixels, pixels * 0.5 / 255) << "code " << int(codes[i]) << " at " << percent << "%";
    }
    // The full block is solid ink to its cell's edges, and the leftmost
    // column's 1 of 9 falls on the first pixel column alone.
    for (int y = 0; y < cell.height(); ++y) {
      for (int x = 0; x < cell.width(); ++x) ASSERT_EQ(img.pixel(x, y), qRgb(0, 0, 0)) << percent;
      for (int x = 1; x < cell.width(); ++x) ASSERT_EQ(img.pixel(cell.width() + x, y), qRgb(255, 255, 255)) << percent;
    }
  }
}

TEST(Zoom, EnlargedGlyphsOfAnyCellSizeTakeThePixelUnderEachCentre) {
  WideStrike wide;
  const ZoomedGlyphs zoomed(wide.strike);
  const std::uint8_t codes[] = {2, 3};
  for (const int percent : {150, 800, 233}) {
    const QSize cell = zoomed.cellSize(percent);
    QImage img(cell.width() * 2, cell.height(), QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      p.setPen(Qt::black);
      zoomed.drawCodes(p, QPoint(0, 0), codes, 2, percent);
    }
    for (int i = 0; i < 2; ++i)
      for (int y = 0; y < cell.height(); ++y)
        for (int x = 0; x < cell.width(); ++x) {
          const int gx = (2 * x + 1) * wide.kWidth / (2 * cell.width());
          const int gy = (2 * y + 1) * wide.kHeight / (2 * cell.height());
          const bool inked = (wide.row(codes[i], gy) >> (wide.kWidth - 1 - gx) & 1u) != 0;
          ASSERT_EQ(img.pixel(i * cell.width() + x, y), inked ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
              << "code " << int(codes[i]) << " at " << percent << "%, " << x << "," << y;
        }
  }
}

namespace {

// Frames and blocks over the first rows, so the lines cross ink and background.
void drawSome(Window& w) {
  for (int c = 1; c <= 30; ++c) {
    w.setCell(1, c, std::uint8_t(c % 2 ? 219 : 205));
    w.setCell(2, c, std::uint8_t(176 + c % 3));
  }
}

// The pixels that differ between two grabs of one size.
std::vector<QPoint> changed(const QImage& a, const QImage& b) {
  std::vector<QPoint> out;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) out.emplace_back(x, y);
  return out;
}

}  // namespace

TEST(Guides, TheColumnGuideIsOneLineOnTheColumnsLastPixelsAtEveryZoom) {
  Window w;
  drawSome(w);
  CanvasView* canvas = w.canvas();
  EXPECT_EQ(canvas->columnGuide(), std::nullopt);
  for (const int zoom : {25, 100, 400}) {
    w->canvasPane().setZoom(zoom);
    w.horizontalBar()->setValue(0);
    w.verticalBar()->setValue(0);
    const QRect r(0, 0, 12 * canvas->cellWidth(), 3 * canvas->cellHeight());
    canvas->setColumnGuide(std::nullopt);
    const QImage without = shown(canvas, r);
    canvas->setColumnGuide(10);
    const QImage with = shown(canvas, r);
    const int x = 10 * canvas->cellWidth() - 1;
    // Every pixel of its column, over ink and background alike, is the
    // guide's colour, and nothing else changed.
    const QRgb guide = with.pixel(x, 0);
    for (int y = 0; y < r.height(); ++y) ASSERT_EQ(with.pixel(x, y), guide) << zoom << "% at " << y;
    for (const QPoint& p : changed(without, with)) ASSERT_EQ(p.x(), x) << zoom << "% at " << p.y();
    EXPECT_NE(guide, without.pixel(x, 0)) << zoom;  // over a full block
    EXPECT_NE(guide, without.pixel(x, 2 * canvas->cellHeight())) << zoom;  // over a blank cell
  }
  // A guide after the last column is the canvas's last pixel column; past it, none.
  w->canvasPane().setZoom(50);
  canvas->setColumnGuide(80);
  const QImage edge = shown(canvas, canvas->rect());
  canvas->setColumnGuide(81);
  const QImage none = shown(canvas, canvas->rect());
  canvas->setColumnGuide(std::nullopt);
  const QImage plain = shown(canvas, canvas->rect());
  EXPECT_TRUE(changed(plain, none).empty());
  const std::vector<QPoint> line = changed(plain, edge);
  ASSERT_EQ(int(line.size()), canvas->height());
  EXPECT_EQ(line.front().x(), canvas->width() - 1);
}

TEST(Guides, MovingTheGuideRepaintsOnlyTheLinesInSight) {
  Window w;
  CanvasView* canvas = w.canvas();
  w->canvasPane().setZoom(200);
  w.horizontalBar()->setValue(0);
  w.verticalBar()->setValue(0);
  QApplication::processEvents();
  PaintProbe probe;
  canvas->installEventFilter(&probe);
  // The frame shows 288 by 328 of the 960 by 1200 canvas.
  canvas->setColumnGuide(10);
  QApplication::processEvents();
  EXPECT_EQ(probe.region, QRegion(QRect(119, 0, 1, 328)));
  probe.region = QRegion();
  canvas->setColumnGuide(20);
  QApplication::processEvents();
  EXPECT_EQ(probe.region, QRegion(QRect(119, 0, 1, 328)) + QRegion(QRect(239, 0, 1, 328)));
  // Out of sight, off, or the same again: nothing to repaint.
  probe.region = QRegion();
  canvas->setColumnGuide(60);
  canvas->setColumnGuide(60);
  QApplication::processEvents();
  EXPECT_EQ(probe.region, QRegion(QRect(239, 0, 1, 328)));
  probe.region = QRegion();
  canvas->setColumnGuide(std::nullopt);
  canvas->setColumnGuide(std::nullopt);
  QApplication::processEvents();
  EXPECT_TRUE(probe.region.isEmpty());
  canvas->removeEventFilter(&probe);
}

TEST(Guides, TheGridLinesLieBetweenCellsFrom200PercentUp) {
  Window w;
  drawSome(w);
  CanvasView* canvas = w.canvas();
  ASSERT_TRUE(w->document().resize(3, 5, true));
  EXPECT_FALSE(canvas->gridShown());
  struct Case { int zoom; bool lines; };
  for (const Case c : {Case{25, false}, Case{100, false}, Case{200, true}, Case{300, true}, Case{800, true}}) {
    w->canvasPane().setZoom(c.zoom);
    w.horizontalBar()->setValue(0);
    w.verticalBar()->setValue(0);
    const QRect r(0, 0, std::min(canvas->width(), 287), std::min(canvas->height(), 327));
    canvas->setGridShown(false);
    const QImage without = shown(canvas, r);
    canvas->setGridShown(true);
    const QImage with = shown(canvas, r);
    const int cw = canvas->cellWidth();
    const int ch = canvas->cellHeight();
    std::optional<QRgb> colour;
    for (int y = 0; y < r.height(); ++y)
      for (int x = 0; x < r.width(); ++x) {
        // Each cell's last pixel column and row, except at the picture's own edge.
        const bool onLine = c.lines && (((x + 1) % cw == 0 && x + 1 < canvas->width()) ||
                                        ((y + 1) % ch == 0 && y + 1 < canvas->height()));
        if (!onLine) {
          ASSERT_EQ(with.pixel(x, y), without.pixel(x, y)) << c.zoom << "% at " << x << "," << y;
          continue;
        }
        if (!colour) colour = with.pixel(x, y);
        ASSERT_EQ(with.pixel(x, y), *colour) << c.zoom << "% at " << x << "," << y;
      }
    if (c.lines) {
      ASSERT_TRUE(colour.has_value());
      EXPECT_NE(*colour, without.pixel(cw - 1, 0)) << "over the full block at " << c.zoom;
      EXPECT_NE(*colour, without.pixel(cw - 1, 3 * ch - 2)) << "over a blank cell at " << c.zoom;
    }
  }
}

TEST(Guides, TheViewActionsTurnTheGuideAndTheGridOnAndOff) {
  Window w;
  QAction* guide = w.action("columnGuideAction");
  QAction* grid = w.action("gridAction");
  ASSERT_NE(guide, nullptr);
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(guide->isCheckable());
  EXPECT_TRUE(grid->isCheckable());
  guide->trigger();
  EXPECT_EQ(w.canvas()->columnGuide(), 80);
  guide->trigger();
  EXPECT_EQ(w.canvas()->columnGuide(), std::nullopt);
  grid->trigger();
  EXPECT_TRUE(w.canvas()->gridShown());
  grid->trigger();
  EXPECT_FALSE(w.canvas()->gridShown());
  EXPECT_EQ(w.action("fitAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_9));
}

TEST(Readout, SeveralMovesInOneFrameAreDrawnOnceWithTheLastCell) {
  Window w;
  CellReadout* shownCell = w.positionLabel();
  ASSERT_NE(shownCell, nullptr);
  EXPECT_EQ(shownCell->text(), "Pos:");
  // A frame after the window's first paint, so the next move is drawn at once.
  QApplication::processEvents();
  QTest::qWait(CellReadout::kFrameMs + 4);
  const std::int64_t before = shownCell->paints();
  for (int col = 1; col <= 6; ++col) w.moveTo(3, col, Qt::NoButton);
  EXPECT_EQ(shownCell->text(), readout(3, 6));
  QApplication::processEvents();
  EXPECT_EQ(shownCell->paints(), before + 1);
  // A move soon after is drawn too, by the end of its frame.
  w.moveTo(12, 40, Qt::NoButton);
  w.moveTo(12, 41, Qt::NoButton);
  EXPECT_EQ(shownCell->text(), readout(12, 41));
  QTRY_COMPARE(shownCell->paints(), before + 2);
  // The cell already drawn asks for no repaint.
  w.moveTo(12, 41, Qt::NoButton);
  QTest::qWait(2 * CellReadout::kFrameMs);
  EXPECT_EQ(shownCell->paints(), before + 2);
  // The digits are drawn: another cell draws other pixels.
  const QImage here = shownCell->grab().toImage();
  w.moveTo(12, 47, Qt::NoButton);
  EXPECT_NE(shownCell->grab().toImage(), here);
}
