#include "tools/Tool.h"

#include "canvas/CanvasView.h"
#include "canvas/GlyphFont.h"
#include "core/Picture.h"
#include "tools/CharacterSlots.h"

std::vector<std::uint8_t> rampCodes(const ToolContext& c) { return ink::ramp(c.ramp, c.canvas.font().table()); }

void paintCell(ToolContext& c, int row, int col, CellChar code, bool colourOnly) {
  if (!c.picture.contains(row, col)) return;
  const std::uint8_t pen = c.characters.attribute();
  if (colourOnly && c.picture.coloured()) c.picture.setCell(row, col, c.picture.at(row, col), pen);
  else c.picture.setCell(row, col, code, pen);
}

CellGrid inPen(const ToolContext& c, CellGrid block) {
  if (!c.picture.coloured()) return block;
  block.setLook(c.picture.grid().sharedLook());
  const std::uint8_t pen = c.characters.attribute();
  for (std::size_t i = 0; i < block.cellCount(); ++i) block.setAttributeAtIndex(i, pen);
  return block;
}
