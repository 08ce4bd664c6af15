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

// rows, cols: the part of the canvas the stroke sweeps, row by row, one
// cell per event, turning at each end.
void squareStroke(benchmark::State& state, int rows, int cols) {
  FMain w;
  w.Form_Load();
  w.show();
  (void)QTest::qWaitForWindowExposed(&w);
  QApplication::processEvents();
  w.tlb_Editor_ButtonClick(QStringLiteral("Brush_Square"));

  bench::sweepStroke(state, w.pic_Image, 1, 1, rows, cols);
}

// The part of the canvas the frame shows: every event repaints its nine cells.
void BM_PaintSquareStrokeInView(benchmark::State& state) { squareStroke(state, 26, 46); }
// All 50 by 80 cells: writes that fall outside the frame's view ask for no paint.
void BM_PaintSquareStrokeWholeCanvas(benchmark::State& state) { squareStroke(state, 50, 80); }

}  // namespace

BENCHMARK(BM_PaintSquareStrokeInView)->Iterations(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PaintSquareStrokeWholeCanvas)->Iterations(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
