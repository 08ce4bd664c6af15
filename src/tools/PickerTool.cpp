// The picker: takes the character under the pointer into the slot of the
// button held, for as long as it is held; in a coloured picture its colours
// into the pen as well, and with Shift the colours alone.
#include "core/Picture.h"
#include "tools/CharacterSlots.h"
#include "tools/Tool.h"

namespace {

class PickerTool : public Tool {
 public:
  bool holdsButton() const override { return held_.has_value(); }

  void press(ToolContext& c, const CellEvent& e) override {
    held_ = CharacterSlots::ofButton(e.button);
    if (held_) pick(c, e, *held_);
  }
  void move(ToolContext& c, const CellEvent& e) override {
    if (!held_) return;
    const CharacterSlots::Slot slot = CharacterSlots::ofHeld(e.buttons, *held_);
    pick(c, e, slot);
  }
  void release(ToolContext&, const CellEvent&) override { held_.reset(); }

 private:
  static void pick(ToolContext& c, const CellEvent& e, CharacterSlots::Slot slot) {
    const drawing::Cell at = e.cell;
    // Outside the picture there is nothing to pick.
    if (!c.picture.contains(at.row, at.col)) return;
    const bool coloursOnly = c.picture.coloured() && (e.modifiers & Qt::ShiftModifier);
    if (!coloursOnly) c.characters.setCode(slot, c.picture.at(at.row, at.col));
    if (c.picture.coloured()) c.characters.setAttribute(c.picture.attributeAt(at.row, at.col));
  }
  std::optional<CharacterSlots::Slot> held_;
};

}  // namespace

std::unique_ptr<Tool> makePicker() { return std::make_unique<PickerTool>(); }
