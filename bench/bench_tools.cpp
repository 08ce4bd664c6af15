// The drawing tools on large canvases, through the window as a user drives it.
#include "app/FMain.h"
#include "CanvasEvents.h"
#include "canvas/CanvasView.h"
#include "model/ClipCells.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using bench::send;

QPointF cellPos(CanvasView* canvas, int row, int col) {
  return QPointF((col - 0.5) * canvas->cellPixelWidth(), (row - 0.5) * canvas->cellPixelHeight());
}

std::unique_ptr<FMain> window(int rows, int cols) {
  auto w = std::make_unique<FMain>();
  w->Form_Load();
  w->show();
  (void)QTest::qWaitForWindowExposed(w.get());
  w->SetDimensions(std::int16_t(rows), std::int16_t(cols), false);
  QApplication::processEvents();
  return w;
}

// Each click fills the whole canvas, with the other slot than the last.
void BM_ToolsFillWholeCanvas(benchmark::State& state) {
  auto w = window(4096, 4096);
  w->tlb_Editor_ButtonClick(QStringLiteral("Tool_Fill"));
  CanvasView* canvas = w->pic_Image;
  int i = 0;
  for (auto _ : state) {
    const Qt::MouseButton b = i++ % 2 ? Qt::RightButton : Qt::LeftButton;
    send(canvas, QEvent::MouseButtonPress, cellPos(canvas, 2000, 2000), b, b);
    send(canvas, QEvent::MouseButtonRelease, cellPos(canvas, 2000, 2000), b, Qt::NoButton);
    QApplication::processEvents();
  }
  state.counters["cells"] = double(w->sCells.cellCount());
}

// The pointer drags a box's corner back and forth; the box's outline is
// 4096 cells (1025 by 1025), its preview repainted with each move.
void BM_ToolsBoxPreviewMove(benchmark::State& state) {
  auto w = window(1100, 1100);
  w->tlb_Editor_ButtonClick(QStringLiteral("Tool_Box"));
  CanvasView* canvas = w->pic_Image;
  send(canvas, QEvent::MouseButtonPress, cellPos(canvas, 1, 1), Qt::LeftButton, Qt::LeftButton);
  int i = 0;
  for (auto _ : state) {
    const int corner = 1025 + i++ % 2;
    send(canvas, QEvent::MouseMove, cellPos(canvas, 1025, corner), Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
  }
  send(canvas, QEvent::MouseButtonRelease, cellPos(canvas, 1025, 1025), Qt::LeftButton, Qt::NoButton);
}

// Ctrl+V of a 1000 by 1000 block from Glyphmill's own clipboard bytes and
// its placing, repaint included; two blocks by turns, so each writes every cell.
void BM_ToolsPaste1000(benchmark::State& state) {
  auto w = window(1000, 1000);
  CellGrid blocks[2] = {CellGrid(1000, 1000), CellGrid(1000, 1000)};
  for (std::size_t k = 0; k < blocks[0].cellCount(); ++k) {
    blocks[0].setAtIndex(k, std::uint8_t('a' + k % 26));
    blocks[1].setAtIndex(k, std::uint8_t(176 + k % 48));
  }
  QByteArray bytes[2] = {clipcells::toBytes(blocks[0], {1, 1, 1000, 1000}),
                         clipcells::toBytes(blocks[1], {1, 1, 1000, 1000})};
  CanvasView* canvas = w->pic_Image;
  send(canvas, QEvent::MouseMove, cellPos(canvas, 1, 1), Qt::NoButton, Qt::NoButton);
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto mime = std::make_unique<QMimeData>();
    mime->setData(QLatin1String(clipcells::kMimeType), bytes[i++ % 2]);
    QApplication::clipboard()->setMimeData(mime.release());
    state.ResumeTiming();
    w->EditPaste();
    w->HandleToolKey(Qt::Key_Return, {}, {});
    QApplication::processEvents();
  }
}

}  // namespace

BENCHMARK(BM_ToolsFillWholeCanvas)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ToolsBoxPreviewMove)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ToolsPaste1000)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
