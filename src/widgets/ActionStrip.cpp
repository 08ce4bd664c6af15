#include "widgets/ActionStrip.h"

#include <QAction>
#include <QToolButton>
#include <algorithm>

ActionStrip::ActionStrip(QWidget* parent) : QWidget(parent) {}

QToolButton* ActionStrip::addButton(QAction* action, int length) {
  auto* button = new QToolButton(this);
  button->setAutoRaise(true);
  button->setDefaultAction(action);
  button->setObjectName(action->objectName() + QStringLiteral("Button"));
  // A picture made for several pixel ratios lists each size; the smallest is its logical one.
  QSize iconSize(16, 16);
  const QList<QSize> sizes = action->icon().availableSizes();
  if (!sizes.isEmpty())
    iconSize = *std::min_element(sizes.begin(), sizes.end(),
                                 [](QSize l, QSize r) { return l.width() * l.height() < r.width() * r.height(); });
  button->setIconSize(iconSize);
  buttons_.push_back({button, length > 0 ? length : iconSize.height() + 8});
  button->show();
  layoutButtons();
  return button;
}

void ActionStrip::setTopMargin(int pixels) {
  topMargin_ = pixels;
  layoutButtons();
}

QToolButton* ActionStrip::buttonFor(const QAction* action) const {
  for (const Entry& e : buttons_)
    if (e.button->defaultAction() == action) return e.button;
  return nullptr;
}

void ActionStrip::resizeEvent(QResizeEvent*) { layoutButtons(); }

void ActionStrip::layoutButtons() {
  int y = topMargin_;
  for (const Entry& e : buttons_) {
    e.button->setGeometry(1, y, std::max(1, width() - 2), e.length);
    y += e.length + 1;
  }
}
