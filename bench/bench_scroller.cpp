#include "app/FMain.h"
#include "app/TabControl.h"
#include "canvas/PictureBox.h"
#include "scroller/CScroller.h"

#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>
#include <ctime>

namespace {

struct Host : ScaleHost {
  int mode = 1;
  int ScaleMode() const override { return mode; }
  void SetScaleMode(int m) override { mode = m; }
};

// One frame of the About roll: the whole 497 by 200 composition copied onto
// the 497 by 337 display.
void BM_ScrollerFrame(benchmark::State& state) {
  Host host;
  PictureBox dest(nullptr, &host), src(nullptr, &host);
  dest.resize(497, 337);
  src.resize(497, 200);
  dest.SetBackColor(0);
  src.SetBackColor(0);
  {
    QPainter p(&src.hDC());
    p.fillRect(150, 10, 200, 60, Qt::white);
  }
  int y = 337;
  for (auto _ : state) {
    BitBlt(dest, 0, y, 497, 200, src, 0, 0);
    benchmark::DoNotOptimize(dest.hDC().constBits());
    if (--y < -200) y = 337;
  }
}
BENCHMARK(BM_ScrollerFrame)->Unit(benchmark::kMicrosecond);

// A full About roll at 15 ms a step, shown: the share of one core it takes.
void BM_ScrollerRollCpuShare(benchmark::State& state) {
  FMain window;
  window.Form_Load();
  window.show();
  window.tab_Main->SetTab(2);
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const std::clock_t c0 = std::clock();
    const auto w0 = std::chrono::steady_clock::now();
    window.StartAboutScroller();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
  }
  state.counters["cpu_share"] = cpu / wall;
  state.counters["wall_s"] = wall / static_cast<double>(state.iterations());
  // A full roll makes display height + composition height + 1 steps.
  const double steps = 337.0 + window.pic_AboutTemp->hDC().height() + 1.0;
  state.counters["ms_per_step"] = 1000.0 * wall / static_cast<double>(state.iterations()) / steps;
}
BENCHMARK(BM_ScrollerRollCpuShare)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The system clock, noting the moment of every reading in microseconds.
class RecordingClock : public MsClock {
 public:
  std::uint32_t Now() override {
    const std::uint32_t ms = system_.Now();
    readings.push_back({ms, std::chrono::steady_clock::now()});
    return ms;
  }
  struct Reading {
    std::uint32_t ms;
    std::chrono::steady_clock::time_point at;
  };
  std::vector<Reading> readings;

 private:
  SystemMsClock system_;
};

// How punctually steps follow each other at 15 ms: each step's first clock
// reading is its start, and the reading before it is the one that ended the
// previous step's wait.
void BM_ScrollerStepTiming(benchmark::State& state) {
  FMain window;
  window.Form_Load();
  window.show();
  window.tab_Main->SetTab(2);
  constexpr std::int32_t kLapse = 15;
  double worstLate = 0, sumGap = 0;
  std::size_t gaps = 0;
  for (auto _ : state) {
    auto clock = std::make_shared<RecordingClock>();
    auto roll = std::make_shared<CScroller>();
    roll->SetClock(clock);
    roll->SetPicDest(window.pic_AboutScroll);
    roll->SetPicSrc(window.pic_AboutTemp);
    roll->SetDefaultTextColor(0xFFFFFF);
    for (int i = 0; i < 4; ++i) roll->AddLineText(QStringLiteral("step timing"));
    roll->Render(kLapse);
    // Walk the readings: a start, then wait readings until 15 ms have passed.
    std::vector<std::chrono::steady_clock::time_point> starts;
    const auto& r = clock->readings;
    for (std::size_t i = 0; i < r.size();) {
      starts.push_back(r[i].at);
      const std::uint32_t start = r[i].ms;
      std::size_t j = i + 1;
      while (j < r.size() && r[j].ms - start < std::uint32_t(kLapse)) ++j;
      i = j + 1;
    }
    for (std::size_t k = 1; k < starts.size(); ++k) {
      const double gap = std::chrono::duration<double, std::milli>(starts[k] - starts[k - 1]).count();
      worstLate = std::max(worstLate, gap - kLapse);
      sumGap += gap;
      ++gaps;
    }
  }
  state.counters["worst_late_ms"] = worstLate;
  state.counters["mean_gap_ms"] = gaps ? sumGap / double(gaps) : 0;
}
BENCHMARK(BM_ScrollerStepTiming)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
