/*
 * Works out which cells a drawing tool touches and what each becomes, without changing the grid it
 * is given. A line or box first becomes a path of cells; the path then becomes marks, either the
 * slot's character or box-drawing glyphs, for the caller to write. Paths may leave the grid: their
 * cells are dropped only when marks are made. The fill returns a mask, and the block functions
 * return new grids. Rows and columns count from 1 and rectangles include their last row and
 * column.
 */
#include "model/Tools.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace tools {

using boxjoin::Arms;
using boxjoin::Weight;

Rect Rect::spanning(Cell a, Cell b) {
  return {std::min(a.row, b.row), std::min(a.col, b.col), std::max(a.row, b.row), std::max(a.col, b.col)};
}

// A rectangle wholly outside turns inside out here and gives none: columns 85 to 90 on a grid 80
// wide become 85 to 80.
std::optional<Rect> clipped(Rect r, const CellGrid& grid) {
  r.top = std::max(r.top, 1);
  r.left = std::max(r.left, 1);
  r.bottom = std::min(r.bottom, grid.rows());
  r.right = std::min(r.right, grid.cols());
  if (r.top > r.bottom || r.left > r.right) return std::nullopt;
  return r;
}

// Bresenham's line, both ends included. dy is kept negative, so err weighs the two directions
// against each other. From row 1, column 1 to row 2, column 3 err starts at 1, and the cells are
// (1,1), (2,2), (2,3).
std::vector<Cell> pathCells(Cell a, Cell b) {
  const int dx = std::abs(b.col - a.col);
  const int dy = -std::abs(b.row - a.row);
  const int sx = a.col < b.col ? 1 : -1;
  const int sy = a.row < b.row ? 1 : -1;
  std::vector<Cell> cells;
  cells.reserve(std::size_t(std::max(dx, -dy)) + 1);
  int err = dx + dy;
  Cell c = a;
  for (;;) {
    cells.push_back(c);
    if (c == b) break;
    // Taken once, before err changes: both tests must see the same value, and when both hold the
    // step is diagonal.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      c.col += sx;
    }
    if (e2 <= dx) {
      err += dx;
      c.row += sy;
    }
  }
  return cells;
}

// Snaps b to a's row, a's column or a true diagonal. From (5,5), the point (6,9) is more than
// twice as wide as high and gives (5,9); (7,9) is exactly twice, so it goes diagonal by the longer
// side to (9,9). The result can therefore lie beyond b, even off the grid.
Cell constrained(Cell a, Cell b) {
  const int dx = b.col - a.col;
  const int dy = b.row - a.row;
  if (std::abs(dx) > 2 * std::abs(dy)) return {a.row, b.col};
  if (std::abs(dy) > 2 * std::abs(dx)) return {b.row, a.col};
  const int m = std::max(std::abs(dx), std::abs(dy));
  return {a.row + (dy < 0 ? -m : m), a.col + (dx < 0 ? -m : m)};
}

const char* styleName(Style s) {
  switch (s) {
    case Style::Slot: return "the slot's character";
    case Style::Single: return "single lines";
    case Style::Double: return "double lines";
    case Style::DoubleHorizontal: return "double horizontal, single vertical";
    case Style::DoubleVertical: return "single horizontal, double vertical";
  }
  return "";
}

namespace {

// Weights of the horizontal and the vertical lines of a line style.
std::pair<Weight, Weight> weights(Style s) {
  switch (s) {
    case Style::Double: return {Weight::Double, Weight::Double};
    case Style::DoubleHorizontal: return {Weight::Double, Weight::Single};
    case Style::DoubleVertical: return {Weight::Single, Weight::Double};
    default: return {Weight::Single, Weight::Single};
  }
}

void addArm(Arms& arms, Cell at, Cell toward, Weight h, Weight v) {
  if (toward.row < at.row) arms.up = v;
  if (toward.row > at.row) arms.down = v;
  if (toward.col < at.col) arms.left = h;
  if (toward.col > at.col) arms.right = h;
}

// Each cell of a path of side-by-side cells gets the arms toward its
// neighbours on the path; a closed path's ends are neighbours too.
std::vector<Mark> pathMarks(const CellGrid& grid, const std::vector<Cell>& path, bool closed, Style style,
                            bool join) {
  const auto [h, v] = weights(style);
  std::vector<Mark> marks;
  marks.reserve(path.size());
  const std::size_t n = path.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Cell c = path[i];
    // Only the mark is skipped. Neighbours inside still find this cell through the path and keep
    // their arm toward it, so a shape cut by the edge runs on to the edge instead of turning
    // there.
    if (!grid.contains(c.row, c.col)) continue;
    Arms arms;
    if (i > 0) addArm(arms, c, path[i - 1], h, v);
    if (i + 1 < n) addArm(arms, c, path[i + 1], h, v);
    // With two cells the ends are already neighbours through the tests above.
    if (closed && n > 2) {
      if (i == 0) addArm(arms, c, path[n - 1], h, v);
      if (i == n - 1) addArm(arms, c, path[0], h, v);
    }
    // A path of one cell has no neighbour to point to; it is drawn as a piece of horizontal line.
    if (arms.empty()) arms.left = arms.right = h;
    if (join) {
      // Joining adds to the arms of a box-drawing character already there; other characters are
      // simply replaced.
      const CellChar old = grid.at(c.row, c.col);
      if (old)
        if (const std::optional<Arms> existing = boxjoin::armsOf(*old)) arms = boxjoin::join(*existing, arms);
    }
    marks.push_back({c, boxjoin::glyphOf(arms)});
  }
  return marks;
}

std::vector<Mark> slotMarks(const CellGrid& grid, const std::vector<Cell>& cells, CellChar slot) {
  std::vector<Mark> marks;
  marks.reserve(cells.size());
  for (const Cell& c : cells)
    if (grid.contains(c.row, c.col)) marks.push_back({c, slot});
  return marks;
}

// Both ends are included, and equal ends give one cell. The ends must share a row or a column (or
// lie on an exact diagonal), or the loop steps past the end and never stops.
void appendRun(std::vector<Cell>& cells, Cell from, Cell to) {
  const int dr = to.row > from.row ? 1 : to.row < from.row ? -1 : 0;
  const int dc = to.col > from.col ? 1 : to.col < from.col ? -1 : 0;
  for (Cell c = from;; c = {c.row + dr, c.col + dc}) {
    cells.push_back(c);
    if (c == to) break;
  }
}

}  // namespace

// Except in the slot style, a line is an L: along a's row to b's column, then along that column.
// The second run starts one cell past the corner, so the corner is on the path once and gets both
// its arms: (2,3) to (5,7) turns at (2,7) and goes on from (3,7).
std::vector<Mark> lineMarks(const CellGrid& grid, Cell a, Cell b, Style style, CellChar slot, bool join) {
  if (style == Style::Slot) return slotMarks(grid, pathCells(a, b), slot);
  std::vector<Cell> path;
  const Cell corner{a.row, b.col};
  appendRun(path, a, corner);
  if (!(corner == b)) appendRun(path, {corner.row + (b.row > corner.row ? 1 : -1), corner.col}, b);
  return pathMarks(grid, path, false, style, join);
}

// The outline runs clockwise from the top left, each side starting one cell past the corner before
// it, so no cell comes twice and the last one is next to the first. A box one cell high or wide is
// a plain open run.
std::vector<Mark> boxMarks(const CellGrid& grid, Cell a, Cell b, Style style, CellChar slot, bool join) {
  const Rect r = Rect::spanning(a, b);
  std::vector<Cell> path;
  if (r.rows() == 1 || r.cols() == 1) {
    appendRun(path, {r.top, r.left}, {r.bottom, r.right});
  } else {
    path.reserve(std::size_t(2 * (r.rows() + r.cols())));
    appendRun(path, {r.top, r.left}, {r.top, r.right});
    appendRun(path, {r.top + 1, r.right}, {r.bottom, r.right});
    appendRun(path, {r.bottom, r.right - 1}, {r.bottom, r.left});
    // With two rows nothing lies between the left corners, and this run would go from top to
    // bottom and add both again.
    if (r.rows() > 2) appendRun(path, {r.bottom - 1, r.left}, {r.top + 1, r.left});
  }
  if (style == Style::Slot) return slotMarks(grid, path, slot);
  return pathMarks(grid, path, r.rows() > 1 && r.cols() > 1, style, join);
}

// Fills by whole runs along rows, with a stack of seeds instead of recursion, so a large region
// cannot exhaust the call stack. A start off the grid returns an empty mask and a count of 0.
Region fillRegion(const CellGrid& grid, Cell start) {
  Region region;
  if (!grid.contains(start.row, start.col)) return region;
  const int rows = grid.rows();
  const int cols = grid.cols();
  region.mask.assign(grid.cellCount(), 0);
  region.bounds = {start.row, start.col, start.row, start.col};
  // Cells that look alike are one region: an empty cell, a space and code 0
  // all show blank, so no border between them can be seen.
  const auto look = [](CellChar c) -> int { return !c || *c == ' ' || *c == 0 ? -1 : int(*c); };
  const int target = look(grid.at(start.row, start.col));
  std::uint8_t* mask = region.mask.data();
  auto open = [&](std::size_t i) { return mask[i] == 0 && look(grid.atIndex(i)) == target; };

  // Seeds of runs still to take; each run is taken whole along its row.
  std::vector<Cell> seeds{start};
  while (!seeds.empty()) {
    const Cell s = seeds.back();
    seeds.pop_back();
    const std::size_t rowStart = grid.index(s.row, 1);
    // Another seed's run may have taken this cell since it was pushed.
    if (!open(rowStart + std::size_t(s.col - 1))) continue;
    int left = s.col;
    int right = s.col;
    while (left > 1 && open(rowStart + std::size_t(left - 2))) --left;
    while (right < cols && open(rowStart + std::size_t(right))) ++right;
    // The mask counts from 0 and the end is exclusive: columns 3 to 5 set offsets 2 to 4.
    std::fill(mask + rowStart + (left - 1), mask + rowStart + right, std::uint8_t(1));
    region.count += std::size_t(right - left + 1);
    region.bounds.top = std::min(region.bounds.top, s.row);
    region.bounds.bottom = std::max(region.bounds.bottom, s.row);
    region.bounds.left = std::min(region.bounds.left, left);
    region.bounds.right = std::max(region.bounds.right, right);
    for (const int next : {s.row - 1, s.row + 1}) {
      if (next < 1 || next > rows) continue;
      const std::size_t nextStart = grid.index(next, 1);
      bool inRun = false;
      for (int c = left; c <= right; ++c) {
        const bool o = open(nextStart + std::size_t(c - 1));
        // One seed for each open stretch is enough, since its run widens both ways once popped,
        // even past left and right.
        if (o && !inRun) seeds.push_back({next, c});
        inRun = o;
      }
    }
  }
  return region;
}

// The rectangle must already lie inside the grid, as clipped leaves it.
CellGrid copyBlock(const CellGrid& grid, Rect r) {
  CellGrid block(r.rows(), r.cols());
  for (int row = 0; row < r.rows(); ++row)
    for (int col = 0; col < r.cols(); ++col) block.set(row + 1, col + 1, grid.at(r.top + row, r.left + col));
  return block;
}

namespace {

using Pairs = std::initializer_list<std::pair<int, int>>;

// Each code starts as its own mirror, box-drawing codes get the glyph of their mirrored arms, and
// the pairs, written both ways, come last and win. The mirrored arms must have a code, since the
// result of codeOf is used unchecked.
std::array<std::uint8_t, 256> mirrorTable(Pairs pairs, Arms (*mirror)(Arms)) {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c) {
    t[std::size_t(c)] = std::uint8_t(c);
    if (const std::optional<Arms> a = boxjoin::armsOf(std::uint8_t(c)))
      t[std::size_t(c)] = *boxjoin::codeOf(mirror(*a));
  }
  for (const auto& [x, y] : pairs) {
    t[std::size_t(x)] = std::uint8_t(y);
    t[std::size_t(y)] = std::uint8_t(x);
  }
  return t;
}

// ► ◄, → ←, « », ⌐ ¬, ▌ ▐ and the bracket pairs.
const std::array<std::uint8_t, 256> kLeftRight = mirrorTable(
    {{16, 17}, {26, 27}, {174, 175}, {169, 170}, {221, 222}, {'/', '\\'}, {'(', ')'}, {'[', ']'}, {'{', '}'},
     {'<', '>'}},
    boxjoin::mirroredLeftRight);
// ↑ ↓, ▲ ▼, ▄ ▀, / \.
const std::array<std::uint8_t, 256> kTopBottom =
    mirrorTable({{24, 25}, {30, 31}, {220, 223}, {'/', '\\'}}, boxjoin::mirroredTopBottom);

CellChar mirrorCell(CellChar c, const std::array<std::uint8_t, 256>& table) {
  if (!c) return c;
  return table[*c];
}

}  // namespace

std::uint8_t mirroredLeftRight(std::uint8_t code) { return kLeftRight[code]; }
std::uint8_t mirroredTopBottom(std::uint8_t code) { return kTopBottom[code]; }

// Cells change place and glyph together: in a block 5 wide, a ( in column 2 becomes a ) in column
// 4.
CellGrid flippedLeftRight(const CellGrid& block) {
  CellGrid out(block.rows(), block.cols());
  for (int r = 1; r <= block.rows(); ++r)
    for (int c = 1; c <= block.cols(); ++c) out.set(r, block.cols() + 1 - c, mirrorCell(block.at(r, c), kLeftRight));
  return out;
}

CellGrid flippedTopBottom(const CellGrid& block) {
  CellGrid out(block.rows(), block.cols());
  for (int r = 1; r <= block.rows(); ++r)
    for (int c = 1; c <= block.cols(); ++c) out.set(block.rows() + 1 - r, c, mirrorCell(block.at(r, c), kTopBottom));
  return out;
}

}  // namespace tools
