// A square-brush stroke on the 50 by 80 canvas: each move is a real mouse
// event sent to the canvas, followed by the repaint it asks for.
#include "app/FMain.h"
#include "app/KeyedToolbar.h"
#include "CanvasEvents.h"
#include "canvas/CanvasView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

using bench::PaintCounter;
using bench::send;

// rows, cols: the part of the canvas the stroke sweeps, row by row, one
// cell per event, turning at each end.
void squareStroke(benchmark::State& state, int rows, int cols) {
  FMain w;
  w.Form_Load();
  w.show();
  (void)QTest::qWaitForWindowExposed(&w);
  QApplication::processEvents();
  w.tlb_Editor_ButtonClick(QStringLiteral("Brush_Square"));

  CanvasView* canvas = w.pic_Image;
  const double cw = canvas->cellPixelWidth();
  const double ch = canvas->cellPixelHeight();
  auto cellPos = [&](std::int64_t i) {
    const std::int64_t k = i % (std::int64_t(rows) * cols);
    const std::int64_t row = k / cols;
    const std::int64_t step = k % cols;
    const std::int64_t col = row % 2 == 0 ? step : cols - 1 - step;
    return QPointF((double(col) + 0.5) * cw, (double(row) + 0.5) * ch);
  };
  PaintCounter counter;
  canvas->installEventFilter(&counter);
  send(canvas, QEvent::MouseButtonPress, cellPos(0), Qt::LeftButton, Qt::LeftButton);
  QApplication::processEvents();
  counter.paints = 0;

  std::int64_t i = 1;
  for (auto _ : state) {
    send(canvas, QEvent::MouseMove, cellPos(i++), Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
  }
  send(canvas, QEvent::MouseButtonRelease, cellPos(i), Qt::LeftButton, Qt::NoButton);
  canvas->removeEventFilter(&counter);
  state.counters["canvas_paints_per_event"] = double(counter.paints) / double(state.iterations());
}

// The part of the canvas the frame shows: every event repaints its nine cells.
void BM_PaintSquareStrokeInView(benchmark::State& state) { squareStroke(state, 26, 46); }
// All 50 by 80 cells: writes that fall outside the frame's view ask for no paint.
void BM_PaintSquareStrokeWholeCanvas(benchmark::State& state) { squareStroke(state, 50, 80); }

}  // namespace

BENCHMARK(BM_PaintSquareStrokeInView)->Iterations(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PaintSquareStrokeWholeCanvas)->Iterations(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
