// A square-brush stroke on the 50 by 80 canvas: each move is a real mouse
// event sent to the canvas, followed by the repaint it asks for.
#include "CanvasEvents.h"
#include "canvas/CanvasView.h"
#include "widgets/Prompts.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <benchmark/benchmark.h>

namespace {

// rows, cols: the part of the canvas the stroke sweeps, row by row, one
// cell per event, turning at each end.
void squareStroke(benchmark::State& state, int rows, int cols) {
  QuietPrompts prompts;
  MainWindow w(&prompts);
  w.show();
  (void)QTest::qWaitForWindowExposed(&w);
  QApplication::processEvents();
  auto* square = w.findChild<QToolButton*>(QStringLiteral("squareToolButton"));
  if (!square) {
    state.SkipWithError("no square brush button");
    return;
  }
  square->click();

  bench::sweepStroke(state, &w.canvas(), 1, 1, rows, cols);
}

// The part of the canvas the frame shows: every event repaints its nine cells.
void BM_PaintSquareStrokeInView(benchmark::State& state) { squareStroke(state, 26, 46); }
// All 50 by 80 cells: writes that fall outside the frame's view ask for no paint.
void BM_PaintSquareStrokeWholeCanvas(benchmark::State& state) { squareStroke(state, 50, 80); }

}  // namespace

BENCHMARK(BM_PaintSquareStrokeInView)->Iterations(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PaintSquareStrokeWholeCanvas)->Iterations(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
