/*
 * Keeps a picture's cells, and a coloured one's attributes, in flat row-major vectors, with run
 * operations that work in blocks for speed. Whether look_ is set decides if the grid is coloured:
 * the attribute plane then has one entry a cell and is otherwise empty, and resize, setLook and
 * setColours keep the two in step. CellRows builds the same cell vector by appending rows in
 * order, then moves it into a plain grid. Indexes and runs are not range-checked in the run
 * operations, so callers must keep them within the grid.
 */
#include "core/CellGrid.h"

#include "core/LargePages.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

// runHolds and sameFrom use memcmp on cells and fillRun uses memcpy, which needs this.
static_assert(std::is_trivially_copyable_v<CellChar>, "cells are compared and copied as bytes");

void CellGrid::copyRow(int row, int firstCol, int lastCol, std::uint8_t* out) const {
  const CellChar* src = &cells_[index(row, firstCol)];
  for (int c = 0; c <= lastCol - firstCol; ++c) out[c] = src[c].value_or(std::uint8_t(' '));
}

// An entirely empty range counts down to firstCol - 1.
int CellGrid::lastFilled(int row, int firstCol, int lastCol) const {
  const CellChar* src = &cells_[index(row, 1)];
  while (lastCol >= firstCol && !src[lastCol - 1]) --lastCol;
  return lastCol;
}

// A run of 70 cells is compared as two blocks of 32, then 6 cells singly.
bool CellGrid::runHolds(const CellRun& run, CellChar c) const {
  const CellChar* p = cells_.data() + index(run.row, run.first);
  std::size_t n = std::size_t(run.last - run.first + 1);
  constexpr std::size_t kBlock = 32;
  CellChar same[kBlock];
  std::fill(same, same + kBlock, c);
  // Equal bytes are equal cells, compared a block at a time; unequal bytes
  // may still be equal cells (an empty cell keeps whatever its code byte
  // held), so such a block is compared cell by cell.
  for (; n >= kBlock; p += kBlock, n -= kBlock)
    if (std::memcmp(p, same, sizeof same) != 0 && !std::equal(p, p + kBlock, same)) return false;
  return std::all_of(p, p + n, [c](CellChar x) { return x == c; });
}

bool CellGrid::fillRun(const CellRun& run, CellChar c) {
  CellChar* first = cells_.data() + index(run.row, run.first);
  const std::size_t n = std::size_t(run.last - run.first + 1);
  // Looking first spares the writes when nothing differs, and costs little
  // when something does: the search stops at the first difference.
  if (std::find_if(first, first + n, [c](CellChar x) { return x != c; }) == first + n) return false;
  // Copies of what is written so far, doubling: block copies, not a store a cell.
  first[0] = c;
  // Ten cells take copies of 1, 2, 4 and then the 2 left. A copy is never longer than what is
  // already written, so source and target do not overlap, as memcpy requires.
  for (std::size_t done = 1; done < n; done *= 2) std::memcpy(first + done, first, std::min(done, n - done) * sizeof(CellChar));
  return true;
}

bool CellGrid::fillAttributes(const CellRun& run, std::uint8_t a) {
  if (!look_) return false;
  std::uint8_t* first = attrs_.data() + index(run.row, run.first);
  const std::size_t n = std::size_t(run.last - run.first + 1);
  if (std::find_if(first, first + n, [a](std::uint8_t x) { return x != a; }) == first + n) return false;
  std::memset(first, a, n);
  return true;
}

// Cell i is read before n is looked at, so i must be a valid index even for n of 0. The count
// includes cell i and runs on across row ends.
std::size_t CellGrid::sameFrom(std::size_t i, std::size_t n) const {
  const CellChar* p = cells_.data() + i;
  const CellChar c = *p;
  constexpr std::size_t kBlock = 32;
  CellChar same[kBlock];
  std::fill(same, same + kBlock, c);
  // As runHolds: equal bytes are equal cells, a block at a time.
  std::size_t k = 0;
  for (; k + kBlock <= n; k += kBlock) {
    if (std::memcmp(p + k, same, sizeof same) == 0) continue;
    // If the bytes differ but no cell does, as with empty cells, the outer loop goes on to the
    // next block.
    for (std::size_t j = k; j < k + kBlock; ++j)
      if (p[j] != c) return j;
  }
  while (k < n && p[k] == c) ++k;
  return k;
}

std::size_t CellGrid::sameAttributesFrom(std::size_t i, std::size_t n) const {
  if (!look_) return n;
  const std::uint8_t* p = attrs_.data() + i;
  return std::size_t(std::find_if(p, p + n, [a = *p](std::uint8_t x) { return x != a; }) - p);
}

namespace {

// A new grid's empty cells, a large one's in large pages.
std::vector<CellChar> room(std::size_t cells) {
  std::vector<CellChar> v;
  // Reserved first, so that the advice is given before resize writes the cells; resize then stays
  // within this memory.
  v.reserve(cells);
  largepages::advise(v.data(), cells * sizeof(CellChar));
  v.resize(cells);
  return v;
}

}  // namespace

void CellGrid::resize(int rows, int cols, bool preserve) {
  const std::size_t count = std::size_t(rows) * std::size_t(cols);
  std::vector<CellChar> fresh = room(count);
  std::vector<std::uint8_t> freshAttrs;
  if (look_) freshAttrs.assign(count, colour::kDefaultAttribute);
  if (preserve) {
    // The top left corner both sizes share: 5 by 10 made 3 by 20 keeps 3 rows of 10.
    const int keepRows = std::min(rows, rows_);
    const int keepCols = std::min(cols, cols_);
    for (int r = 0; r < keepRows; ++r) {
      // A row starts elsewhere once the width changes: the third is at 120 with 60 columns, at 160
      // with 80.
      const std::size_t from = std::size_t(r) * std::size_t(cols_), to = std::size_t(r) * std::size_t(cols);
      std::copy_n(cells_.begin() + std::ptrdiff_t(from), keepCols, fresh.begin() + std::ptrdiff_t(to));
      if (look_)
        std::copy_n(attrs_.begin() + std::ptrdiff_t(from), keepCols, freshAttrs.begin() + std::ptrdiff_t(to));
    }
  }
  cells_ = std::move(fresh);
  attrs_ = std::move(freshAttrs);
  rows_ = rows;
  cols_ = cols;
}

const colour::Look& CellGrid::look() const {
  // Static, so the reference returned for a plain grid stays valid.
  static const colour::Look plain;
  return look_ ? *look_ : plain;
}

void CellGrid::setLook(std::shared_ptr<const colour::Look> look) {
  if (!look) {
    attrs_ = {};
  } else if (!look_) {
    // Only a plain grid gets a new plane; one already coloured keeps its attributes and changes
    // its look alone.
    attrs_.assign(cells_.size(), colour::kDefaultAttribute);
  }
  look_ = std::move(look);
}

bool CellGrid::setColours(std::vector<std::uint8_t> attributes, colour::Look look) {
  if (attributes.size() != cells_.size()) return false;
  attrs_ = std::move(attributes);
  look_ = std::make_shared<const colour::Look>(std::move(look));
  return true;
}

// Looks are equal when shared or when their contents match; a plain grid never equals a coloured
// one.
bool CellGrid::operator==(const CellGrid& other) const {
  return rows_ == other.rows_ && cols_ == other.cols_ && cells_ == other.cells_ && attrs_ == other.attrs_ &&
         (look_ == other.look_ || (look_ && other.look_ && *look_ == *other.look_));
}

// Reserves the memory but makes no cells: the vector's size is the place of the next write.
CellRows::CellRows(int rows, int cols) : rows_(rows), cols_(cols) {
  const std::size_t cells = std::size_t(rows) * std::size_t(cols);
  cells_.reserve(cells);
  largepages::advise(cells_.data(), cells * sizeof(CellChar));
}

void CellRows::append(const std::uint8_t* codes, int count) {
  if (done_ >= std::size_t(rows_)) return;
  const std::size_t room = rowEnd() - cells_.size();
  // With 80 columns, 100 codes are cut to 80, and 50 leave 30 cells for endRow to empty. A
  // negative count writes none.
  cells_.insert(cells_.end(), codes, codes + std::min(std::size_t(std::max(count, 0)), room));
  endRow();
}

void CellRows::endRow() {
  if (done_ >= std::size_t(rows_)) return;
  // Fills the rest of the row with empty cells, so the next one starts at its first column.
  cells_.resize(rowEnd());
  ++done_;
}

CellGrid CellRows::finishAt(int rows) && {
  // Lowered before finish, whose resize then drops the cells of later rows.
  rows_ = std::clamp(rows, 0, rows_);
  done_ = std::min(done_, std::size_t(rows_));
  return std::move(*this).finish();
}

CellGrid CellRows::finish() && {
  // Adds empty cells for rows not written; the vector is then moved out, so this object is spent.
  cells_.resize(std::size_t(rows_) * std::size_t(cols_));
  CellGrid grid;
  grid.rows_ = rows_;
  grid.cols_ = cols_;
  grid.cells_ = std::move(cells_);
  return grid;
}
