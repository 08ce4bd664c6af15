#pragma once
// The selection: a dragged rectangle of cells, and what the clipboard and
// the flips do with it. A pasted block floats over the picture (a
// FloatingBlock), following the pointer and the arrows, until a click or
// Enter places it (one step); while it floats it takes every pointer event,
// whatever the tool.
#include "core/Drawing.h"
#include "tools/FloatingBlock.h"
#include "tools/Tool.h"

#include <optional>

class SelectTool : public Tool {
 public:
  bool holdsButton() const override { return selecting_; }
  bool captures() const override { return floating_.floating(); }

  void press(ToolContext& c, const CellEvent& e) override;
  void move(ToolContext& c, const CellEvent& e) override;
  void release(ToolContext& c, const CellEvent& e) override;
  bool keyPress(ToolContext& c, QKeyEvent& e) override;
  // A floating block is dropped, else the selection forgotten.
  void cancel(ToolContext& c) override;
  void leave(ToolContext&) override { selecting_ = false; }

  // The selection as far as it still lies on the picture (a resize or an
  // undo may have made the picture smaller since).
  std::optional<drawing::Rect> selection(ToolContext& c);
  void forget(ToolContext& c);
  bool floating() const { return floating_.floating(); }

  // Cells as Unicode text for any program and as Glyphmill's own bytes
  // (with a coloured picture's attributes).
  void copy(ToolContext& c);
  void cut(ToolContext& c);
  // Empties the selection's cells, one step; in a coloured picture they
  // take the default pair.
  void erase(ToolContext& c);
  void selectAll(ToolContext& c);
  // Glyphmill's own cells exactly, or else any text, as a floating block
  // hung from the pointer's cell by its top-left corner. Placed in a
  // coloured picture a coloured block brings its colours; in a plain
  // picture only its characters.
  void paste(ToolContext& c);
  // The floating block, or else the selection's cells (one step), turned
  // over with every glyph mirrored.
  void flipLeftRight(ToolContext& c);
  void flipTopBottom(ToolContext& c);
  // Fills the selection with the chosen ramp's gradient, the chosen way,
  // one step. Nothing while a block floats or with nothing selected.
  void fillGradient(ToolContext& c);

 private:
  void showFrame(ToolContext& c);
  void place(ToolContext& c);
  void flipWith(ToolContext& c, CellGrid (*flipped)(const CellGrid&), drawing::Flip way);

  std::optional<drawing::Rect> selection_;
  bool selecting_ = false;
  drawing::Cell anchor_;
  FloatingBlock floating_;
};
