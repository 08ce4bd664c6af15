// The text form both ways, and the memory a large canvas takes.
#include "app/FMain.h"
#include "canvas/CanvasView.h"
#include "canvas/ScrollBar.h"

#include <QFrame>
#include <QTest>
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

struct BenchWindow {
  QuietPrompts prompts;
  FMain main{&prompts};
  BenchWindow() {
    main.Form_Load();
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

void BM_Canvas_BuildImage(benchmark::State& state) {
  BenchWindow w;
  const int n = int(state.range(0));
  const QByteArray text = pictureText(n, n);
  // The grid is rebuilt and the canvas marked for one repaint; that repaint
  // draws only the visible cells and is timed on its own below.
  for (auto _ : state) w.main.BuildImage(text);
  state.counters["s_per_cell"] =
      benchmark::Counter(double(n) * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Canvas_BuildImage)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Canvas_BuildSource(benchmark::State& state) {
  BenchWindow w;
  const int n = int(state.range(0));
  w.main.BuildImage(pictureText(n, n));
  for (auto _ : state) benchmark::DoNotOptimize(w.main.BuildSource());
  state.counters["s_per_cell"] =
      benchmark::Counter(double(n) * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Canvas_BuildSource)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// One repaint of the frame's worth of cells, whatever the picture's size.
void BM_Canvas_RepaintVisible(benchmark::State& state) {
  BenchWindow w;
  w.main.BuildImage(pictureText(1000, 1000));
  for (auto _ : state) w.main.pic_Image->repaint(w.main.fr_Image->rect());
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
    w.main.SetDimensions(1, 1, false);
    QCoreApplication::processEvents();
    { std::ofstream("/proc/self/clear_refs") << "5"; }  // restart the peak from here
    const long base = statusKb("VmRSS");
    w.main.SetDimensions(4096, 4096, false);
    for (int r = 1; r <= 4096; ++r)
      for (int c = 1; c <= 4096; ++c) w.main.SetCell(std::int16_t(r), std::int16_t(c), std::uint8_t(219));
    w.main.pic_Image->repaint();
    w.main.scr_Image_V->setValue(w.main.scr_Image_V->maximum());
    w.main.pic_Image->repaint();
    const long peak = statusKb("VmHWM");
    state.counters["peak_MB_above_window"] = double(peak - base) / 1024.0;
  }
}
BENCHMARK(BM_Canvas_Memory4096)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
