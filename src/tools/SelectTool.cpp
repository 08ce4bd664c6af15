#include "tools/SelectTool.h"

#include "canvas/CanvasView.h"
#include "model/ClipCells.h"
#include "model/Picture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <algorithm>

namespace {

QRect cellsRect(const tools::Rect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)); }

}  // namespace

void SelectTool::showFrame(ToolContext& c) {
  c.canvas.setFrame(selection_ ? std::optional<QRect>(cellsRect(*selection_)) : std::nullopt);
}

void SelectTool::press(ToolContext& c, const CellEvent& e) {
  if (floating_) {
    if (e.button == Qt::LeftButton || e.button == Qt::RightButton) {
      floatAt_ = {e.cell.row - grab_.row, e.cell.col - grab_.col};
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
  move(c, e);
}

void SelectTool::move(ToolContext& c, const CellEvent& e) {
  if (floating_) {
    floatAt_ = {e.cell.row - grab_.row, e.cell.col - grab_.col};
    c.canvas.setFloating(&*floating_, floatAt_.row, floatAt_.col);
    return;
  }
  if (!selecting_) return;
  selection_ = tools::clipped(tools::Rect::spanning(anchor_, e.cell), c.picture.grid());
  showFrame(c);
}

void SelectTool::release(ToolContext& c, const CellEvent& e) {
  if (floating_ || !selecting_) return;
  move(c, e);
  selecting_ = false;
}

bool SelectTool::keyPress(ToolContext& c, QKeyEvent& e) {
  if (!floating_) return false;
  if (const std::optional<tools::Cell> to = nudged(floatAt_, e.key())) {
    floatAt_ = *to;
    c.canvas.setFloating(&*floating_, floatAt_.row, floatAt_.col);
    return true;
  }
  switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: place(c); return true;
    case Qt::Key_Escape: cancel(c); return true;
    default: return false;
  }
}

void SelectTool::place(ToolContext& c) {
  const CellGrid block = std::move(*floating_);
  floating_.reset();
  c.canvas.setFloating(nullptr, 0, 0);
  c.picture.setStepName("Paste");
  c.picture.setBlock(floatAt_.row, floatAt_.col, block);
  selection_ = tools::clipped(
      {floatAt_.row, floatAt_.col, floatAt_.row + block.rows() - 1, floatAt_.col + block.cols() - 1},
      c.picture.grid());
  showFrame(c);
}

void SelectTool::cancel(ToolContext& c) {
  if (floating_) {
    floating_.reset();
    c.canvas.setFloating(nullptr, 0, 0);
  } else {
    forget(c);
  }
}

void SelectTool::forget(ToolContext& c) {
  selecting_ = false;
  selection_.reset();
  c.canvas.setFrame(std::nullopt);
}

std::optional<tools::Rect> SelectTool::selection(ToolContext& c) {
  if (!selection_) return std::nullopt;
  const std::optional<tools::Rect> r = tools::clipped(*selection_, c.picture.grid());
  if (r != selection_) {
    selection_ = r;
    showFrame(c);
  }
  return r;
}

void SelectTool::copy(ToolContext& c) {
  const std::optional<tools::Rect> r = selection(c);
  if (!r) return;
  auto mime = std::make_unique<QMimeData>();
  mime->setText(clipcells::toText(c.picture.grid(), *r));
  mime->setData(QLatin1String(clipcells::kMimeType), clipcells::toBytes(c.picture.grid(), *r));
  QGuiApplication::clipboard()->setMimeData(mime.release());  // the clipboard owns it
}

void SelectTool::erase(ToolContext& c) {
  const std::optional<tools::Rect> r = selection(c);
  if (!r) return;
  c.picture.setBlock(r->top, r->left, CellGrid(r->rows(), r->cols()));
}

void SelectTool::cut(ToolContext& c) {
  copy(c);
  erase(c);
}

void SelectTool::selectAll(ToolContext& c) {
  selection_ = tools::Rect{1, 1, c.picture.rows(), c.picture.cols()};
  showFrame(c);
}

void SelectTool::paste(ToolContext& c) {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  if (!mime) return;
  std::optional<CellGrid> block;
  if (mime->hasFormat(QLatin1String(clipcells::kMimeType)))
    block = clipcells::fromBytes(mime->data(QLatin1String(clipcells::kMimeType)));
  if (!block && mime->hasText()) block = clipcells::fromText(mime->text());
  if (!block) return;
  selection_.reset();
  c.canvas.setFrame(std::nullopt);
  grab_ = {0, 0};
  floatAt_ = {std::clamp(c.pointer.row, 1, c.picture.rows()), std::clamp(c.pointer.col, 1, c.picture.cols())};
  floating_ = std::move(block);
  c.canvas.setFloating(&*floating_, floatAt_.row, floatAt_.col);
  c.canvas.setFocus(Qt::OtherFocusReason);
}

void SelectTool::flipLeftRight(ToolContext& c) { flipWith(c, tools::flippedLeftRight); }
void SelectTool::flipTopBottom(ToolContext& c) { flipWith(c, tools::flippedTopBottom); }

void SelectTool::flipWith(ToolContext& c, CellGrid (*flipped)(const CellGrid&)) {
  if (floating_) {
    floating_ = flipped(*floating_);
    c.canvas.setFloating(&*floating_, floatAt_.row, floatAt_.col);
  } else if (const std::optional<tools::Rect> r = selection(c)) {
    c.picture.setBlock(r->top, r->left, flipped(tools::copyBlock(c.picture.grid(), *r)));
  }
}

void SelectTool::fillGradient(ToolContext& c) {
  if (floating_) return;
  const std::optional<tools::Rect> r = selection(c);
  if (!r) return;
  CellGrid block(r->rows(), r->cols());
  for (const tools::Mark& m : shading::gradientMarks(*r, rampCodes(c), c.gradient))
    block.set(m.at.row - r->top + 1, m.at.col - r->left + 1, m.code);
  c.picture.setBlock(r->top, r->left, block);
}
