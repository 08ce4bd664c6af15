// A square-brush stroke at a zoom: each move is a real mouse event sent to
// the canvas, followed by the repaint it asks for, over the cells the frame shows.
#include "CanvasEvents.h"
#include "canvas/CanvasPane.h"
#include "canvas/CanvasView.h"
#include "tools/Tool.h"
#include "tools/ToolBox.h"
#include "widgets/Prompts.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QFrame>
#include <QTest>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

void BM_ViewSquareStroke(benchmark::State& state) {
  QuietPrompts prompts;
  MainWindow w(&prompts);
  w.show();
  (void)QTest::qWaitForWindowExposed(&w);
  // Chosen as the user does, by the tool strip's button.
  auto* square = w.findChild<QToolButton*>(QStringLiteral("squareToolButton"));
  if (square) square->click();
  if (w.toolBox().rowOf(w.toolBox().current()).name != QLatin1String("Square")) {
    state.SkipWithError("the square brush could not be chosen");
    return;
  }
  w.canvasPane().setZoom(int(state.range(0)));
  QApplication::processEvents();

  // The cells wholly inside the frame, wherever the zoom left the view.
  CanvasView* canvas = &w.canvas();
  const QFrame* frame = w.canvasPane().frame();
  const double cw = canvas->cellWidth();
  const double ch = canvas->cellHeight();
  const QPoint origin = -canvas->pos();
  const int firstCol = int(std::ceil(origin.x() / cw)) + 1;
  const int firstRow = int(std::ceil(origin.y() / ch)) + 1;
  const int cols = int(std::floor((origin.x() + frame->width()) / cw)) - (firstCol - 1);
  const int rows = int(std::floor((origin.y() + frame->height()) / ch)) - (firstRow - 1);
  bench::sweepStroke(state, canvas, firstRow, firstCol, rows, cols);
  state.counters["cells_swept"] = double(rows) * cols;
}

}  // namespace

BENCHMARK(BM_ViewSquareStroke)->Arg(25)->Arg(400)->Arg(800)->Iterations(10000)->Unit(benchmark::kMicrosecond)->UseRealTime();
