/*
 * Draws sixteen swatches and turns clicks and tooltip requests on them into colour numbers.
 * Painting, hit testing and the tooltip's area all take their geometry from swatch(). A click only
 * emits a signal; the marks stay where they are until setPair() is called with the new pair.
 */
#include "widgets/ColourBar.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QToolTip>

namespace {

constexpr int kColumns = 8;
constexpr int kSwatch = 14;  // the least side of a swatch

QColor rgbOf(const colour::Rgb& c) { return QColor(c[0], c[1], c[2]); }

}  // namespace

ColourBar::ColourBar(QWidget* parent) : QWidget(parent) {
  // A click here leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString ColourBar::colourName(int colour) {
  static const char* const names[16] = {"Black",     "Blue",       "Green",       "Cyan",
                                        "Red",       "Magenta",    "Brown",       "Light grey",
                                        "Dark grey", "Light blue", "Light green", "Light cyan",
                                        "Light red", "Light magenta", "Yellow",   "White"};
  // A number outside 0 to 15 gives an empty name and never reaches the array.
  return colour >= 0 && colour < 16 ? QLatin1String(names[colour]) : QString();
}

// Hides QWidget's function of the same name. The widget's own palette, which paintEvent() uses for
// the outlines, is not touched.
void ColourBar::setPalette(const colour::Palette& palette) {
  if (palette == palette_) return;
  palette_ = palette;
  update();
}

void ColourBar::setPair(int foreground, int background) {
  if (foreground == foreground_ && background == background_) return;
  foreground_ = foreground;
  background_ = background;
  update();
}

QRect ColourBar::swatch(int colour) const {
  // Whole pixels only: a width of 150 gives swatches of 18 and leaves 6 pixels at the right that
  // belong to no colour, where colourAt() returns -1.
  const int w = width() / kColumns;
  const int h = height() / 2;
  return QRect((colour % kColumns) * w, (colour / kColumns) * h, w, h);
}

int ColourBar::colourAt(const QPoint& point) const {
  for (int i = 0; i < 16; ++i)
    if (swatch(i).contains(point)) return i;
  return -1;
}

QString ColourBar::toolTipAt(const QPoint& point) const {
  const int i = colourAt(point);
  return i < 0 ? QString() : QStringLiteral("%1 (%2)").arg(colourName(i)).arg(i);
}

QSize ColourBar::sizeHint() const { return QSize(kColumns * (kSwatch + 4), 2 * (kSwatch + 2)); }
QSize ColourBar::minimumSizeHint() const { return QSize(kColumns * kSwatch, 2 * kSwatch); }

bool ColourBar::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = toolTipAt(help->pos());
    if (tip.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), tip, this, swatch(colourAt(help->pos())));
    // Handled here, so QWidget does not show a tip of its own.
    return true;
  }
  return QWidget::event(event);
}

void ColourBar::mousePressEvent(QMouseEvent* event) {
  const int i = colourAt(event->position().toPoint());
  if (i < 0) return;
  if (event->button() == Qt::LeftButton) emit foregroundChosen(i);
  else if (event->button() == Qt::RightButton) emit backgroundChosen(i);
}

void ColourBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!isEnabled()) p.setOpacity(0.3);
  for (int i = 0; i < 16; ++i) {
    const QRect r = swatch(i);
    const QColor c = rgbOf(palette_[i]);
    p.fillRect(r, c);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const bool fore = i == foreground_, back = i == background_;
    // A disabled bar shows its faded colours without the marks.
    if (!isEnabled() || (!fore && !back)) continue;
    // The marks in the swatch's opposite, light on dark colours, dark on
    // light: a corner at the top left for the foreground, at the bottom
    // right for the background, whatever the swatch's size.
    const QColor mark = c.lightness() < 110 ? Qt::white : Qt::black;
    p.setPen(mark);
    p.drawRect(r.adjusted(1, 1, -2, -2));
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    // Half the shorter side, but at least 4 pixels: a swatch of 18 by 16 gets corners of 8. At
    // that size both fit when one colour is foreground and background.
    const int side = std::max(4, std::min(r.width(), r.height()) / 2);
    if (fore) p.drawPolygon(QPolygon({r.topLeft(), r.topLeft() + QPoint(side, 0), r.topLeft() + QPoint(0, side)}));
    if (back) {
      // QRect's bottomRight() is the last pixel inside, so one more each way reaches the true
      // corner.
      const QPoint end = r.bottomRight() + QPoint(1, 1);
      p.drawPolygon(QPolygon({end, end - QPoint(side, 0), end - QPoint(0, side)}));
    }
    // Otherwise the next swatch's outline would be filled with the mark's colour.
    p.setBrush(Qt::NoBrush);
  }
}
