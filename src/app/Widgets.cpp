/*
 * Both controls repaint from what they hold: the box through its palette, the label by drawing its
 * codes afresh in each paint event, and a left press on either emits clicked.
 */
#include "app/Widgets.h"

#include "canvas/GlyphFont.h"
#include "canvas/Units.h"

#include <QMouseEvent>
#include <QPainter>

void setBackColor(QWidget* w, std::uint32_t color) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, units::toQColor(color));
  pal.setColor(QPalette::Base, units::toQColor(color));
  w->setPalette(pal);
  // Without auto fill a plain QWidget would not paint its palette's background, and the new colour
  // would not show.
  w->setAutoFillBackground(true);
}

ColorBox::ColorBox(QWidget* parent) : QFrame(parent) { SetBackColor(back_); }

void ColorBox::SetBackColor(std::uint32_t color) {
  back_ = color;
  setBackColor(this, color);
}

void ColorBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
}

GlyphLabel::GlyphLabel(QWidget* parent, const GlyphFont& font) : QWidget(parent), font_(font) {}

void GlyphLabel::SetCaption(const QByteArray& codes) {
  caption_ = codes;
  update();
}

void GlyphLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(units::toQColor(units::kButtonText));
  const int w = int(caption_.size()) * font_.cellWidth();
  // A caption wider than the label gives a negative x, so it is cut equally at both ends.
  const QPoint at((width() - w) / 2, (height() - font_.cellHeight()) / 2);
  font_.drawCodes(p, at, reinterpret_cast<const std::uint8_t*>(caption_.constData()), int(caption_.size()));
}

void GlyphLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit clicked();
}
