#include "app/FMain.h"
#include "app/SourceBox.h"
#include "app/TabControl.h"
#include "files/MDialog.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class FixedDialogs : public FileDialogs {
 public:
  QString Choose(Kind, QWidget*, Prompts&, const QStringList&, const QString&, const QString&) override { return path; }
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
  Editor() : main(&prompts) {
    main.Form_Load();
    main.setFileDialogs(&dialogs);
  }
  QuietPrompts prompts;
  FixedDialogs dialogs;
  FMain main;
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
    e.main.tlb_Source_ButtonClick(QStringLiteral("open"));
    benchmark::DoNotOptimize(e.main.iRows);
  }
  if (e.main.iRows != 1000 || e.main.iCols != 1000) state.SkipWithError("open did not build the canvas");
}
BENCHMARK(BM_FilesOpen)->Unit(benchmark::kMillisecond);

void BM_FilesSave(benchmark::State& state) {
  QTemporaryDir dir;
  Editor e;
  e.main.tab_Main->SetTab(1);
  e.main.txt_Source->SetText(megabyte());
  e.dialogs.path = dir.filePath("out.txt");
  for (auto _ : state) e.main.tlb_Source_ButtonClick(QStringLiteral("save"));
  if (QFile(e.dialogs.path).size() != 1000 * 1002) state.SkipWithError("save wrote the wrong size");
}
BENCHMARK(BM_FilesSave)->Unit(benchmark::kMillisecond);

void BM_FilesEnterSourcePage(benchmark::State& state) {
  Editor e;
  e.main.SetDimensions(1000, 1000, false);
  for (int r = 1; r <= 1000; ++r)
    for (int c = 1; c <= 1000; ++c) e.main.SetCell(std::int16_t(r), std::int16_t(c), std::uint8_t((r + c) % 256));
  for (auto _ : state) {
    e.main.tab_Main->SetTab(1);
    e.main.tab_Main_Click(0);
  }
  if (e.main.txt_Source->document()->blockCount() != 1000) state.SkipWithError("Source text not filled");
}
BENCHMARK(BM_FilesEnterSourcePage)->Unit(benchmark::kMillisecond);

}  // namespace
