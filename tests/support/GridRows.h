#pragma once
// A grid's rows as text for a test to compare, "." for an empty cell.
// Plain C++, for the tests of the Qt-free rooms too.
#include "core/CellGrid.h"

#include <string>
#include <vector>

inline std::vector<std::string> rowsOf(const CellGrid& grid) {
  std::vector<std::string> rows;
  for (int r = 1; r <= grid.rows(); ++r) {
    std::string row;
    for (int col = 1; col <= grid.cols(); ++col) row += grid.at(r, col) ? char(*grid.at(r, col)) : '.';
    rows.push_back(row);
  }
  return rows;
}
