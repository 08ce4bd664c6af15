#pragma once
// Coloured grids for tests: each cell a pair no fresh cell has (its
// background never black, so never the default 7 on 0), neighbours told
// apart, so a colour that moves, goes or is dropped shows. Plain C++.
#include "core/CellGrid.h"

#include <cstdint>
#include <vector>

inline std::uint8_t testAttribute(std::size_t i) { return std::uint8_t(((i % 7) + 1) << 4 | (i * 5 % 16)); }

// The grid in the look given, each cell in its test pair.
inline CellGrid colouredCells(CellGrid g, colour::Look look = {}) {
  std::vector<std::uint8_t> a(g.cellCount());
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = testAttribute(i);
  g.setColours(std::move(a), std::move(look));
  return g;
}

// Every cell's attribute in index order; the default pair's in a plain grid.
inline std::vector<std::uint8_t> attributesOf(const CellGrid& g) {
  std::vector<std::uint8_t> a(g.cellCount());
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = g.attributeAtIndex(i);
  return a;
}
