/*
 * Provides a coloured box and a glyph label that emit clicked on a left press. The label's setters
 * store what to draw and ask for a repaint; paintEvent then picks the plain font or its zoomed
 * glyphs by scale.
 */
#include "widgets/SlotWidgets.h"

#include "canvas/GlyphFont.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

void setBackground(QWidget* w, const QColor& color) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, color);
  pal.setColor(QPalette::Base, color);
  w->setPalette(pal);
  // Without this a plain widget would not paint its palette's background.
  w->setAutoFillBackground(true);
}

ColorBox::ColorBox(QWidget* parent) : QFrame(parent) { setColor(palette().color(QPalette::Button)); }

void ColorBox::setColor(const QColor& color) {
  color_ = color;
  setBackground(this, color);
}

void ColorBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
}

// Only the font's address is kept, so the font must outlive the label.
GlyphLabel::GlyphLabel(QWidget* parent, const GlyphFont& font) : QWidget(parent), font_(&font) {}

void GlyphLabel::setGlyphFont(const GlyphFont& font, int scale) {
  font_ = &font;
  scale_ = std::max(scale, 1);
  // zoomed_ is held exactly when the scale is above 1; paintEvent relies on that.
  if (scale_ > 1)
    zoomed_.emplace(font);
  else
    zoomed_.reset();
  update();
}

void GlyphLabel::setShade(std::optional<ZoomedGlyphs::Shade> shade) {
  if (shade == shade_) return;
  shade_ = shade;
  update();
}

void GlyphLabel::setCodes(const QByteArray& codes) {
  codes_ = codes;
  update();
}

void GlyphLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = int(codes_.size()) * font_->cellWidth() * scale_;
  // Centred both ways: 3 codes of 8-pixel cells at scale 2 are 48 wide, starting at x 6 in a width
  // of 60.
  const QPoint at((width() - w) / 2, (height() - font_->cellHeight() * scale_) / 2);
  if (shade_) {
    p.fillRect(QRect(at, QSize(w, font_->cellHeight() * scale_)), QColor(shade_->back));
    p.setPen(QColor(shade_->ink));
  } else {
    p.setPen(palette().color(QPalette::ButtonText));
  }
  const auto* codes = reinterpret_cast<const std::uint8_t*>(codes_.constData());
  if (scale_ == 1)
    font_->drawCodes(p, at, codes, int(codes_.size()));
  else
    zoomed_->drawCodes(p, at, codes, int(codes_.size()), 100 * scale_);
}

void GlyphLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
}
