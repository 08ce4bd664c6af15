/*
 * Runs in one of two states: dragging out a rectangle, or carrying a pasted block. The handlers
 * test for a floating block first, so pointer events reach the selection only when none floats.
 * Placing a block turns the area it covers into the selection. The actions on selected cells read
 * the rectangle through selection(), which fits it to the picture's present size.
 */
#include "tools/SelectTool.h"

#include "canvas/CanvasView.h"
#include "tools/CharacterSlots.h"
#include "qtmodel/ClipCells.h"
#include "core/Picture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <algorithm>

namespace {

// Columns become x and rows y. Built from two corner points, a QRect includes both, so columns 1
// to 3 are 3 wide.
QRect cellsRect(const drawing::Rect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)); }

}  // namespace

void SelectTool::showFrame(ToolContext& c) {
  c.canvas.setFrame(selection_ ? std::optional<QRect>(cellsRect(*selection_)) : std::nullopt);
}

void SelectTool::press(ToolContext& c, const CellEvent& e) {
  if (floating_.floating()) {
    if (e.button == Qt::LeftButton || e.button == Qt::RightButton) {
      // Follows first, so the block lands on the clicked cell even if no move came before the
      // press.
      floating_.follow(c, e.cell);
      place(c);
    }
    return;
  }
  if (e.button == Qt::RightButton) {
    forget(c);
    return;
  }
  if (e.button != Qt::LeftButton) return;
  selecting_ = true;
  anchor_ = e.cell;
  // With anchor and pointer on the same cell, a click without a drag selects that one cell.
  move(c, e);
}

void SelectTool::move(ToolContext& c, const CellEvent& e) {
  if (floating_.floating()) {
    floating_.follow(c, e.cell);
    return;
  }
  if (!selecting_) return;
  // Measured afresh from the anchor each time, so the rectangle can shrink again or cross to the
  // anchor's other side.
  selection_ = drawing::clipped(drawing::Rect::spanning(anchor_, e.cell), c.picture.grid());
  showFrame(c);
}

void SelectTool::release(ToolContext& c, const CellEvent& e) {
  if (floating_.floating() || !selecting_) return;
  // Must run before selecting_ is cleared, as move ignores the pointer once it is false.
  move(c, e);
  selecting_ = false;
}

bool SelectTool::keyPress(ToolContext& c, QKeyEvent& e) {
  if (!floating_.floating()) return false;
  // Arrows are used up here; the other keys change nothing in nudge and go on to asked.
  if (floating_.nudge(c, e.key())) return true;
  switch (FloatingBlock::asked(e.key())) {
    case FloatingBlock::Ask::Place: place(c); return true;
    case FloatingBlock::Ask::Drop: cancel(c); return true;
    case FloatingBlock::Ask::Nothing: break;
  }
  return false;
}

void SelectTool::place(ToolContext& c) {
  c.picture.setStepName("Paste");
  // The placed block is the selection, as far as it fell on the picture.
  const std::optional<drawing::Rect> placed = floating_.place(c);
  // A block 10 wide placed at column 75 of 80 covers 75 to 84, and columns 75 to 80 become the
  // selection.
  selection_ = placed ? drawing::clipped(*placed, c.picture.grid()) : std::nullopt;
  showFrame(c);
}

// Takes one stage at a time: the first call drops a floating block, and a selection goes only when
// none floats.
void SelectTool::cancel(ToolContext& c) {
  if (floating_.floating()) {
    floating_.drop(c);
  } else {
    forget(c);
  }
}

void SelectTool::forget(ToolContext& c) {
  selecting_ = false;
  selection_.reset();
  c.canvas.setFrame(std::nullopt);
}

std::optional<drawing::Rect> SelectTool::selection(ToolContext& c) {
  if (!selection_) return std::nullopt;
  const std::optional<drawing::Rect> r = drawing::clipped(*selection_, c.picture.grid());
  if (r != selection_) {
    // The clipped rectangle is stored back, so a selection cut down by a smaller picture does not
    // grow again with it.
    selection_ = r;
    showFrame(c);
  }
  return r;
}

void SelectTool::copy(ToolContext& c) {
  const std::optional<drawing::Rect> r = selection(c);
  if (!r) return;
  auto mime = std::make_unique<QMimeData>();
  mime->setText(clipcells::toText(c.picture.grid(), *r));
  // The same cells go out in both forms; paste tries these bytes before the text.
  mime->setData(QLatin1String(clipcells::kMimeType), clipcells::toBytes(c.picture.grid(), *r));
  QGuiApplication::clipboard()->setMimeData(mime.release());  // the clipboard owns it
}

void SelectTool::erase(ToolContext& c) {
  const std::optional<drawing::Rect> r = selection(c);
  if (!r) return;
  // In a coloured picture the emptied cells take the default pair, as a
  // fresh cell has: an empty block in the picture's look carries it.
  CellGrid empty(r->rows(), r->cols());
  if (c.picture.coloured()) empty.setLook(c.picture.grid().sharedLook());
  c.picture.setBlock(r->top, r->left, empty);
}

void SelectTool::cut(ToolContext& c) {
  // Copying comes first because erase empties the cells it reads. With nothing selected both
  // return early and the clipboard is left alone.
  copy(c);
  erase(c);
}

void SelectTool::selectAll(ToolContext& c) {
  selection_ = drawing::Rect{1, 1, c.picture.rows(), c.picture.cols()};
  showFrame(c);
}

void SelectTool::paste(ToolContext& c) {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  if (!mime) return;
  std::optional<CellGrid> block;
  if (mime->hasFormat(QLatin1String(clipcells::kMimeType)))
    block = clipcells::fromBytes(mime->data(QLatin1String(clipcells::kMimeType)));
  // Text is also the fallback when the bytes are present but fromBytes gives no block.
  if (!block && mime->hasText()) block = clipcells::fromText(mime->text());
  if (!block) return;
  // Reached only once a block exists, so a paste that finds nothing usable keeps the selection.
  selection_.reset();
  c.canvas.setFrame(std::nullopt);
  floating_.lift(c, std::move(*block));
  // With the focus on the canvas, the arrows, Enter and Escape can act on the block.
  c.canvas.setFocus(Qt::OtherFocusReason);
}

void SelectTool::flipLeftRight(ToolContext& c) { flipWith(c, drawing::flippedLeftRight, drawing::Flip::LeftRight); }
void SelectTool::flipTopBottom(ToolContext& c) { flipWith(c, drawing::flippedTopBottom, drawing::Flip::TopBottom); }

void SelectTool::flipWith(ToolContext& c, CellGrid (*flipped)(const CellGrid&), drawing::Flip way) {
  if (const CellGrid* block = floating_.block()) {
    // The flipped copy is complete before reshape replaces the grid that block points to. The
    // picture is not written until the block is placed.
    floating_.reshape(c, flipped(*block));
  } else if (const std::optional<drawing::Rect> r = selection(c)) {
    c.picture.flip(*r, way);
  }
}

void SelectTool::fillGradient(ToolContext& c) {
  if (floating_.floating()) return;
  const std::optional<drawing::Rect> r = selection(c);
  if (!r) return;
  // In a coloured picture the ramp is laid in the pen's colours.
  const std::optional<std::uint8_t> pen =
      c.picture.coloured() ? std::optional<std::uint8_t>(c.characters.attribute()) : std::nullopt;
  // The pen is empty for a plain picture, which has no colours to set.
  c.picture.setCodedRuns(shading::gradientRuns(*r, rampCodes(c), c.gradient), pen);
}
