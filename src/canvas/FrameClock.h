#pragma once
// The editor's display frames. The controls that repaint as fast as the
// pointer moves (the canvas, the cell readout) ask for the next frame and
// repaint when it comes: all of them at once, so the window paints them in
// one pass, and at most once a frame.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class FrameClock : public QObject {
  Q_OBJECT
 public:
  // The shortest time between two frames.
  static constexpr int kFrameMs = 16;

  explicit FrameClock(QObject* parent = nullptr);

  // Asks for a frame: at once after a frame has passed since the last one,
  // and then for every ask until the event that made it is handled, so
  // controls written by one event are drawn together; otherwise when the
  // frame is over.
  void ask();

 signals:
  // Every control that asked repaints what it holds.
  void frame();

 private:
  void tick();

  QTimer timer_;
  QElapsedTimer sinceFrame_;
  bool open_ = false;  // a frame began in the event being handled
};
