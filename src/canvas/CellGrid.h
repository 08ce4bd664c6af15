#pragma once
// The picture's cells, rows by columns, indexed from 1. A cell is empty or
// holds one 8-bit code. Knows nothing of widgets; whoever shows the grid
// listens through GridObserver for the cells that changed.
#include <cstdint>
#include <optional>
#include <vector>

using CellChar = std::optional<std::uint8_t>;

class GridObserver {
 public:
  virtual ~GridObserver() = default;
  virtual void cellChanged(int row, int col) = 0;
  // Dimensions changed or every cell was replaced.
  virtual void gridReset() = 0;
};

class CellGrid {
 public:
  // The most cells one picture may hold (4096 by 4096).
  static constexpr std::int64_t kMaxCells = 16'777'216;

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  bool contains(int row, int col) const { return row >= 1 && row <= rows_ && col >= 1 && col <= cols_; }
  CellChar at(int row, int col) const { return cells_[index(row, col)]; }
  // Cells firstCol to lastCol of a row as codes, empty cells as spaces; for
  // fast text rendering.
  void copyRow(int row, int firstCol, int lastCol, std::uint8_t* out) const;

  // A fresh grid of empty cells; keeps the cells that still fit if asked.
  void resize(int rows, int cols, bool preserve);
  // Writes one cell; outside the grid nothing happens.
  void set(int row, int col, CellChar c);

  void setObserver(GridObserver* o) { observer_ = o; }

 private:
  std::size_t index(int row, int col) const { return std::size_t(row - 1) * std::size_t(cols_) + std::size_t(col - 1); }
  int rows_ = 0;
  int cols_ = 0;
  std::vector<CellChar> cells_;
  GridObserver* observer_ = nullptr;
};
