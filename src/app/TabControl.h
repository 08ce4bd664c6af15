#pragma once
// Pages on one row of tabs. Each page covers the whole control, tab strip
// included, so places on a page count from the control's top-left corner.
// Click carries the page that was current before the user picked another;
// setting Tab from the program raises no Click.
#include <QStringList>
#include <QTabBar>
#include <QVector>
#include <QWidget>

class TabControl : public QWidget {
  Q_OBJECT
 public:
  TabControl(QWidget* parent, const QStringList& captions);

  int Tab() const;
  void SetTab(int index);
  QString TabCaption(int index) const;
  QWidget* page(int index) const { return pages_.value(index); }
  QTabBar* strip() const { return bar_; }

 signals:
  void Click(int previousTab);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showPage(int index);
  QTabBar* bar_;
  QVector<QWidget*> pages_;
  int shown_ = 0;
  bool settingFromProgram_ = false;
};
