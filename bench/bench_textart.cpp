// --text-art against figlet, whole processes in turn (Glyphmill, figlet,
// Glyphmill, ...), the same bundled font and text, from one character to
// five thousand: figlet prints to its output, Glyphmill writes its file.
#include "Processes.h"

#include "widgets/Prompts.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <memory>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

// Words of mixed letters, so a font's characters of every width meet; a
// line of lettering at most 2,400 characters long, as wider ones would pass
// the widest picture.
std::string textOf(int length) {
  static const std::string words = "The quick brown fox jumps over the lazy dog, 1234567890! ";
  std::string text;
  for (std::size_t k = 0; int(text.size()) < length; k = (k + 1) % words.size())
    text += text.size() % 2401 == 2400 ? '\n' : words[k];
  if (text.back() == ' ' || text.back() == '\n') text.back() = 'x';
  return text;
}

void BM_TextArt_VsFiglet(benchmark::State& state) {
  if (!bench::run({"figlet", "-v"}).ok) {
    state.SkipWithError("figlet is not installed");
    return;
  }
  QTemporaryDir dir;
  const std::string out = dir.filePath(QStringLiteral("out.txt")).toStdString();
  const std::string text = textOf(int(state.range(0)));
  const std::vector<std::string> ours = {GLYPHMILL_PROGRAM, "--text-art", "lean", text, out};
  const std::vector<std::string> theirs = {"figlet", "-f", "lean", text};
  if (!bench::run(ours).ok) {
    state.SkipWithError("the lettering failed");
    return;
  }
  // Warm: the first runs of a program pay for its pages being read.
  for (int k = 0; k < 3; ++k) {
    bench::run(ours);
    bench::run(theirs);
  }
  std::vector<double> ratios;
  double oursS = 0, theirsS = 0;
  for (auto _ : state) {
    const bench::Sample a = bench::run(ours), b = bench::run(theirs);
    oursS += a.seconds;
    theirsS += b.seconds;
    ratios.push_back(a.seconds / b.seconds);
  }
  std::sort(ratios.begin(), ratios.end());
  const double n = double(ratios.size());
  state.counters["glyphmill_ms"] = oursS / n * 1e3;
  state.counters["figlet_ms"] = theirsS / n * 1e3;
  state.counters["ratio"] = ratios[ratios.size() / 2];
}
BENCHMARK(BM_TextArt_VsFiglet)
    ->Arg(1)
    ->Arg(11)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(2400)
    ->Arg(5000)
    ->Iterations(31)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A key typed at the end of a text of 2,400 characters in the text-art
// tool's strip (lean), until the preview and the floating lettering show it.
void BM_TextArt_PreviewKey2400(benchmark::State& state) {
  QuietPrompts prompts;
  auto w = std::make_unique<MainWindow>(&prompts);
  w->show();
  (void)QTest::qWaitForWindowExposed(w.get());
  QTest::keyClick(w.get(), Qt::Key_A);
  auto* text = w->findChild<QLineEdit*>(QStringLiteral("textArtText"));
  auto* fonts = w->findChild<QComboBox*>(QStringLiteral("textArtFont"));
  if (!text || !fonts || fonts->findText(QStringLiteral("lean")) < 0) {
    state.SkipWithError("no text-art strip with the lean font");
    return;
  }
  fonts->setCurrentIndex(fonts->findText(QStringLiteral("lean")));
  emit fonts->activated(fonts->currentIndex());
  std::string start = textOf(2399);
  for (char& c : start)
    if (c == '\n') c = ' ';
  text->setText(QString::fromStdString(start));
  text->setFocus();
  QApplication::processEvents();
  int i = 0;
  for (auto _ : state) {
    // By turns a letter typed and taken back, so the text stays as long.
    QTest::keyClick(text, i++ % 2 ? Qt::Key_Backspace : Qt::Key_M);
    QApplication::processEvents();
  }
  if (text->text().size() < 2399) state.SkipWithError("the text was not kept");
}
BENCHMARK(BM_TextArt_PreviewKey2400)->Iterations(40)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
