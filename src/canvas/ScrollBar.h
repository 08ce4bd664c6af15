#pragma once
// A scroll bar with the values the canvas view sets: Min (always 0), Max,
// SmallChange, LargeChange and Value, all in twips. A Max of 0 or less
// offers nothing to scroll.
#include <QScrollBar>
#include <cstdint>

class FormsScrollBar : public QScrollBar {
  Q_OBJECT
 public:
  FormsScrollBar(Qt::Orientation o, QWidget* parent);

  std::int32_t Min() const { return 0; }
  std::int32_t Max() const { return max_; }
  std::int32_t SmallChange() const { return small_; }
  std::int32_t LargeChange() const { return large_; }
  std::int32_t Value() const { return value(); }
  void SetMax(std::int32_t v);
  void SetSmallChange(std::int32_t v);
  void SetLargeChange(std::int32_t v);
  void SetValue(std::int32_t v);

 signals:
  // Raised whenever Value changes, by the user or by the program.
  void Change(std::int32_t value);

 private:
  std::int32_t max_ = 0;
  std::int32_t small_ = 1;
  std::int32_t large_ = 1;
};
