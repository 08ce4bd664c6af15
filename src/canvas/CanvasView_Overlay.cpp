// What the tools show over the canvas: previews, a floating block, the
// selection frame and the text cursor. Drawn after the cells, never stored
// in the grid.
#include "canvas/CanvasView.h"

#include "canvas/GlyphFont.h"

#include <QPainter>
#include <algorithm>

namespace {

// The pen for preview cells and for a floating block that is not drawn in its own colours.
const QColor kPreviewInk(0, 0, 160);

// Cells as rectangles of runs: a row's neighbours form one run, and the
// lone cells of a column (a box's sides) join down the column.
std::vector<QRect> runs(std::vector<CanvasView::OverlayCell> cells) {
  std::vector<QRect> out;
  // Row-major order puts neighbours side by side for the single pass below. A cell given twice
  // lands next to its twin and joins the same run: columns 3, 4, 4, 5 of a row give one rectangle,
  // 3 to 5.
  std::sort(cells.begin(), cells.end(),
            [](const auto& a, const auto& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
  std::vector<QPoint> lone;
  for (std::size_t i = 0; i < cells.size();) {
    std::size_t j = i;
    while (j + 1 < cells.size() && cells[j + 1].row == cells[i].row && cells[j + 1].col <= cells[j].col + 1) ++j;
    if (j == i) lone.emplace_back(cells[i].col, cells[i].row);
    else out.emplace_back(QPoint(cells[i].col, cells[i].row), QPoint(cells[j].col, cells[i].row));
    i = j + 1;
  }
  // Now column by column, so cells stacked in one column follow each other. A box 5 wide and 4
  // high has runs for its top and bottom, and its four lone side cells join into two rectangles 1
  // wide and 2 high.
  std::sort(lone.begin(), lone.end(), [](QPoint a, QPoint b) { return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y(); });
  for (std::size_t i = 0; i < lone.size();) {
    std::size_t j = i;
    while (j + 1 < lone.size() && lone[j + 1].x() == lone[i].x() && lone[j + 1].y() == lone[j].y() + 1) ++j;
    out.emplace_back(lone[i], lone[j]);
    i = j + 1;
  }
  return out;
}

}  // namespace

// cells: x columns, y rows.
void CanvasView::updateCells(const QRect& cells) {
  if (cells.isEmpty()) return;
  // The pixels of the two corner cells, united, span the whole block. QRect holds x then y, while
  // cellRect takes the row first.
  const QRect r = cellRect(cells.top(), cells.left()).united(cellRect(cells.bottom(), cells.right())) & shownRect();
  if (!r.isEmpty()) repaintLater(r);
}

// Asks for the old runs before replacing them, so the cells the preview leaves are redrawn too.
// runs() sorts its own copy: preview_ keeps the caller's order, and of two entries for one cell
// the later is painted on top.
void CanvasView::setPreview(std::vector<OverlayCell> cells) {
  for (const QRect& r : previewRuns_) updateCells(r);
  preview_ = std::move(cells);
  previewRuns_ = runs(preview_);
  for (const QRect& r : previewRuns_) updateCells(r);
}

// Keeps the pointer, not a copy of the cells. The old block's size is read here once more, so a
// block must stay alive until the call that replaces it, or clears it with null, has returned.
void CanvasView::setFloating(const CellGrid* block, int top, int left) {
  if (floating_) updateCells(QRect(floatingAt_, QSize(floating_->cols(), floating_->rows())));
  floating_ = block;
  floatingAt_ = QPoint(left, top);
  if (floating_) updateCells(QRect(floatingAt_, QSize(floating_->cols(), floating_->rows())));
}

void CanvasView::setFrame(std::optional<QRect> cells) {
  if (frame_ == cells) return;
  // The frame runs along the rectangle's edge cells only.
  auto edges = [this](const QRect& f) {
    updateCells(QRect(f.left(), f.top(), f.width(), 1));
    updateCells(QRect(f.left(), f.bottom(), f.width(), 1));
    updateCells(QRect(f.left(), f.top(), 1, f.height()));
    updateCells(QRect(f.right(), f.top(), 1, f.height()));
  };
  // The edges are asked for on both sides of the assignment: first where the frame was, then where
  // it is now.
  if (frame_) edges(*frame_);
  frame_ = cells;
  if (frame_) edges(*frame_);
}

void CanvasView::setTextCursor(std::optional<QPoint> cell, bool shown) {
  if (cursor_ == cell && cursorShown_ == shown) return;
  if (cursor_) updateCells(QRect(*cursor_, QSize(1, 1)));
  cursor_ = cell;
  cursorShown_ = shown;
  if (cursor_) updateCells(QRect(*cursor_, QSize(1, 1)));
}

void CanvasView::paintOverlay(QPainter& p, const QRect& r) {
  const QColor face = palette().color(QPalette::Button);
  auto drawCell = [&](int row, int col, CellChar code) {
    const QRect cr = cellRect(row, col);
    if (!cr.intersects(r)) return;
    // The fill hides the grid's own cell, so an empty overlay cell shows as blank rather than
    // letting the glyph below through.
    p.fillRect(cr, face);
    if (code) {
      const std::uint8_t c = *code;
      drawCodes(p, row, col, &c, 1);
    }
  };
  if (!preview_.empty() || floating_) p.setPen(kPreviewInk);
  for (const OverlayCell& c : preview_) drawCell(c.row, c.col, c.code);
  if (floating_) {
    const int cw = cellWidth(), ch = cellHeight();
    // Turns pixels into rows of the block, counted from 1. With cells 12 high and the block's top
    // at row 5, pixel 96 is grid row 96 / 12 + 1 = 9, which is block row 9 - 5 + 1 = 5.
    const int first = std::max(1, r.top() / ch + 1 - floatingAt_.y() + 1);
    const int last = std::min(floating_->rows(), r.bottom() / ch + 1 - floatingAt_.y() + 1);
    const int firstCol = std::max(1, r.left() / cw + 1 - floatingAt_.x() + 1);
    const int lastCol = std::min(floating_->cols(), r.right() / cw + 1 - floatingAt_.x() + 1);
    if (look_ && floating_->coloured()) {
      // A coloured block floats in its own colours, as it would land.
      std::vector<std::uint8_t> codes;
      // The column test keeps a block lying wholly to one side of r from giving resize() a
      // negative count turned into a huge unsigned one.
      for (int row = first; row <= last && firstCol <= lastCol; ++row) {
        codes.resize(std::size_t(lastCol - firstCol + 1));
        floating_->copyRow(row, firstCol, lastCol, codes.data());
        zoomed_.drawColourCells(p, cellRect(floatingAt_.y() + row - 1, floatingAt_.x() + firstCol - 1).topLeft(),
                                codes.data(), floating_->rowAttributes(row) + (firstCol - 1), int(codes.size()), 1,
                                zoom_, shades_);
      }
    } else {
      for (int row = first; row <= last; ++row)
        for (int col = firstCol; col <= lastCol; ++col)
          drawCell(floatingAt_.y() + row - 1, floatingAt_.x() + col - 1, floating_->at(row, col));
    }
  }
  // A floating block's outline takes the place of the selection frame while it floats; frame_
  // itself is kept.
  const std::optional<QRect> frame =
      floating_ ? std::optional<QRect>(QRect(floatingAt_, QSize(floating_->cols(), floating_->rows()))) : frame_;
  if (frame) {
    const QRect px = cellRect(frame->top(), frame->left()).united(cellRect(frame->bottom(), frame->right()));
    // A one-pixel pen draws the right and bottom sides one pixel beyond the rectangle, so it is
    // shrunk to stay on the cells that setFrame repaints.
    const QRect edge = px.adjusted(0, 0, -1, -1);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(edge);
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawRect(edge);
  }
  if (cursor_ && cursorShown_) {
    const QRect cr = cellRect(cursor_->y(), cursor_->x());
    // QRect's bottom() is the last row inside the cell, so starting one above it covers the cell's
    // lowest two pixel rows.
    p.fillRect(QRect(cr.left(), cr.bottom() - 1, cr.width(), 2), palette().color(QPalette::ButtonText));
  }
}
