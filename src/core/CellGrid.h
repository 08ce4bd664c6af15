#pragma once
// The picture's cells, rows by columns, indexed from 1. A cell is empty or
// holds one 8-bit code. Plain data: Picture owns the grid on screen and
// tells its observers what changed.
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

  // A fresh grid of empty cells; keeps the cells that still fit if asked.
  void resize(int rows, int cols, bool preserve);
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
  // Whether every cell of a run within the grid holds c.
  bool runHolds(const CellRun& run, CellChar c) const;
  // c into every cell of a run within the grid; whether any cell differed.
  bool fillRun(const CellRun& run, CellChar c);

  bool operator==(const CellGrid&) const = default;

 private:
  friend class CellRows;
  int rows_ = 0;
  int cols_ = 0;
  std::vector<CellChar> cells_;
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

 private:
  std::size_t rowEnd() const { return (done_ + 1) * std::size_t(cols_); }

  int rows_;
  int cols_;
  std::size_t done_ = 0;
  std::vector<CellChar> cells_;
};
