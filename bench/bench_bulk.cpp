// The whole-picture operations of the selection on the largest picture,
// through the window as a user drives them, each beside a small loop doing
// the same work on a bare array (its floor), run in the same process.
#include "canvas/CanvasView.h"
#include "core/Drawing.h"
#include "core/Picture.h"
#include "core/Shading.h"
#include "document/Document.h"
#include "glyphs/InkRamps.h"
#include "tools/ToolBox.h"
#include "widgets/Prompts.h"
#include "window/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <algorithm>
#include <bit>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSide = 4096;

// A line of /proc/self/status in megabytes (VmRSS, VmHWM).
double statusMB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(key);
  while (std::getline(status, line))
    if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') return std::stod(line.substr(n + 1)) / 1024.0;
  return -1;
}

// What the process takes above its resident memory while f runs: the peak
// is set back to the resident figure first.
template <typename F>
double takenMB(F&& f) {
  const double before = statusMB("VmRSS");
  {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
  }
  f();
  return statusMB("VmHWM") - before;
}

// A shown window on a 4096 by 4096 picture of blank cells, all of it selected.
struct Editor {
  Editor() : window(std::make_unique<MainWindow>(&prompts)) {
    window->show();
    (void)QTest::qWaitForWindowExposed(window.get());
    window->document().resize(kSide, kSide, false);
    QApplication::processEvents();
    if (auto* all = action("selectAllAction")) all->trigger();
  }
  QAction* action(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
  QuietPrompts prompts;
  std::unique_ptr<MainWindow> window;
};

const shading::Gradient kWays[] = {shading::Gradient::LeftToRight, shading::Gradient::CentreOut};

// G over the whole picture, rows (0) or out from the centre (1), by turns
// with the blocks and the classic ASCII ramp so each writes every cell; the
// repaint included. taken_MB: the most the process took above its resident
// memory during one, the step it keeps included.
void BM_Bulk_Gradient4096(benchmark::State& state) {
  Editor e;
  QAction* gradient = e.action("gradientAction");
  if (!gradient) {
    state.SkipWithError("no gradient action");
    return;
  }
  e.window->toolBox().setGradient(kWays[state.range(0)]);
  // The history's limit would drop older steps and free their memory, which the figures should not count.
  e.window->document().picture().setHistoryLimits(Picture::kMaxSteps, std::size_t(1) << 40);
  double ms = 0, taken = 0;
  std::int64_t n = 0;
  for (auto _ : state) {
    e.window->toolBox().setRamp(n % 2 ? ink::Ramp::Ascii : ink::Ramp::Blocks);
    double spent = 0;
    taken = std::max(taken, takenMB([&] {
      const auto t0 = Clock::now();
      gradient->trigger();
      QApplication::processEvents();
      e.window->canvas().repaint();
      spent = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }));
    ms += spent;
    ++n;
  }
  state.counters["ms"] = ms / double(n);
  state.counters["taken_MB"] = taken;
  const Picture& p = e.window->document().picture();
  if (p.at(1, 1) == p.at(kSide / 2, kSide / 2)) state.SkipWithError("no gradient was written");
}
BENCHMARK(BM_Bulk_Gradient4096)->Arg(0)->Arg(1)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same codes into a bare array of cells, a loop computing
// each cell's step (out from the centre), or one row's codes copied down
// the rows.
void BM_Bulk_GradientFloor4096(benchmark::State& state) {
  const std::uint8_t ramp[] = {' ', 176, 177, 178, 219};
  const double last = double(std::size(ramp) - 1);
  std::vector<CellChar> cells(std::size_t(kSide) * kSide);
  double ms = 0;
  std::int64_t n = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (state.range(0) == 0) {
      CellChar* row = cells.data();
      for (int i = 0; i < kSide; ++i) row[i] = ramp[std::lround(double(i) / (kSide - 1) * last)];
      for (int j = 1; j < kSide; ++j) std::memcpy(row + std::size_t(j) * kSide, row, kSide * sizeof(CellChar));
    } else {
      const double h = (kSide - 1) / 2.0, corner = std::sqrt(2.0);
      for (int j = 0; j < kSide; ++j) {
        const double y = (j - h) / h;
        CellChar* row = cells.data() + std::size_t(j) * kSide;
        for (int i = 0; i < kSide; ++i) {
          const double x = (i - h) / h;
          row[i] = ramp[std::lround(std::sqrt(x * x + y * y) / corner * last)];
        }
      }
    }
    benchmark::DoNotOptimize(cells.data());
    benchmark::ClobberMemory();
    ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    ++n;
  }
  state.counters["ms"] = ms / double(n);
}
BENCHMARK(BM_Bulk_GradientFloor4096)->Arg(0)->Arg(1)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// H over the whole picture of random cells, the repaint included, and its
// undo; by turns with its floor, a loop writing the mirror copy of a bare
// array of the same cells (each glyph mirrored), so the ratio of each pair
// holds however the machine's speed drifts.
void BM_Bulk_Flip4096(benchmark::State& state) {
  Editor e;
  QAction* flip = e.action("flipLeftRightAction");
  if (!flip) {
    state.SkipWithError("no flip action");
    return;
  }
  Picture& picture = e.window->document().picture();
  CellGrid cells(kSide, kSide);
  std::uint32_t seed = 1;
  for (std::size_t i = 0; i < cells.cellCount(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    if (seed >> 30) cells.setAtIndex(i, std::uint8_t(seed >> 16));
  }
  picture.replace(cells);
  picture.clearHistory();
  QApplication::processEvents();
  // The floor's cells as their two bytes, each mirrored through a table of every pair.
  const auto bits = [](CellChar c) { return std::bit_cast<std::uint16_t>(c); };
  std::vector<std::uint16_t> from(cells.cellCount()), to(from.size()), mirror(1 << 16);
  for (std::size_t i = 0; i < from.size(); ++i) from[i] = bits(cells.atIndex(i));
  for (std::uint32_t v = 0; v < mirror.size(); ++v) mirror[v] = std::uint16_t(v);
  for (int c = 0; c < 256; ++c) mirror[bits(CellChar(std::uint8_t(c)))] = bits(CellChar(drawing::mirroredLeftRight(std::uint8_t(c))));
  QAction* selectAll = e.action("selectAllAction");
  double flipMs = 0, undoMs = 0, floorMs = 0;
  std::vector<double> ratios;
  bool flipped = true;
  for (auto _ : state) {
    // The undo forgets the selection.
    state.PauseTiming();
    selectAll->trigger();
    QApplication::processEvents();
    state.ResumeTiming();
    auto t0 = Clock::now();
    for (int r = 0; r < kSide; ++r) {
      const std::uint16_t* in = from.data() + std::size_t(r) * kSide;
      std::uint16_t* out = to.data() + std::size_t(r) * kSide + (kSide - 1);
      for (int c = 0; c < kSide; ++c) out[-c] = mirror[in[c]];
    }
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    flip->trigger();
    QApplication::processEvents();
    e.window->canvas().repaint();
    auto t2 = Clock::now();
    const CellChar far = cells.at(1, kSide);
    flipped = flipped && picture.undoCount() == 1 &&
              picture.at(1, 1) == (far ? CellChar(drawing::mirroredLeftRight(*far)) : far);
    e.window->undo();
    QApplication::processEvents();
    e.window->canvas().repaint();
    auto t3 = Clock::now();
    const double floor = std::chrono::duration<double, std::milli>(t1 - t0).count();
    const double spent = std::chrono::duration<double, std::milli>(t2 - t1).count();
    floorMs += floor;
    flipMs += spent;
    undoMs += std::chrono::duration<double, std::milli>(t3 - t2).count();
    ratios.push_back(spent / floor);
  }
  const double n = double(ratios.size());
  std::sort(ratios.begin(), ratios.end());
  state.counters["flip_ms"] = flipMs / n;
  state.counters["undo_ms"] = undoMs / n;
  state.counters["floor_ms"] = floorMs / n;
  state.counters["ratio"] = ratios[ratios.size() / 2];
  state.counters["history_MB"] = double(picture.historyBytes()) / (1 << 20);
  if (!flipped) state.SkipWithError("the picture was not flipped");
  if (picture.grid() != cells) state.SkipWithError("the undo did not give back the picture");
}
BENCHMARK(BM_Bulk_Flip4096)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
