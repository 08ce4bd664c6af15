// The text form both ways, and the memory a large canvas takes.
#include "canvas/CanvasPane.h"
#include "canvas/CanvasView.h"
#include "document/Document.h"
#include "qtmodel/TextForm.h"
#include "widgets/Prompts.h"
#include "window/MainWindow.h"

#include <QCoreApplication>
#include <QFrame>
#include <QScrollBar>
#include <QTest>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

struct BenchWindow {
  QuietPrompts prompts;
  MainWindow main{&prompts};
  BenchWindow() {
    main.show();
    (void)QTest::qWaitForWindowExposed(&main);
  }
};

QByteArray pictureText(int rows, int cols) {
  QByteArray text;
  text.reserve(qsizetype(rows) * (cols + 2));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) text.append(char(176 + (r + c) % 48));
    if (r + 1 < rows) text.append("\r\n");
  }
  return text;
}

void BM_Canvas_TextToGrid(benchmark::State& state) {
  BenchWindow w;
  const int n = int(state.range(0));
  const QByteArray text = pictureText(n, n);
  // The text read into a grid that replaces the picture's, and the canvas
  // marked for one repaint; that repaint draws only the visible cells and is
  // timed on its own below.
  for (auto _ : state) w.main.document().picture().replace(*textform::textToGrid(text));
  state.counters["s_per_cell"] =
      benchmark::Counter(double(n) * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Canvas_TextToGrid)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Canvas_GridToText(benchmark::State& state) {
  BenchWindow w;
  const int n = int(state.range(0));
  w.main.document().picture().replace(*textform::textToGrid(pictureText(n, n)));
  for (auto _ : state) benchmark::DoNotOptimize(textform::gridToText(w.main.document().picture().grid()));
  state.counters["s_per_cell"] =
      benchmark::Counter(double(n) * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Canvas_GridToText)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// One repaint of the frame's worth of cells, whatever the picture's size.
void BM_Canvas_RepaintVisible(benchmark::State& state) {
  BenchWindow w;
  w.main.document().picture().replace(*textform::textToGrid(pictureText(1000, 1000)));
  CanvasView& canvas = w.main.canvas();
  const QRect visible = w.main.canvasPane().frame()->rect();
  for (auto _ : state) canvas.repaint(visible);
}
BENCHMARK(BM_Canvas_RepaintVisible)->Unit(benchmark::kMicrosecond);

long statusKb(const char* field) {
  std::ifstream f("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(f, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  return -1;
}

// Peak resident memory of a full 4096 by 4096 canvas above the window without it.
void BM_Canvas_Memory4096(benchmark::State& state) {
  for (auto _ : state) {
    BenchWindow w;
    Picture& picture = w.main.document().picture();
    CanvasView& canvas = w.main.canvas();
    QScrollBar* vertical = w.main.canvasPane().verticalBar();
    w.main.document().resize(1, 1, false);
    QCoreApplication::processEvents();
    { std::ofstream("/proc/self/clear_refs") << "5"; }  // restart the peak from here
    const long base = statusKb("VmRSS");
    w.main.document().resize(4096, 4096, false);
    for (int r = 1; r <= 4096; ++r)
      for (int c = 1; c <= 4096; ++c) picture.set(r, c, std::uint8_t(219));
    canvas.repaint();
    vertical->setValue(vertical->maximum());
    canvas.repaint();
    const long peak = statusKb("VmHWM");
    state.counters["peak_MB_above_window"] = double(peak - base) / 1024.0;
  }
}
BENCHMARK(BM_Canvas_Memory4096)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
