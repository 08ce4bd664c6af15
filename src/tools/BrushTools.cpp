// The brushes: each press and drag lays the button's slot character on the
// brush's cells round every cell the pointer passes, one step of the
// history from the press to the release. The shade brush lays no slot: it
// steps each cell it passes one up the ink ramp (the left button) or one
// down (the right), once a stroke however often the pointer comes back.
// In a coloured picture each lays the pen's colours too; in colour-only
// mode the point, square and circle lay the colours alone.
#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "core/Picture.h"
#include "tools/CharacterSlots.h"
#include "tools/Tool.h"

#include <set>
#include <utility>

namespace {

class BrushTool : public Tool {
 public:
  enum class Kind { Point, Square, Circle, Shade };
  explicit BrushTool(Kind kind) : kind_(kind) {}

  bool holdsButton() const override { return stroke_.has_value(); }

  // A stroke runs from its button's press to the next press or release.
  void press(ToolContext& c, const CellEvent& e) override {
    if (c.picture.inStep()) c.picture.endStep();
    stroke_ = CharacterSlots::ofButton(e.button);
    last_ = e.cell;
    shaded_.clear();
    if (!stroke_) return;
    offsets_ = kind_ == Kind::Point ? std::vector<drawing::Cell>{{0, 0}}
                                    : drawing::brushOffsets(kind_ == Kind::Circle ? drawing::BrushShape::Round
                                                                                : drawing::BrushShape::Square,
                                                          c.brushSize);
    if (kind_ == Kind::Shade) ramp_ = rampCodes(c);
    c.picture.beginStep();
    paintAt(c, e.cell, *stroke_);
  }

  void move(ToolContext& c, const CellEvent& e) override {
    if (!stroke_) return;
    // Every cell on the way from the last position, so a fast drag leaves
    // no holes; the last event painted where the path starts, and an event
    // that stays in its cell writes it again.
    std::vector<drawing::Cell> path = drawing::pathCells(last_, e.cell);
    last_ = e.cell;
    // With both buttons (or none) held the stroke keeps to its own slot.
    const CharacterSlots::Slot slot = CharacterSlots::ofHeld(e.buttons, *stroke_);
    for (std::size_t i = path.size() > 1 ? 1 : 0; i < path.size(); ++i) paintAt(c, path[i], slot);
  }

  void release(ToolContext& c, const CellEvent&) override {
    if (c.picture.inStep()) c.picture.endStep();
    stroke_.reset();
    shaded_.clear();
  }

 private:
  void paintAt(ToolContext& c, drawing::Cell at, CharacterSlots::Slot slot) {
    const CellChar code = c.characters.code(slot);
    for (const drawing::Cell& o : offsets_) {
      const int r = at.row + o.row;
      const int k = at.col + o.col;
      if (!c.picture.contains(r, k)) continue;
      if (kind_ != Kind::Shade) {
        paintCell(c, r, k, code, c.colourOnly);
      } else if (shaded_.insert({r, k}).second) {
        // An empty cell shows as a space, and steps from there.
        const std::uint8_t old = c.picture.at(r, k).value_or(std::uint8_t(' '));
        const ink::Way way = slot == CharacterSlots::Primary ? ink::Way::Darker : ink::Way::Lighter;
        if (const std::optional<std::uint8_t> next = ink::stepped(c.canvas.font().table(), ramp_, old, way))
          paintCell(c, r, k, CellChar(*next));
      }
    }
  }

  Kind kind_;
  std::optional<CharacterSlots::Slot> stroke_;
  drawing::Cell last_;
  // The stroke's brush, ramp and the cells it has shaded, fixed at its press.
  std::vector<drawing::Cell> offsets_;
  std::vector<std::uint8_t> ramp_;
  std::set<std::pair<int, int>> shaded_;
};

}  // namespace

std::unique_ptr<Tool> makePointBrush() { return std::make_unique<BrushTool>(BrushTool::Kind::Point); }
std::unique_ptr<Tool> makeSquareBrush() { return std::make_unique<BrushTool>(BrushTool::Kind::Square); }
std::unique_ptr<Tool> makeCircleBrush() { return std::make_unique<BrushTool>(BrushTool::Kind::Circle); }
std::unique_ptr<Tool> makeShadeBrush() { return std::make_unique<BrushTool>(BrushTool::Kind::Shade); }
