// Reloads of the largest picture after another program changed one row of
// its file each time, through the shown window: what the history keeps of
// them and what the process grows by.
#include "document/Document.h"
#include "document/Questions.h"
#include "core/Picture.h"
#include "widgets/Prompts.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>

namespace {

constexpr int kSide = 4096;
constexpr int kReloads = 20;

// Resident memory in megabytes, what the allocator holds free given back first.
double residentMB() {
  malloc_trim(0);
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return -1;
}

// Reloads whatever it is asked about; a reload of a clean picture asks nothing.
struct Reloading : DocumentQuestions {
  Answer ask(const QString&, Choice, const QString&) override { return Answer::Reload; }
  void tell(const QString&) override {}
};

// history_MB: what the kept steps of the reloads take; rss_MB: what the
// process grew by over them; whole_MB: what one step keeping the whole
// picture takes, as each reload's did.
void BM_Reload_OneRowChanged4096(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.txt"));
  const qsizetype line = kSide + 2;
  QByteArray bytes(line * kSide, 'a');
  for (int r = 0; r < kSide; ++r) {
    char* row = bytes.data() + r * line;
    for (int c = 0; c < kSide; ++c) row[c] = char('A' + (r * 7 + c * 3) % 26);
    row[kSide] = '\r';
    row[kSide + 1] = '\n';
  }
  const auto writeFile = [&] {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // Each write another time, so the follower never passes over one.
    static int writes = 0;
    return f.write(bytes) == bytes.size() && f.flush() &&
           f.setFileTime(QDateTime::fromSecsSinceEpoch(1700000000 + ++writes), QFileDevice::FileModificationTime);
  };
  QuietPrompts prompts;
  MainWindow w(&prompts);
  w.show();
  (void)QTest::qWaitForWindowExposed(&w);
  Document& document = w.document();
  Reloading questions;
  if (!writeFile() || !document.openFile(path, questions)) {
    state.SkipWithError("the picture could not be opened");
    return;
  }
  // The history's limit would drop older steps and free their memory, which the figures should not count.
  document.picture().setHistoryLimits(Picture::kMaxSteps, std::size_t(1) << 40);
  QApplication::processEvents();
  double historyMB = 0, rssMB = 0;
  int changed = 0;
  for (auto _ : state) {
    const std::size_t history = document.picture().historyBytes();
    const double rss = residentMB();
    for (int k = 0; k < kReloads; ++k) {
      // A row of other letters, each time another row.
      char* row = bytes.data() + qsizetype(changed % kSide) * line;
      for (int c = 0; c < kSide; ++c) row[c] = char('a' + (c + changed) % 26);
      ++changed;
      if (!writeFile()) {
        state.SkipWithError("the file could not be written");
        return;
      }
      document.follower().check();
      document.settleDiskChange(questions);
      QApplication::processEvents();
    }
    historyMB = double(document.picture().historyBytes() - history) / (1 << 20);
    rssMB = residentMB() - rss;
  }
  state.counters["history_MB"] = historyMB;
  state.counters["rss_MB"] = rssMB;
  state.counters["whole_MB"] = double(std::size_t(kSide) * kSide * sizeof(CellChar)) / (1 << 20);
  const Picture& p = document.picture();
  if (p.undoName() != step_name::kReload || p.at(1, 1) != CellChar(std::uint8_t('a')))
    state.SkipWithError("the changes were not reloaded");
}
BENCHMARK(BM_Reload_OneRowChanged4096)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
