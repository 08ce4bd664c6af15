#include "roll/RollDisplay.h"

#include <QPaintEvent>
#include <QPainter>

RollDisplay::RollDisplay(QWidget* parent) : QWidget(parent) {
  // Every pixel is painted: the parent need not draw under it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void RollDisplay::setBackground(const QColor& color) {
  background_ = color;
  update();
}

void RollDisplay::showFrame(const QImage& image, int top) {
  // Only where the old or the new frame's image lies changes.
  const QRect before = imageRect();
  image_ = image;
  top_ = top;
  update(before.united(imageRect()) & rect());
}

void RollDisplay::clear() { showFrame(QImage(), 0); }

QImage RollDisplay::frame() const {
  QImage shown(size(), QImage::Format_RGB32);
  QPainter painter(&shown);
  paintFrame(painter);
  return shown;
}

void RollDisplay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintFrame(painter);
}

void RollDisplay::paintFrame(QPainter& painter) const {
  painter.fillRect(rect(), background_);
  if (!image_.isNull()) painter.drawImage(imageRect(), image_);
}
