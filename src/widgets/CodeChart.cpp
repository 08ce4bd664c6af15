/*
 * Lays the 256 codes out on a grid that depends on the widget's width and the font, then paints it
 * and finds codes by mouse and arrow keys. cellSize() and origin() give the geometry that both
 * drawing and hit testing use, so they cannot drift apart. Both rest on scale_, which has to be
 * worked out again whenever the width or the face changes. Clicks and keys go through choose(),
 * which moves the mark before it emits the signal.
 */
#include "widgets/CodeChart.h"

#include "canvas/GlyphFont.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// Part of the way from the background to the ink: a dimmed glyph is still
// read, but clearly apart from those that stand out.
QColor between(const QColor& back, const QColor& ink, int inkShare, int of) {
  // Adding half the divisor rounds to the nearest value: a third of the way from 240 to 0 is (240
  // * 2 + 0 + 1) / 3 = 160.
  auto part = [&](int b, int i) { return (b * (of - inkShare) + i * inkShare + of / 2) / of; };
  return QColor(part(back.red(), ink.red()), part(back.green(), ink.green()), part(back.blue(), ink.blue()));
}

}  // namespace

// zoomed_ is built from *font_, so font_ must stay declared before it in the class.
CodeChart::CodeChart(QWidget* parent, glyph_tables::Face face)
    : QWidget(parent), font_(&GlyphFont::forFace(face)), zoomed_(*font_) {
  // Without tracking, moves arrive only while a button is held and the hover frame would not
  // follow the pointer.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

glyph_tables::Face CodeChart::face() const { return font_->face(); }

void CodeChart::setFace(glyph_tables::Face face) {
  if (face == this->face()) return;
  font_ = &GlyphFont::forFace(face);
  // The zoomed glyphs belong to the old font and must be replaced with it; the new glyph width may
  // also allow another scale.
  zoomed_ = ZoomedGlyphs(*font_);
  scale_ = scaleFor(width(), font_->cellWidth());
  updateGeometry();
  update();
}

int CodeChart::scaleFor(int width, int glyphWidth) {
  // At 400 pixels and a glyph 8 wide, each column has 25, less 4 for the gaps, so 21 / 8 gives
  // scale 2. Too narrow a widget still gets scale 1, and the chart is cut off at the right.
  return std::max(1, (width / kColumns - 2 * kGap) / std::max(glyphWidth, 1));
}

QSize CodeChart::cellSize() const {
  return QSize(font_->cellWidth() * scale_ + 2 * kGap, font_->cellHeight() * scale_ + 2 * kGap);
}

QPoint CodeChart::origin() const { return QPoint(std::max(0, (width() - kColumns * cellSize().width()) / 2), 0); }

QRect CodeChart::cellRect(std::uint8_t code) const {
  const QSize cell = cellSize();
  // Code 65 stands in column 1 of row 4.
  return QRect(origin() + QPoint(code % kColumns * cell.width(), code / kColumns * cell.height()), cell);
}

std::optional<std::uint8_t> CodeChart::codeAt(QPoint pos) const {
  const QSize cell = cellSize();
  const QPoint p = pos - origin();
  // Tested before dividing, because division rounds toward zero and a point just left of the chart
  // would fall in column 0.
  if (p.x() < 0 || p.y() < 0) return std::nullopt;
  const int col = p.x() / cell.width();
  const int row = p.y() / cell.height();
  if (col >= kColumns || row >= kRows) return std::nullopt;
  return std::uint8_t(row * kColumns + col);
}

void CodeChart::setCurrentCode(CellChar code) {
  if (code == current_) return;
  // The old cell is marked for repainting while current_ still names it, then the new one.
  if (current_) update(cellRect(*current_));
  current_ = code;
  if (current_) update(cellRect(*current_));
}

void CodeChart::setShownRange(int first, int last) {
  first_ = std::clamp(first, 0, 255);
  // The end cannot lie before the start, so at least one code stands out: 200 to 100 becomes 200
  // to 200.
  last_ = std::clamp(last, first_, 255);
  update();
}

QSize CodeChart::sizeHint() const {
  const int width = kColumns * (font_->cellWidth() + 2 * kGap);
  return QSize(width, heightForWidth(width));
}

QSize CodeChart::minimumSizeHint() const { return sizeHint(); }

int CodeChart::heightForWidth(int width) const {
  // Uses the scale for the width asked about, not scale_, since a layout may ask about widths the
  // widget does not have yet.
  return kRows * (font_->cellHeight() * scaleFor(width, font_->cellWidth()) + 2 * kGap);
}

void CodeChart::resizeEvent(QResizeEvent*) {
  const int scale = scaleFor(width(), font_->cellWidth());
  // The cell height changes only with the scale; between two scales a resize merely shifts the
  // chart's origin.
  if (scale == scale_) return;
  scale_ = scale;
  updateGeometry();
}

void CodeChart::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QColor back = palette().color(QPalette::Button);
  const QColor ink = palette().color(QPalette::ButtonText);
  const QColor dim = between(back, ink, 1, 3);
  const QColor line = between(back, ink, 1, 6);
  const QColor mark = palette().color(QPalette::Highlight);
  p.fillRect(event->rect(), back);
  const QSize cell = cellSize();
  const QRect chart(origin(), QSize(kColumns * cell.width(), kRows * cell.height()));
  // Faint lines between the cells, as a printed chart has.
  for (int col = 1; col < kColumns; ++col)
    p.fillRect(QRect(chart.left() + col * cell.width(), chart.top(), 1, chart.height()), line);
  for (int row = 1; row < kRows; ++row)
    p.fillRect(QRect(chart.left(), chart.top() + row * cell.height(), chart.width(), 1), line);
  // Counts in an int, as a std::uint8_t would wrap from 255 to 0 and never end the loop.
  for (int code = 0; code < 256; ++code) {
    const auto c = std::uint8_t(code);
    const QRect r = cellRect(c);
    // A moved mark asks for just the cells it touches, so the others are skipped.
    if (!r.intersects(event->rect())) continue;
    const bool chosen = current_ == c;
    if (chosen) p.fillRect(r, mark);
    const QPoint at = r.topLeft() + QPoint(kGap, kGap);
    if (shade_) {
      // The mark shows in the gaps around the glyph's own background.
      const QColor glyphBack(shade_->back);
      p.fillRect(QRect(at, QSize(font_->cellWidth() * scale_, font_->cellHeight() * scale_)), glyphBack);
      p.setPen(isDimmed(c) ? between(glyphBack, QColor(shade_->ink), 1, 3) : QColor(shade_->ink));
    } else {
      // The chosen code keeps the highlight's text colour even when it lies outside the shown
      // range.
      p.setPen(chosen ? palette().color(QPalette::HighlightedText) : isDimmed(c) ? dim : ink);
    }
    // At the strike's own size the font draws itself (a double-density
    // screen takes its double strike), as the canvas does at 100 %.
    if (scale_ == 1)
      font_->drawCode(p, at, c);
    else
      zoomed_.drawCodes(p, at, &c, 1, 100 * scale_);
    if (hovered_ == c && !chosen) {
      p.setPen(mark);
      p.setBrush(Qt::NoBrush);
      // One pixel smaller because drawRect() draws its right and bottom lines outside the size
      // given; the frame must stay in the cell that setHovered() repaints.
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
  }
}

void CodeChart::setShade(std::optional<ZoomedGlyphs::Shade> shade) {
  if (shade == shade_) return;
  shade_ = shade;
  update();
}

void CodeChart::choose(std::uint8_t code) {
  setCurrentCode(code);
  emit codeChosen(code);
}

void CodeChart::setHovered(std::optional<std::uint8_t> code) {
  if (code == hovered_) return;
  if (hovered_) update(cellRect(*hovered_));
  hovered_ = code;
  if (hovered_) update(cellRect(*hovered_));
}

void CodeChart::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (const auto code = codeAt(event->position().toPoint())) choose(*code);
}

void CodeChart::mouseMoveEvent(QMouseEvent* event) { setHovered(codeAt(event->position().toPoint())); }

void CodeChart::leaveEvent(QEvent*) { setHovered(std::nullopt); }

void CodeChart::keyPressEvent(QKeyEvent* event) {
  int by = 0;
  switch (event->key()) {
    case Qt::Key_Left: by = -1; break;
    case Qt::Key_Right: by = 1; break;
    case Qt::Key_Up: by = -kColumns; break;
    case Qt::Key_Down: by = kColumns; break;
    // Passed on so that keys the chart does not use can still reach its parent.
    default: QWidget::keyPressEvent(event); return;
  }
  const int from = current_ ? int(*current_) : 0;
  const int to = from + by;
  // Moves off the chart are ignored: Up from 5 would be -11. Left and Right run on across rows, so
  // Right from 15 gives 16. With nothing chosen, any arrow chooses code 0.
  if (current_ && (to < 0 || to > 255)) return;
  choose(std::uint8_t(current_ ? to : 0));
}
