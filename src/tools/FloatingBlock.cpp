/*
 * Holds one optional block and its top-left cell, and hands both to the canvas through show after
 * each change. A block enters by lift, is moved or replaced while it floats, and ends in place or
 * drop; only place writes to the picture.
 */
#include "tools/FloatingBlock.h"

#include "canvas/CanvasView.h"
#include "core/Picture.h"
#include "tools/Tool.h"

#include <algorithm>

void FloatingBlock::show(ToolContext& c) const {
  if (block_) c.canvas.setFloating(&*block_, at_.row, at_.col);
  else c.canvas.setFloating(nullptr, 0, 0);
}

void FloatingBlock::lift(ToolContext& c, CellGrid block) {
  // A pointer at row 0, column 90 over 25 by 80 cells gives row 1, column 80. The clamp needs a
  // picture of at least one cell.
  at_ = {std::clamp(c.pointer.row, 1, c.picture.rows()), std::clamp(c.pointer.col, 1, c.picture.cols())};
  block_ = std::move(block);
  show(c);
}

void FloatingBlock::reshape(ToolContext& c, CellGrid block) {
  block_ = std::move(block);
  show(c);
}

void FloatingBlock::follow(ToolContext& c, drawing::Cell pointer) {
  if (!block_) return;
  // Not clamped as in lift, so the block can hang over an edge.
  at_ = pointer;
  show(c);
}

bool FloatingBlock::nudge(ToolContext& c, int key) {
  if (!block_) return false;
  switch (key) {
    case Qt::Key_Left: --at_.col; break;
    case Qt::Key_Right: ++at_.col; break;
    case Qt::Key_Up: --at_.row; break;
    case Qt::Key_Down: ++at_.row; break;
    default: return false;
  }
  show(c);
  return true;
}

FloatingBlock::Ask FloatingBlock::asked(int key) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return Ask::Place;
    case Qt::Key_Escape: return Ask::Drop;
    default: return Ask::Nothing;
  }
}

std::optional<drawing::Rect> FloatingBlock::place(ToolContext& c) {
  if (!block_) return std::nullopt;
  const CellGrid block = std::move(*block_);
  // Moving the cells out leaves the optional engaged; the reset makes show clear the canvas before
  // the picture is written.
  block_.reset();
  show(c);
  c.picture.setBlock(at_.row, at_.col, block);
  // Both corners are inclusive: 3 rows from row 5 end at row 7.
  return drawing::Rect{at_.row, at_.col, at_.row + block.rows() - 1, at_.col + block.cols() - 1};
}

void FloatingBlock::drop(ToolContext& c) {
  if (!block_) return;
  block_.reset();
  show(c);
}
