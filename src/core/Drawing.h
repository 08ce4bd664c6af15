#pragma once
// The geometry of the drawing tools on a grid, without widgets: the cells a
// stroke, a line or a box covers and what each gets, the region a fill
// takes, and the mirrors of a flipped block. Cells count from 1.
#include "core/BoxJoin.h"
#include "core/CellGrid.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace drawing {

struct Cell {
  int row = 0;
  int col = 0;
  bool operator==(const Cell&) const = default;
};

// A rectangle of cells, both corners included.
struct Rect {
  int top = 0, left = 0, bottom = 0, right = 0;
  static Rect spanning(Cell a, Cell b);
  int rows() const { return bottom - top + 1; }
  int cols() const { return right - left + 1; }
  bool contains(Cell c) const { return c.row >= top && c.row <= bottom && c.col >= left && c.col <= right; }
  bool operator==(const Rect&) const = default;
};
// The part of a rectangle inside the grid; none if nothing is.
std::optional<Rect> clipped(Rect r, const CellGrid& grid);

// The cells of the straight path from a to b, both ends included, each
// next to the one before (sideways or corner to corner).
std::vector<Cell> pathCells(Cell a, Cell b);
// b moved so the line from a is horizontal, vertical or diagonal, whichever
// is nearest.
Cell constrained(Cell a, Cell b);

// How the line and the box draw: the slot's character, box-drawing lines of
// the weights given, or the plain ASCII of text diagrams (+ - |). The arrow
// styles end a line in an arrowhead pointing its last way (→ in single
// lines, > in ASCII); a box has no end and draws as the style without.
enum class Style : std::uint8_t {
  Slot,
  Single,
  Double,
  DoubleHorizontal,
  DoubleVertical,
  SingleArrow,
  Ascii,
  AsciiArrow
};
inline constexpr int kStyleCount = 8;
const char* styleName(Style s);
bool isAscii(Style s);
bool hasArrow(Style s);

struct Mark {
  Cell at;
  CellChar code;
};

// What a line from a to b writes, clipped to the grid. In a line style a
// line that is neither horizontal nor vertical runs along a's row, then
// down b's column. Joining makes each cell meeting a box-drawing character
// the junction of both; without it the new lines overwrite.
std::vector<Mark> lineMarks(const CellGrid& grid, Cell a, Cell b, Style style, CellChar slot, bool join);
// The outline of the box with corners a and b, the same way.
std::vector<Mark> boxMarks(const CellGrid& grid, Cell a, Cell b, Style style, CellChar slot, bool join);

// What an eraser dragged from a to b writes, along the line tool's path (a's
// row, then b's column). Each cell it crosses loses the lines running its
// way: a box-drawing or ASCII line character keeps its other arms (a
// vertical stroke through ╪ leaves ═), anything else is emptied; a click on
// one cell empties it. A line character beside the path whose arm pointed
// into a crossed cell loses that arm too, so no junction is left joining
// nothing (┬ above an erased stem becomes ─).
std::vector<Mark> eraseMarks(const CellGrid& grid, Cell a, Cell b);

// The cells of a square or a round brush `size` cells across (1 to 9) about
// the pointer's cell, which is the middle one (of an even size, the one up
// and left of the middle), centre first, then by distance (above and below
// before beside). Round is the disc of that
// diameter: at 3 the five cells of a plus.
enum class BrushShape : std::uint8_t { Square, Round };
inline constexpr int kMinBrushSize = 1;
inline constexpr int kMaxBrushSize = 9;
std::vector<Cell> brushOffsets(BrushShape shape, int size);

// The connected region (four neighbours) of cells that look like the one
// at start (an empty cell, a space and code 0 all look blank), and in a
// coloured grid hold its attribute too, as runs along rows, apart and in index order. Empty when start is outside the
// grid. Iterative: any size of grid.
struct Region {
  std::vector<CellRun> runs;
  Rect bounds;
  std::size_t count = 0;
};
Region fillRegion(const CellGrid& grid, Cell start);

// The cells of a rectangle as a grid of their own, with their colours and
// the grid's look when it is coloured.
CellGrid copyBlock(const CellGrid& grid, Rect r);
// The code whose glyph mirrors this one's (┌ and ┐, ▌ and ▐, / and \),
// or the code itself.
std::uint8_t mirroredLeftRight(std::uint8_t code);
std::uint8_t mirroredTopBottom(std::uint8_t code);
// A block turned over, every glyph mirrored, each cell's colours with it.
CellGrid flippedLeftRight(const CellGrid& block);
CellGrid flippedTopBottom(const CellGrid& block);
// The same turn of a rectangle within the grid, in place; whether any cell
// changed. The mirrors are pairs, so turning twice gives back the cells.
enum class Flip : std::uint8_t { LeftRight, TopBottom };
bool flipInPlace(CellGrid& grid, Rect r, Flip way);

}  // namespace drawing
