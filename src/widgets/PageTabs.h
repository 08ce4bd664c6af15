#pragma once
// Pages on one row of tabs. Each page covers the whole control, tab strip
// included, so places on a page count from the control's top-left corner.
// pagePicked carries the page that was current before the user picked
// another; a page set from the program raises no pagePicked.
#include <QStringList>
#include <QTabBar>
#include <QVector>
#include <QWidget>

class PageTabs : public QWidget {
  Q_OBJECT
 public:
  PageTabs(QWidget* parent, const QStringList& captions);

  int currentPage() const;
  void setCurrentPage(int index);
  QString caption(int index) const;
  QWidget* page(int index) const { return pages_.value(index); }
  QTabBar* tabBar() const { return bar_; }

 signals:
  void pagePicked(int previous);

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
