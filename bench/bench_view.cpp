// A square-brush stroke at a zoom: each move is a real mouse event sent to
// the canvas, followed by the repaint it asks for, over the cells the frame shows.
#include "app/FMain.h"
#include "CanvasEvents.h"
#include "canvas/CanvasView.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

void BM_ViewSquareStroke(benchmark::State& state) {
  QuietPrompts prompts;
  FMain w(&prompts);
  w.Form_Load();
  w.show();
  (void)QTest::qWaitForWindowExposed(&w);
  w.tlb_Editor_ButtonClick(QStringLiteral("Brush_Square"));
  w.SetZoom(std::int16_t(state.range(0)));
  QApplication::processEvents();

  // The cells wholly inside the frame, wherever the zoom left the view.
  CanvasView* canvas = w.pic_Image;
  const double cw = canvas->cellPixelWidth();
  const double ch = canvas->cellPixelHeight();
  const QPoint origin = -canvas->pos();
  const int firstCol = int(std::ceil(origin.x() / cw)) + 1;
  const int firstRow = int(std::ceil(origin.y() / ch)) + 1;
  const int cols = int(std::floor((origin.x() + w.fr_Image->width()) / cw)) - (firstCol - 1);
  const int rows = int(std::floor((origin.y() + w.fr_Image->height()) / ch)) - (firstRow - 1);
  bench::sweepStroke(state, canvas, firstRow, firstCol, rows, cols);
  state.counters["cells_swept"] = double(rows) * cols;
}

}  // namespace

BENCHMARK(BM_ViewSquareStroke)->Arg(400)->Iterations(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
