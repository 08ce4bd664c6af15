// The fill: a click gives the button's slot character to the connected
// region of cells that look like the clicked one (and, in a coloured
// picture, have its colours), with the pen's colours, one step; in
// colour-only mode the colours alone.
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
    if (!c.picture.coloured()) {
      c.picture.setRuns(region.runs, c.characters.code(*slot));
    } else if (!c.colourOnly) {
      c.picture.setRuns(region.runs, c.characters.code(*slot), c.characters.attribute());
    } else {
      // The region's cells keep their characters, which may differ.
      c.picture.beginStep();
      for (const CellRun& run : region.runs)
        for (int k = run.first; k <= run.last; ++k) paintCell(c, run.row, k, {}, true);
      c.picture.endStep();
    }
  }
};

}  // namespace

std::unique_ptr<Tool> makeFillTool() { return std::make_unique<FillTool>(); }
