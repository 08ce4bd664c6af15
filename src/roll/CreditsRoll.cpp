#include "roll/CreditsRoll.h"

#include "roll/RollDisplay.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

// Composed at 96 dots per inch, so a point size draws alike on every screen.
constexpr int kDotsPerMeter = 3780;

QImage blankImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.setDotsPerMeterX(kDotsPerMeter);
  image.setDotsPerMeterY(kDotsPerMeter);
  return image;
}

QFont fontOf(const CreditsLine& line) {
  QFont font(line.fontFamily);
  font.setPointSizeF(line.pointSize > 0 ? line.pointSize : 1);
  font.setBold(line.bold);
  font.setItalic(line.italic);
  font.setUnderline(line.underline);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// Where the pen stands; fractions carry from line to line.
struct Pen {
  double x = 0;
  double y = 0;
};

// Half to even, as every measure that becomes a whole pixel here.
int wholePixel(double v) { return static_cast<int>(std::nearbyint(v)); }

double alignedX(Qt::Alignment alignment, double width, double rollWidth, double penX) {
  const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
  if (horizontal == Qt::AlignLeft) return 0;
  if (horizontal == Qt::AlignRight) return rollWidth - width;
  if (horizontal == Qt::AlignHCenter) return (rollWidth - width) / 2;
  return penX;
}

int shadowStep(CreditsLine::ShadowDirection direction) {
  switch (direction) {
    case CreditsLine::ShadowDirection::DownLeft: return -1;
    case CreditsLine::ShadowDirection::DownRight: return 1;
    case CreditsLine::ShadowDirection::Down: break;
  }
  return 0;
}

// How far down the line moves the pen: a text's shadow copies each add a row.
double advance(const CreditsLine& line, QPaintDevice* device) {
  switch (line.kind) {
    case CreditsLine::Kind::Text:
      return QFontMetricsF(fontOf(line), device).height() + std::max(0, line.shadowLength);
    case CreditsLine::Kind::Picture:
      return line.picture.height();
  }
  return 0;
}

// Only the glyph strokes are laid down; the shadow copies first, each one
// pixel down and sideways from the one before, the text over the last.
void drawText(QPainter& painter, const CreditsLine& line, double rollWidth, Pen& pen) {
  const QFont font = fontOf(line);
  const QFontMetricsF metrics(font, painter.device());
  pen.x = alignedX(line.alignment, metrics.horizontalAdvance(line.text), rollWidth, pen.x);
  painter.setFont(font);
  const auto print = [&](const QColor& color) {
    if (line.text.isEmpty()) return;
    painter.setPen(color);
    painter.drawText(QPointF(wholePixel(pen.x), wholePixel(pen.y) + metrics.ascent()), line.text);
  };
  const int dx = shadowStep(line.shadowDirection);
  for (int k = 0; k < line.shadowLength; ++k) {
    print(line.shadowColor);
    pen.x += dx;
    pen.y += 1;
  }
  print(line.color);
  pen.x = 0;
  pen.y += metrics.height();
}

// At its natural size on whole pixels, never resampled; the pen stays at its left edge.
void drawPicture(QPainter& painter, const CreditsLine& line, double rollWidth, Pen& pen) {
  const QSize size = line.picture.size();
  pen.x = alignedX(line.alignment, size.width(), rollWidth, pen.x);
  painter.drawImage(QRect(QPoint(wholePixel(pen.x), wholePixel(pen.y)), size), line.picture);
  pen.y += size.height();
}

}  // namespace

CreditsRoll::CreditsRoll(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
  timer_->setTimerType(Qt::PreciseTimer);
  connect(timer_, &QTimer::timeout, this, &CreditsRoll::step);
}

CreditsRoll::~CreditsRoll() = default;

void CreditsRoll::addText(const QString& text, const TextStyle& style) {
  CreditsLine line;
  line.kind = CreditsLine::Kind::Text;
  line.text = text;
  line.color = style.color.value_or(defaults_.color);
  line.fontFamily = style.fontFamily.value_or(defaults_.fontFamily);
  line.pointSize = style.pointSize.value_or(defaults_.pointSize);
  line.bold = style.bold.value_or(defaults_.bold);
  line.italic = style.italic.value_or(defaults_.italic);
  line.underline = style.underline.value_or(defaults_.underline);
  line.alignment = style.alignment.value_or(defaults_.alignment);
  line.shadowColor = style.shadowColor.value_or(defaults_.shadowColor);
  line.shadowDirection = style.shadowDirection.value_or(defaults_.shadowDirection);
  line.shadowLength = style.shadowLength.value_or(defaults_.shadowLength);
  lines_.append(line);
}

void CreditsRoll::addPicture(const QImage& picture, std::optional<Qt::Alignment> alignment) {
  CreditsLine line;
  line.kind = CreditsLine::Kind::Picture;
  line.picture = picture;
  line.alignment = alignment.value_or(defaults_.alignment);
  lines_.append(line);
}

void CreditsRoll::addLine(const CreditsLine& line) { lines_.append(line); }

void CreditsRoll::clearLines() { lines_.clear(); }

void CreditsRoll::setDisplay(RollDisplay* display) { display_ = display; }

void CreditsRoll::compose() {
  composition_ = QImage();
  if (!display_) return;
  QImage probe = blankImage(1, 1);
  double height = 0;
  for (const CreditsLine& line : lines_) height += advance(line, &probe);
  const int width = display_->width();
  // Twice the lines' height, the lower half background: once the lines have
  // left the top the roll runs on as long again, showing only background.
  const int doubled = qRound(2 * height);
  if (width <= 0 || doubled <= 0) return;
  composition_ = blankImage(width, doubled);
  composition_.fill(display_->background());
  QPainter painter(&composition_);
  Pen pen;
  for (const CreditsLine& line : lines_) {
    switch (line.kind) {
      case CreditsLine::Kind::Text: drawText(painter, line, width, pen); break;
      case CreditsLine::Kind::Picture: drawPicture(painter, line, width, pen); break;
    }
  }
}

void CreditsRoll::start(int frameLapse) {
  timer_->stop();
  frameLapse_ = frameLapse;
  paused_ = false;
  compose();
  row_ = display_ ? display_->height() : 0;
  active_ = true;
  step();
  if (frameLapse <= 0) {
    while (active_) step();
  } else if (active_) {
    timer_->start(frameLapse);
  }
}

void CreditsRoll::step() {
  if (!active_) return;
  if (!display_) {
    end();
    return;
  }
  display_->showFrame(composition_, row_);
  --row_;
  // The last frame had the whole image above the display.
  if (row_ < -composition_.height()) end();
}

void CreditsRoll::cancel() {
  if (active_) end();
}

void CreditsRoll::pause() {
  if (!active_) return;
  paused_ = true;
  timer_->stop();
}

void CreditsRoll::resume() {
  if (!active_ || !paused_) return;
  paused_ = false;
  if (frameLapse_ > 0) timer_->start(frameLapse_);
}

void CreditsRoll::end() {
  timer_->stop();
  active_ = false;
  paused_ = false;
  emit finished();
}
