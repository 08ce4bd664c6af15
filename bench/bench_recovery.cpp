// The window's share of a recovery copy: the time between the pause's timer
// firing and the window taking events again, for the largest picture. The
// text form and the disk are the writer thread's.
#include "document/Document.h"
#include "document/Recovery.h"
#include "widgets/Prompts.h"
#include "window/MainWindow.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_RecoveryHandOver(benchmark::State& state) {
  QTemporaryDir dir;
  QuietPrompts prompts;
  MainWindow w(&prompts);
  Recovery& recovery = w.document().recovery();
  recovery.setFolder(dir.path());
  w.document().resize(4096, 4096, false);
  w.document().picture().set(1, 1, CellChar(std::uint8_t('A')));
  for (auto _ : state) {
    recovery.writeNow();
    state.PauseTiming();
    recovery.wait();
    state.ResumeTiming();
  }
  if (!QFile::exists(recovery.path())) state.SkipWithError("no copy was written");
}

}  // namespace

BENCHMARK(BM_RecoveryHandOver)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
