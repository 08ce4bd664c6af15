// The column guide and the cell grid: lines drawn over everything else on
// the canvas, never stored in the grid of cells.
#include "canvas/CanvasView.h"

#include <QPainter>
#include <algorithm>

namespace {

// Apart from the ink, the background and the tools' blue preview.
const QColor kGuideColour(210, 40, 40);

// A quarter of the way from the background to the ink: seen, but fainter than any glyph.
QColor gridColour(const QColor& back, const QColor& ink) {
  auto part = [](int b, int i) { return (3 * b + i + 2) / 4; };
  return QColor(part(back.red(), ink.red()), part(back.green(), ink.green()), part(back.blue(), ink.blue()));
}

}  // namespace

QRect CanvasView::guideRect(int column) const {
  if (column < 1 || column > grid_.cols()) return {};
  return QRect(column * cellWidth() - 1, 0, 1, grid_.rows() * cellHeight());
}

void CanvasView::setColumnGuide(std::optional<int> column) {
  if (column == guide_) return;
  const QRect before = guide_ ? guideRect(*guide_) : QRect();
  guide_ = column;
  const QRect after = guide_ ? guideRect(*guide_) : QRect();
  if (wholePending_) return;
  for (const QRect& line : {before, after}) {
    const QRect r = line & shownRect();
    if (!r.isEmpty()) update(r);
  }
}

void CanvasView::setGridShown(bool shown) {
  if (shown == gridShown_) return;
  gridShown_ = shown;
  if (zoom_ >= kGridZoom) pictureReset();
}

void CanvasView::paintGuides(QPainter& p, const QRect& r) {
  if (gridShown_ && zoom_ >= kGridZoom) {
    const QColor line = gridColour(palette().color(QPalette::Button), palette().color(QPalette::ButtonText));
    const int cw = cellWidth();
    const int ch = cellHeight();
    const int width = grid_.cols() * cw;
    const int height = grid_.rows() * ch;
    // Between cells only: the picture's own edge has none.
    for (int col = std::max(1, r.left() / cw); col < grid_.cols() && col * cw - 1 <= r.right(); ++col)
      p.fillRect(QRect(col * cw - 1, r.top(), 1, r.height()) & QRect(0, 0, width, height), line);
    for (int row = std::max(1, r.top() / ch); row < grid_.rows() && row * ch - 1 <= r.bottom(); ++row)
      p.fillRect(QRect(r.left(), row * ch - 1, r.width(), 1) & QRect(0, 0, width, height), line);
  }
  if (guide_) {
    const QRect line = guideRect(*guide_) & r;
    if (!line.isEmpty()) p.fillRect(line, kGuideColour);
  }
}
