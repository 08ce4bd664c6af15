#include "tools/ToolIcons.h"

#include "widgets/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <vector>

namespace tool_icons {
namespace {

const QColor kBlue(0, 0, 255);
const QColor kInk(48, 48, 48);
const QColor kOutline(64, 64, 64);
const QColor kGrid(190, 190, 190);

QIcon render(const std::function<void(QPainter&)>& draw) { return icons::render(kSize, draw); }

// Square caps carry a stroke half its width past both ends: the bar of the T, 1.8 wide from 2.5 to
// 10.5, covers 1.6 to 11.4.
QPen pen(QColor c, double width, Qt::PenStyle style = Qt::SolidLine) {
  return QPen(c, width, style, Qt::SquareCap, Qt::MiterJoin);
}

// One arm of a corner: a single or a double stroke from a to b, offset
// across the arm's direction.
void arm(QPainter& p, QPointF a, QPointF b, bool twin) {
  if (!twin) {
    p.drawLine(a, b);
    return;
  }
  // The shift is at right angles to the arm, which must be upright or level. A level arm at y = 4
  // becomes strokes at 2.5 and 5.5, three units apart.
  const QPointF across = a.x() == b.x() ? QPointF(1.5, 0) : QPointF(0, 1.5);
  p.drawLine(a - across, b - across);
  p.drawLine(a + across, b + across);
}

// The brush's cells in a grid of five by five, round its middle cell.
QIcon cells(const std::vector<drawing::Cell>& painted) {
  return render([painted](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    constexpr int kPitch = 3, kCell = 2, kOrigin = 1 + 2 * kPitch;  // the middle cell's corner
    for (int r = -2; r <= 2; ++r)
      for (int c = -2; c <= 2; ++c) p.fillRect(QRect(kOrigin + c * kPitch, kOrigin + r * kPitch, kCell, kCell), kGrid);
    for (const drawing::Cell& at : painted)
      p.fillRect(QRect(kOrigin + at.col * kPitch, kOrigin + at.row * kPitch, kCell, kCell), kBlue);
  });
}

}  // namespace

QIcon point() { return cells({{0, 0}}); }
QIcon square() { return cells(drawing::brushOffsets(drawing::BrushShape::Square, 3)); }
QIcon circle() { return cells(drawing::brushOffsets(drawing::BrushShape::Round, 5)); }

QIcon picker() {
  return icons::render(kPickerSize, [](QPainter& p) {
    // Drawn upright, then turned so the bulb points to the top right.
    p.translate(kPickerSize / 2.0, kPickerSize / 2.0);
    p.rotate(45);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(48, 48, 48));
    p.drawRoundedRect(QRectF(-4, -13, 8, 8), 3.5, 3.5);  // bulb
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(-5, -5.5, 10, 2.5));  // collar
    p.setBrush(QColor(215, 240, 255));
    p.drawRect(QRectF(-2.5, -3, 5, 10.5));  // glass tube
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(QRectF(-1.8, 2, 3.6, 5));  // the liquid drawn up
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(215, 240, 255));
    p.drawPolygon(QPolygonF({QPointF(-2.5, 7.5), QPointF(2.5, 7.5), QPointF(0.8, 11.5), QPointF(-0.8, 11.5)}));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(0, 13), 1.3, 1.3);  // a drop at the tip
  });
}

QIcon line() {
  return render([](QPainter& p) {
    p.setPen(pen(kBlue, 1.8));
    p.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
  });
}

QIcon box() {
  return render([](QPainter& p) {
    p.setPen(pen(kBlue, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 3.5, 11, 9));
  });
}

QIcon fill() {
  return render([](QPainter& p) {
    // The origin moves to the bucket's middle before the turn, and the square is centred on it, so
    // it tips in place; a negative angle turns it anticlockwise.
    p.translate(7, 8);
    p.rotate(-35);
    p.setPen(pen(kInk, 1.2));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(-4, -4, 8, 8));  // the bucket
    // The drop is given in the icon's upright coordinates, so the bucket's turn must be undone
    // first.
    p.resetTransform();
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    QPainterPath drop;
    drop.moveTo(13, 7);
    // Down the right side from the tip at (13, 7), then back up the left, the two curves mirrored
    // about x = 13.
    drop.cubicTo(15.5, 11, 15.5, 13.5, 13, 13.5);
    drop.cubicTo(10.5, 13.5, 10.5, 11, 13, 7);
    p.drawPath(drop);
  });
}

QIcon select() {
  return render([](QPainter& p) {
    // Without smoothing the one-unit dashes stay sharp instead of blurring over two pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(2, 3, 11, 9));
  });
}

QIcon text() {
  return render([](QPainter& p) {
    p.setPen(pen(kBlue, 1.8));
    p.drawLine(QPointF(2.5, 3), QPointF(10.5, 3));
    p.drawLine(QPointF(6.5, 3), QPointF(6.5, 13));
    p.setPen(pen(kInk, 1));
    p.drawLine(QPointF(13.5, 6), QPointF(13.5, 14));
  });
}

QIcon eraser() {
  return render([](QPainter& p) {
    p.setPen(pen(kInk, 1));
    // The ground line is drawn before the painter is turned, so it stays level; its gap lies under
    // the eraser.
    p.drawLine(QPointF(1.5, 14.5), QPointF(5.5, 14.5));
    p.drawLine(QPointF(11.5, 14.5), QPointF(14.5, 14.5));
    p.translate(8, 8);
    p.rotate(-40);
    p.setPen(pen(kInk, 1.1));
    p.setBrush(QColor(230, 230, 230));
    // The body runs from -6 to 2 and the rubber end from 2 to 6, so they share an edge and the
    // whole is centred on the point it turns about.
    p.drawRect(QRectF(-6, -3, 8, 6));
    p.setBrush(kBlue);
    p.drawRect(QRectF(2, -3, 4, 6));
  });
}

QIcon shade() {
  return render([](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    // Four cells, each more densely dotted than the one before; the last solid.
    for (int cell = 0; cell < 4; ++cell) {
      // Each cell is 4 columns by 12 rows, so cell 2 takes columns 8 to 11.
      const int x0 = cell * 4;
      for (int y = 2; y < 14; ++y)
        for (int x = x0; x < x0 + 4; ++x) {
          // Of a cell's 48 pixels, 3 are inked in the first, 12 in the second, 24 in the third and
          // all in the last: a sixteenth, a quarter, a half, solid.
          const bool inked = cell == 3 || (cell == 2 && (x + y) % 2 == 0) || (cell == 1 && x % 2 == 0 && y % 2 == 0) ||
                             (cell == 0 && x % 4 == 0 && y % 4 == 0);
          if (inked) p.fillRect(QRect(x, y, 1, 1), cell == 3 ? kBlue : kInk);
        }
    }
  });
}

QIcon halfBlock() {
  return render([](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.fillRect(QRect(4, 1, 8, 7), kBlue);
    p.fillRect(QRect(4, 8, 8, 7), kInk);
  });
}

QIcon textArt() {
  return render([](QPainter& p) {
    QPainterPath a;
    a.moveTo(2, 14);
    a.lineTo(6.5, 2);
    a.lineTo(9.5, 2);
    a.lineTo(14, 14);
    a.lineTo(11, 14);
    a.lineTo(10, 11);
    a.lineTo(6, 11);
    a.lineTo(5, 14);
    a.closeSubpath();
    // The triangle inside the A is a second closed outline in the same path. QPainterPath's
    // default odd-even rule leaves it unfilled, which makes the letter's hole.
    a.moveTo(6.8, 8.5);
    a.lineTo(9.2, 8.5);
    a.lineTo(8, 5);
    a.closeSubpath();
    p.setPen(pen(kBlue, 1));
    p.setBrush(QColor(200, 210, 255));
    p.drawPath(a);
  });
}

QIcon style(drawing::Style style) {
  return render([style](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kBlue, 1));
    if (style == drawing::Style::Slot) {
      QPainterPath a;
      a.moveTo(4, 13);
      a.lineTo(8, 3);
      a.lineTo(12, 13);
      a.moveTo(5.5, 9.5);
      a.lineTo(10.5, 9.5);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(pen(kBlue, 1.6));
      p.drawPath(a);
      return;
    }
    const bool doubleH = style == drawing::Style::Double || style == drawing::Style::DoubleHorizontal;
    const bool doubleV = style == drawing::Style::Double || style == drawing::Style::DoubleVertical;
    // The top-left corner of a box, its arms running right and down.
    if (drawing::isAscii(style)) {
      p.setPen(QPen(kBlue, 1, Qt::DashLine));
      p.drawLine(QPoint(7, 4), QPoint(13, 4));
      p.drawLine(QPoint(4, 7), QPoint(4, 14));
      p.setPen(QPen(kBlue, 1));
      p.drawLine(QPoint(2, 4), QPoint(6, 4));  // the plus
      p.drawLine(QPoint(4, 2), QPoint(4, 6));
    } else {
      arm(p, QPointF(4, 4), QPointF(14, 4), doubleH);
      arm(p, QPointF(4, 4), QPointF(4, 14), doubleV);
    }
    if (drawing::hasArrow(style)) {
      // The head at the end of the arm running right: filled for the
      // box-drawing arrow, open for the ASCII one.
      const QPointF head[] = {QPointF(15, 4), QPointF(11, 1), QPointF(11, 7)};
      p.setBrush(drawing::isAscii(style) ? Qt::NoBrush : QBrush(kBlue));
      p.drawPolygon(head, 3);
    }
  });
}

}  // namespace tool_icons
