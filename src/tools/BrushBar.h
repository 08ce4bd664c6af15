#pragma once
// The settings several tools share, in one column: the ramp of ink the shade
// brush and the gradient fill step through, the size of the square, circle
// and shade brushes, and the way the gradient runs. They show whatever tool
// is current, so they are no one tool's panel of options. Each box follows
// the tool box's setting and sets it; none takes the keyboard's focus, so
// the canvas keeps the keys while they change.
#include <QWidget>

class QKeySequence;
class QSpinBox;
class ToolBox;

class BrushBar : public QWidget {
 public:
  BrushBar(ToolBox& box, QWidget* parent);
  // Named in the size box's tooltip.
  void setSizeKeys(const QKeySequence& smaller, const QKeySequence& larger);

 private:
  QSpinBox* size_ = nullptr;
};
