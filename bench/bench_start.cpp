// The window program's start, as a whole process on the offscreen
// platform: with no file, and with the largest picture, from the spawn
// until the canvas has painted. The process is this benchmark program
// itself, started as the window program starts (startWindow); what it does
// after the paint, its end included, is not timed.
#include "Processes.h"
#include "StartOnly.h"

#include "app/Startup.h"
#include "core/Sauce.h"
#include "canvas/CanvasView.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <unistd.h>

namespace bench {
namespace {

// Once the canvas has painted: the time, then the program's end.
class QuitAfterPaint : public QObject {
 public:
  explicit QuitAfterPaint(const char* times) : times_(times) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && !painted_) {
      painted_ = true;
      QTimer::singleShot(0, qApp, [this] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        QFile f(QFile::decodeName(times_));
        if (f.open(QIODevice::WriteOnly))
          f.write(QByteArray::number(qint64(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count())));
        QCoreApplication::quit();
      });
    }
    return false;
  }

 private:
  const char* times_;
  bool painted_ = false;
};

}  // namespace

int startOnly(const char* file, const char* times) {
  // Unsaved work of other runs is never offered here.
  QStandardPaths::setTestModeEnabled(true);
  const std::unique_ptr<MainWindow> window = startWindow(QFile::decodeName(file));
  QuitAfterPaint quit(times);
  window->canvas().installEventFilter(&quit);
  return QApplication::exec();
}

}  // namespace bench

namespace {

struct Largest {
  QTemporaryDir dir;
  std::string file;
  Largest() {
    std::mt19937 random(4096);
    std::uniform_int_distribution<int> pick(0, 221);
    QByteArray rows;
    for (int r = 0; r < 4096; ++r) {
      for (int c = 0; c < 4096; ++c) {
        const int v = pick(random);
        rows.append(char(v < 95 ? 32 + v : 128 + (v - 95)));
      }
      rows.append("\r\n");
    }
    QFile f(dir.filePath(QStringLiteral("largest.txt")));
    if (f.open(QIODevice::WriteOnly)) f.write(rows);
    file = f.fileName().toStdString();
  }
};

const Largest& largest() {
  static const Largest p;
  return p;
}

// The largest binary text: as many cells as the largest picture, 510
// columns (the widest a binary text record gives: twice its one-byte file
// type) by 32767 rows, the same random codes with random attributes.
struct LargestBin {
  QTemporaryDir dir;
  std::string file;
  LargestBin() {
    constexpr int kCols = 510, kRows = 32767;
    std::mt19937 random(4096);
    std::uniform_int_distribution<int> pick(0, 221), colours(0, 255);
    std::string pairs;
    pairs.reserve(std::size_t(kCols) * kRows * 2);
    for (int i = 0; i < kCols * kRows; ++i) {
      const int v = pick(random);
      pairs.push_back(char(v < 95 ? 32 + v : 128 + (v - 95)));
      pairs.push_back(char(colours(random)));
    }
    sauce::Record record = sauce::Record::made("20270101");
    record.setType(5, kCols / 2);
    record.setFileSize(std::uint32_t(pairs.size()));
    QFile f(dir.filePath(QStringLiteral("largest.bin")));
    if (f.open(QIODevice::WriteOnly)) {
      f.write(pairs.data(), qint64(pairs.size()));
      f.write(record.bytes().data(), qint64(record.bytes().size()));
    }
    file = f.fileName().toStdString();
  }
};

const LargestBin& largestBin() {
  static const LargestBin p;
  return p;
}

std::string self() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
  return n > 0 ? std::string(path, std::size_t(n)) : std::string();
}

// One start of the window program, from the spawn to the canvas's first
// paint, in seconds; negative when it failed.
double startOnce(const std::vector<std::string>& args, const QString& times) {
  QFile::remove(times);
  const auto start = std::chrono::steady_clock::now().time_since_epoch();
  QFile painted(times);
  if (!bench::run(args).ok || !painted.open(QIODevice::ReadOnly)) return -1;
  return double(painted.readAll().toLongLong() - std::chrono::duration_cast<std::chrono::nanoseconds>(start).count()) /
         1e9;
}

std::vector<std::string> startArgs(const std::string& file, const QString& times) {
  return {self(), "--start-only", file, times.toStdString()};
}

void measure(benchmark::State& state, const std::string& file) {
  const QTemporaryDir scratch;
  const QString times = scratch.filePath(QStringLiteral("painted"));
  const std::vector<std::string> args = startArgs(file, times);
  const double peak = bench::peakMB(args, scratch.filePath(QStringLiteral("peak.txt")).toStdString());
  double total = 0;
  for (auto _ : state) {
    const double seconds = startOnce(args, times);
    if (seconds < 0) {
      state.SkipWithError("the window program failed");
      return;
    }
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.counters["peak_MB"] = peak;
  state.counters["seconds"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}

void BM_Start_Plain(benchmark::State& state) { measure(state, ""); }
BENCHMARK(BM_Start_Plain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Start_Open4096(benchmark::State& state) { measure(state, largest().file); }
BENCHMARK(BM_Start_Open4096)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Start_OpenColourBin(benchmark::State& state) { measure(state, largestBin().file); }
BENCHMARK(BM_Start_OpenColourBin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The start on a large picture over a plain start made just before it,
// pair after pair, so that both starts of a pair meet the machine alike;
// the median of the pairs' ratios.
void overPlain(benchmark::State& state, const std::string& file) {
  const QTemporaryDir scratch;
  const QString times = scratch.filePath(QStringLiteral("painted"));
  const std::vector<std::string> plain = startArgs("", times);
  const std::vector<std::string> open = startArgs(file, times);
  std::vector<double> ratios;
  for (auto _ : state) {
    const double floor = startOnce(plain, times);
    const double seconds = startOnce(open, times);
    if (floor <= 0 || seconds < 0) {
      state.SkipWithError("the window program failed");
      return;
    }
    state.SetIterationTime(floor + seconds);
    ratios.push_back(seconds / floor);
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
}

void BM_Start_OpenOverPlain(benchmark::State& state) { overPlain(state, largest().file); }
BENCHMARK(BM_Start_OpenOverPlain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_Start_OpenColourBinOverPlain(benchmark::State& state) { overPlain(state, largestBin().file); }
BENCHMARK(BM_Start_OpenColourBinOverPlain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace
