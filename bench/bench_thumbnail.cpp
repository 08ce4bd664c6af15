// glyphmill --thumbnail as a file manager runs it, a whole process a
// thumbnail: a screen of ANSI art, a folder's worth of them one after
// another, and the largest XBin with the peak memory it takes.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <random>
#include <string>

#include "Processes.h"

namespace {

struct Art {
  QTemporaryDir dir;
  std::string path(const char* name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
  std::string write(const char* name, const QByteArray& bytes) const {
    QFile f(QString::fromStdString(path(name)));
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path(name);
  }
};

const Art& art() {
  static const Art a;
  return a;
}

// 80 by 50 cells of printable codes, each row in runs of random colours
// set by SGR sequences, as drawn art is.
const std::string& screenOfAnsi() {
  static const std::string path = [] {
    std::mt19937 random(80);
    QByteArray bytes;
    for (int row = 0; row < 50; ++row) {
      for (int col = 0; col < 80; ++col) {
        if (col % 6 == 0)
          bytes += "\x1B[" + QByteArray::number(30 + int(random() % 8)) + ';' +
                   QByteArray::number(40 + int(random() % 8)) + 'm';
        bytes += char(32 + random() % 224);
      }
    }
    return art().write("screen.ans", bytes);
  }();
  return path;
}

// The largest picture, 4096 by 4096 random pairs, as an XBin.
const std::string& largestXBin() {
  static const std::string path = [] {
    constexpr int kSide = 4096;
    std::mt19937 random(kSide);
    QByteArray bytes("XBIN\x1A", 5);
    for (int i = 0; i < 2; ++i) bytes.append(char(kSide & 0xFF)).append(char(kSide >> 8));
    bytes.append(char(16)).append(char(0));
    QByteArray pairs(2 * qsizetype(kSide) * kSide, '\0');
    for (char& b : pairs) b = char(random() & 0xFF);
    return art().write("largest.xb", bytes + pairs);
  }();
  return path;
}

void thumbnail(benchmark::State& state, const std::string& in, const char* size) {
  const std::vector<std::string> args{GLYPHMILL_PROGRAM, "--thumbnail", size, in, art().path("thumb.png")};
  state.counters["peak_MB"] = bench::peakMB(args, art().path("peak.txt"));
  const double total = bench::timeRuns(state, args);
  if (total < 0) return;
  state.counters["ms"] = benchmark::Counter(total * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_Thumbnail_Ansi80x50(benchmark::State& state) { thumbnail(state, screenOfAnsi(), "256"); }
BENCHMARK(BM_Thumbnail_Ansi80x50)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_Thumbnail_Ansi80x50Normal(benchmark::State& state) { thumbnail(state, screenOfAnsi(), "128"); }
BENCHMARK(BM_Thumbnail_Ansi80x50Normal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_Thumbnail_XBin4096(benchmark::State& state) { thumbnail(state, largestXBin(), "256"); }
BENCHMARK(BM_Thumbnail_XBin4096)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
