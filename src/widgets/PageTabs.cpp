/*
 * Keeps a tab bar and one widget per caption in step, showing just the current page. Changes of
 * tab arrive through currentChanged, whether made by the user or by setCurrentPage(), and a flag
 * tells the two apart.
 */
#include "widgets/PageTabs.h"

#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>

PageTabs::PageTabs(QWidget* parent, const QStringList& captions) : QWidget(parent), bar_(new QTabBar(this)) {
  bar_->setDrawBase(false);
  bar_->setExpanding(false);
  for (const QString& c : captions) {
    bar_->addTab(c);
    auto* page = new QWidget(this);
    page->hide();
    pages_.append(page);
  }
  connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
    // Read before showPage() overwrites shown_.
    const int previous = shown_;
    showPage(index);
    if (!settingFromProgram_) emit pagePicked(previous);
  });
  // The first tab became current before the connection existed, so its page is shown here.
  showPage(bar_->currentIndex());
  bar_->raise();
}

int PageTabs::currentPage() const { return bar_->currentIndex(); }

void PageTabs::setCurrentPage(int index) {
  // currentChanged fires inside setCurrentIndex, so the flag need only span that call.
  settingFromProgram_ = true;
  bar_->setCurrentIndex(index);
  settingFromProgram_ = false;
}

QString PageTabs::caption(int index) const { return bar_->tabText(index); }

void PageTabs::showPage(int index) {
  for (int i = 0; i < pages_.size(); ++i) pages_[i]->setVisible(i == index);
  shown_ = index;
  bar_->raise();
}

void PageTabs::resizeEvent(QResizeEvent*) {
  for (QWidget* p : pages_) p->setGeometry(rect());
  bar_->move(0, 0);
  bar_->resize(bar_->sizeHint().boundedTo(size()));
  bar_->raise();
}

void PageTabs::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionTabWidgetFrame frame;
  frame.initFrom(this);
  // The frame starts one pixel above the strip's bottom, so the tabs overlap its top edge.
  frame.rect = rect().adjusted(0, bar_->sizeHint().height() - 1, 0, 0);
  frame.tabBarSize = bar_->sizeHint();
  frame.shape = QTabBar::RoundedNorth;
  p.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}
