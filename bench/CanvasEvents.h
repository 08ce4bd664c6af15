#pragma once
// What the canvas benchmarks share: real mouse events sent to the canvas,
// and a count of the repaints they cause.
#include "canvas/CanvasView.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <benchmark/benchmark.h>
#include <cstdint>

namespace bench {

class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
  std::int64_t paints = 0;
};

inline void send(CanvasView* canvas, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, pos, canvas->mapToGlobal(pos), button, held, Qt::NoModifier);
  QApplication::sendEvent(canvas, &e);
}

// A stroke of the brush in use, timed one move event at a time with the
// repaint it asks for: over rows by cols cells from (firstRow, firstCol),
// row by row, one cell an event, turning at each end. Reports the canvas's
// paints per event. Each event's repaint is its own: the canvas's pacing of
// repaints to the display's frames is off, so this is the cost of a move
// when moves come a frame apart (the pointer benchmark on Xvfb measures them
// at a mouse's pace).
inline void sweepStroke(benchmark::State& state, CanvasView* canvas, int firstRow, int firstCol, int rows, int cols) {
  const double cw = canvas->cellWidth();
  const double ch = canvas->cellHeight();
  auto cellPos = [&](std::int64_t i) {
    const std::int64_t k = i % (std::int64_t(rows) * cols);
    const std::int64_t row = k / cols;
    const std::int64_t step = k % cols;
    const std::int64_t col = row % 2 == 0 ? step : cols - 1 - step;
    return QPointF((double(firstCol + col) - 0.5) * cw, (double(firstRow + row) - 0.5) * ch);
  };
  PaintCounter counter;
  canvas->installEventFilter(&counter);
  canvas->setFramePacing(false);
  send(canvas, QEvent::MouseButtonPress, cellPos(0), Qt::LeftButton, Qt::LeftButton);
  QApplication::processEvents();
  counter.paints = 0;

  std::int64_t i = 1;
  for (auto _ : state) {
    send(canvas, QEvent::MouseMove, cellPos(i++), Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
  }
  send(canvas, QEvent::MouseButtonRelease, cellPos(i), Qt::LeftButton, Qt::NoButton);
  canvas->setFramePacing(true);
  canvas->removeEventFilter(&counter);
  state.counters["canvas_paints_per_event"] = double(counter.paints) / double(state.iterations());
}

}  // namespace bench
