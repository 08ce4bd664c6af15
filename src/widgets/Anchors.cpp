#include "widgets/Anchors.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

QRect Anchors::place(QRect start, Qt::Edges edges, QSize from, QSize to) {
  const int dx = to.width() - from.width();
  const int dy = to.height() - from.height();
  QRect r = start;
  if (edges & Qt::RightEdge) {
    if (edges & Qt::LeftEdge) r.setWidth(qMax(0, r.width() + dx));
    else r.moveLeft(r.left() + dx);
  }
  if (edges & Qt::BottomEdge) {
    if (edges & Qt::TopEdge) r.setHeight(qMax(0, r.height() + dy));
    else r.moveTop(r.top() + dy);
  }
  return r;
}

void Anchors::follow(QWidget* w, Qt::Edges edges, QSize laidOutFor) {
  QWidget* parent = w->parentWidget();
  bool watched = false;
  for (const Follower& f : followers_) watched = watched || f.widget->parentWidget() == parent;
  followers_.push_back({w, w->geometry(), edges, laidOutFor});
  if (!watched) parent->installEventFilter(this);
  w->setGeometry(place(w->geometry(), edges, laidOutFor, parent->size()));
}

void Anchors::setFollowing(QWidget* w, bool on) {
  for (Follower& f : followers_) {
    if (f.widget != w) continue;
    f.on = on;
    if (on) w->setGeometry(place(f.start, f.edges, f.from, w->parentWidget()->size()));
  }
}

bool Anchors::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize) placeAll();
  return QObject::eventFilter(watched, event);
}

// All of them, in the order they were placed: a hidden page has its size
// but gets its resize only when shown, and the controls on it are placed
// from its size at once, as those of the page in sight are.
void Anchors::placeAll() {
  for (const Follower& f : followers_)
    if (f.on) f.widget->setGeometry(place(f.start, f.edges, f.from, f.widget->parentWidget()->size()));
}
