/*
 * Stacks one button per action and moves those that don't fit into a menu. Adding a button,
 * changing the top margin and resizing all end in layoutButtons(), which works out the whole strip
 * afresh from buttons_ and the height. The buttons and the menu share the same QActions, so
 * checked and enabled states need no copying.
 */
#include "widgets/ActionStrip.h"

#include <QAction>
#include <QMenu>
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
  // An icon that lists no sizes keeps the 16 by 16 set above, which makes a button 24 long.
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

// isVisible() is also false while the strip itself is hidden, so this gives null then even if some
// actions have no room.
QToolButton* ActionStrip::moreButton() const { return more_ && more_->isVisible() ? more_ : nullptr; }

void ActionStrip::layoutButtons() {
  constexpr int kMoreLength = 16;
  const int w = std::max(1, width() - 2);
  // How many buttons fit whole, and whether the rest need the extension,
  // which then takes the place of as many as it must.
  int y = topMargin_;
  // With a margin of 2, buttons 24 long and a height of 60, two fit and y reaches 52. If a third
  // exists, the extension would end at 68, so the second gives way and the extension stands at 27.
  std::size_t shown = 0;
  while (shown < buttons_.size() && y + buttons_[shown].length <= height()) y += buttons_[shown++].length + 1;
  const bool overflow = shown < buttons_.size();
  if (overflow) {
    while (shown > 0 && y + kMoreLength > height()) y -= buttons_[--shown].length + 1;
  }
  // Hidden buttons keep their places past the end, in order.
  y = topMargin_;
  // Stays at the top margin when no button is shown.
  int moreAt = y;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const Entry& e = buttons_[i];
    e.button->setGeometry(1, y, w, e.length);
    e.button->setVisible(i < shown);
    y += e.length + 1;
    if (i + 1 == shown) moreAt = y;
  }
  y = moreAt;
  if (!overflow) {
    if (more_) more_->hide();
    return;
  }
  if (!more_) {
    more_ = new QToolButton(this);
    more_->setObjectName(QStringLiteral("moreButton"));
    more_->setAutoRaise(true);
    more_->setArrowType(Qt::DownArrow);
    more_->setPopupMode(QToolButton::InstantPopup);
    more_->setToolTip(QStringLiteral("More tools"));
    more_->setMenu(new QMenu(more_));
  }
  QMenu* menu = more_->menu();
  // clear() deletes only actions the menu owns; the shared ones are just taken out, ready to be
  // added again.
  menu->clear();
  for (std::size_t i = shown; i < buttons_.size(); ++i) menu->addAction(buttons_[i].button->defaultAction());
  more_->setGeometry(1, y, w, kMoreLength);
  more_->show();
}
