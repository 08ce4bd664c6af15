#include "canvas/CanvasPane.h"

#include "canvas/CanvasRuler.h"
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"

#include <QFrame>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

// One notch of a common wheel, in eighths of a degree.
constexpr int kNotch = 120;
// The bars stand beside the frame, over its last column and row of pixels.
constexpr int kBar = 17;

int roundHalfEven(double v) { return int(std::nearbyint(v)); }

// The step one up (by 1) or down (by -1) from a zoom, held at the ends; a
// zoom between steps goes to the nearest step that way.
int stepFrom(int zoom, int by) {
  const auto* const first = std::begin(CanvasPane::kZoomSteps);
  const auto* const last = std::end(CanvasPane::kZoomSteps);
  if (by > 0) {
    const auto* up = std::upper_bound(first, last, zoom);
    return up == last ? last[-1] : *up;
  }
  const auto* down = std::lower_bound(first, last, zoom);
  return down == first ? *first : down[-1];
}

// A bar covering `extent` pixels seen through `length` of them: steps of a
// fiftieth (the arrows) and a tenth (the track) of the extent.
void setRange(QScrollBar* bar, int extent, int length) {
  const int max = extent - length;
  bar->setRange(0, std::max(max, 0));
  bar->setEnabled(max > 0);
  bar->setSingleStep(std::max(roundHalfEven(extent / 50.0), 1));
  bar->setPageStep(std::max(roundHalfEven(extent / 10.0), 1));
}

}  // namespace

CanvasPane::CanvasPane(QWidget* parent, Picture& picture, const GlyphFont& font)
    : QWidget(parent),
      frame_(new QFrame(this)),
      canvas_(new CanvasView(frame_, picture, font)),
      horizontal_(new QScrollBar(Qt::Horizontal, this)),
      vertical_(new QScrollBar(Qt::Vertical, this)),
      columnRuler_(new CanvasRuler(this, Qt::Horizontal)),
      rowRuler_(new CanvasRuler(this, Qt::Vertical)) {
  frame_->setObjectName(QStringLiteral("canvasFrame"));
  canvas_->setObjectName(QStringLiteral("canvas"));
  horizontal_->setObjectName(QStringLiteral("horizontalBar"));
  vertical_->setObjectName(QStringLiteral("verticalBar"));
  columnRuler_->setObjectName(QStringLiteral("columnRuler"));
  rowRuler_->setObjectName(QStringLiteral("rowRuler"));
  columnRuler_->hide();
  rowRuler_->hide();
  frame_->setFrameShape(QFrame::NoFrame);
  QPalette pal = frame_->palette();
  pal.setColor(QPalette::Window, palette().color(QPalette::Button).darker(135));
  frame_->setPalette(pal);
  frame_->setAutoFillBackground(true);
  for (QScrollBar* bar : {horizontal_, vertical_}) {
    bar->setRange(0, 0);
    bar->setEnabled(false);
  }
  connect(horizontal_, &QScrollBar::valueChanged, this, &CanvasPane::moveCanvas);
  connect(vertical_, &QScrollBar::valueChanged, this, &CanvasPane::moveCanvas);
  auto mark = [this](drawing::Cell cell) {
    if (!rulersShown_) return;
    columnRuler_->setMarked(cell.col);
    rowRuler_->setMarked(cell.row);
  };
  connect(canvas_, &CanvasView::cellMoved, this, mark);
  connect(canvas_, &CanvasView::cellPressed, this, mark);
  connect(canvas_, &CanvasView::cellReleased, this, mark);
  frame_->installEventFilter(this);
  canvas_->installEventFilter(this);
  connect(canvas_, &CanvasView::cellSizeChanged, this, &CanvasPane::fitToPicture);
}

void CanvasPane::resizeEvent(QResizeEvent*) {
  place();
  fitToPicture();
}

void CanvasPane::place() {
  if (!classic()) {
    const QSize cells(canvas_->pictureSize().width() / std::max(canvas_->cellWidth(), 1),
                      canvas_->pictureSize().height() / std::max(canvas_->cellHeight(), 1));
    rowRuler_->setCells(canvas_->y(), canvas_->cellHeight(), cells.height());
    // Rulers first, then the bars the picture needs in what they leave
    // (one bar taking room may call for the other), the frame in the rest.
    const int left = rulersShown_ ? rowRuler_->thickness() : 0;
    const int top = rulersShown_ ? columnRuler_->thickness() : 0;
    const QSize space(std::max(width() - left, 1), std::max(height() - top, 1));
    const QSize picture = canvas_->pictureSize();
    bool across = !centred_ || picture.width() > space.width();
    bool down = !centred_ || picture.height() > space.height();
    if (across && !down) down = picture.height() > space.height() - kBar;
    if (down && !across) across = picture.width() > space.width() - kBar;
    const int w = std::max(space.width() - (down ? kBar : 0), 1);
    const int h = std::max(space.height() - (across ? kBar : 0), 1);
    frame_->setGeometry(left, top, w, h);
    horizontal_->setGeometry(left, top + h, w, kBar);
    vertical_->setGeometry(left + w, top, kBar, h);
    horizontal_->setVisible(across);
    vertical_->setVisible(down);
    columnRuler_->setGeometry(left, 0, w, top);
    rowRuler_->setGeometry(0, top, left, h);
    columnRuler_->setVisible(rulersShown_);
    rowRuler_->setVisible(rulersShown_);
    canvas_->setShownArea(QRect(0, 0, w, h));
    return;
  }
  columnRuler_->hide();
  rowRuler_->hide();
  horizontal_->show();
  vertical_->show();
  const int w = std::max(width() - kBar + 1, 1);
  const int h = std::max(height() - kBar + 1, 1);
  frame_->setGeometry(0, 0, w, h);
  vertical_->setGeometry(w - 1, 0, kBar, h);
  horizontal_->setGeometry(0, h - 1, w, kBar);
  // The bars lie over the frame's last column and row of pixels.
  canvas_->setShownArea(QRect(0, 0, w - 1, h - 1));
}

int CanvasPane::zoom() const { return canvas_->zoom(); }
bool CanvasPane::canZoomIn() const { return zoom() < kZoomSteps[std::size(kZoomSteps) - 1]; }
bool CanvasPane::canZoomOut() const { return zoom() > kZoomSteps[0]; }
void CanvasPane::zoomIn() { setZoom(stepFrom(zoom(), 1)); }
void CanvasPane::zoomOut() { setZoom(stepFrom(zoom(), -1)); }

void CanvasPane::fitToPicture() {
  const QSize size = canvas_->pictureSize();
  // The bars the workspace shows depend on the picture's size.
  if (!classic()) place();
  canvas_->resize(size);
  setRange(horizontal_, size.width(), frame_->width());
  setRange(vertical_, size.height(), frame_->height());
  // A bar already at its value raised no change.
  moveCanvas();
}

void CanvasPane::moveCanvas() {
  const QSize size = canvas_->pictureSize();
  auto along = [](bool centre, int frame, int picture, int value) {
    return centre && picture <= frame ? (frame - picture) / 2 : -value;
  };
  canvas_->move(along(centred_, frame_->width(), size.width(), horizontal_->value()),
                along(centred_, frame_->height(), size.height(), vertical_->value()));
  if (!rulersShown_) return;
  columnRuler_->setCells(canvas_->x(), canvas_->cellWidth(), size.width() / std::max(canvas_->cellWidth(), 1));
  rowRuler_->setCells(canvas_->y(), canvas_->cellHeight(), size.height() / std::max(canvas_->cellHeight(), 1));
}

QSize CanvasPane::room() const {
  if (!centred_) return QSize(frame_->width() - 1, frame_->height() - 1);
  const int left = rulersShown_ ? rowRuler_->thickness() : 0;
  const int top = rulersShown_ ? columnRuler_->thickness() : 0;
  return QSize(width() - left, height() - top);
}

void CanvasPane::setCentred(bool on) {
  if (on == centred_) return;
  centred_ = on;
  place();
  fitToPicture();
}

void CanvasPane::setRulersShown(bool on) {
  if (on == rulersShown_) return;
  rulersShown_ = on;
  if (!on) {
    columnRuler_->setMarked(std::nullopt);
    rowRuler_->setMarked(std::nullopt);
  }
  place();
  fitToPicture();
}

void CanvasPane::showFromTop() {
  fitToPicture();
  horizontal_->setValue(0);
  vertical_->setValue(0);
  moveCanvas();
}

void CanvasPane::setZoom(int percent, std::optional<QPoint> anchor) {
  if (std::find(std::begin(kZoomSteps), std::end(kZoomSteps), percent) == std::end(kZoomSteps)) return;
  applyZoom(percent, anchor);
}

void CanvasPane::setAnyZoom(int percent) {
  applyZoom(std::clamp(percent, kZoomSteps[0], kZoomSteps[std::size(kZoomSteps) - 1]), std::nullopt);
}

void CanvasPane::fitToWindow() {
  const QSize room = this->room();
  const QSize cells(canvas_->pictureSize().width() / canvas_->cellWidth(),
                    canvas_->pictureSize().height() / canvas_->cellHeight());
  const GlyphFont& font = canvas_->font();
  auto fits = [&](int percent) {
    const QSize cell = ZoomedGlyphs::cellSize(font.cellWidth(), font.cellHeight(), percent);
    return cells.width() * cell.width() <= room.width() && cells.height() * cell.height() <= room.height();
  };
  // A cell grows with the zoom, so the zooms that fit are all those below the first that does not.
  int lo = kZoomSteps[0];
  int hi = kZoomSteps[std::size(kZoomSteps) - 1];
  if (fits(hi)) {
    lo = hi;
  } else {
    while (hi - lo > 1) {
      const int mid = (lo + hi) / 2;
      (fits(mid) ? lo : hi) = mid;
    }
  }
  applyZoom(lo, std::nullopt);
}

void CanvasPane::applyZoom(int percent, std::optional<QPoint> anchor) {
  const int old = zoom();
  if (percent == old) return;
  const QPoint a = anchor.value_or(QPoint(frame_->width() / 2, frame_->height() / 2));
  // The canvas point under the anchor, in the pixels of the cells it was measured by.
  const QPoint under = a - canvas_->pos();
  const QSize before(canvas_->cellWidth(), canvas_->cellHeight());
  canvas_->setZoom(percent);
  fitToPicture();
  // The point scales with the cells. The canvas moves by whole pixels, so
  // it lands within a pixel of where it was; a bar at its end keeps the
  // canvas inside the frame.
  auto keep = [](QScrollBar* bar, int u, int from, int to, int at) {
    bar->setValue(std::clamp(roundHalfEven(double(std::int64_t(u) * to) / from - at), 0, bar->maximum()));
  };
  keep(horizontal_, under.x(), before.width(), canvas_->cellWidth(), a.x());
  keep(vertical_, under.y(), before.height(), canvas_->cellHeight(), a.y());
  moveCanvas();
  emit zoomChanged(percent);
}

glyph_tables::Face CanvasPane::face() const { return canvas_->face(); }

void CanvasPane::setFace(glyph_tables::Face face) {
  if (face == canvas_->face()) return;
  // The point at the frame's top left in cells, so the same cell (and the
  // same share of it) comes back there with the cells' new size.
  const double col = horizontal_->value() / double(canvas_->cellWidth());
  const double row = vertical_->value() / double(canvas_->cellHeight());
  canvas_->setFace(face);
  fitToPicture();
  horizontal_->setValue(std::clamp(roundHalfEven(col * canvas_->cellWidth()), 0, horizontal_->maximum()));
  vertical_->setValue(std::clamp(roundHalfEven(row * canvas_->cellHeight()), 0, vertical_->maximum()));
  moveCanvas();
  emit faceChanged(face);
}

void CanvasPane::wheel(QPoint angleDelta, Qt::KeyboardModifiers modifiers, QPoint at) {
  if (modifiers & Qt::ControlModifier) {
    // Whole notches only: a fine-stepped wheel gathers its turn first.
    wheelRest_ += angleDelta.y() != 0 ? angleDelta.y() : angleDelta.x();
    for (; wheelRest_ >= kNotch; wheelRest_ -= kNotch) setZoom(stepFrom(zoom(), 1), at);
    for (; wheelRest_ <= -kNotch; wheelRest_ += kNotch) setZoom(stepFrom(zoom(), -1), at);
    return;
  }
  int across = angleDelta.x();
  int down = angleDelta.y();
  if ((modifiers & Qt::ShiftModifier) && across == 0) std::swap(across, down);
  // Turning away from the user (a positive delta) goes back toward the top or the left.
  auto scroll = [](QScrollBar* bar, int delta) {
    if (delta == 0) return;
    const int by = roundHalfEven(double(delta) * bar->singleStep() / kNotch);
    bar->setValue(std::clamp(bar->value() - by, 0, bar->maximum()));
  };
  scroll(horizontal_, across);
  scroll(vertical_, down);
}

bool CanvasPane::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Leave && watched == canvas_) {
    columnRuler_->setMarked(std::nullopt);
    rowRuler_->setMarked(std::nullopt);
    return false;
  }
  if (event->type() != QEvent::Wheel) return false;
  auto* w = static_cast<QWheelEvent*>(event);
  const QPoint at = static_cast<QWidget*>(watched)->mapTo(frame_, w->position().toPoint());
  wheel(w->angleDelta(), w->modifiers(), at);
  // The view moved under a pointer at rest: the readout and a held stroke
  // follow the cell now under it.
  const QPoint onCanvas = at - canvas_->pos();
  if (canvas_->rect().contains(onCanvas)) canvas_->moveUnder(onCanvas, w->buttons());
  w->accept();
  return true;
}
