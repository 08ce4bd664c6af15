#pragma once
// A vertical strip of tool buttons, top to bottom in the order added, each
// showing one action: its picture, tooltip, checked and enabled state. The
// actions are made once elsewhere and shared with the keys and menus.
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
};
