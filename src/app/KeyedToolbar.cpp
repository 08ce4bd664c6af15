/*
 * Stacks tool buttons down a strip and keeps their checked state apart from what Qt shows.
 * checked_ is the truth and the widget follows it: a click is undone on the widget and reported by
 * key, and the owner then sets the state. Adding a button, a new margin or a resize lays the strip
 * out again.
 */
#include "app/KeyedToolbar.h"

#include <QToolButton>
#include <algorithm>

void KeyedToolbar::Button::SetChecked(bool on) {
  checked_ = on;
  if (widget_) widget_->setChecked(on);
}

KeyedToolbar::KeyedToolbar(QWidget* parent) : QWidget(parent) {}

KeyedToolbar::Button& KeyedToolbar::AddButton(const QString& key, const QString& tooltip, const QIcon& picture,
                                              int groupId, int width) {
  auto b = std::make_unique<Button>();
  b->key_ = key;
  b->group_ = groupId;
  auto* w = new QToolButton(this);
  w->setCheckable(true);
  w->setAutoRaise(true);
  w->setToolTip(tooltip);
  w->setIcon(picture);
  // A picture made for several pixel ratios lists each size; the smallest is its logical one.
  QSize iconSize(16, 16);
  const QList<QSize> sizes = picture.availableSizes();
  if (!sizes.isEmpty())
    iconSize = *std::min_element(sizes.begin(), sizes.end(),
                                 [](QSize l, QSize r) { return l.width() * l.height() < r.width() * r.height(); });
  w->setIconSize(iconSize);
  b->length_ = width > 0 ? width : iconSize.height() + 8;
  b->widget_ = w;
  // The Button lives on the heap, so this pointer stays valid for the click handler when buttons_
  // grows.
  Button* raw = b.get();
  connect(w, &QToolButton::clicked, this, [this, raw] {
    raw->widget_->setChecked(raw->checked_);  // state follows the owner, not the click
    emit ButtonClick(0, raw->key_);
  });
  buttons_.push_back(std::move(b));
  // A child added to a bar already on screen stays hidden until shown.
  w->show();
  layoutButtons();
  return *raw;
}

void KeyedToolbar::SetTopMargin(int pixels) {
  topMargin_ = pixels;
  layoutButtons();
}

KeyedToolbar::Button* KeyedToolbar::ButtonByKey(const QString& key) {
  for (auto& b : buttons_)
    if (b->key_.compare(key, Qt::CaseInsensitive) == 0) return b.get();
  return nullptr;
}

void KeyedToolbar::SetCheckByKey(const QString& key) {
  Button* b = ButtonByKey(key);
  if (!b) return;
  // Group 0 means no group: such a button is checked without unchecking others.
  if (b->group_ != 0)
    for (auto& other : buttons_)
      if (other.get() != b && other->group_ == b->group_) other->SetChecked(false);
  b->SetChecked(true);
}

void KeyedToolbar::Update() {
  for (auto& b : buttons_) b->widget_->setChecked(b->checked_);
  update();
}

void KeyedToolbar::resizeEvent(QResizeEvent*) { layoutButtons(); }

// With the margin of 2 and two buttons 24 long, the tops are at 2 and 27, one pixel between them.
void KeyedToolbar::layoutButtons() {
  int y = topMargin_;
  for (auto& b : buttons_) {
    b->widget_->setGeometry(1, y, qMax(1, width() - 2), b->length_);
    y += b->length_ + 1;
  }
}
