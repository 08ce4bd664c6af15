#pragma once
// A ruler along one edge of the canvas's frame: the numbers of the columns
// (across the top) or the rows (down the left), counted from 1, lined up
// with the cells as the canvas stands under it, the cell under the pointer
// marked.
#include <QWidget>
#include <optional>

class CanvasRuler : public QWidget {
  Q_OBJECT
 public:
  CanvasRuler(QWidget* parent, Qt::Orientation orientation);

  Qt::Orientation orientation() const { return orientation_; }
  // The first cell starts `offset` pixels along the ruler, each `cell` long,
  // `count` of them.
  void setCells(int offset, int cell, int count);
  // The cell to mark, counted from 1; none, or one off the picture, marks nothing.
  void setMarked(std::optional<int> index);
  std::optional<int> marked() const { return marked_; }
  // A cell's span along the ruler, across its whole thickness.
  QRect cellSpan(int index) const;
  // Every how many cells a number stands: the least of 1, 2, 5, 10, 20, 50 ...
  // at which numbers `labelLength` pixels long (gap included) do not meet.
  static int labelStep(int cellLength, int labelLength);
  int step() const;
  // Its width (a row ruler) or height (a column ruler), from the font and
  // the widest number it may show (the count's).
  int thickness() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int labelLength() const;
  Qt::Orientation orientation_;
  int offset_ = 0;
  int cell_ = 1;
  int count_ = 0;
  std::optional<int> marked_;
};
