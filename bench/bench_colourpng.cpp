// Coloured art as a PNG: 160 by 1000 cells of random codes and attributes
// drawn in the program, the plain picture's PNG of the same codes beside
// them. The whole command against ansilove on the same size of binary text
// is bench_interchange's.
#include "glyphs/ColourPng.h"
#include "glyphs/GridPng.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <string>

namespace {

constexpr int kRows = 1000;
constexpr int kCols = 160;
// The command line's output is not synced to the disk, as no converter's is.
constexpr safefile::Options kAsCommand{.sync = false};

struct Random {
  CellGrid art;
  QTemporaryDir dir;
  Random() {
    std::mt19937 random(kCols);
    art = CellGrid(kRows, kCols);
    art.setLook(colour::Look{});
    for (int r = 1; r <= kRows; ++r)
      for (int c = 1; c <= kCols; ++c) {
        const auto v = random();
        art.set(r, c, CellChar(std::uint8_t(v)));
        art.setAttribute(r, c, std::uint8_t(v >> 8));
      }
  }
  std::string out(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
};

const Random& picture() {
  static const Random p;
  return p;
}

void counters(benchmark::State& state, double total) {
  state.counters["seconds"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
  state.counters["s_per_cell"] =
      benchmark::Counter(total / (double(kRows) * kCols), benchmark::Counter::kAvgIterations);
}

void BM_ColourPng_Glyphmill(benchmark::State& state, glyph_tables::Face face) {
  const Random& p = picture();
  const std::string path = p.out("glyphmill.png");
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const grid_png::Written w = grid_png::writeColourFile(p.art, face, path, kAsCommand);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!w.whole) {
      state.SkipWithError("the image was not written");
      return;
    }
    state.SetIterationTime(seconds);
    total += seconds;
  }
  counters(state, total);
  state.counters["bytes"] = double(QFile(QString::fromStdString(path)).size());
}
BENCHMARK_CAPTURE(BM_ColourPng_Glyphmill, vga8, glyph_tables::Face::Vga8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ColourPng_Glyphmill, vga9, glyph_tables::Face::Vga9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ColourPng_Plain(benchmark::State& state, glyph_tables::Face face) {
  const Random& p = picture();
  const std::string path = p.out("plain.png");
  const glyph_png::ColourPair& pair = glyph_png::colourPair(glyph_png::kDefaultColours);
  for (auto _ : state)
    if (!grid_png::writeFile(p.art, glyph_tables::screenStrike(face), pair.paper, pair.ink, path, kAsCommand)
             .whole) {
      state.SkipWithError("the image was not written");
      return;
    }
}
BENCHMARK_CAPTURE(BM_ColourPng_Plain, vga9, glyph_tables::Face::Vga9)->Unit(benchmark::kMillisecond);

}  // namespace
