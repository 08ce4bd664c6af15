#pragma once
// Keeps widgets where they stood against the edges of their parent they
// follow, as the parent grows or shrinks from the size it was laid out for.
// A widget that follows both edges of a direction grows with its parent;
// one that follows only the far edge (right, bottom) moves with it; one that
// follows only the near edge stays.
#include <QObject>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

class Anchors : public QObject {
 public:
  explicit Anchors(QObject* owner) : QObject(owner) {}

  // w keeps its geometry as it is now while its parent is `laidOutFor`
  // large, and follows `edges` of it from there. Placed at once.
  void follow(QWidget* w, Qt::Edges edges, QSize laidOutFor);

  // Where a widget laid out at `start` within a parent of size `from`
  // stands within the parent at size `to`.
  static QRect place(QRect start, Qt::Edges edges, QSize from, QSize to);

  // Off, w is left to whatever else places it (a layout, another parent);
  // on again, it is back where it follows its parent from.
  void setFollowing(QWidget* w, bool on);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Follower {
    QWidget* widget;
    QRect start;
    Qt::Edges edges;
    QSize from;
    bool on = true;
  };
  void placeAll();
  std::vector<Follower> followers_;
};
