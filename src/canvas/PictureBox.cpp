/*
 * Draws text and pictures into an off-screen image and copies that image out when the widget
 * paints. Drawing calls and block copies reach the pixels through img(), which first brings the
 * image to the widget's size; update() then schedules the repaint. The pen is kept in pixels and
 * converted to the surface's unit only in the public calls, so a new ScaleMode changes the numbers
 * read back but not the pen's place.
 */
#include "canvas/PictureBox.h"

#include "canvas/Units.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

namespace {

// Images carry 96 dpi so points in fonts mean the same on every screen.
constexpr int kDotsPerMeter = 3780;

QImage blankImage(QSize size, const QColor& back) {
  // A QImage with a zero side is null and cannot be painted on, so an empty size becomes 1 by 1.
  QImage img(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  img.setDotsPerMeterX(kDotsPerMeter);
  img.setDotsPerMeterY(kDotsPerMeter);
  img.fill(back);
  return img;
}

}  // namespace

PictureBox::PictureBox(QWidget* parent, ScaleHost* host) : QWidget(parent), host_(host) {
  // Qt no longer clears the background before a paint, so paintEvent must cover the whole exposed
  // area; the image has no alpha and matches the widget's size.
  setAttribute(Qt::WA_OpaquePaintEvent);
  image_ = blankImage(QSize(1, 1), units::toQColor(backColor_));
  updateFont();
}

double PictureBox::toPixels(double v) const { return units::convert(v, scaleMode_, units::kPixels); }
double PictureBox::fromPixels(double v) const { return units::convert(v, units::kPixels, scaleMode_); }
double PictureBox::hostToPixels(double v) const {
  // Without a host, the outer place and size are in twips.
  return units::convert(v, host_ ? host_->ScaleMode() : units::kTwips, units::kPixels);
}
double PictureBox::pixelsToHost(double v) const {
  return units::convert(v, units::kPixels, host_ ? host_->ScaleMode() : units::kTwips);
}

double PictureBox::ScaleWidth() const { return fromPixels(width()); }
double PictureBox::ScaleHeight() const { return fromPixels(height()); }
double PictureBox::ScaleX(double length, int fromMode, int toMode) const { return units::convert(length, fromMode, toMode); }
double PictureBox::ScaleY(double length, int fromMode, int toMode) const { return units::convert(length, fromMode, toMode); }

double PictureBox::CurrentX() const { return fromPixels(penX_); }
double PictureBox::CurrentY() const { return fromPixels(penY_); }
void PictureBox::SetCurrentX(double x) { penX_ = toPixels(x); }
void PictureBox::SetCurrentY(double y) { penY_ = toPixels(y); }

void PictureBox::SetFontName(const QString& name) { fontName_ = name; updateFont(); }
void PictureBox::SetFontSize(double points) { fontSize_ = points; updateFont(); }
void PictureBox::SetFontBold(bool on) { bold_ = on; updateFont(); }
void PictureBox::SetFontItalic(bool on) { italic_ = on; updateFont(); }
void PictureBox::SetFontUnderline(bool on) { underline_ = on; updateFont(); }

void PictureBox::updateFont() {
  font_ = QFont(fontName_);
  // Qt accepts only point sizes above 0; FontSize() still returns the value that was set.
  font_.setPointSizeF(fontSize_ > 0 ? fontSize_ : 1.0);
  font_.setBold(bold_);
  font_.setItalic(italic_);
  font_.setUnderline(underline_);
  font_.setStyleHint(QFont::SansSerif);
}

double PictureBox::TextWidth(const QString& text) const {
  // Measuring against the image ties the result to its 96 dpi, not the screen's: the default 8.25
  // points is 11 pixels.
  return fromPixels(QFontMetricsF(font_, &img()).horizontalAdvance(text));
}

double PictureBox::TextHeight(const QString&) const { return fromPixels(QFontMetricsF(font_, &img()).height()); }

void PictureBox::Print(const QString& text) {
  const QFontMetricsF fm(font_, &image_);
  // Empty text paints nothing but still moves the pen down a line.
  if (!text.isEmpty()) {
    QPainter p(&img());
    p.setFont(font_);
    // Text starts on the nearest whole pixel, as pictures do; the pen keeps its fraction.
    const QPointF at(units::roundHalfEven(penX_), units::roundHalfEven(penY_));
    const QRectF box(at, QSizeF(fm.horizontalAdvance(text), fm.height()));
    if (!transparent_) p.fillRect(box, units::toQColor(backColor_));
    p.setPen(units::toQColor(foreColor_));
    // drawText places the baseline, so the ascent is added to make the pen the top left corner.
    p.drawText(QPointF(at.x(), at.y() + fm.ascent()), text);
    p.end();
    // Rounded outwards, so a fractional text width leaves no edge unpainted.
    update(box.toAlignedRect());
  }
  penX_ = 0;
  // The height is added unrounded, so rounding errors do not pile up over many lines.
  penY_ += fm.height();
}

void PictureBox::Cls() {
  img().fill(units::toQColor(backColor_));
  penX_ = penY_ = 0;
  update();
}

void PictureBox::PaintPicture(const QImage& picture, double x, double y) {
  QPainter p(&img());
  // Whole pixels, so a picture is never resampled across a pixel boundary.
  const QPoint at(static_cast<int>(units::roundHalfEven(toPixels(x))), static_cast<int>(units::roundHalfEven(toPixels(y))));
  p.drawImage(at, picture);
  p.end();
  update(QRect(at, picture.size()));
}

double PictureBox::Left() const { return pixelsToHost(x()); }
double PictureBox::Top() const { return pixelsToHost(y()); }
double PictureBox::Width() const { return pixelsToHost(width()); }
double PictureBox::Height() const { return pixelsToHost(height()); }
// The widget sits on whole pixels, so Left may read back slightly different from the value set.
void PictureBox::SetLeft(double v) { move(qRound(hostToPixels(v)), y()); }
void PictureBox::SetTop(double v) { move(x(), qRound(hostToPixels(v))); }
// The image follows at once, so a shrink cuts the drawing even while hidden.
void PictureBox::SetWidth(double v) {
  // A negative width becomes 0; the image still keeps one pixel.
  resize(qMax(0, qRound(hostToPixels(v))), height());
  (void)img();
}
void PictureBox::SetHeight(double v) {
  resize(width(), qMax(0, qRound(hostToPixels(v))));
  (void)img();
}

void PictureBox::SetBackColor(std::uint32_t color) {
  // A new background erases the drawing, as the platform's picture box does;
  // otherwise a surface cleared before the change keeps a patch of the old colour.
  backColor_ = color;
  img().fill(units::toQColor(backColor_));
  update();
}

// Const callers such as TextWidth can also trigger the resize, which is why image_ is mutable.
// Going from 100 to 120 pixels wide keeps the drawing and adds 20 columns of BackColor; going to
// 80 drops the right 20 columns for good, and widening again shows BackColor there.
QImage& PictureBox::img() const {
  const QSize want = size().expandedTo(QSize(1, 1));
  if (image_.size() != want) {
    // The drawing stays where the surface remains; new area shows BackColor.
    QImage grown = blankImage(want, units::toQColor(backColor_));
    QPainter p(&grown);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, image_);
    // The painter must let go of the image before it is moved.
    p.end();
    image_ = std::move(grown);
  }
  return image_;
}

void PictureBox::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QRect r = event->rect();
  // Image and widget share coordinates, so the exposed rectangle serves as both source and target.
  p.drawImage(r.topLeft(), img(), r);
}

void BitBlt(PictureBox& dst, int x, int y, int w, int h, const PictureBox& src, int sx, int sy) {
  // Qt reads a source size of zero or less as the rest of the image, so an empty copy has to stop
  // here.
  if (w <= 0 || h <= 0) return;
  QPainter p(&dst.hDC());
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(QPoint(x, y), src.hDC(), QRect(sx, sy, w, h));
  p.end();
  dst.update(QRect(x, y, w, h));
}
