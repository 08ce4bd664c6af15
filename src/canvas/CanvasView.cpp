/*
 * Paints the visible cells of a picture and turns mouse events into cell positions. The picture
 * reports writes through the observer methods; these become rectangles, cut to the part in sight
 * and gathered until the frame clock lets them through to Qt, while a reset drops them for one
 * whole repaint. A change of look rebuilds the glyph strike and a table of colours per attribute,
 * which painting then reads. Blinking swaps that table between two phases on a timer, which runs
 * only while blinking is on, some cell may blink and the canvas can be seen.
 */
#include "canvas/CanvasView.h"

#include "canvas/GlyphFont.h"
#include "glyphs/ColourPng.h"

#include <QGuiApplication>
#include <QTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// The members are initialised in the order the class declares them, so zoomed_ and zoom_ are ready
// when cell_ is computed from them.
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
  blinkTimer_ = new QTimer(this);
  blinkTimer_->setInterval(kBlinkMs);
  connect(blinkTimer_, &QTimer::timeout, this, &CanvasView::stepBlink);
  // Comes last because it may start or stop blinkTimer_, which must exist by then.
  followLook();
}

// The picture is held by reference and must outlive the canvas; leaving its observers here keeps
// it from calling a destroyed one.
CanvasView::~CanvasView() { picture_.removeObserver(this); }

const glyph_tables::Strike& CanvasView::strike() const {
  return artStrike_ ? artStrike_->strike() : font_->table();
}

// To be called after artStrike_ or font_ changes: the scaled glyphs and the cell size both derive
// from what strike() returns then.
void CanvasView::useStrike() {
  zoomed_ = ZoomedGlyphs(strike());
  cell_ = zoomed_.cellSize(zoom_);
}

bool CanvasView::followLook() {
  // Looks are compared by pointer, so a change is noticed when the grid holds another look object,
  // not when their contents differ.
  if (grid_.sharedLook() == look_) return false;
  // Keeps the former look alive until the function returns, by which time the strike built from it
  // has been replaced.
  const std::shared_ptr<const colour::Look> before = std::exchange(look_, grid_.sharedLook());
  const bool ownFontBefore = before && before->hasOwnFont();
  const bool ownFont = look_ && look_->hasOwnFont();
  if (ownFont || ownFontBefore) {
    const QSize cell = cell_;
    artStrike_ = ownFont ? std::make_unique<grid_png::ArtStrike>(*look_, face()) : nullptr;
    useStrike();
    if (cell_ != cell) emit cellSizeChanged();
  }
  mayBlink_ = look_ && !look_->ice && blinksIn(1, 1, grid_.rows(), grid_.cols());
  // Cleared before makeShades, which would otherwise build the table with the glyphs still hidden.
  if (!mayBlink_) blinkHidden_ = false;
  makeShades();
  updateBlinkTimer();
  emit lookChanged();
  return true;
}

// Works out the colours of all 256 attribute values once, so painting needs just a lookup per
// cell. Hiding a glyph means giving it its own background as ink. The table has to be rebuilt
// whenever the look or the blink phase changes.
void CanvasView::makeShades() {
  if (!look_) return;
  const colour::Palette& palette = look_->palette;
  auto rgb = [&](std::uint8_t i) { return qRgb(palette[i][0], palette[i][1], palette[i][2]); };
  const bool hide = blinkEnabled_ && blinkHidden_;
  for (int a = 0; a < 256; ++a) {
    const auto attribute = std::uint8_t(a);
    ZoomedGlyphs::Shade& s = shades_[std::size_t(a)];
    s.back = rgb(colour::shownBackground(attribute, look_->ice));
    s.ink = hide && colour::blinks(attribute, look_->ice) ? s.back : rgb(colour::foreground(attribute));
  }
}

void CanvasView::setZoom(int percent) {
  // Clamped before the comparison, so asking for 10 at a zoom of 25 does nothing.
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
  // An own font's ninth column follows the art, not the face.
  if (!artStrike_) useStrike();
  pictureReset();
}

QSize CanvasView::pictureSize() const { return QSize(grid_.cols() * cellWidth(), grid_.rows() * cellHeight()); }

QRect CanvasView::cellRect(int row, int col) const {
  return QRect((col - 1) * cellWidth(), (row - 1) * cellHeight(), cellWidth(), cellHeight());
}

// With cells 8 wide, x = 20 gives 2.5, cut to 2, so column 3; x = -3 gives column 1 and x = -9
// column 0. The result may lie off the picture, so callers must check it. The first clamp bounds
// the quotient, the second makes the conversion to int fit 16 bits.
drawing::Cell CanvasView::cellAt(QPointF pos) const {
  constexpr double lo = std::numeric_limits<std::int16_t>::min();
  constexpr double hi = std::numeric_limits<std::int16_t>::max();
  auto count = [&](double at, int size) {
    const double cell = std::trunc(std::clamp(at / std::max(size, 1), -1e9, 1e9)) + 1;
    return int(std::clamp(cell, lo, hi));
  };
  return {count(pos.y(), cellHeight()), count(pos.x(), cellWidth())};
}

bool CanvasView::lowerHalfAt(QPointF pos) const {
  const int h = std::max(cellHeight(), 1);
  // Floor rather than truncation keeps this from 0 up to h above the canvas too: with h = 16, y =
  // -3 gives 13, in the lower half.
  const double within = pos.y() - std::floor(pos.y() / h) * h;
  return within >= h / 2.0;
}

void CanvasView::setShownArea(QRect area) { shownArea_ = area; }

QRect CanvasView::shownRect() const {
  const QWidget* frame = parentWidget();
  if (!frame) return rect();
  const QRect area = shownArea_.isNull() ? frame->rect() : shownArea_;
  // The area is in the parent's pixels. With the canvas at x = -100 in a frame 300 wide, it
  // becomes 100 to 399 in canvas pixels.
  return rect() & area.translated(-pos());
}

void CanvasView::cellChanged(int row, int col) {
  // Comes before the early return: the whole repaint covers the pixels, but the blink timer must
  // still learn of a blinking cell.
  blinkingWritten(row, col, row, col);
  if (wholePending_) return;
  const QRect r = cellRect(row, col) & shownRect();
  if (!r.isEmpty()) repaintLater(r);
}

void CanvasView::areaChanged(int top, int left, int bottom, int right) {
  blinkingWritten(top, left, bottom, right);
  if (wholePending_) return;
  const QRect r = cellRect(top, left).united(cellRect(bottom, right)) & shownRect();
  if (!r.isEmpty()) repaintLater(r);
}

void CanvasView::setFramePacing(bool on) {
  pacing_ = on;
  // Without this, repaints already gathered would go on waiting for the clock's next frame.
  if (!on) flushRepaints();
}

void CanvasView::repaintLater(const QRect& r) {
  if (!pacing_) {
    update(r);
    return;
  }
  // Read before r is added, so the clock is asked once, by the first write after a flush, and not
  // again by those that follow.
  const bool asked = !held_.isEmpty() || !gathered_.isEmpty();
  // A stroke writes a few cells a move, around the last ones: they gather
  // in one rectangle, a region's union a cell being the dearer part of a
  // write; a rectangle that would grow to repaint more than twice what
  // was written goes to the region and a new one starts.
  const auto area = [](const QRect& a) { return qint64(a.width()) * a.height(); };
  // With cells of 8 by 16, two neighbours cover 256 pixels, within 2 * (128 + 128) = 512, and are
  // joined. Columns 1 and 10 of a row would span 80 by 16 = 1280 pixels, so the first goes to
  // held_ and the second starts a new rectangle.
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

// Runs on each frame of the clock and may be called directly. It leaves nothing held, which is
// what makes the next write ask the clock again.
void CanvasView::flushRepaints() {
  held_ += gathered_;
  gathered_ = QRect();
  gatheredArea_ = 0;
  if (held_.isEmpty()) return;
  update(held_);
  held_ = QRegion();
}

void CanvasView::pictureReset() {
  // Every cell may be another: a new look has been looked through already.
  if (!followLook() && look_ && !mayBlink_ && !look_->ice) {
    // The look is the same but the cells may not be, so they are searched. If mayBlink_ is already
    // set no search is needed, as stepBlink clears it once no blinking cell is left.
    mayBlink_ = blinksIn(1, 1, grid_.rows(), grid_.cols());
    updateBlinkTimer();
  }
  // Until the next paint, single writes skip their own repaint requests.
  wholePending_ = true;
  // The whole repaint takes in whatever was held.
  held_ = QRegion();
  gathered_ = QRect();
  gatheredArea_ = 0;
  update(shownRect());
}

void CanvasView::paintEvent(QPaintEvent* event) {
  // Cleared at the start, so writes from here on ask for repaints again.
  wholePending_ = false;
  QPainter p(this);
  const QRect r = event->rect();
  const QColor back = palette().color(QPalette::Button);
  const QColor ink = palette().color(QPalette::ButtonText);
  const int cw = cellWidth();
  const int ch = cellHeight();
  // Pixels to cells counted from 1: with rows 16 high, a top of 40 gives row 3, which covers 32 to
  // 47. The bounds against the grid keep the row copies below inside it.
  const int firstRow = std::max(1, r.top() / ch + 1);
  const int lastRow = std::min(grid_.rows(), r.bottom() / ch + 1);
  const int firstCol = std::max(1, r.left() / cw + 1);
  const int lastCol = std::min(grid_.cols(), r.right() / cw + 1);
  if (firstRow > lastRow || firstCol > lastCol) {
    p.fillRect(r, back);
    return;
  }
  const std::size_t cols = std::size_t(lastCol - firstCol + 1);
  if (look_) {
    const std::size_t rows = std::size_t(lastRow - firstRow + 1);
    // Codes and attributes are laid out row after row, cols to a row, so the whole block is drawn
    // in one call.
    std::vector<std::uint8_t> cells(cols * rows);
    std::vector<std::uint8_t> attributes(cols * rows);
    for (int row = firstRow; row <= lastRow; ++row) {
      const std::size_t at = std::size_t(row - firstRow) * cols;
      grid_.copyRow(row, firstCol, lastCol, cells.data() + at);
      // The row's attributes start at column 1, hence the step of firstCol - 1.
      const std::uint8_t* from = grid_.rowAttributes(row) + (firstCol - 1);
      std::copy(from, from + cols, attributes.begin() + std::ptrdiff_t(at));
    }
    zoomed_.drawColourCells(p, cellRect(firstRow, firstCol).topLeft(), cells.data(), attributes.data(), int(cols),
                            int(rows), zoom_, shades_);
  } else if (zoom_ != 100) {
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
  // The order sets what covers what: guides over the peers' marks, those over the overlay, all of
  // it over the cells.
  paintOverlay(p, r);
  paintPeers(p, r);
  paintGuides(p, r);
}

void CanvasView::drawCodes(QPainter& p, int row, int col, const std::uint8_t* codes, int count) const {
  const QPoint at = cellRect(row, col).topLeft();
  // At 100 % the strike draws itself (a double-density screen takes its
  // double strike); other zooms, and a picture's own font, scale the same
  // strike's glyphs.
  if (zoom_ == 100 && !artStrike_)
    font_->drawCodes(p, at, codes, count);
  else
    zoomed_.drawCodes(p, at, codes, count, zoom_);
}

// There is no mouse event to read the modifiers from, so the application's current ones are used.
// As in the handlers below, the half is stored before the signal goes out, so a slot asking
// pointerLowerHalf() gets the one for this position.
void CanvasView::moveUnder(QPointF pos, Qt::MouseButtons held) {
  pointerLowerHalf_ = lowerHalfAt(pos);
  emit cellMoved(cellAt(pos), held, QGuiApplication::keyboardModifiers());
}

void CanvasView::mousePressEvent(QMouseEvent* event) {
  pointerLowerHalf_ = lowerHalfAt(event->position());
  emit cellPressed(cellAt(event->position()), event->button(), event->modifiers());
}
void CanvasView::mouseMoveEvent(QMouseEvent* event) {
  pointerLowerHalf_ = lowerHalfAt(event->position());
  emit cellMoved(cellAt(event->position()), event->buttons(), event->modifiers());
}
void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
  pointerLowerHalf_ = lowerHalfAt(event->position());
  emit cellReleased(cellAt(event->position()), event->button(), event->modifiers());
}

// The area is cut to the grid, so any rectangle may be passed. A grid without attributes has no
// blinking cells. Bit 0x80 marks one, and it survives the or: 0x07 | 0x87 is 0x87.
bool CanvasView::blinksIn(int top, int left, int bottom, int right) const {
  for (int row = std::max(top, 1); row <= std::min(bottom, grid_.rows()); ++row) {
    const std::uint8_t* a = grid_.rowAttributes(row);
    if (!a) return false;
    // A row's attributes or'd together, with no exit along it: a loop the
    // compiler does many cells a step of, over the largest picture after a fill.
    std::uint8_t any = 0;
    for (int col = std::max(left, 1); col <= std::min(right, grid_.cols()); ++col) any |= a[col - 1];
    if (any & 0x80) return true;
  }
  return false;
}

void CanvasView::blinkingWritten(int top, int left, int bottom, int right) {
  // Cells that stop blinking are found out at the next phase.
  if (mayBlink_ || !look_ || look_->ice || !blinksIn(top, left, bottom, right)) return;
  mayBlink_ = true;
  updateBlinkTimer();
}

bool CanvasView::blinkApplies() const { return look_ && !look_->ice && blinkEnabled_ && mayBlink_; }

bool CanvasView::blinkRunning() const { return blinkTimer_->isActive(); }

void CanvasView::updateBlinkTimer() {
  const QWidget* top = window();
  // Everything the timer depends on is tested here, so whatever changes one of these conditions
  // calls this method afterwards.
  const bool run = blinkApplies() && mapped_ && isVisible() && !(top && top->isMinimized());
  if (run == blinkTimer_->isActive()) return;
  if (run) {
    blinkTimer_->start();
    return;
  }
  blinkTimer_->stop();
  // Stopped in the hidden phase, the glyphs come back.
  if (blinkHidden_) stepBlink();
}

void CanvasView::setBlinkEnabled(bool on) {
  if (on == blinkEnabled_) return;
  // Set before stepBlink, which still runs with blinking off as long as the glyphs are hidden, and
  // so brings them back.
  blinkEnabled_ = on;
  // Off in the hidden phase, the glyphs come back at once.
  if (!on && blinkHidden_) stepBlink();
  updateBlinkTimer();
}

void CanvasView::stepBlink() {
  if (!look_ || look_->ice || (!blinkEnabled_ && !blinkHidden_)) return;
  blinkHidden_ = !blinkHidden_;
  // Rebuilt even when no cell is repainted below, since a whole repaint still pending will draw
  // with the new table.
  makeShades();
  // The blinking cells in sight, a run of a row at a time.
  const QRect shown = shownRect();
  QRegion due;
  if (!shown.isEmpty() && !wholePending_) {
    const drawing::Cell first = cellAt(shown.topLeft());
    const drawing::Cell last = cellAt(shown.bottomRight());
    for (int row = std::max(first.row, 1); row <= std::min(last.row, grid_.rows()); ++row) {
      const std::uint8_t* a = grid_.rowAttributes(row);
      const int end = std::min(last.col, grid_.cols());
      for (int col = std::max(first.col, 1); col <= end; ++col) {
        if (!(a[col - 1] & 0x80)) continue;
        // Columns count from 1 and the array from 0, so a[to] is the cell after column to. For 07
        // 87 87 07 the run starts at column 2, grows to 3 and stops at a[3]; the search goes on
        // from column 4.
        int to = col;
        while (to < end && (a[to] & 0x80)) ++to;
        due += cellRect(row, col).united(cellRect(row, to));
        col = to;
      }
    }
  }
  // Nothing due in sight does not mean nothing blinks: cells scrolled out of view keep the timer
  // going, so the whole grid is searched before it rests.
  if (!due.isEmpty()) {
    update(due & shown);
  } else if (!wholePending_ && !blinksIn(1, 1, grid_.rows(), grid_.cols())) {
    // None left anywhere: the timer rests until one is written.
    mayBlink_ = false;
    blinkHidden_ = false;
    makeShades();
    updateBlinkTimer();
  }
}

void CanvasView::showEvent(QShowEvent*) {
  mapped_ = true;
  QWidget* top = window();
  // Minimising changes the state of the top window, not of a child, so that window is watched. If
  // the canvas has moved to another window, the filter is taken off the former one first.
  if (top != this && top != watchedWindow_) {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = top;
    top->installEventFilter(this);
  }
  updateBlinkTimer();
}

void CanvasView::hideEvent(QHideEvent*) {
  // Cleared first, so updateBlinkTimer stops the timer.
  mapped_ = false;
  updateBlinkTimer();
}

// A canvas that is a window of its own is minimised itself.
void CanvasView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) updateBlinkTimer();
  QWidget::changeEvent(event);
}

bool CanvasView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watchedWindow_ && event->type() == QEvent::WindowStateChange) updateBlinkTimer();
  // The event is only observed and goes on to the window as usual.
  return QWidget::eventFilter(watched, event);
}
