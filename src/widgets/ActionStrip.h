#pragma once
// A vertical strip of tool buttons, top to bottom in the order added, each
// showing one action: its picture, tooltip, checked and enabled state. The
// actions are made once elsewhere and shared with the keys and menus. When
// the strip is too short for them all, its last place holds a button whose
// menu offers the rest, as a tool bar's extension does.
#include <QWidget>
#include <vector>

class QAction;
class QToolButton;

class ActionStrip : public QWidget {
  Q_OBJECT
 public:
  explicit ActionStrip(QWidget* parent);

  // A button for the action, as long along the strip as its picture plus a
  // margin, or `length` pixels when given. It takes the action's object
  // name with "Button" added.
  QToolButton* addButton(QAction* action, int length = 0);
  // Space kept free above the first button (for a caption on the strip).
  void setTopMargin(int pixels);
  QToolButton* buttonFor(const QAction* action) const;
  // The button that offers the actions with no room, or null while all fit.
  QToolButton* moreButton() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Entry {
    QToolButton* button;
    int length;
  };
  void layoutButtons();
  std::vector<Entry> buttons_;
  int topMargin_ = 2;
  QToolButton* more_ = nullptr;
};
