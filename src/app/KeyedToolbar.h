#pragma once
// A vertical strip of keyed buttons. Keys are matched without regard to
// letter case; the click signal carries the key as the button was made.
// Buttons sharing a nonzero group are exclusive. A click changes no checked
// state by itself: the bar's owner checks what it wants, then calls Update.
#include <QIcon>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QToolButton;

class KeyedToolbar : public QWidget {
  Q_OBJECT
 public:
  class Button {
   public:
    const QString& Key() const { return key_; }
    int GroupId() const { return group_; }
    bool Checked() const { return checked_; }
    void SetChecked(bool on);
    // The button as shown on the bar.
    QToolButton* Widget() const { return widget_; }

   private:
    friend class KeyedToolbar;
    QToolButton* widget_ = nullptr;
    QString key_;
    int group_ = 0;
    int length_ = 0;  // pixels along the strip
    bool checked_ = false;
  };

  explicit KeyedToolbar(QWidget* parent);

  // Buttons go top to bottom in the order added. width is the button's
  // height along the strip in pixels, 0 for the picture's size.
  Button& AddButton(const QString& key, const QString& tooltip, const QIcon& picture, int groupId, int width = 0);
  // Space kept free above the first button (for a caption label on the bar).
  void SetTopMargin(int pixels);

  // Check by key: shows the button checked, unchecking its group's others.
  void SetCheckByKey(const QString& key);
  // Button by key; nullptr when no button has it.
  Button* ButtonByKey(const QString& key);
  // Shows the current checked states.
  void Update();
  int ButtonCount() const { return int(buttons_.size()); }
  Button& ButtonAt(int i) { return *buttons_[i]; }

 signals:
  void ButtonClick(int first, const QString& key);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layoutButtons();
  std::vector<std::unique_ptr<Button>> buttons_;
  int topMargin_ = 2;
};
