/*
 * Keeps Max and the two step sizes as given for reading back, while QScrollBar itself gets values
 * clamped to what it can use.
 */
#include "canvas/ScrollBar.h"

FormsScrollBar::FormsScrollBar(Qt::Orientation o, QWidget* parent) : QScrollBar(o, parent) {
  setRange(0, 0);
  setEnabled(false);
  connect(this, &QScrollBar::valueChanged, this, [this](int v) { emit Change(v); });
}

void FormsScrollBar::SetMax(std::int32_t v) {
  max_ = v;
  // A Max of -200 gives the range 0 to 0. Lowering Max below Value pulls Value down and so raises
  // Change.
  setRange(0, v > 0 ? v : 0);
  setEnabled(v > 0);
}

void FormsScrollBar::SetSmallChange(std::int32_t v) {
  small_ = v;
  setSingleStep(v > 0 ? v : 1);
}

void FormsScrollBar::SetLargeChange(std::int32_t v) {
  large_ = v;
  setPageStep(v > 0 ? v : 1);
}

void FormsScrollBar::SetValue(std::int32_t v) { setValue(v); }
