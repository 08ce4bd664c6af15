#pragma once
// What the canvas benchmarks share: real mouse events sent to the canvas,
// and a count of the repaints they cause.
#include "canvas/CanvasView.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QObject>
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

}  // namespace bench
