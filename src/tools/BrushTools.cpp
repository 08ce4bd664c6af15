// The brushes: each press and drag lays the button's slot character on the
// brush's cells round every cell the pointer passes, one step of the
// history from the press to the release.
#include "canvas/CanvasView.h"
#include "model/Picture.h"
#include "tools/CharacterSlots.h"
#include "tools/StandardTools.h"
#include "tools/Tool.h"
#include "widgets/Icons.h"

#include <span>

namespace {

struct Offset {
  int dRow, dCol;
};
// Cells of each brush in the order they are written.
constexpr Offset kPoint[] = {{0, 0}};
constexpr Offset kCircle[] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr Offset kSquare[] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

class BrushTool : public Tool {
 public:
  BrushTool(QString name, QIcon icon, Qt::Key key, std::span<const Offset> shape)
      : name_(std::move(name)), icon_(std::move(icon)), key_(key), shape_(shape) {}

  QString name() const override { return name_; }
  QIcon icon() const override { return icon_; }
  QKeySequence key() const override { return QKeySequence(key_); }
  bool holdsButton() const override { return stroke_.has_value(); }

  // A stroke runs from its button's press to the next press or release.
  void press(ToolContext& c, const CellEvent& e) override {
    if (c.picture.inStep()) c.picture.endStep();
    stroke_ = CharacterSlots::ofButton(e.button);
    last_ = e.cell;
    if (!stroke_) return;
    c.picture.beginStep();
    paintAt(c, e.cell, *stroke_);
  }

  void move(ToolContext& c, const CellEvent& e) override {
    if (!stroke_) return;
    // Every cell on the way from the last position, so a fast drag leaves
    // no holes; the last event painted where the path starts, and an event
    // that stays in its cell writes it again.
    std::vector<tools::Cell> path = tools::pathCells(last_, e.cell);
    last_ = e.cell;
    // With both buttons (or none) held the stroke keeps to its own slot.
    const CharacterSlots::Slot slot = CharacterSlots::ofHeld(e.buttons, *stroke_);
    for (std::size_t i = path.size() > 1 ? 1 : 0; i < path.size(); ++i) paintAt(c, path[i], slot);
  }

  void release(ToolContext& c, const CellEvent&) override {
    if (c.picture.inStep()) c.picture.endStep();
    stroke_.reset();
  }

 private:
  void paintAt(ToolContext& c, tools::Cell at, CharacterSlots::Slot slot) const {
    const CellChar code = c.characters.code(slot);
    for (const Offset& o : shape_) {
      const int r = at.row + o.dRow;
      const int k = at.col + o.dCol;
      if (c.picture.contains(r, k)) c.picture.set(r, k, code);
    }
  }

  QString name_;
  QIcon icon_;
  Qt::Key key_;
  std::span<const Offset> shape_;
  std::optional<CharacterSlots::Slot> stroke_;
  tools::Cell last_;
};

}  // namespace

std::unique_ptr<Tool> makePointBrush() {
  return std::make_unique<BrushTool>(QStringLiteral("Point"), icons::brushPoint(), Qt::Key_P, kPoint);
}
std::unique_ptr<Tool> makeSquareBrush() {
  return std::make_unique<BrushTool>(QStringLiteral("Square"), icons::brushSquare(), Qt::Key_Q, kSquare);
}
std::unique_ptr<Tool> makeCircleBrush() {
  return std::make_unique<BrushTool>(QStringLiteral("Circle"), icons::brushCircle(), Qt::Key_C, kCircle);
}
