/*
 * Works on whole stretches of a row at a time, over cells held row after row in one vector.
 */
#include "model/CellGrid.h"

#include <algorithm>

void CellGrid::copyRow(int row, int firstCol, int lastCol, std::uint8_t* out) const {
  const CellChar* src = &cells_[index(row, firstCol)];
  for (int c = 0; c <= lastCol - firstCol; ++c) out[c] = src[c].value_or(std::uint8_t(' '));
}

// With no filled cell in the range this gives firstCol - 1, so 0 for a search from column 1.
int CellGrid::lastFilled(int row, int firstCol, int lastCol) const {
  const CellChar* src = &cells_[index(row, 1)];
  while (lastCol >= firstCol && !src[lastCol - 1]) --lastCol;
  return lastCol;
}

void CellGrid::resize(int rows, int cols, bool preserve) {
  std::vector<CellChar> fresh(std::size_t(rows) * std::size_t(cols));
  if (preserve) {
    const int keepRows = std::min(rows, rows_);
    const int keepCols = std::min(cols, cols_);
    // Row by row, since offsets depend on the width: going from 80 to 100 columns, row 2 moves
    // from offset 80 to 100.
    for (int r = 0; r < keepRows; ++r)
      std::copy_n(cells_.begin() + std::ptrdiff_t(std::size_t(r) * std::size_t(cols_)), keepCols,
                  fresh.begin() + std::ptrdiff_t(std::size_t(r) * std::size_t(cols)));
  }
  cells_ = std::move(fresh);
  rows_ = rows;
  cols_ = cols;
}
