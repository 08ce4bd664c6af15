#pragma once
// A block of cells floating over the picture, not yet in it: a pasted
// selection or a lettering. The pointer carries it by its top-left cell and
// the arrows move it a cell; placed, it is written where it floats in
// one write (one step); dropped, it goes and the picture is as it was. The
// select and text-art tools each float their blocks with one.
#include "core/CellGrid.h"
#include "core/Drawing.h"

#include <optional>

struct ToolContext;

class FloatingBlock {
 public:
  bool floating() const { return block_.has_value(); }
  // Its top-left cell, which may lie off the picture.
  drawing::Cell at() const { return at_; }
  const CellGrid* block() const { return block_ ? &*block_ : nullptr; }

  // Floats the block with its top-left at the pointer's cell, kept on the
  // picture.
  void lift(ToolContext& c, CellGrid block);
  // Other cells float in place of these, where these float (a flip, a
  // lettering in another font).
  void reshape(ToolContext& c, CellGrid block);
  // The pointer moved to this cell, carrying the block with it.
  void follow(ToolContext& c, drawing::Cell pointer);
  // An arrow key moves the block a cell its way: true; any other key is not
  // the block's.
  bool nudge(ToolContext& c, int key);
  // What Return or Enter and Escape ask of a floating block; the tool acts,
  // as placing may mean more to it (a selection round what was placed).
  enum class Ask { Nothing, Place, Drop };
  static Ask asked(int key);
  // Written into the picture where it floats; the rectangle it covers, which
  // may run past the picture's edges. None when nothing floats.
  std::optional<drawing::Rect> place(ToolContext& c);
  void drop(ToolContext& c);

 private:
  void show(ToolContext& c) const;

  std::optional<CellGrid> block_;
  drawing::Cell at_{1, 1};
};
