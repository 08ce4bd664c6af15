/*
 * Draws a strip of cell numbers and ticks, with one cell highlighted. The position, cell size and
 * count given to setCells, and the index given to setMarked, are kept and change nothing on screen
 * until the requested repaint. Painting works out from them which cells fall inside the strip,
 * then spaces the numbers by the font's measure of the largest one. Since a mark is checked
 * against the count held at that moment, the cells are to be set before the mark.
 */
#include "canvas/CanvasRuler.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdint>

CanvasRuler::CanvasRuler(QWidget* parent, Qt::Orientation orientation) : QWidget(parent), orientation_(orientation) {
  QFont f = font();
  f.setPixelSize(10);
  setFont(f);
  // Qt does not clear the background for an opaque widget, so paintEvent has to fill the whole
  // exposed rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasRuler::setCells(int offset, int cell, int count) {
  if (offset == offset_ && cell == cell_ && count == count_) return;
  offset_ = offset;
  cell_ = std::max(cell, 1);
  count_ = std::max(count, 0);
  update();
}

void CanvasRuler::setMarked(std::optional<int> index) {
  // Dropped before the comparison, so a pointer wandering about outside the picture asks for no
  // repaint.
  if (index && (*index < 1 || *index > count_)) index.reset();
  if (index == marked_) return;
  marked_ = index;
  // The marked number may stand beyond its cell.
  update();
}

QRect CanvasRuler::cellSpan(int index) const {
  const int at = offset_ + (index - 1) * cell_;
  return orientation_ == Qt::Horizontal ? QRect(at, 0, cell_, height()) : QRect(0, at, width(), cell_);
}

// With cells of 8 pixels and labels of 22, steps 1 and 2 give 8 and 16, too short, and 5 gives 40,
// so the answer is 5. The product is taken in 64 bits so that it cannot overflow, and the limit on
// step ends the loop for any label length.
int CanvasRuler::labelStep(int cellLength, int labelLength) {
  cellLength = std::max(cellLength, 1);
  for (int step = 1;; step *= 10)
    for (int times : {1, 2, 5})
      if (std::int64_t(step) * times * cellLength >= labelLength || step > 100000) return step * times;
}

int CanvasRuler::labelLength() const {
  const QFontMetrics m(font());
  // Across, a number takes its own width; down, a line of text.
  return orientation_ == Qt::Horizontal ? m.horizontalAdvance(QString::number(std::max(count_, 1))) + 4
                                        : m.height() + 2;
}

int CanvasRuler::step() const { return labelStep(cell_, labelLength()); }

int CanvasRuler::thickness() const {
  const QFontMetrics m(font());
  // Room for three digits at least, so a small picture's ruler does not
  // narrow with each row added.
  return orientation_ == Qt::Horizontal ? m.height() + 6
                                        : m.horizontalAdvance(QString::number(std::max(count_, 999))) + 8;
}

QSize CanvasRuler::sizeHint() const {
  return orientation_ == Qt::Horizontal ? QSize(100, thickness()) : QSize(thickness(), 100);
}

void CanvasRuler::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QColor back = palette().color(QPalette::Window);
  const QColor ink = palette().color(QPalette::WindowText);
  p.fillRect(event->rect(), back);
  const bool across = orientation_ == Qt::Horizontal;
  const int thick = across ? height() : width();
  const int length = across ? width() : height();
  if (marked_) p.fillRect(cellSpan(*marked_), palette().color(QPalette::Highlight));
  // The edge toward the canvas.
  p.fillRect(across ? QRect(0, thick - 1, length, 1) : QRect(thick - 1, 0, 1, length), ink);
  // Only cells touching the strip are walked. With offset -50, cell 16 and length 100, first is 50
  // / 16 + 1 = 4, which starts at -2, and last is 150 / 16 + 1 = 10, which starts at 94.
  const int first = std::max(1, (-offset_) / cell_ + 1);
  const int last = std::min(count_, (length - offset_) / cell_ + 1);
  const int every = step();
  // A tick at each cell's start where the cells are wide enough to tell apart.
  const bool ticks = cell_ >= 4;
  for (int i = first; i <= last; ++i) {
    const int at = offset_ + (i - 1) * cell_;
    const bool labelled = i == 1 || i % every == 0;
    if (!labelled && !ticks) continue;
    const int tick = labelled ? thick / 2 : thick / 4;
    p.fillRect(across ? QRect(at, thick - tick, 1, tick) : QRect(thick - tick, at, tick, 1), ink);
    if (!labelled) continue;
    const bool marked = marked_ == i;
    p.setPen(marked ? palette().color(QPalette::HighlightedText) : ink);
    const QString number = QString::number(i);
    if (across)
      p.drawText(QRect(at + 2, 0, labelLength(), thick - 2), Qt::AlignLeft | Qt::AlignTop, number);
    else
      p.drawText(QRect(0, at + 1, thick - 4, labelLength()), Qt::AlignRight | Qt::AlignTop, number);
  }
  // The marked number always shows, even between the labelled ones.
  if (marked_ && !(*marked_ == 1 || *marked_ % every == 0)) {
    // Drawn after the loop, so it lies over any neighbouring label it runs into.
    const QRect span = cellSpan(*marked_);
    p.setPen(palette().color(QPalette::HighlightedText));
    if (across)
      p.drawText(QRect(span.left() + 2, 0, labelLength(), thick - 2), Qt::AlignLeft | Qt::AlignTop,
                 QString::number(*marked_));
    else
      p.drawText(QRect(0, span.top() + 1, thick - 4, labelLength()), Qt::AlignRight | Qt::AlignTop,
                 QString::number(*marked_));
  }
}
