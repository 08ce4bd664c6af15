// Mouse strokes on the canvas.
#include "app/FMain.h"
#include "canvas/Units.h"
#include "model/Tools.h"

#include <QLabel>
#include <algorithm>
#include <limits>

namespace {

// The cell a position falls in, counted from 1. Truncates toward zero, so
// anything less than one cell before the canvas still counts as cell 1.
std::int16_t cellOf(float pos, std::int32_t cellSize) {
  constexpr double lo = std::numeric_limits<std::int16_t>::min();
  constexpr double hi = std::numeric_limits<std::int16_t>::max();
  // Clamped first: a far-off pointer must not wrap around into the grid.
  const double rounded = std::clamp(units::roundHalfEven(double(pos)), -1e9, 1e9);
  const std::int64_t cell = std::int64_t(rounded) / std::max<std::int32_t>(cellSize, 1) + 1;
  return std::int16_t(std::clamp(double(cell), lo, hi));
}

struct Offset {
  int dRow, dCol;
};
// Cells of each brush in the order they are written.
constexpr Offset kPoint[] = {{0, 0}};
constexpr Offset kCircle[] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr Offset kSquare[] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

}  // namespace

void FMain::HandleImageMouse(std::int32_t kind, std::int16_t button, float x, float y) {
  const std::int16_t row = cellOf(y, iCellHeight);
  const std::int16_t col = cellOf(x, iCellWidth);
  lbl_Pos->setText(QStringLiteral("Pos: Row: %1 Col: %2 ").arg(row).arg(col));
  if (HandleToolMouse(kind, button, row, col)) return;

  // A stroke is one step of the history, from its button's press to the
  // next press or release.
  if (kind == 0 || kind == 2) {
    if (picture.inStep()) picture.endStep();
    iStrokeButton = kind == 0 ? button : 0;
    if (iStrokeButton == 1 || iStrokeButton == 2) picture.beginStep();
    iStrokeRow = row;
    iStrokeCol = col;
  }
  if (iStrokeButton != 1 && iStrokeButton != 2) return;
  // A move paints every cell on the way from the last position, so a fast
  // drag leaves no holes.
  const tools::Cell from{iStrokeRow, iStrokeCol};
  iStrokeRow = row;
  iStrokeCol = col;

  // A move with both buttons (or none) held keeps to the stroke's own slot.
  const std::int16_t slot = (button == 1 || button == 2) ? button : iStrokeButton;

  auto paint = [&](const auto& cells) {
    const CellChar c = sSlotChar[slot];
    std::vector<tools::Cell> path = kind == 1 ? tools::pathCells(from, {row, col}) : std::vector<tools::Cell>{{row, col}};
    // The last event painted where the path starts.
    if (path.size() > 1) path.erase(path.begin());
    for (const tools::Cell& at : path) {
      for (const Offset& o : cells) {
        const int r = at.row + o.dRow;
        const int k = at.col + o.dCol;
        if (sCells.contains(r, k)) SetCell(std::int16_t(r), std::int16_t(k), c);
      }
    }
  };
  switch (lBrush) {
    case 0: paint(kPoint); break;
    case 1: paint(kSquare); break;
    case 2: paint(kCircle); break;
    case 3:
      if (sCells.contains(row, col)) SetSlotChar(sCells.at(row, col), slot);
      break;
    default: break;
  }
}
