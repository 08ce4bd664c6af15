#include "canvas/CanvasView.h"

#include "canvas/GlyphFont.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

CanvasView::CanvasView(QWidget* parent, Picture& picture, const GlyphFont& font)
    : QWidget(parent),
      picture_(picture),
      grid_(picture.grid()),
      font_(&font),
      zoomed_(font),
      cell_(zoomed_.cellSize(zoom_)) {
  picture_.addObserver(this);
  frameClock_ = new FrameClock(this);
  connect(frameClock_, &FrameClock::frame, this, &CanvasView::flushRepaints);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);  // typing and the keys of a floating block
}

CanvasView::~CanvasView() { picture_.removeObserver(this); }

void CanvasView::setZoom(int percent) {
  percent = std::clamp(percent, kMinZoom, kMaxZoom);
  if (percent == zoom_) return;
  zoom_ = percent;
  cell_ = zoomed_.cellSize(zoom_);
  pictureReset();
}

glyph_tables::Face CanvasView::face() const { return font_->face(); }

void CanvasView::setFace(glyph_tables::Face face) {
  if (face == this->face()) return;
  font_ = &GlyphFont::forFace(face);
  zoomed_ = ZoomedGlyphs(*font_);
  cell_ = zoomed_.cellSize(zoom_);
  pictureReset();
}

QSize CanvasView::pictureSize() const { return QSize(grid_.cols() * cellWidth(), grid_.rows() * cellHeight()); }

QRect CanvasView::cellRect(int row, int col) const {
  return QRect((col - 1) * cellWidth(), (row - 1) * cellHeight(), cellWidth(), cellHeight());
}

drawing::Cell CanvasView::cellAt(QPointF pos) const {
  constexpr double lo = std::numeric_limits<std::int16_t>::min();
  constexpr double hi = std::numeric_limits<std::int16_t>::max();
  auto count = [&](double at, int size) {
    const double cell = std::trunc(std::clamp(at / std::max(size, 1), -1e9, 1e9)) + 1;
    return int(std::clamp(cell, lo, hi));
  };
  return {count(pos.y(), cellHeight()), count(pos.x(), cellWidth())};
}

void CanvasView::setShownArea(QRect area) { shownArea_ = area; }

QRect CanvasView::shownRect() const {
  const QWidget* frame = parentWidget();
  if (!frame) return rect();
  const QRect area = shownArea_.isNull() ? frame->rect() : shownArea_;
  return rect() & area.translated(-pos());
}

void CanvasView::cellChanged(int row, int col) {
  if (wholePending_) return;
  const QRect r = cellRect(row, col) & shownRect();
  if (!r.isEmpty()) repaintLater(r);
}

void CanvasView::areaChanged(int top, int left, int bottom, int right) {
  if (wholePending_) return;
  const QRect r = cellRect(top, left).united(cellRect(bottom, right)) & shownRect();
  if (!r.isEmpty()) repaintLater(r);
}

void CanvasView::setFramePacing(bool on) {
  pacing_ = on;
  if (!on) flushRepaints();
}

void CanvasView::repaintLater(const QRect& r) {
  if (!pacing_) {
    update(r);
    return;
  }
  const bool asked = !held_.isEmpty() || !gathered_.isEmpty();
  // A stroke writes a few cells a move, around the last ones: they gather
  // in one rectangle, a region's union a cell being the dearer part of a
  // write; a rectangle that would grow to repaint more than twice what
  // was written goes to the region and a new one starts.
  const auto area = [](const QRect& a) { return qint64(a.width()) * a.height(); };
  const QRect both = gathered_.united(r);
  if (gathered_.contains(r)) {
    // written again: already gathered
  } else if (gathered_.isEmpty() || area(both) <= 2 * (gatheredArea_ + area(r))) {
    gathered_ = both;
    gatheredArea_ += area(r);
  } else {
    held_ += gathered_;
    gathered_ = r;
    gatheredArea_ = area(r);
  }
  if (!asked) frameClock_->ask();
}

void CanvasView::flushRepaints() {
  held_ += gathered_;
  gathered_ = QRect();
  gatheredArea_ = 0;
  if (held_.isEmpty()) return;
  update(held_);
  held_ = QRegion();
}

void CanvasView::pictureReset() {
  wholePending_ = true;
  // The whole repaint takes in whatever was held.
  held_ = QRegion();
  gathered_ = QRect();
  gatheredArea_ = 0;
  update(shownRect());
}

void CanvasView::paintEvent(QPaintEvent* event) {
  wholePending_ = false;
  QPainter p(this);
  const QRect r = event->rect();
  const QColor back = palette().color(QPalette::Button);
  const QColor ink = palette().color(QPalette::ButtonText);
  const int cw = cellWidth();
  const int ch = cellHeight();
  const int firstRow = std::max(1, r.top() / ch + 1);
  const int lastRow = std::min(grid_.rows(), r.bottom() / ch + 1);
  const int firstCol = std::max(1, r.left() / cw + 1);
  const int lastCol = std::min(grid_.cols(), r.right() / cw + 1);
  if (firstRow > lastRow || firstCol > lastCol) {
    p.fillRect(r, back);
    return;
  }
  const std::size_t cols = std::size_t(lastCol - firstCol + 1);
  if (zoom_ != 100) {
    // The canvas is whole cells, so the cells touching the rectangle cover it.
    std::vector<std::uint8_t> cells(cols * std::size_t(lastRow - firstRow + 1));
    for (int row = firstRow; row <= lastRow; ++row)
      grid_.copyRow(row, firstCol, lastCol, cells.data() + std::size_t(row - firstRow) * cols);
    zoomed_.drawCells(p, cellRect(firstRow, firstCol).topLeft(), cells.data(), int(cols), lastRow - firstRow + 1, zoom_,
                      ink.rgb(), back.rgb());
  } else {
    p.fillRect(r, back);
    p.setPen(ink);
    std::vector<std::uint8_t> codes(cols);
    for (int row = firstRow; row <= lastRow; ++row) {
      grid_.copyRow(row, firstCol, lastCol, codes.data());
      drawCodes(p, row, firstCol, codes.data(), int(codes.size()));
    }
  }
  paintOverlay(p, r);
  paintGuides(p, r);
}

void CanvasView::drawCodes(QPainter& p, int row, int col, const std::uint8_t* codes, int count) const {
  const QPoint at = cellRect(row, col).topLeft();
  // At 100 % the strike draws itself (a double-density screen takes its
  // double strike); other zooms scale the same strike's glyphs.
  if (zoom_ == 100)
    font_->drawCodes(p, at, codes, count);
  else
    zoomed_.drawCodes(p, at, codes, count, zoom_);
}

void CanvasView::moveUnder(QPointF pos, Qt::MouseButtons held) {
  emit cellMoved(cellAt(pos), held, QGuiApplication::keyboardModifiers());
}

void CanvasView::mousePressEvent(QMouseEvent* event) {
  emit cellPressed(cellAt(event->position()), event->button(), event->modifiers());
}
void CanvasView::mouseMoveEvent(QMouseEvent* event) {
  emit cellMoved(cellAt(event->position()), event->buttons(), event->modifiers());
}
void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
  emit cellReleased(cellAt(event->position()), event->button(), event->modifiers());
}
