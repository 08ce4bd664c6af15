#pragma once
// Coloured grids for tests: each cell a pair no fresh cell has (its
// background never black, so never the default 7 on 0), neighbours told
// apart, so a colour that moves, goes or is dropped shows. Plain C++.
#include "core/CellGrid.h"

#include <cstdint>
#include <random>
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

// A grid of rows by cols of random letters, a fifth of its cells empty,
// and, when coloured, random attributes; the same for the same seed.
inline CellGrid randomCells(int rows, int cols, bool coloured, unsigned seed = 1) {
  CellGrid g(rows, cols);
  if (coloured) g.setLook(colour::Look{});
  std::mt19937 random(seed);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      const auto v = random();
      if (v % 5) g.set(r, c, CellChar(std::uint8_t('A' + v % 26)));
      g.setAttribute(r, c, std::uint8_t(v >> 8));
    }
  return g;
}
