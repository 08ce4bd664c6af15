// The line, the box and the eraser: a drag shows the shape over the
// picture and the release writes it, one step; in the line styles new lines
// join the box-drawing characters they meet, and the eraser takes the lines
// it crosses out of them.
#include "canvas/CanvasView.h"
#include "core/Picture.h"
#include "tools/CharacterSlots.h"
#include "tools/Tool.h"

namespace {

class ShapeTool : public Tool {
 public:
  enum class Shape { Line, Box, Eraser };
  explicit ShapeTool(Shape shape) : shape_(shape) {}

  bool holdsButton() const override { return dragButton_ != Qt::NoButton; }

  void press(ToolContext& c, const CellEvent& e) override {
    // A second button pressed during a drag is ignored, and only left or right starts one, so
    // marks can count on ofButton giving a slot.
    if (dragButton_ != Qt::NoButton || !CharacterSlots::ofButton(e.button)) return;
    dragButton_ = e.button;
    // Both ends start on the pressed cell, so a click without a drag still writes whatever marks
    // gives for that one cell.
    from_ = to_ = e.cell;
    c.canvas.setPreview(overlay(marks(c, e.modifiers)));
  }

  void move(ToolContext& c, const CellEvent& e) override {
    if (dragButton_ == Qt::NoButton) return;
    follow(e);
    c.canvas.setPreview(overlay(marks(c, e.modifiers)));
  }

  void release(ToolContext& c, const CellEvent& e) override {
    if (dragButton_ == Qt::NoButton || e.button != dragButton_) return;
    follow(e);
    const std::vector<drawing::Mark> written = marks(c, e.modifiers);
    c.canvas.setPreview({});
    dragButton_ = Qt::NoButton;
    c.picture.beginStep();
    for (const drawing::Mark& m : written) {
      // An emptied cell is a fresh one, in the default pair; a line
      // character the eraser only thinned keeps its colours.
      if (shape_ == Shape::Eraser && !m.code) c.picture.setCell(m.at.row, m.at.col, m.code, colour::kDefaultAttribute);
      else if (shape_ == Shape::Eraser) c.picture.set(m.at.row, m.at.col, m.code);
      else paintCell(c, m.at.row, m.at.col, m.code);
    }
    c.picture.endStep();
  }

  void cancel(ToolContext& c) override { leave(c); }
  // Drops the drag without writing; a release that comes later finds no button and returns.
  void leave(ToolContext& c) override {
    dragButton_ = Qt::NoButton;
    c.canvas.setPreview({});
  }

 private:
  void follow(const CellEvent& e) {
    to_ = shape_ == Shape::Line && (e.modifiers & Qt::ShiftModifier) ? drawing::constrained(from_, e.cell) : e.cell;
  }

  // Holding Ctrl draws without joining: the new lines overwrite. Not Alt,
  // which many window managers take for moving the window.
  std::vector<drawing::Mark> marks(const ToolContext& c, Qt::KeyboardModifiers modifiers) const {
    if (shape_ == Shape::Eraser) return drawing::eraseMarks(c.picture.grid(), from_, to_);
    const bool join = !(modifiers & Qt::ControlModifier);
    const CellChar code = c.characters.code(*CharacterSlots::ofButton(dragButton_));
    return shape_ == Shape::Box ? drawing::boxMarks(c.picture.grid(), from_, to_, c.style, code, join)
                                : drawing::lineMarks(c.picture.grid(), from_, to_, c.style, code, join);
  }

  static std::vector<CanvasView::OverlayCell> overlay(const std::vector<drawing::Mark>& marks) {
    std::vector<CanvasView::OverlayCell> cells;
    cells.reserve(marks.size());
    for (const drawing::Mark& m : marks) cells.push_back({m.at.row, m.at.col, m.code});
    return cells;
  }

  Shape shape_;
  Qt::MouseButton dragButton_ = Qt::NoButton;
  drawing::Cell from_, to_;
};

}  // namespace

std::unique_ptr<Tool> makeLineTool() { return std::make_unique<ShapeTool>(ShapeTool::Shape::Line); }
std::unique_ptr<Tool> makeBoxTool() { return std::make_unique<ShapeTool>(ShapeTool::Shape::Box); }
std::unique_ptr<Tool> makeEraserTool() { return std::make_unique<ShapeTool>(ShapeTool::Shape::Eraser); }
