// The Source page on the largest pictures: entering it and a key on it, each
// through the shown window and with the repaint the key brings.
#include "document/Document.h"
#include "core/Picture.h"
#include "widgets/Prompts.h"
#include "widgets/SourceEdit.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A shown window holding a picture of rows by cols cells, every cell set.
struct SourceWindow {
  SourceWindow(int rows, int cols) : window(std::make_unique<MainWindow>(&prompts)) {
    window->resize(1280, 1024);
    window->show();
    (void)QTest::qWaitForWindowExposed(window.get());
    CellGrid grid(rows, cols);
    for (std::size_t i = 0; i < grid.cellCount(); ++i) grid.setAtIndex(i, std::uint8_t(33 + i % 90));
    window->document().picture().replace(std::move(grid));
    QApplication::processEvents();
    source = window->findChild<SourceEdit*>(QStringLiteral("sourceEdit"));
  }
  void enter() {
    window->showPage(MainWindow::Source);
    source->viewport()->repaint();
  }
  QuietPrompts prompts;
  std::unique_ptr<MainWindow> window;
  SourceEdit* source = nullptr;
};

void BM_Source_Enter(benchmark::State& state) {
  SourceWindow w(int(state.range(0)), int(state.range(1)));
  for (auto _ : state) {
    w.enter();
    state.PauseTiming();
    // No edits were made: back to the Editor page without a question.
    w.window->showPage(MainWindow::Editor);
    QApplication::processEvents();
    state.ResumeTiming();
  }
  w.enter();
  if (w.source->document()->blockCount() != state.range(0)) state.SkipWithError("Source text not filled");
}
BENCHMARK(BM_Source_Enter)->Args({4096, 4096})->Args({512, 32767})->Unit(benchmark::kMillisecond);

enum Key { PageDown, End, TypeAtEnd };

// One key on the Source page, its repaint included: Page Down onto rows not
// shown before, End from a row's start, or a character typed at a row's end
// (taken out again untimed).
void BM_Source_Key(benchmark::State& state) {
  SourceWindow w(int(state.range(0)), int(state.range(1)));
  w.enter();
  w.source->setFocus();
  QApplication::processEvents();
  SourceEdit* box = w.source;
  const Key key = Key(state.range(2));
  int row = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (key == PageDown) {
      // Each page one not shown before, its rows never laid out: near the
      // end the text is filled in again and paging starts over at the top.
      if (row == 0 || box->textCursor().blockNumber() + 200 > box->document()->blockCount()) {
        w.window->showPage(MainWindow::Editor);
        w.enter();
        box->setFocus();
        box->setTextCursor(QTextCursor(box->document()));
        box->viewport()->repaint();
      }
    } else {
      QTextCursor c(box->document()->findBlockByNumber(row % 64));
      if (key == TypeAtEnd) c.movePosition(QTextCursor::EndOfBlock);
      box->setTextCursor(c);
      box->viewport()->repaint();
    }
    ++row;
    state.ResumeTiming();
    switch (key) {
      case PageDown: QTest::keyClick(box, Qt::Key_PageDown); break;
      case End: QTest::keyClick(box, Qt::Key_End); break;
      case TypeAtEnd: QTest::keyClick(box, Qt::Key_X); break;
    }
    box->viewport()->repaint();
    if (key == TypeAtEnd) {
      state.PauseTiming();
      QTest::keyClick(box, Qt::Key_Backspace);
      state.ResumeTiming();
    }
  }
  if (box->document()->blockCount() != state.range(0)) state.SkipWithError("rows changed");
}
BENCHMARK(BM_Source_Key)
    ->ArgsProduct({{4096}, {4096}, {PageDown, End, TypeAtEnd}})
    ->ArgsProduct({{512}, {32767}, {PageDown, End, TypeAtEnd}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
