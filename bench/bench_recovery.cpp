// The window's share of a recovery copy: the time between the pause's timer
// firing and the window taking events again, for the largest picture. The
// text form and the disk are the writer thread's.
#include "app/FMain.h"
#include "files/Recovery.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_RecoveryHandOver(benchmark::State& state) {
  QTemporaryDir dir;
  QuietPrompts prompts;
  FMain w(&prompts);
  w.Form_Load();
  w.recovery().setFolder(dir.path());
  w.SetDimensions(4096, 4096, false);
  w.SetCell(1, 1, std::uint8_t('A'));
  for (auto _ : state) {
    w.recovery().writeNow();
    state.PauseTiming();
    w.recovery().wait();
    state.ResumeTiming();
  }
  if (!QFile::exists(w.recovery().path())) state.SkipWithError("no copy was written");
}

}  // namespace

BENCHMARK(BM_RecoveryHandOver)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
