// The far zoom's whole-frame repaint of the largest picture, offscreen and
// on an X server, and a pointer move over the canvas with the readout.
#include "CanvasEvents.h"
#include "canvas/CanvasPane.h"
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "core/CellGrid.h"
#include "core/ColourLook.h"
#include "core/Picture.h"
#include "widgets/Prompts.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The size of the screen the repaint fills.
constexpr QSize kScreen(1920, 1080);

// Every cell of a 4096 by 4096 picture at 25 % in a window the size of the
// screen: the frame shows some 950 by 350 cells, all of them drawn at once.
void repaintFrame(benchmark::State& state, bool coloured) {
  Picture picture;
  CellGrid grid(4096, 4096);
  for (int r = 1; r <= grid.rows(); ++r)
    for (int c = 1; c <= grid.cols(); ++c) grid.set(r, c, std::uint8_t(176 + (r * 7 + c) % 48));
  if (coloured) {
    // Random attributes, every cell's its own: the most the colours can cost.
    std::mt19937 random(4096);
    std::vector<std::uint8_t> attributes(grid.cellCount());
    for (std::uint8_t& a : attributes) a = std::uint8_t(random());
    grid.setColours(std::move(attributes), colour::Look{});
  }
  picture.replace(std::move(grid));
  CanvasPane pane(nullptr, picture, GlyphFont::forPoints(6));
  pane.setWindowFlag(Qt::FramelessWindowHint);
  pane.resize(kScreen);
  pane.move(0, 0);
  pane.show();
  if (!QTest::qWaitForWindowExposed(&pane)) {
    state.SkipWithError("the window was never shown");
    return;
  }
  pane.setZoom(25);
  QApplication::processEvents();
  CanvasView* canvas = pane.canvas();
  const QRect frame = QRect(-canvas->pos(), pane.frame()->size());
  for (auto _ : state) canvas->repaint(frame);
  state.counters["cells_drawn"] =
      std::ceil(frame.width() / double(canvas->cellWidth())) * std::ceil(frame.height() / double(canvas->cellHeight()));
}

void BM_View_RepaintFrame4096At25(benchmark::State& state) { repaintFrame(state, false); }
BENCHMARK(BM_View_RepaintFrame4096At25)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame of a coloured picture.
void BM_View_RepaintColourFrame4096At25(benchmark::State& state) { repaintFrame(state, true); }
BENCHMARK(BM_View_RepaintColourFrame4096At25)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same benchmarks, plain and coloured, run again by this program on an
// X server of its own (Xvfb), where the frame goes to the server's screen:
// their times per repaint.
void BM_View_RepaintFrame4096At25Xvfb(benchmark::State& state) {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty()) {
    state.SkipWithError("Xvfb is not installed");
    return;
  }
  QProcess server;
  // The server picks a free display and names it on its output.
  server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("%1x%2x24").arg(kScreen.width()).arg(kScreen.height()),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  QByteArray display;
  while (server.waitForReadyRead(10000)) {
    display += server.readAllStandardOutput();
    if (display.contains('\n')) break;
  }
  display = display.trimmed();
  if (display.isEmpty()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  double ms = 0;
  double colourMs = 0;
  for (auto _ : state) {
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    run.setProcessEnvironment(env);
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--benchmark_filter=^BM_View_Repaint(Colour)?Frame4096At25/"),
                                                        QStringLiteral("--benchmark_format=json")});
    if (!run.waitForFinished(300000) || run.exitCode() != 0) {
      state.SkipWithError("the run on the X server failed");
      break;
    }
    const QJsonArray results = QJsonDocument::fromJson(run.readAllStandardOutput()).object().value("benchmarks").toArray();
    bool measured = results.size() == 2;
    for (const QJsonValue& r : results) {
      const QJsonObject result = r.toObject();
      measured = measured && !result.value("error_occurred").toBool();
      // In milliseconds, as those benchmarks report.
      const double time = result.value("real_time").toDouble();
      (result.value("name").toString().contains(QLatin1String("Colour")) ? colourMs : ms) = time;
    }
    if (!measured) {
      state.SkipWithError("the repaint on the X server was not measured");
      break;
    }
  }
  server.terminate();
  server.waitForFinished(5000);
  state.counters["frame_ms"] = ms;
  state.counters["colour_frame_ms"] = colourMs;
}
BENCHMARK(BM_View_RepaintFrame4096At25Xvfb)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pointer moving over the canvas with no button held, one cell an
// event: the cell named to the tools and the readout, and what that repaints.
void BM_View_PointerMove(benchmark::State& state) {
  QuietPrompts prompts;
  MainWindow w(&prompts);
  w.show();
  (void)QTest::qWaitForWindowExposed(&w);
  CanvasView* canvas = &w.canvas();
  const double cw = canvas->cellWidth();
  const double ch = canvas->cellHeight();
  QApplication::processEvents();
  std::int64_t i = 0;
  for (auto _ : state) {
    // Along the first 20 rows of 40 cells in sight, back and forth.
    const std::int64_t k = i++ % 800;
    const QPointF at((double(k % 40) + 0.5) * cw, (double(k / 40) + 0.5) * ch);
    bench::send(canvas, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_View_PointerMove)->Iterations(20000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
