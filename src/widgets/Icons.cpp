#include "widgets/Icons.h"

#include "canvas/GlyphFont.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace icons {
namespace {

const QColor kBlue(0, 0, 255);
const QColor kOutline(64, 64, 64);

}  // namespace

QIcon render(int size, const std::function<void(QPainter&)>& draw) {
  QIcon icon;
  // Drawn at each scale a tool bar's sizes (16, 24, 32) meet on screens of
  // scale 1 and 2, so no picture is ever stretched.
  for (const qreal ratio : {1.0, 1.5, 2.0, 3.0, 4.0}) {
    const int pixels = qRound(size * ratio);
    QPixmap pm(pixels, pixels);
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

QIcon fileNew() {
  return render(kFileSize, [](QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    // A pen one unit wide centred on a half coordinate covers exactly one pixel at 1x, so straight
    // edges stay sharp; the other file icons use half coordinates for the same reason.
    p.drawPolygon(QPolygonF({QPointF(2.5, 0.5), QPointF(9.5, 0.5), QPointF(13.5, 4.5), QPointF(13.5, 15.5),
                             QPointF(2.5, 15.5)}));
    p.setBrush(QColor(220, 220, 220));
    p.drawPolygon(QPolygonF({QPointF(9.5, 0.5), QPointF(9.5, 4.5), QPointF(13.5, 4.5)}));  // folded corner
  });
}

QIcon fileOpen() {
  return render(kFileSize, [](QPainter& p) {
    const QColor edge(128, 96, 0);
    p.setPen(QPen(edge, 1));
    p.setBrush(QColor(224, 184, 64));
    // The back of the folder with its tab.
    p.drawPolygon(QPolygonF({QPointF(0.5, 2.5), QPointF(5.5, 2.5), QPointF(6.5, 4.5), QPointF(12.5, 4.5),
                             QPointF(12.5, 14.5), QPointF(0.5, 14.5)}));
    // The front swinging open.
    p.setBrush(QColor(252, 228, 128));
    // Shares its bottom corners with the back, so the front seems hinged there, and is painted
    // later to cover it.
    p.drawPolygon(QPolygonF({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(12.5, 14.5), QPointF(0.5, 14.5)}));
  });
}

QIcon fileSave() {
  return render(kFileSize, [](QPainter& p) {
    p.setPen(QPen(QColor(16, 24, 64), 1));
    p.setBrush(QColor(48, 72, 140));
    p.drawPolygon(QPolygonF({QPointF(0.5, 0.5), QPointF(13.5, 0.5), QPointF(15.5, 2.5), QPointF(15.5, 15.5),
                             QPointF(0.5, 15.5)}));
    // Without a pen, the rectangles at whole coordinates fill whole pixels and gain no border.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4, 1, 8, 5));  // metal shutter
    p.setBrush(QColor(48, 72, 140));
    p.drawRect(QRectF(9, 2, 2, 3));  // its window
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 8, 10, 7));  // label
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.drawLine(QPointF(4, 10.5), QPointF(12, 10.5));
    p.drawLine(QPointF(4, 12.5), QPointF(12, 12.5));
  });
}

namespace {

// A curved arrow turning back to the left; mirrored, it points right.
QIcon turningArrow(bool mirrored) {
  return render(kFileSize, [mirrored](QPainter& p) {
    if (mirrored) {
      // Together with the scale this maps x to 16 - x, so the arrow's tip at 1 moves to 15.
      // Without the shift the mirrored picture would fall left of the pixmap.
      p.translate(kFileSize, 0);
      p.scale(-1, 1);
    }
    const QColor green(0, 120, 40);
    QPainterPath arc;
    arc.moveTo(4.5, 6.5);
    arc.cubicTo(9.5, 3.0, 15.0, 6.0, 13.0, 11.5);
    arc.cubicTo(12.0, 14.0, 9.5, 14.5, 7.5, 14.5);
    p.setPen(QPen(green, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    p.setPen(QPen(green, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(green);
    // Painted over the arc's start at (4.5, 6.5), which lies inside the head, so the round cap
    // does not show.
    p.drawPolygon(QPolygonF({QPointF(1.0, 7.5), QPointF(6.5, 2.0), QPointF(7.5, 10.5)}));  // head
  });
}

}  // namespace

QIcon editUndo() { return turningArrow(false); }
QIcon editRedo() { return turningArrow(true); }

QIcon fileExport() {
  return render(kFileSize, [](QPainter& p) {
    // A framed picture: sky, a sun and a hill.
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(160, 210, 255));
    p.drawRect(QRectF(0.5, 0.5, 11, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 0));
    p.drawEllipse(QPointF(8.5, 3.5), 1.6, 1.6);
    p.setBrush(QColor(40, 150, 60));
    p.drawPolygon(QPolygonF({QPointF(1, 10.5), QPointF(4.5, 5.5), QPointF(8, 10.5)}));
    // An arrow out of its lower right corner.
    const QColor green(0, 120, 40);
    p.setPen(QPen(green, 2, Qt::SolidLine, Qt::SquareCap));
    // The square cap carries the shaft on to 13.5, inside the head that starts at 12, so no gap
    // shows between them.
    p.drawLine(QPointF(8, 12), QPointF(12.5, 12));
    p.setPen(QPen(green, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(green);
    p.drawPolygon(QPolygonF({QPointF(12, 8.5), QPointF(15.5, 12), QPointF(12, 15.5)}));
  });
}

namespace {

// A lens with a handle to the bottom right; a plus or a minus inside it.
QIcon magnifier(bool plus) {
  return render(kFileSize, [plus](QPainter& p) {
    p.setPen(QPen(QColor(96, 64, 32), 3, Qt::SolidLine, Qt::RoundCap));
    // Drawn before the lens, which then covers the handle's inner end.
    p.drawLine(QPointF(10.5, 10.5), QPointF(14.5, 14.5));  // handle
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(QColor(215, 240, 255));
    p.drawEllipse(QPointF(6.5, 6.5), 5.2, 5.2);  // lens
    // Flat caps end the strokes exactly 2.7 units either side of the lens centre, clear of its
    // rim.
    p.setPen(QPen(kBlue, 1.8, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(3.8, 6.5), QPointF(9.2, 6.5));
    if (plus) p.drawLine(QPointF(6.5, 3.8), QPointF(6.5, 9.2));
  });
}

}  // namespace

QIcon zoomIn() { return magnifier(true); }
QIcon zoomOut() { return magnifier(false); }

QIcon windowIcon() {
  // Eight by four cells of the 6x12 glyphs: a double frame round shades.
  static const char* const rows[] = {"\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB", "\xBA\xDB\xB2\xB1\xB0 \xDC\xBA",
                                     "\xBA \xDF\xDB\xB2\xB1\xB0\xBA", "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC"};
  const GlyphFont& font = GlyphFont::forPixels(12);
  // The icon is as wide as eight cells and the picture four cells high, which fills the square
  // when a cell is twice as high as wide: 48 by 48 for 6x12. Capturing by reference is fine
  // because render() calls the lambda before it returns.
  return render(8 * font.cellWidth(), [&](QPainter& p) {
    p.fillRect(QRect(0, 0, 8 * font.cellWidth(), 4 * font.cellHeight()), QColor(0, 0, 128));
    p.setPen(QColor(0, 255, 255));
    for (int r = 0; r < 4; ++r)
      font.drawCodes(p, QPoint(0, r * font.cellHeight()), reinterpret_cast<const std::uint8_t*>(rows[r]), 8);
  });
}

}  // namespace icons
