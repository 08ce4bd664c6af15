/*
 * Spaces out frame(): ask() emits it at once when 16 ms have passed, and otherwise starts a
 * single-shot timer for the rest, so an ask 10 ms after a frame waits 6 ms and further asks join
 * that wait.
 */
#include "canvas/FrameClock.h"

FrameClock::FrameClock(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &FrameClock::tick);
}

void FrameClock::ask() {
  if (timer_.isActive()) return;
  if (!open_) {
    const qint64 since = sinceFrame_.isValid() ? sinceFrame_.elapsed() : kFrameMs;
    if (since < kFrameMs) {
      timer_.start(int(kFrameMs - since));
      return;
    }
    open_ = true;
    sinceFrame_.start();
    // Closed once the event loop is back, after the event that opened it.
    QMetaObject::invokeMethod(this, [this] { open_ = false; }, Qt::QueuedConnection);
  }
  emit frame();
}

void FrameClock::tick() {
  sinceFrame_.start();
  emit frame();
}
