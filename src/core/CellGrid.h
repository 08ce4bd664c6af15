#pragma once
// The picture's cells, rows by columns, indexed from 1. A cell is empty or
// holds one 8-bit code. A coloured grid also holds an attribute a cell (as
// PC text mode: foreground in the low four bits, background in the high
// four) and the look it is drawn with; a plain grid has neither, and costs
// nothing for them. Plain data: Picture owns the grid on screen and tells
// its observers what changed.
#include "core/ColourLook.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

using CellChar = std::optional<std::uint8_t>;

// Cells first to last of one row, both included.
struct CellRun {
  int row = 0;
  int first = 0;
  int last = 0;
  bool operator==(const CellRun&) const = default;
};

// A run and the code its cells take.
struct CodedRun {
  CellRun run;
  CellChar code;
  bool operator==(const CodedRun&) const = default;
};

class CellGrid {
 public:
  CellGrid() = default;
  CellGrid(int rows, int cols) { resize(rows, cols, false); }

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  std::size_t cellCount() const { return cells_.size(); }
  bool contains(int row, int col) const { return row >= 1 && row <= rows_ && col >= 1 && col <= cols_; }
  CellChar at(int row, int col) const { return cells_[index(row, col)]; }
  // Cells firstCol to lastCol of a row as codes, empty cells as spaces; for
  // fast text rendering.
  void copyRow(int row, int firstCol, int lastCol, std::uint8_t* out) const;
  // The last column from firstCol to lastCol whose cell is not empty;
  // firstCol - 1 when all are.
  int lastFilled(int row, int firstCol, int lastCol) const;

  // A fresh grid of empty cells (in the default colours); keeps the cells
  // that still fit if asked.
  void resize(int rows, int cols, bool preserve);

  // Whether the grid holds colours.
  bool coloured() const { return look_ != nullptr; }
  // The look of a coloured grid; the default one for a plain grid.
  const colour::Look& look() const;
  const std::shared_ptr<const colour::Look>& sharedLook() const { return look_; }
  // Colours for every cell, each in the default pair where the grid had
  // none, drawn with look; or, given none, a plain grid (the colours gone).
  void setLook(std::shared_ptr<const colour::Look> look);
  void setLook(colour::Look look) { setLook(std::make_shared<const colour::Look>(std::move(look))); }
  // A plane of attributes, one a cell in index order, and the look: false,
  // and no change, when the plane is not the grid's size.
  bool setColours(std::vector<std::uint8_t> attributes, colour::Look look);
  // A cell's attribute; the default one in a plain grid.
  std::uint8_t attributeAt(int row, int col) const { return attributeAtIndex(index(row, col)); }
  std::uint8_t attributeAtIndex(std::size_t i) const { return look_ ? attrs_[i] : colour::kDefaultAttribute; }
  // Ignored in a plain grid.
  void setAttributeAtIndex(std::size_t i, std::uint8_t a) {
    if (look_) attrs_[i] = a;
  }
  void setAttribute(int row, int col, std::uint8_t a) {
    if (look_ && contains(row, col)) attrs_[index(row, col)] = a;
  }
  // A coloured row's attributes from column 1; null in a plain grid.
  const std::uint8_t* rowAttributes(int row) const { return look_ ? attrs_.data() + index(row, 1) : nullptr; }
  // What the attribute plane takes: 0 for a plain grid.
  std::size_t attributeBytes() const { return attrs_.size(); }
  // Writes one cell; outside the grid nothing happens.
  void set(int row, int col, CellChar c) {
    if (contains(row, col)) cells_[index(row, col)] = c;
  }

  // Cells in row-major order, from 0.
  std::size_t index(int row, int col) const { return std::size_t(row - 1) * std::size_t(cols_) + std::size_t(col - 1); }
  CellChar atIndex(std::size_t i) const { return cells_[i]; }
  void setAtIndex(std::size_t i, CellChar c) { cells_[i] = c; }
  // A row's cells from column 1, for scans along it.
  const CellChar* rowCells(int row) const { return cells_.data() + index(row, 1); }
  // The same to write along; a coloured row's attributes likewise (null in a plain grid).
  CellChar* rowCellsForWrite(int row) { return cells_.data() + index(row, 1); }
  std::uint8_t* rowAttributesForWrite(int row) { return look_ ? attrs_.data() + index(row, 1) : nullptr; }
  // Whether every cell of a run within the grid holds c.
  bool runHolds(const CellRun& run, CellChar c) const;
  // c into every cell of a run within the grid; whether any cell differed.
  bool fillRun(const CellRun& run, CellChar c);
  // a into every cell of a run within a coloured grid; whether any differed.
  bool fillAttributes(const CellRun& run, std::uint8_t a);
  // How many cells from index i on, at most n, hold what cell i holds.
  std::size_t sameFrom(std::size_t i, std::size_t n) const;
  // How many attributes from index i on, at most n, equal cell i's; n in a
  // plain grid.
  std::size_t sameAttributesFrom(std::size_t i, std::size_t n) const;

  // Equal cells, colours and looks.
  bool operator==(const CellGrid& other) const;

 private:
  friend class CellRows;
  int rows_ = 0;
  int cols_ = 0;
  std::vector<CellChar> cells_;
  std::vector<std::uint8_t> attrs_;  // empty unless coloured
  std::shared_ptr<const colour::Look> look_;
};

// A grid written once, row after row, as a file is read: each cell is made
// as it is written, so a large picture is not first made of empty cells
// only to be written over.
class CellRows {
 public:
  CellRows(int rows, int cols);

  // The next row: codes from column 1, count of them (at most the columns),
  // the rest empty.
  void append(const std::uint8_t* codes, int count);
  // The next row a cell at a time: put its codes, then end it.
  void put(std::uint8_t code) {
    if (done_ < std::size_t(rows_) && cells_.size() < rowEnd()) cells_.emplace_back(code);
  }
  void endRow();
  // The grid; rows not written are empty.
  CellGrid finish() &&;
  // The grid of its first rows alone (at most the rows it was made for).
  CellGrid finishAt(int rows) &&;

 private:
  std::size_t rowEnd() const { return (done_ + 1) * std::size_t(cols_); }

  int rows_;
  int cols_;
  std::size_t done_ = 0;
  std::vector<CellChar> cells_;
};
