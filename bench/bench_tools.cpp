// The drawing tools on large canvases, through the window as a user drives it.
#include "CanvasEvents.h"
#include "canvas/CanvasView.h"
#include "document/Document.h"
#include "qtmodel/ClipCells.h"
#include "core/ColourLook.h"
#include "core/Picture.h"
#include "tools/ToolBox.h"
#include "widgets/Prompts.h"
#include "window/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using bench::send;

QPointF cellPos(CanvasView& canvas, int row, int col) { return QRectF(canvas.cellRect(row, col)).center(); }

// A shown window on a blank picture of the size given.
struct Editor {
  Editor(int rows, int cols) : window(std::make_unique<MainWindow>(&prompts)) {
    window->show();
    (void)QTest::qWaitForWindowExposed(window.get());
    window->document().resize(rows, cols, false);
    QApplication::processEvents();
  }
  // A click on a tool's button; false when there is none.
  bool take(const char* toolAction) {
    auto* button = window->findChild<QToolButton*>(QLatin1String(toolAction) + QLatin1String("Button"));
    if (!button) return false;
    button->click();
    return true;
  }
  CanvasView& canvas() { return window->canvas(); }
  QuietPrompts prompts;
  std::unique_ptr<MainWindow> window;
};

// Each click fills the whole canvas, with the other slot than the last, and
// the canvas repaints what it shows; a coloured picture's blank cells are
// all in one pair of colours (the fill's region is the cells alike), which
// the fill writes the pen's over.
void fillWholeCanvas(benchmark::State& state, bool coloured) {
  Editor e(4096, 4096);
  if (coloured) {
    CellGrid grid(4096, 4096);
    grid.setColours(std::vector<std::uint8_t>(grid.cellCount(), std::uint8_t(0x1E)), colour::Look{});
    e.window->document().picture().replace(std::move(grid));
    QApplication::processEvents();
  }
  if (!e.take("fillTool")) {
    state.SkipWithError("no fill tool");
    return;
  }
  CanvasView& canvas = e.canvas();
  int i = 0;
  for (auto _ : state) {
    const Qt::MouseButton b = i++ % 2 ? Qt::RightButton : Qt::LeftButton;
    send(&canvas, QEvent::MouseButtonPress, cellPos(canvas, 2000, 2000), b, b);
    send(&canvas, QEvent::MouseButtonRelease, cellPos(canvas, 2000, 2000), b, Qt::NoButton);
    QApplication::processEvents();
    canvas.repaint();
  }
  state.counters["cells"] = double(e.window->document().picture().grid().cellCount());
}

void BM_ToolsFillWholeCanvas(benchmark::State& state) { fillWholeCanvas(state, false); }
void BM_ToolsFillWholeColourCanvas(benchmark::State& state) { fillWholeCanvas(state, true); }

// The pointer drags a box's corner back and forth; the box's outline is
// 4096 cells (1025 by 1025), its preview repainted with each move.
void BM_ToolsBoxPreviewMove(benchmark::State& state) {
  Editor e(1100, 1100);
  if (!e.take("boxTool")) {
    state.SkipWithError("no box tool");
    return;
  }
  CanvasView& canvas = e.canvas();
  send(&canvas, QEvent::MouseButtonPress, cellPos(canvas, 1, 1), Qt::LeftButton, Qt::LeftButton);
  int i = 0;
  for (auto _ : state) {
    const int corner = 1025 + i++ % 2;
    send(&canvas, QEvent::MouseMove, cellPos(canvas, 1025, corner), Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
  }
  send(&canvas, QEvent::MouseButtonRelease, cellPos(canvas, 1025, 1025), Qt::LeftButton, Qt::NoButton);
}

// Ctrl+V of a 1000 by 1000 block from Glyphmill's own clipboard bytes and
// its placing with Enter, repaint included; two blocks by turns, so each
// writes every cell.
void BM_ToolsPaste1000(benchmark::State& state) {
  Editor e(1000, 1000);
  auto* paste = e.window->findChild<QAction*>(QStringLiteral("pasteAction"));
  if (!paste) {
    state.SkipWithError("no paste action");
    return;
  }
  CellGrid blocks[2] = {CellGrid(1000, 1000), CellGrid(1000, 1000)};
  for (std::size_t k = 0; k < blocks[0].cellCount(); ++k) {
    blocks[0].setAtIndex(k, std::uint8_t('a' + k % 26));
    blocks[1].setAtIndex(k, std::uint8_t(176 + k % 48));
  }
  QByteArray bytes[2] = {clipcells::toBytes(blocks[0], {1, 1, 1000, 1000}),
                         clipcells::toBytes(blocks[1], {1, 1, 1000, 1000})};
  CanvasView& canvas = e.canvas();
  send(&canvas, QEvent::MouseMove, cellPos(canvas, 1, 1), Qt::NoButton, Qt::NoButton);
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto mime = std::make_unique<QMimeData>();
    mime->setData(QLatin1String(clipcells::kMimeType), bytes[i++ % 2]);
    QApplication::clipboard()->setMimeData(mime.release());
    state.ResumeTiming();
    paste->trigger();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &enter);
    QApplication::processEvents();
  }
  if (e.window->document().picture().at(1000, 1000) != blocks[(i - 1) % 2].at(1000, 1000))
    state.SkipWithError("the block was not placed");
}

// The eraser's corner dragged back and forth over a picture of crossings:
// its preview of 4096 cells (along row 1, then down a column) is worked out
// and repainted with each move.
void BM_ToolsEraserPreviewMove(benchmark::State& state) {
  Editor e(2100, 2100);
  if (!e.take("eraserTool")) {
    state.SkipWithError("no eraser tool");
    return;
  }
  CellGrid crossings(2100, 2100);
  for (std::size_t k = 0; k < crossings.cellCount(); ++k) crossings.setAtIndex(k, std::uint8_t(197));  // ┼
  e.window->document().picture().replace(std::move(crossings));
  CanvasView& canvas = e.canvas();
  send(&canvas, QEvent::MouseButtonPress, cellPos(canvas, 1, 1), Qt::LeftButton, Qt::LeftButton);
  int i = 0;
  for (auto _ : state) {
    const int row = 2048 + i++ % 2;
    send(&canvas, QEvent::MouseMove, cellPos(canvas, row, 2048), Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
  }
  send(&canvas, QEvent::MouseButtonRelease, cellPos(canvas, 2048, 2048), Qt::LeftButton, Qt::NoButton);
}

// G over a selection of the whole 1000 by 1000 picture, out from the
// centre, by turns with the blocks and with every glyph; one step each.
void BM_ToolsGradientWhole1000(benchmark::State& state) {
  Editor e(1000, 1000);
  auto* selectAll = e.window->findChild<QAction*>(QStringLiteral("selectAllAction"));
  auto* gradient = e.window->findChild<QAction*>(QStringLiteral("gradientAction"));
  if (!selectAll || !gradient) {
    state.SkipWithError("no gradient action");
    return;
  }
  selectAll->trigger();
  e.window->toolBox().setGradient(shading::Gradient::CentreOut);
  int i = 0;
  for (auto _ : state) {
    e.window->toolBox().setRamp(i++ % 2 ? ink::Ramp::AllGlyphs : ink::Ramp::Blocks);
    gradient->trigger();
    QApplication::processEvents();
  }
  if (e.window->document().picture().at(1, 1) == CellChar(' ')) state.SkipWithError("the corner is not dark");
}

}  // namespace

BENCHMARK(BM_ToolsEraserPreviewMove)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ToolsGradientWhole1000)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ToolsFillWholeCanvas)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ToolsFillWholeColourCanvas)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ToolsBoxPreviewMove)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ToolsPaste1000)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
