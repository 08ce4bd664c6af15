// The fill: a click gives the button's slot character to the connected
// region of cells that look like the clicked one, one step.
#include "core/Picture.h"
#include "tools/CharacterSlots.h"
#include "tools/Tool.h"

namespace {

class FillTool : public Tool {
 public:
  void press(ToolContext& c, const CellEvent& e) override {
    const std::optional<CharacterSlots::Slot> slot = CharacterSlots::ofButton(e.button);
    if (!slot) return;
    const drawing::Region region = drawing::fillRegion(c.picture.grid(), e.cell);
    c.picture.setRuns(region.runs, c.characters.code(*slot));
  }
};

}  // namespace

std::unique_ptr<Tool> makeFillTool() { return std::make_unique<FillTool>(); }
