#include "roll/RollDisplay.h"
#include "roll/RollStack.h"
#include "widgets/Prompts.h"
#include "window/MainWindow.h"
#include "roll/RollDisplay.h"
#include "roll/RollStack.h"

#include <QEventLoop>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// One frame of the About roll: a 497 by 200 composition moved one row up
// the shown 497 by 337 display, and the display painted.
void BM_RollFrame(benchmark::State& state) {
  RollDisplay display;
  display.resize(497, 337);
  display.show();
  (void)QTest::qWaitForWindowExposed(&display);
  QImage composition(497, 200, QImage::Format_RGB32);
  composition.fill(Qt::black);
  {
    QPainter p(&composition);
    p.fillRect(150, 10, 200, 60, Qt::white);
  }
  int top = 337;
  for (auto _ : state) {
    display.showFrame(composition, top);
    display.repaint();
    if (--top < -200) top = 337;
  }
}
BENCHMARK(BM_RollFrame)->Unit(benchmark::kMicrosecond);

RollDisplay* display(MainWindow& window) { return window.findChild<RollDisplay*>(QStringLiteral("rollView")); }

// Runs the event loop until the roll ends.
void playOut(CreditsRoll& roll) {
  QEventLoop loop;
  QObject::connect(&roll, &CreditsRoll::finished, &loop, &QEventLoop::quit);
  if (roll.active()) loop.exec();
}

// A full About roll at 15 ms a frame, shown: the share of one core it takes.
void BM_RollCpuShare(benchmark::State& state) {
  QuietPrompts prompts;
  MainWindow window(&prompts);
  window.show();
  double cpu = 0, wall = 0;
  int frames = 0;
  for (auto _ : state) {
    const std::clock_t c0 = std::clock();
    const auto w0 = std::chrono::steady_clock::now();
    window.showPage(MainWindow::About);
    CreditsRoll& roll = *window.aboutRolls().playing();
    // Display height + composition height + 1 frames.
    frames = display(window)->height() + roll.composition().height() + 1;
    playOut(roll);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
  }
  state.counters["cpu_share"] = cpu / wall;
  state.counters["wall_s"] = wall / static_cast<double>(state.iterations());
  state.counters["ms_per_frame"] = 1000.0 * wall / static_cast<double>(state.iterations()) / frames;
}
BENCHMARK(BM_RollCpuShare)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// How punctually the frames of a shown roll follow each other at 15 ms:
// the moments its timer fires. The latest frame of each roll; the figure is
// the median of three rolls, so that one wake-up the machine delays in one
// roll is not taken for the roll's own lateness (the latest of all is
// given beside it).
void BM_RollFrameTiming(benchmark::State& state) {
  QuietPrompts prompts;
  MainWindow window(&prompts);
  window.show();
  constexpr int kLapse = 15;
  std::vector<double> latest;
  double sumGap = 0;
  std::size_t gaps = 0;
  for (auto _ : state) {
    auto owned = std::make_unique<CreditsRoll>();
    owned->setDisplay(display(window));
    owned->setDefaultColor(Qt::white);
    for (int i = 0; i < 4; ++i) owned->addText(QStringLiteral("frame timing"));
    std::vector<std::chrono::steady_clock::time_point> ticks;
    QTimer* timer = owned->findChild<QTimer*>();
    CreditsRoll& roll = *window.aboutRolls().play(std::move(owned), kLapse);
    // After the roll's own slot: the frame has been shown.
    QObject::connect(timer, &QTimer::timeout, [&ticks] { ticks.push_back(std::chrono::steady_clock::now()); });
    playOut(roll);
    double late = 0;
    for (std::size_t k = 1; k < ticks.size(); ++k) {
      const double gap = std::chrono::duration<double, std::milli>(ticks[k] - ticks[k - 1]).count();
      late = std::max(late, gap - kLapse);
      sumGap += gap;
      ++gaps;
    }
    latest.push_back(late);
  }
  std::sort(latest.begin(), latest.end());
  state.counters["worst_late_ms"] = latest.empty() ? 0 : latest[latest.size() / 2];
  state.counters["worst_late_any_ms"] = latest.empty() ? 0 : latest.back();
  state.counters["mean_gap_ms"] = gaps ? sumGap / double(gaps) : 0;
}
BENCHMARK(BM_RollFrameTiming)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
