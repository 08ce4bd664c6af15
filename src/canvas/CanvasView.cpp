#include "canvas/CanvasView.h"

#include "canvas/GlyphFont.h"
#include "canvas/Units.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <vector>

CanvasView::CanvasView(QWidget* parent, const Picture& picture, const GlyphFont& font)
    : QWidget(parent), grid_(picture.grid()), font_(font), zoomed_(font) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);  // typing and the keys of a floating block
}

void CanvasView::SetZoom(int percent) {
  if (percent == zoom_) return;
  zoom_ = percent;
  pictureReset();
}

int CanvasView::cellPixelWidth() const { return font_.cellWidth() * zoom_ / 100; }
int CanvasView::cellPixelHeight() const { return font_.cellHeight() * zoom_ / 100; }

QRect CanvasView::cellRect(int row, int col) const {
  return QRect((col - 1) * cellPixelWidth(), (row - 1) * cellPixelHeight(), cellPixelWidth(), cellPixelHeight());
}

void CanvasView::SetShownArea(QRect area) { shownArea_ = area; }

QRect CanvasView::shownRect() const {
  const QWidget* frame = parentWidget();
  if (!frame) return rect();
  const QRect area = shownArea_.isNull() ? frame->rect() : shownArea_;
  return rect() & area.translated(-pos());
}

void CanvasView::cellChanged(int row, int col) {
  if (wholePending_) return;
  const QRect r = cellRect(row, col) & shownRect();
  if (!r.isEmpty()) update(r);
}

void CanvasView::areaChanged(int top, int left, int bottom, int right) {
  if (wholePending_) return;
  const QRect r = cellRect(top, left).united(cellRect(bottom, right)) & shownRect();
  if (!r.isEmpty()) update(r);
}

void CanvasView::pictureReset() {
  wholePending_ = true;
  update(shownRect());
}

double CanvasView::Left() const { return leftTwips_; }
double CanvasView::Top() const { return topTwips_; }
double CanvasView::Width() const { return units::pixelsToTwips(width()); }
double CanvasView::Height() const { return units::pixelsToTwips(height()); }
void CanvasView::SetLeft(double twips) {
  leftTwips_ = twips;
  move(units::twipsToPixels(twips), y());
}
void CanvasView::SetTop(double twips) {
  topTwips_ = twips;
  move(x(), units::twipsToPixels(twips));
}
void CanvasView::SetWidth(double twips) { resize(units::twipsToPixels(twips), height()); }
void CanvasView::SetHeight(double twips) { resize(width(), units::twipsToPixels(twips)); }

void CanvasView::paintEvent(QPaintEvent* event) {
  wholePending_ = false;
  QPainter p(this);
  const QRect r = event->rect();
  const QColor back = units::toQColor(units::kButtonFace);
  const QColor ink = units::toQColor(units::kButtonText);
  const int cw = cellPixelWidth();
  const int ch = cellPixelHeight();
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
}

void CanvasView::drawCodes(QPainter& p, int row, int col, const std::uint8_t* codes, int count) const {
  const QPoint at = cellRect(row, col).topLeft();
  // At 100 % the strike draws itself (a double-density screen takes its
  // double strike); other zooms scale the same 12-pixel glyphs.
  if (zoom_ == 100)
    font_.drawCodes(p, at, codes, count);
  else
    zoomed_.drawCodes(p, at, codes, count, zoom_);
}

namespace {

int buttonValue(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    case Qt::BackButton: return 8;
    case Qt::ForwardButton: return 16;
    default: return 0;
  }
}

int heldValue(Qt::MouseButtons bs) {
  int v = 0;
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton})
    if (bs & b) v += buttonValue(b);
  return v;
}

}  // namespace

void CanvasView::emitMouse(int kind, int button, QPointF pos, Qt::KeyboardModifiers modifiers) {
  mouseModifiers_ = modifiers;
  // Back to the canvas's size at 100 %, so the strokes' cell arithmetic
  // never sees the zoom.
  const QPointF at = pos * 100.0 / zoom_;
  emit mouse(kind, button, float(units::pixelsToTwips(at.x())), float(units::pixelsToTwips(at.y())));
}

void CanvasView::MoveUnder(QPointF pos, Qt::MouseButtons held) {
  emitMouse(1, heldValue(held), pos, QGuiApplication::keyboardModifiers());
}

void CanvasView::mousePressEvent(QMouseEvent* event) {
  emitMouse(0, buttonValue(event->button()), event->position(), event->modifiers());
}
void CanvasView::mouseMoveEvent(QMouseEvent* event) {
  emitMouse(1, heldValue(event->buttons()), event->position(), event->modifiers());
}
void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
  emitMouse(2, buttonValue(event->button()), event->position(), event->modifiers());
}

void CanvasView::keyPressEvent(QKeyEvent* event) {
  if (keyHandler && keyHandler(event)) return;
  QWidget::keyPressEvent(event);
}
