// What the history costs: per square-brush move, for whole-picture undo and
// redo at the largest size, and in memory for many strokes.
#include "canvas/CanvasView.h"
#include "document/Document.h"
#include "core/Picture.h"
#include "widgets/Prompts.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>

namespace {

using Clock = std::chrono::steady_clock;

// The nine cells of a square brush at each move of a stroke sweeping the
// visible part of the canvas.
template <typename Write>
void sweep(int moves, Write&& write) {
  constexpr int kRows = 26, kCols = 46;
  for (int i = 0; i < moves; ++i) {
    const int row = 2 + (i / kCols) % kRows, col = 2 + i % kCols;
    for (int dr = -1; dr <= 1; ++dr)
      for (int dc = -1; dc <= 1; ++dc) write(row + dr, col + dc, CellChar(std::uint8_t(i % 2 ? 219 : 177)));
  }
}

struct Quiet : PictureObserver {
  void cellChanged(int, int) override {}
  void pictureReset() override {}
};

// One run, both ways side by side: a picture recording the stroke as a step
// (its close at mouse up included) against the same writes to a bare grid
// that tells the same listener.
void BM_History_SquareMove(benchmark::State& state) {
  constexpr int kMoves = 2000;
  Quiet listener;
  double withNs = 0, withoutNs = 0;
  std::int64_t strokes = 0;
  for (auto _ : state) {
    Picture picture;
    picture.resize(50, 80, false);
    picture.addObserver(&listener);
    CellGrid bare(50, 80);
    PictureObserver& o = listener;

    auto t0 = Clock::now();
    sweep(kMoves, [&](int r, int c, CellChar ch) {
      bare.set(r, c, ch);
      o.cellChanged(r, c);
    });
    auto t1 = Clock::now();
    picture.beginStep();
    sweep(kMoves, [&](int r, int c, CellChar ch) { picture.set(r, c, ch); });
    picture.endStep();
    auto t2 = Clock::now();
    benchmark::DoNotOptimize(bare);
    withoutNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    withNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    ++strokes;
  }
  const double moves = double(strokes) * kMoves;
  state.counters["with_us"] = withNs / moves / 1e3;
  state.counters["without_us"] = withoutNs / moves / 1e3;
  state.counters["added_us"] = (withNs - withoutNs) / moves / 1e3;
}
BENCHMARK(BM_History_SquareMove)->Unit(benchmark::kMillisecond);

// Undo and redo of a whole 4096 by 4096 picture, each timed with the canvas
// repainted after it: a new picture of the same size (0), or a resize from
// a small one, which sizes the canvas and its scroll bars again (1).
void BM_History_UndoRedoWhole4096(benchmark::State& state) {
  QuietPrompts prompts;
  MainWindow w(&prompts);
  w.show();
  (void)QTest::qWaitForWindowExposed(&w);
  Document& document = w.document();
  if (state.range(0) == 0) {
    document.resize(4096, 4096, false);
    CellGrid next(4096, 4096);
    for (int r = 1; r <= 4096; ++r)
      for (int c = 1; c <= 4096; ++c) next.set(r, c, CellChar(std::uint8_t(176 + (r + c) % 3)));
    document.picture().replace(std::move(next));
  } else {
    document.resize(10, 10, false);
    document.resize(4096, 4096, true);
  }
  QApplication::processEvents();
  double undoMs = 0, redoMs = 0;
  std::int64_t n = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    w.undo();
    w.canvas().repaint();
    auto t1 = Clock::now();
    w.redo();
    w.canvas().repaint();
    auto t2 = Clock::now();
    undoMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    redoMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    ++n;
  }
  state.counters["undo_ms"] = undoMs / double(n);
  state.counters["redo_ms"] = redoMs / double(n);
}
BENCHMARK(BM_History_UndoRedoWhole4096)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);

// The heap the history holds after 1000 strokes of 100 cells each.
void BM_History_Memory1000Strokes(benchmark::State& state) {
  for (auto _ : state) {
    Picture picture;
    picture.resize(200, 200, false);
    picture.clearHistory();
    malloc_trim(0);
    const std::size_t before = mallinfo2().uordblks;
    for (int s = 0; s < 1000; ++s) {
      picture.beginStep();
      for (int k = 0; k < 100; ++k) picture.set(1 + (s + k) % 200, 1 + (s * 7 + k * 3) % 200, CellChar(std::uint8_t('a' + s % 26)));
      picture.endStep();
    }
    const std::size_t after = mallinfo2().uordblks;
    state.counters["heap_MB"] = double(after - before) / (1 << 20);
    state.counters["steps"] = double(picture.undoCount());
  }
}
BENCHMARK(BM_History_Memory1000Strokes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
