/*
 * Times the file paths of the editor on a 1000 by 1000 picture: opening and saving through a real
 * window, filling its source page, and, without a window, reading ANSI art full of screen clears.
 * The window benchmarks drive MainWindow's own methods, with the file dialog replaced by one that
 * answers with a preset path. Each checks its result, the window ones once after the timed loop,
 * and reports an error if it is wrong.
 */
#include "document/Document.h"
#include "core/Ansi.h"
#include "qtmodel/TextForm.h"
#include "widgets/FileDialogs.h"
#include "widgets/Prompts.h"
#include "widgets/SourceEdit.h"
#include "window/MainWindow.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <string>

namespace {

class FixedDialogs : public FileDialogs {
 public:
  // Ignores what is asked and returns path, so open() and saveAs() never wait for a user; path
  // must be set before either is called.
  QString choose(Kind, QWidget*, Prompts&, const QStringList&, const QString&, const QString&) override { return path; }
  QString path;
};

// 1000 lines of 1000 codes; every code appears, and no CR is followed by LF
// inside a line.
QByteArray megabyte() {
  QByteArray text;
  text.reserve(1000 * 1002);
  for (int r = 0; r < 1000; ++r) {
    for (int c = 0; c < 1000; ++c) {
      char b = char((r * 7 + c) % 256);
      if (b == '\n' && !text.isEmpty() && text.back() == '\r') b = 'x';
      text.append(b);
    }
    text.append(r < 999 ? "\r\n" : "");
  }
  return text;
}

struct Editor {
  Editor() : main(&prompts) { main.setFileDialogs(&dialogs); }
  Picture& picture() { return main.document().picture(); }
  // Declared before main, which is given pointers to both, so they are built before the window and
  // outlive it.
  QuietPrompts prompts;
  FixedDialogs dialogs;
  MainWindow main;
};

void BM_FilesOpen(benchmark::State& state) {
  QTemporaryDir dir;
  Editor e;
  e.dialogs.path = dir.filePath("big.txt");
  QFile f(e.dialogs.path);
  f.open(QIODevice::WriteOnly);
  f.write(megabyte());
  f.close();
  for (auto _ : state) {
    e.main.open();
    benchmark::DoNotOptimize(e.picture().rows());
  }
  // The text holds lone CR and LF codes as cells, so this size also shows that none was taken for
  // a line end.
  if (e.picture().rows() != 1000 || e.picture().cols() != 1000) state.SkipWithError("open did not build the canvas");
}
BENCHMARK(BM_FilesOpen)->Unit(benchmark::kMillisecond);

void BM_FilesSave(benchmark::State& state) {
  QTemporaryDir dir;
  Editor e;
  e.picture().replace(*textform::textToGrid(megabyte()));
  e.dialogs.path = dir.filePath("out.txt");
  for (auto _ : state) e.main.saveAs();
  // Counts a CR LF after each row, the last included: two bytes more than megabyte() returns.
  if (QFile(e.dialogs.path).size() != 1000 * 1002) state.SkipWithError("save wrote the wrong size");
}
BENCHMARK(BM_FilesSave)->Unit(benchmark::kMillisecond);

void BM_FilesEnterSourcePage(benchmark::State& state) {
  Editor e;
  CellGrid grid(1000, 1000);
  for (int r = 1; r <= 1000; ++r)
    for (int c = 1; c <= 1000; ++c) grid.set(r, c, CellChar(std::uint8_t((r + c) % 256)));
  e.picture().replace(std::move(grid));
  for (auto _ : state) {
    e.main.showPage(MainWindow::Source);
    // Going back to the editor page is needed for the next entry but is not timed.
    state.PauseTiming();
    e.main.showPage(MainWindow::Editor);
    state.ResumeTiming();
  }
  // The loop leaves the editor page showing, so the source page is entered once more for the
  // check.
  e.main.showPage(MainWindow::Source);
  auto* source = e.main.findChild<SourceEdit*>(QStringLiteral("sourceEdit"));
  if (!source || source->document()->blockCount() != 1000) state.SkipWithError("Source text not filled");
}
BENCHMARK(BM_FilesEnterSourcePage)->Unit(benchmark::kMillisecond);

// ANSI art that clears its screen for every frame: 20,000 clears after
// 1,000 rows in 83 KB, and 400 frames of 24 full rows each.
void BM_FilesReadAnsiClears(benchmark::State& state) {
  std::string bytes;
  for (int r = 0; r < 1000; ++r) bytes += "x\r\n";
  for (int i = 0; i < 20000; ++i) bytes += "\x1B[2J";
  for (int f = 0; f < 400; ++f) {
    // 80 glyphs fill the width given to read below, so no line end is added.
    for (int r = 0; r < 24; ++r) bytes += "\x1B[1;33m" + std::string(80, char(0xDB));
    bytes += "\x1B[2J";
  }
  for (auto _ : state) {
    const ansi::Read read = ansi::read(bytes, 80);
    if (!read.grid) state.SkipWithError("refused");
    benchmark::DoNotOptimize(read.grid);
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_FilesReadAnsiClears)->Unit(benchmark::kMillisecond);

}  // namespace
