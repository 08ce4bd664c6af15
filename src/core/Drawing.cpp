#include "core/Drawing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <tuple>
#include <utility>

namespace drawing {

using boxjoin::Arms;
using boxjoin::Weight;

Rect Rect::spanning(Cell a, Cell b) {
  return {std::min(a.row, b.row), std::min(a.col, b.col), std::max(a.row, b.row), std::max(a.col, b.col)};
}

std::optional<Rect> clipped(Rect r, const CellGrid& grid) {
  r.top = std::max(r.top, 1);
  r.left = std::max(r.left, 1);
  r.bottom = std::min(r.bottom, grid.rows());
  r.right = std::min(r.right, grid.cols());
  if (r.top > r.bottom || r.left > r.right) return std::nullopt;
  return r;
}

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
    case Style::SingleArrow: return "single lines with an arrowhead";
    case Style::Ascii: return "ASCII + - |";
    case Style::AsciiArrow: return "ASCII with an arrowhead";
  }
  return "";
}

bool isAscii(Style s) { return s == Style::Ascii || s == Style::AsciiArrow; }
bool hasArrow(Style s) { return s == Style::SingleArrow || s == Style::AsciiArrow; }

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
    if (!grid.contains(c.row, c.col)) continue;
    Arms arms;
    if (i > 0) addArm(arms, c, path[i - 1], h, v);
    if (i + 1 < n) addArm(arms, c, path[i + 1], h, v);
    if (closed && n > 2) {
      if (i == 0) addArm(arms, c, path[n - 1], h, v);
      if (i == n - 1) addArm(arms, c, path[0], h, v);
    }
    if (arms.empty()) arms.left = arms.right = h;
    const bool ascii = isAscii(style);
    if (join) {
      const CellChar old = grid.at(c.row, c.col);
      // ASCII lines join box-drawing lines as well as their own; box-drawing
      // lines keep to their own kind.
      std::optional<Arms> existing = old ? boxjoin::armsOf(*old) : std::nullopt;
      if (!existing && old && ascii) existing = boxjoin::asciiArmsOf(*old);
      if (existing) arms = boxjoin::join(*existing, arms);
    }
    marks.push_back({c, ascii ? boxjoin::asciiOf(arms) : boxjoin::glyphOf(arms)});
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

void appendRun(std::vector<Cell>& cells, Cell from, Cell to) {
  const int dr = to.row > from.row ? 1 : to.row < from.row ? -1 : 0;
  const int dc = to.col > from.col ? 1 : to.col < from.col ? -1 : 0;
  for (Cell c = from;; c = {c.row + dr, c.col + dc}) {
    cells.push_back(c);
    if (c == to) break;
  }
}

// A line style's path: along a's row, then down or up b's column.
std::vector<Cell> bentPath(Cell a, Cell b) {
  std::vector<Cell> path;
  const Cell corner{a.row, b.col};
  appendRun(path, a, corner);
  if (!(corner == b)) appendRun(path, {corner.row + (b.row > corner.row ? 1 : -1), corner.col}, b);
  return path;
}

// The arrowhead pointing from one cell to the next.
std::uint8_t arrowhead(Cell from, Cell to, bool ascii) {
  if (to.row < from.row) return ascii ? '^' : 24;  // ↑
  if (to.row > from.row) return ascii ? 'v' : 25;  // ↓
  if (to.col < from.col) return ascii ? '<' : 27;  // ←
  return ascii ? '>' : 26;                         // →
}

}  // namespace

std::vector<Mark> lineMarks(const CellGrid& grid, Cell a, Cell b, Style style, CellChar slot, bool join) {
  if (style == Style::Slot) return slotMarks(grid, pathCells(a, b), slot);
  const std::vector<Cell> path = bentPath(a, b);
  std::vector<Mark> marks = pathMarks(grid, path, false, style, join);
  // The head replaces whatever the end would have joined: it is the end.
  const std::size_t n = path.size();
  if (hasArrow(style) && n > 1 && !marks.empty() && marks.back().at == path[n - 1])
    marks.back().code = arrowhead(path[n - 2], path[n - 1], isAscii(style));
  return marks;
}

namespace {

// A line character's arms, box-drawing or ASCII, and the code that draws
// what is left of them in the same kind; an empty cell once none are left.
std::optional<Arms> lineArmsOf(CellChar c) {
  if (!c) return std::nullopt;
  if (std::optional<Arms> a = boxjoin::armsOf(*c)) return a;
  return boxjoin::asciiArmsOf(*c);
}

CellChar redrawn(CellChar old, Arms left) {
  if (left.empty()) return std::nullopt;
  return boxjoin::armsOf(*old) ? boxjoin::glyphOf(left) : boxjoin::asciiOf(left);
}

Cell stepped(Cell c, boxjoin::Direction d) {
  switch (d) {
    case boxjoin::Direction::Up: return {c.row - 1, c.col};
    case boxjoin::Direction::Down: return {c.row + 1, c.col};
    case boxjoin::Direction::Left: return {c.row, c.col - 1};
    case boxjoin::Direction::Right: return {c.row, c.col + 1};
  }
  return c;
}

}  // namespace

std::vector<Mark> eraseMarks(const CellGrid& grid, Cell a, Cell b) {
  using boxjoin::Direction;
  const std::vector<Cell> path = bentPath(a, b);
  const std::size_t n = path.size();
  // The path is a's row to b's column, then that column to b: found by
  // where a cell lies, not by a search of the path (a drag may cross the
  // whole picture at every move).
  const auto between = [](int v, int x, int y) { return v >= std::min(x, y) && v <= std::max(x, y); };
  const auto onPath = [&](Cell c) {
    return (c.row == a.row && between(c.col, a.col, b.col)) || (c.col == b.col && between(c.row, a.row, b.row));
  };
  std::vector<Mark> marks;
  // Cells beside the path and the arms they lose, in the order first met.
  std::vector<std::pair<Cell, Arms>> beside;
  for (std::size_t i = 0; i < n; ++i) {
    const Cell c = path[i];
    boxjoin::Axes crossed;
    for (const std::size_t j : {i - 1, i + 1}) {
      if (j >= n) continue;  // i - 1 wraps past the first cell
      crossed.horizontal |= path[j].row == c.row;
      crossed.vertical |= path[j].col == c.col;
    }
    if (n == 1) crossed = {true, true};
    if (!grid.contains(c.row, c.col)) continue;
    const CellChar old = grid.at(c.row, c.col);
    const std::optional<Arms> arms = lineArmsOf(old);
    marks.push_back({c, arms ? redrawn(old, boxjoin::without(*arms, crossed)) : CellChar()});
    std::vector<Direction> away;
    if (crossed.horizontal) away.insert(away.end(), {Direction::Left, Direction::Right});
    if (crossed.vertical) away.insert(away.end(), {Direction::Up, Direction::Down});
    for (const Direction d : away) {
      const Cell next = stepped(c, d);
      if (!grid.contains(next.row, next.col) || onPath(next)) continue;
      auto it = std::find_if(beside.begin(), beside.end(), [&](const auto& e) { return e.first == next; });
      if (it == beside.end()) {
        const std::optional<Arms> theirs = lineArmsOf(grid.at(next.row, next.col));
        if (!theirs) continue;
        beside.push_back({next, *theirs});
        it = beside.end() - 1;
      }
      it->second = boxjoin::withArm(it->second, boxjoin::opposite(d), Weight::None);
    }
  }
  for (const auto& [c, left] : beside) {
    const CellChar old = grid.at(c.row, c.col);
    if (*lineArmsOf(old) == left) continue;  // it pointed into none of them
    marks.push_back({c, redrawn(old, left)});
  }
  return marks;
}

std::vector<Cell> brushOffsets(BrushShape shape, int size) {
  size = std::clamp(size, kMinBrushSize, kMaxBrushSize);
  // Offsets run from -(size - 1) / 2 to size / 2; the disc's middle is the
  // middle of that span, half a cell down and right of the pointer's cell
  // for an even size. In doubled units, to stay whole.
  const int lo = -(size - 1) / 2, hi = size / 2;
  const int mid2 = lo + hi;  // twice the middle
  const int r2 = size - 1;   // twice the radius measured between cell centres
  std::vector<Cell> cells;
  for (int dr = lo; dr <= hi; ++dr)
    for (int dc = lo; dc <= hi; ++dc) {
      const int y = 2 * dr - mid2, x = 2 * dc - mid2;
      // Within r * (r + 1) of the middle: a plus at 3, a disc with its
      // corners cut beyond; the single cell at 1.
      if (shape == BrushShape::Round && size > 1 && x * x + y * y >= r2 * (r2 + 2)) continue;
      cells.push_back({dr, dc});
    }
  // Nearest first; of those as near, the ones above and below first.
  const auto order = [](Cell p) { return std::tuple(std::abs(p.row) + std::abs(p.col), std::abs(p.col), p.row, p.col); };
  std::sort(cells.begin(), cells.end(), [&](Cell p, Cell q) { return order(p) < order(q); });
  return cells;
}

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
    if (r.rows() > 2) appendRun(path, {r.bottom - 1, r.left}, {r.top + 1, r.left});
  }
  if (style == Style::Slot) return slotMarks(grid, path, slot);
  return pathMarks(grid, path, r.rows() > 1 && r.cols() > 1, style, join);
}

namespace {

// Cells that look alike are one region: an empty cell, a space and code 0
// all show blank, so no border between them can be seen. A cell's look is
// one byte, 0 for every blank one.
std::uint8_t look(CellChar c) {
  const std::uint8_t v = c.value_or(std::uint8_t(0));
  return v == ' ' ? std::uint8_t(0) : v;
}

// One bit a cell: which cells the region has taken, so that each cell's look
// is read about once however many runs border it.
class Taken {
 public:
  Taken(int rows, int cols) : words_((std::size_t(cols) + 63) / 64), bits_(words_ * std::size_t(rows), 0) {}
  void take(const CellRun& r) {
    std::uint64_t* row = bits_.data() + std::size_t(r.row - 1) * words_;
    const std::size_t a = std::size_t(r.first - 1), b = std::size_t(r.last - 1);
    for (std::size_t w = a / 64; w <= b / 64; ++w) {
      std::uint64_t m = ~std::uint64_t(0);
      if (w == a / 64) m &= ~std::uint64_t(0) << (a % 64);
      if (w == b / 64) m &= ~std::uint64_t(0) >> (63 - b % 64);
      row[w] |= m;
    }
  }
  // The first column from col to last not taken; last + 1 when none.
  int nextFree(int rowNo, int col, int last) const {
    const std::uint64_t* row = bits_.data() + std::size_t(rowNo - 1) * words_;
    std::size_t i = std::size_t(col - 1);
    const std::size_t end = std::size_t(last);
    while (i < end) {
      const std::uint64_t free = ~row[i / 64] >> (i % 64);
      if (free) return std::min(int(i) + std::countr_zero(free) + 1, last + 1);
      i = (i / 64 + 1) * 64;
    }
    return last + 1;
  }

 private:
  std::size_t words_;
  std::vector<std::uint64_t> bits_;
};

}  // namespace

Region fillRegion(const CellGrid& grid, Cell start) {
  Region region;
  if (!grid.contains(start.row, start.col)) return region;
  const int rows = grid.rows();
  const int cols = grid.cols();
  const std::uint8_t target = look(grid.at(start.row, start.col));
  // In a coloured grid a cell joins when its colours match too.
  const bool coloured = grid.coloured();
  const std::uint8_t targetAttribute = grid.attributeAt(start.row, start.col);
  const auto alike = [&](const CellChar* cells, const std::uint8_t* attrs, int i) {
    return look(cells[i]) == target && (!attrs || attrs[i] == targetAttribute);
  };
  region.bounds = {start.row, start.col, start.row, start.col};
  Taken taken(rows, cols);
  // Runs whose neighbouring rows are still to be looked along.
  std::vector<CellRun> pending;

  // The whole run through a cell that looks like target and is not taken.
  const auto claim = [&](int row, int col) {
    const CellChar* cells = grid.rowCells(row);
    const std::uint8_t* attrs = grid.rowAttributes(row);
    int left = col;
    while (left > 1 && alike(cells, attrs, left - 2)) --left;
    int right = col;
    // Cells equal to this one byte for byte look like it too: compared a
    // block at a time first, cell by cell where they are not.
    constexpr int kChunk = 32;
    CellChar same[kChunk];
    std::fill(same, same + kChunk, cells[col - 1]);
    std::uint8_t sameAttributes[kChunk];
    std::fill(sameAttributes, sameAttributes + kChunk, targetAttribute);
    while (right < cols) {
      if (right + kChunk <= cols && std::memcmp(cells + right, same, sizeof same) == 0 &&
          (!coloured || std::memcmp(attrs + right, sameAttributes, sizeof sameAttributes) == 0)) {
        right += kChunk;
      } else if (alike(cells, attrs, right)) {
        ++right;
      } else {
        break;
      }
    }
    const CellRun run{row, left, right};
    taken.take(run);
    region.runs.push_back(run);
    pending.push_back(run);
    region.count += std::size_t(right - left + 1);
    region.bounds.top = std::min(region.bounds.top, row);
    region.bounds.bottom = std::max(region.bounds.bottom, row);
    region.bounds.left = std::min(region.bounds.left, left);
    region.bounds.right = std::max(region.bounds.right, right);
    return right;
  };

  claim(start.row, start.col);
  while (!pending.empty()) {
    const CellRun run = pending.back();
    pending.pop_back();
    for (const int next : {run.row - 1, run.row + 1}) {
      if (next < 1 || next > rows) continue;
      const CellChar* cells = grid.rowCells(next);
      const std::uint8_t* attrs = grid.rowAttributes(next);
      for (int c = taken.nextFree(next, run.first, run.last); c <= run.last; c = taken.nextFree(next, c, run.last)) {
        // Runs are taken whole, so a free cell that looks alike is in no
        // run yet: the claim needs no check of what it takes.
        if (alike(cells, attrs, c - 1))
          c = claim(next, c) + 1;
        else
          ++c;
      }
    }
  }
  std::sort(region.runs.begin(), region.runs.end(), [](const CellRun& a, const CellRun& b) {
    return a.row != b.row ? a.row < b.row : a.first < b.first;
  });
  return region;
}

namespace {

// An empty grid of this size, coloured in the look of `like` when that is.
CellGrid emptyLike(const CellGrid& like, int rows, int cols) {
  CellGrid out(rows, cols);
  if (like.coloured()) out.setLook(like.sharedLook());
  return out;
}

}  // namespace

CellGrid copyBlock(const CellGrid& grid, Rect r) {
  CellGrid block = emptyLike(grid, r.rows(), r.cols());
  for (int row = 0; row < r.rows(); ++row)
    for (int col = 0; col < r.cols(); ++col) {
      block.set(row + 1, col + 1, grid.at(r.top + row, r.left + col));
      block.setAttribute(row + 1, col + 1, grid.attributeAt(r.top + row, r.left + col));
    }
  return block;
}

namespace {

using Pairs = std::initializer_list<std::pair<int, int>>;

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

// A mirror keeps each cell's colours: the glyph turns over, not its pair.
CellGrid flippedLeftRight(const CellGrid& block) {
  CellGrid out = emptyLike(block, block.rows(), block.cols());
  for (int r = 1; r <= block.rows(); ++r)
    for (int c = 1; c <= block.cols(); ++c) {
      out.set(r, block.cols() + 1 - c, mirrorCell(block.at(r, c), kLeftRight));
      out.setAttribute(r, block.cols() + 1 - c, block.attributeAt(r, c));
    }
  return out;
}

CellGrid flippedTopBottom(const CellGrid& block) {
  CellGrid out = emptyLike(block, block.rows(), block.cols());
  for (int r = 1; r <= block.rows(); ++r)
    for (int c = 1; c <= block.cols(); ++c) {
      out.set(block.rows() + 1 - r, c, mirrorCell(block.at(r, c), kTopBottom));
      out.setAttribute(block.rows() + 1 - r, c, block.attributeAt(r, c));
    }
  return out;
}

namespace {

static_assert(sizeof(CellChar) == 2);

std::uint16_t bits(CellChar c) { return std::bit_cast<std::uint16_t>(c); }
std::uint16_t load(const CellChar* p) { return bits(*p); }
void store(CellChar* p, std::uint16_t v) { *p = std::bit_cast<CellChar>(v); }

// A cell's two bytes, its code and whether it holds one, mirrored through a
// table of every pair: no branch on the empty cells, which a picture strews
// unpredictably.
std::vector<std::uint16_t> pairMirror(const std::array<std::uint8_t, 256>& codes) {
  std::vector<std::uint16_t> pairs(1 << 16);
  for (std::uint32_t v = 0; v < (1u << 16); ++v) pairs[v] = std::uint16_t(v);
  for (int c = 0; c < 256; ++c) pairs[bits(CellChar(std::uint8_t(c)))] = bits(CellChar(codes[std::size_t(c)]));
  return pairs;
}

// Turns cells over through a pair table, each of a pair taking the other's
// mirror, and tells whether any changed. Once one has, the rest are not
// compared.
class Turner {
 public:
  explicit Turner(const std::uint16_t* pairs) : pairs_(pairs) {}
  bool changed() const { return changed_; }

  void pairs(CellChar* a, CellChar* b, std::ptrdiff_t step, std::size_t n) {
    std::size_t k = 0;
    for (; k < n && !changed_; ++k, a += 1, b += step) {
      const std::uint16_t x = load(a), y = load(b), toA = pairs_[y], toB = pairs_[x];
      changed_ = differ(toA, x) || differ(toB, y);
      store(a, toA);
      store(b, toB);
    }
    for (; k < n; ++k, a += 1, b += step) {
      const std::uint16_t x = load(a), y = load(b);
      store(a, pairs_[y]);
      store(b, pairs_[x]);
    }
  }
  void one(CellChar* a) {
    const std::uint16_t x = load(a), to = pairs_[x];
    changed_ = changed_ || differ(to, x);
    store(a, to);
  }

 private:
  // Whether two cells' bytes hold different cells: an empty cell keeps
  // whatever code byte it had, so two empty cells may differ in it. Code
  // 0's bytes are the flag that a cell holds a code, and nothing else.
  bool differ(std::uint16_t a, std::uint16_t b) const { return a != b && ((a | b) & holds_) != 0; }

  const std::uint16_t* pairs_;
  const std::uint16_t holds_ = bits(CellChar(std::uint8_t(0)));
  bool changed_ = false;
};

}  // namespace

bool flipInPlace(CellGrid& grid, Rect r, Flip way) {
  static const std::vector<std::uint16_t> leftRight = pairMirror(kLeftRight), topBottom = pairMirror(kTopBottom);
  Turner turn((way == Flip::LeftRight ? leftRight : topBottom).data());
  bool changed = false;
  const bool colours = grid.coloured();
  if (way == Flip::LeftRight) {
    const int n = r.cols();
    for (int row = r.top; row <= r.bottom; ++row) {
      CellChar* p = grid.rowCellsForWrite(row) + (r.left - 1);
      turn.pairs(p, p + n - 1, -1, std::size_t(n / 2));
      if (n % 2) turn.one(p + n / 2);
      if (colours) {
        std::uint8_t* a = grid.rowAttributesForWrite(row) + (r.left - 1);
        changed = changed || !std::equal(a, a + n, std::reverse_iterator(a + n));
        std::reverse(a, a + n);
      }
    }
  } else {
    const std::size_t n = std::size_t(r.cols());
    for (int top = r.top, bottom = r.bottom; top <= bottom; ++top, --bottom) {
      CellChar* p = grid.rowCellsForWrite(top) + (r.left - 1);
      if (top == bottom) {
        for (std::size_t k = 0; k < n; ++k) turn.one(p + k);
        continue;
      }
      turn.pairs(p, grid.rowCellsForWrite(bottom) + (r.left - 1), 1, n);
      if (colours) {
        std::uint8_t* a = grid.rowAttributesForWrite(top) + (r.left - 1);
        std::uint8_t* b = grid.rowAttributesForWrite(bottom) + (r.left - 1);
        changed = changed || !std::equal(a, a + n, b);
        std::swap_ranges(a, a + n, b);
      }
    }
  }
  return changed || turn.changed();
}

}  // namespace drawing
