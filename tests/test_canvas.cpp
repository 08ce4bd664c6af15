#include "canvas/CanvasPane.h"
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "document/Document.h"
#include "roll/RollDisplay.h"
#include "support/Fixtures.h"
#include "widgets/PageTabs.h"
#include "widgets/SourceEdit.h"
#include "window/StartLayout.h"

#include <QApplication>
#include <QPaintEvent>
#include <QFrame>
#include <QMenuBar>
#include <QGroupBox>
#include <QMenuBar>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr std::uint8_t kFullBlock = 219;

// What the canvas shows, as an image of the whole canvas widget.
QImage shown(Window& w) { return w.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Cell (row, col) of an image of the canvas.
QImage cellOf(Window& w, const QImage& canvas, int row, int col) { return canvas.copy(w.canvas()->cellRect(row, col)); }

bool blank(const QImage& cell, QRgb back) {
  for (int y = 0; y < cell.height(); ++y)
    for (int x = 0; x < cell.width(); ++x)
      if (cell.pixel(x, y) != back) return false;
  return true;
}

QRgb backOf(Window& w) { return shown(w).pixel(w.canvas()->width() - 1, w.canvas()->height() - 1); }

// A widget's place within a container it lies in, however deep.
QRect placeIn(const QWidget* widget, const QWidget* container) {
  return QRect(widget->mapTo(container, QPoint(0, 0)), widget->size());
}

}  // namespace

TEST(Window, OpensAsLaidOut) {
  Window w;
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Glyphmill"));
  // The seed's window below a menu bar, and no smaller.
  QWidget* body = w.find<QWidget>("body");
  EXPECT_EQ(body->size(), start_layout::kWindow);
  EXPECT_EQ(w->size(), start_layout::kWindow + QSize(0, w->menuBar()->height()));
  EXPECT_EQ(w->minimumSize(), w->size());
  EXPECT_TRUE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  PageTabs* pages = w.pages();
  ASSERT_EQ(pages->tabBar()->count(), 3);
  EXPECT_EQ(pages->caption(0), QStringLiteral("Editor"));
  EXPECT_EQ(pages->caption(1), QStringLiteral("Source"));
  EXPECT_EQ(pages->caption(2), QStringLiteral("About"));
  EXPECT_EQ(pages->currentPage(), 0);
  EXPECT_EQ(w->currentPage(), MainWindow::Editor);
  EXPECT_EQ(w.versionLabel()->text(), QStringLiteral("ver 1.0.0"));
  EXPECT_EQ(w.positionLabel()->text(), QStringLiteral("Pos:"));
  EXPECT_EQ(w.rowsEdit()->text(), QStringLiteral("50"));
  EXPECT_EQ(w.columnsEdit()->text(), QStringLiteral("80"));
  EXPECT_EQ(w.prompts.asked.size(), 0);

  // Places in pixels, within the window or the page each control is on.
  QWidget* editor = pages->page(MainWindow::Editor);
  struct Place {
    const char* what;
    QWidget* w;
    QWidget* on;
    QRect px;
  };
  // The scroll bars, 17 pixels across, lie over the pane's last column and
  // row of pixels; the frame shows the rest.
  using namespace start_layout;
  constexpr int bar = 17;
  const QRect frame(kCanvasPane.x(), kCanvasPane.y(), kCanvasPane.width() - bar + 1, kCanvasPane.height() - bar + 1);
  const Place places[] = {
      {"pages", pages, body, kPages},
      {"version", w.versionLabel(), editor, kVersion},
      {"frame", w.canvasFrame(), editor, frame},
      {"vertical bar", w.verticalBar(), editor, QRect(frame.right(), frame.y(), bar, frame.height())},
      {"horizontal bar", w.horizontalBar(), editor, QRect(frame.x(), frame.bottom(), frame.width(), bar)},
      {"position", w.positionLabel(), editor, kPosition},
      {"form", w.formLabel(), editor, kForm},
      {"zoom", w.zoomLabel(), editor, kZoom},
      {"dimensions", w.find<QGroupBox>("dimensionsBox"), editor, kDimensions},
      {"source", w.sourceEdit(), pages->page(MainWindow::Source), kSourceEdit},
      {"roll", w.find<QWidget>("rollView"), pages->page(MainWindow::About), kRoll},
  };
  for (const Place& p : places) {
    ASSERT_NE(p.w, nullptr) << p.what;
    ASSERT_TRUE(p.on->isAncestorOf(p.w)) << p.what;
    EXPECT_EQ(placeIn(p.w, p.on), p.px) << p.what;
  }
  EXPECT_EQ(w.versionLabel()->parentWidget(), editor);
  // The About page holds the roll's display and nothing else.
  EXPECT_EQ(pages->page(MainWindow::About)->findChildren<QWidget*>(), QList<QWidget*>{w.find<QWidget>("rollView")});
}

TEST(Canvas, StartsBlankAtFiftyByEighty) {
  Window w;
  EXPECT_EQ(w.picture().rows(), 50);
  EXPECT_EQ(w.picture().cols(), 80);
  for (int r = 1; r <= 50; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_FALSE(w.picture().at(r, c).has_value());
  // Cells of 6 by 12 pixels.
  EXPECT_EQ(w.canvas()->cellWidth(), 6);
  EXPECT_EQ(w.canvas()->cellHeight(), 12);
  EXPECT_EQ(w.canvas()->width(), 80 * 6);
  EXPECT_EQ(w.canvas()->height(), 50 * 12);
}

TEST(Canvas, ScrollBarsFollowTheCanvasSize) {
  Window w;
  // The frame shows 289 by 329 pixels; a bar's maximum is what lies beyond
  // them, its steps a fiftieth and a tenth of the canvas, rounded (33
  // columns are 198 pixels: a step of 3.96 is 4, not 3) and never below 1.
  struct Case {
    int rows, cols;
    int hMax, hSmall, hLarge, vMax, vSmall, vLarge;
  };
  const Case cases[] = {
      {50, 80, 191, 10, 48, 271, 12, 60},
      {7, 33, 0, 4, 20, 0, 2, 8},
      {1000, 3, 0, 1, 2, 11671, 240, 1200},
      {333, 777, 4373, 93, 466, 3667, 80, 400},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(w->document().resize(c.rows, c.cols, false));
    QScrollBar* h = w.horizontalBar();
    QScrollBar* v = w.verticalBar();
    EXPECT_EQ(h->maximum(), c.hMax) << c.rows << "x" << c.cols;
    EXPECT_EQ(h->singleStep(), c.hSmall) << c.rows << "x" << c.cols;
    EXPECT_EQ(h->pageStep(), c.hLarge) << c.rows << "x" << c.cols;
    EXPECT_EQ(v->maximum(), c.vMax) << c.rows << "x" << c.cols;
    EXPECT_EQ(v->singleStep(), c.vSmall) << c.rows << "x" << c.cols;
    EXPECT_EQ(v->pageStep(), c.vLarge) << c.rows << "x" << c.cols;
    EXPECT_EQ(h->value(), 0);
    EXPECT_EQ(v->value(), 0);
  }
}

TEST(Canvas, BarsMoveTheCanvasUnderItsFrameAndABarWithNothingToScrollIsOff) {
  Window w;
  w.horizontalBar()->setValue(60);
  w.verticalBar()->setValue(120);
  EXPECT_EQ(w.canvas()->x(), -60);
  EXPECT_EQ(w.canvas()->y(), -120);
  // The user's step with the arrow keys moves by the small step.
  w.horizontalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(w.horizontalBar()->value(), 60 + 10);
  EXPECT_EQ(w.canvas()->x(), -(60 + 10));

  ASSERT_TRUE(w->document().resize(10, 10, true));  // 60 by 120 pixels: smaller than the frame
  EXPECT_EQ(w.canvas()->pos(), QPoint(0, 0));
  EXPECT_EQ(w.horizontalBar()->maximum(), 0);
  EXPECT_FALSE(w.horizontalBar()->isEnabled());
  EXPECT_FALSE(w.verticalBar()->isEnabled());
  w.horizontalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(w.canvas()->pos(), QPoint(0, 0));
}

TEST(Canvas, DimensionsBelowOneBecomeOne) {
  Window w;
  ASSERT_TRUE(w->document().resize(0, -5, false));
  EXPECT_EQ(w.picture().rows(), 1);
  EXPECT_EQ(w.picture().cols(), 1);
  EXPECT_EQ(w.rowsEdit()->text(), QStringLiteral("1"));
  EXPECT_EQ(w.columnsEdit()->text(), QStringLiteral("1"));
  EXPECT_EQ(w.picture().grid().rows(), 1);
  EXPECT_EQ(w.picture().grid().cols(), 1);
  EXPECT_EQ(w.canvas()->size(), QSize(6, 12));
}

TEST(Canvas, PreserveKeepsCellsByRowAndColumn) {
  Window w;
  for (int r = 1; r <= 50; ++r)
    for (int c = 1; c <= 80; ++c) w.setCell(r, c, std::uint8_t('a' + (r * 80 + c) % 26));
  ASSERT_TRUE(w->document().resize(60, 100, true));
  for (int r = 1; r <= 60; ++r)
    for (int c = 1; c <= 100; ++c) {
      const CellChar want = (r <= 50 && c <= 80) ? CellChar(std::uint8_t('a' + (r * 80 + c) % 26)) : CellChar();
      ASSERT_EQ(w.picture().at(r, c), want) << r << "," << c;
    }
  ASSERT_TRUE(w->document().resize(10, 10, true));
  ASSERT_TRUE(w->document().resize(50, 80, true));
  for (int r = 1; r <= 50; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(w.picture().at(r, c).has_value(), r <= 10 && c <= 10) << r << "," << c;
  // The canvas shows exactly the grid: a surviving cell drawn, a dropped one blank.
  const QImage img = shown(w);
  const QRgb back = backOf(w);
  EXPECT_FALSE(blank(cellOf(w, img, 10, 10), back));
  EXPECT_TRUE(blank(cellOf(w, img, 11, 11), back));
}

TEST(Canvas, WithoutPreserveEveryCellIsEmptyAndBlank) {
  Window w;
  w.setCell(3, 4, kFullBlock);
  ASSERT_TRUE(w->document().resize(50, 80, false));
  EXPECT_FALSE(w.picture().at(3, 4).has_value());
  EXPECT_TRUE(blank(shown(w), backOf(w)));
}

TEST(Canvas, AWriteOutsideTheGridChangesNothing) {
  Window w;
  for (auto [r, c] : {std::pair<int, int>{0, 5}, {3, 81}, {51, 1}, {1, 0}, {-1, -1}}) w.setCell(r, c, std::uint8_t('A'));
  EXPECT_TRUE(blank(shown(w), backOf(w)));
  for (int r = 1; r <= 50; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_FALSE(w.picture().at(r, c).has_value());
}

TEST(Canvas, AWrittenCellShowsOnlyItsNewCharacterAndEmptyShowsBlank) {
  Window w;
  w.setCell(2, 3, kFullBlock);
  w.setCell(2, 4, std::uint8_t('A'));
  QImage img = shown(w);
  const QImage a = cellOf(w, img, 2, 4);
  w.setCell(2, 3, std::uint8_t('A'));
  img = shown(w);
  EXPECT_EQ(cellOf(w, img, 2, 3), a);
  // An empty character empties the cell on screen too.
  w.setCell(2, 3, CellChar());
  EXPECT_TRUE(blank(cellOf(w, shown(w), 2, 3), backOf(w)));

  // On screen a write repaints its own cell and no other.
  QApplication::processEvents();
  PaintProbe probe;
  w.canvas()->installEventFilter(&probe);
  w.setCell(4, 7, std::uint8_t('B'));
  QApplication::processEvents();
  EXPECT_EQ(probe.region, QRegion(w.canvas()->cellRect(4, 7)));
  w.canvas()->removeEventFilter(&probe);
}

// Writes that come one event apart, as a stroke's moves do, repaint once a
// display frame rather than once a write, and every written cell is painted.
TEST(Canvas, WritesFasterThanTheScreenRepaintAtMostOnceAFrame) {
  Window w;
  CanvasView* canvas = w.canvas();
  canvas->setFramePacing(true);
  QApplication::processEvents();
  struct Counter : QObject {
    int paints = 0;
    QRegion region;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) {
        ++paints;
        region += static_cast<QPaintEvent*>(e)->region();
      }
      return false;
    }
  } counter;
  canvas->installEventFilter(&counter);
  constexpr int kWrites = 10;
  QRegion written;
  for (int i = 0; i < kWrites; ++i) {
    w.setCell(4, 7 + i, std::uint8_t('B'));
    written += canvas->cellRect(4, 7 + i);
    QApplication::processEvents();
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return counter.region.contains(written.boundingRect()); }, 2000));
  EXPECT_LT(counter.paints, kWrites);
  EXPECT_GE(counter.paints, 1);

  // Writes down a diagonal gather into more than one rectangle: what is
  // repainted stays near what was written, not the square they span.
  QTest::qWait(2 * CanvasView::kFrameMs);
  counter.region = QRegion();
  written = QRegion();
  for (int i = 0; i < 12; ++i) {
    w.setCell(10 + i, 10 + i, std::uint8_t('D'));
    written += canvas->cellRect(10 + i, 10 + i);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return written.subtracted(counter.region).isEmpty(); }, 2000));
  const auto area = [](const QRegion& r) {
    qint64 a = 0;
    for (const QRect& x : r) a += qint64(x.width()) * x.height();
    return a;
  };
  EXPECT_LE(area(counter.region), 3 * area(written));
  canvas->removeEventFilter(&counter);
}

// A stroke's moves within a frame change the canvas and the cell readout;
// both are drawn in the same pass of the window's paint, not one after the
// other, each pass paying for its own trip to the screen.
TEST(Canvas, TheCanvasAndTheReadoutRepaintOnTheSameFrames) {
  Window w;
  CanvasView* canvas = w.canvas();
  canvas->setFramePacing(true);
  QWidget* readout = w.positionLabel();
  QWidget* top = w->window();
  QApplication::processEvents();
  QTest::qWait(FrameClock::kFrameMs + 4);
  // The paints since the window's last pass, a pass at a time.
  struct Passes : QObject {
    QWidget *canvas, *readout, *top;
    std::vector<QString> passes{QString()};
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::UpdateRequest && o == top) passes.emplace_back();
      if (e->type() == QEvent::Paint) passes.back() += o == canvas ? "C" : o == readout ? "R" : "";
      return false;
    }
  } log;
  log.canvas = canvas;
  log.readout = readout;
  log.top = top;
  // The pointer comes in, and the stroke starts within the readout's frame.
  w.moveTo(3, 2, Qt::NoButton);
  QApplication::processEvents();
  for (QObject* o : {static_cast<QObject*>(canvas), static_cast<QObject*>(readout), static_cast<QObject*>(top)})
    o->installEventFilter(&log);
  QTest::qWait(FrameClock::kFrameMs / 2);
  w.press(3, 3);
  for (int col = 4; col <= 8; ++col) {
    w.moveTo(3, col);
    QApplication::processEvents();
  }
  w.release(3, 8);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.picture().grid().at(3, 8) && !log.passes.back().isEmpty(); }, 2000));
  QTest::qWait(2 * FrameClock::kFrameMs);
  std::vector<QString> painted;
  for (const QString& pass : log.passes)
    if (!pass.isEmpty()) painted.push_back(pass);
  ASSERT_FALSE(painted.empty());
  for (const QString& pass : painted) {
    SCOPED_TRACE(pass.toStdString());
    EXPECT_TRUE(pass.contains('C') && pass.contains('R'));
  }
  EXPECT_LT(painted.size(), 5u);
}

TEST(Canvas, BoxDrawingLinesJoinFromCellToCell) {
  Window w;
  // A double frame with a single-line frame inside it:
  //   ╔══╗
  //   ║┌┐║
  //   ║└┘║
  //   ╚══╝
  const std::uint8_t frame[4][4] = {{201, 205, 205, 187}, {186, 218, 191, 186}, {186, 192, 217, 186}, {200, 205, 205, 188}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) w.setCell(r + 1, c + 1, frame[r][c]);
  const QImage img = shown(w);
  const QRgb back = backOf(w);
  const int cw = w.canvas()->cellWidth(), ch = w.canvas()->cellHeight();
  // Every pixel row of the horizontal runs is inked across each cell border,
  // and every column of the vertical runs across each row border.
  auto inked = [&](int x, int y) { return img.pixel(x, y) != back; };
  for (int y = 0; y < 4 * ch; ++y)
    for (int border = 1; border < 4; ++border) {
      const int x = border * cw;
      // Where a line leaves a cell at its right edge it enters the next at its left.
      if (inked(x - 1, y) && (y < ch || y >= 3 * ch)) {
        EXPECT_TRUE(inked(x, y)) << "row px " << y << " border " << border;
      }
    }
  for (int x = 0; x < 4 * cw; ++x)
    for (int border = 1; border < 4; ++border) {
      const int y = border * ch;
      if (inked(x, y - 1) && (x < cw || x >= 3 * cw)) {
        EXPECT_TRUE(inked(x, y)) << "col px " << x << " border " << border;
      }
    }
  // The double lines really are there: two separate strokes cross the middle of the top edge.
  int strokes = 0;
  for (int y = 1; y < ch; ++y)
    if (inked(cw + cw / 2, y) && !inked(cw + cw / 2, y - 1)) ++strokes;
  EXPECT_EQ(strokes, 2);
  // The inner single frame joins too: its top-left corner meets its top-right corner.
  int joinedRows = 0;
  for (int y = ch; y < 2 * ch; ++y)
    if (inked(2 * cw - 1, y) && inked(2 * cw, y)) ++joinedRows;
  EXPECT_EQ(joinedRows, 1);
  // Bitmap glyphs: only the two colours, no blur.
  QSet<QRgb> colours;
  for (int y = 0; y < 4 * ch; ++y)
    for (int x = 0; x < 4 * cw; ++x) colours.insert(img.pixel(x, y));
  EXPECT_EQ(colours.size(), 2);
}

TEST(Canvas, TooManyCellsAreRefusedWithAMessageAndNothingChanges) {
  Window w;
  w.setCell(1, 1, std::uint8_t('x'));
  EXPECT_FALSE(w->document().resize(4097, 4096, false));
  EXPECT_EQ(w.picture().rows(), 50);
  EXPECT_EQ(w.picture().cols(), 80);
  EXPECT_EQ(w.rowsEdit()->text(), QStringLiteral("50"));
  EXPECT_EQ(w.picture().at(1, 1), CellChar('x'));
  // Typed into the panel: told why, and not asked whether to preserve.
  w.rowsEdit()->setText(QStringLiteral("4097"));
  w.columnsEdit()->setText(QStringLiteral("4096"));
  QTest::mouseClick(w.setDimensionsButton(), Qt::LeftButton);
  ASSERT_EQ(w.prompts.told.size(), 1);
  EXPECT_TRUE(w.prompts.told[0].contains(QStringLiteral("4097 rows by 4096 columns"))) << w.prompts.told[0].toStdString();
  EXPECT_TRUE(w.prompts.told[0].contains(QStringLiteral("16,777,216"))) << w.prompts.told[0].toStdString();
  EXPECT_TRUE(w.prompts.asked.isEmpty());
  EXPECT_EQ(w.picture().rows(), 50);
  EXPECT_EQ(w.picture().at(1, 1), CellChar('x'));

  // The most cells there may be.
  w.rowsEdit()->setText(QStringLiteral("4096"));
  w.prompts.answers.push_back(Answer::No);
  QTest::mouseClick(w.setDimensionsButton(), Qt::LeftButton);
  EXPECT_EQ(w.prompts.told.size(), 1);
  EXPECT_EQ(w.picture().rows(), 4096);
  EXPECT_EQ(w.canvas()->width(), 4096 * 6);
  EXPECT_EQ(w.canvas()->height(), 4096 * 12);
}

TEST(Canvas, CountsUpTo32767WorkBeyondSixteenBitPixels) {
  Window w;
  ASSERT_TRUE(w->document().resize(32767, 2, false));
  EXPECT_EQ(w.canvas()->height(), 32767 * 12);
  EXPECT_EQ(w.verticalBar()->maximum(), 32767 * 12 - 329);
  w.setCell(32767, 2, std::uint8_t('Z'));
  EXPECT_EQ(w.picture().at(32767, 2), CellChar('Z'));
  ASSERT_TRUE(w->document().resize(2, 32767, false));
  EXPECT_EQ(w.horizontalBar()->maximum(), 32767 * 6 - 289);
  // At the largest zoom as well.
  w->canvasPane().setZoom(400);
  EXPECT_EQ(w.canvas()->width(), 32767 * 24);
  EXPECT_EQ(w.horizontalBar()->maximum(), 32767 * 24 - 289);
}

TEST(Canvas, OnADoubleDensityScreenGlyphsUseTheDoubleStrikeAndStillJoin) {
  // A 2x image of two full blocks and a double line: every device pixel of
  // the blocks is inked, and the double line runs unbroken across the border.
  const GlyphFont& font = GlyphFont::forPoints(6);
  QImage img(2 * 3 * font.cellWidth(), 2 * font.cellHeight(), QImage::Format_RGB32);
  img.setDevicePixelRatio(2.0);
  img.fill(Qt::white);
  {
    QPainter p(&img);
    p.setPen(Qt::black);
    const std::uint8_t codes[] = {219, 205, 205};
    font.drawCodes(p, QPoint(0, 0), codes, 3);
  }
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < 2 * font.cellWidth(); ++x) ASSERT_EQ(img.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
  int strokes = 0;
  const int border = 2 * 2 * font.cellWidth();
  for (int y = 0; y < img.height(); ++y) {
    const bool left = img.pixel(border - 1, y) == qRgb(0, 0, 0);
    EXPECT_EQ(left, img.pixel(border, y) == qRgb(0, 0, 0)) << y;
    if (left && (y == 0 || img.pixel(border - 1, y - 1) != qRgb(0, 0, 0))) ++strokes;
  }
  EXPECT_EQ(strokes, 2);
}
