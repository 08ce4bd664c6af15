#pragma once
// The panel a credits roll plays on. It shows one frame: an image with its
// top at some row of the panel, the background everywhere else. It keeps
// that frame until given another.
#include <QColor>
#include <QImage>
#include <QWidget>

class RollDisplay : public QWidget {
  Q_OBJECT
 public:
  explicit RollDisplay(QWidget* parent = nullptr);

  QColor background() const { return background_; }
  void setBackground(const QColor& color);

  // The image, unscaled, with its top-left corner at (0, top); top may lie
  // above or below the panel.
  void showFrame(const QImage& image, int top);
  // The background only.
  void clear();
  int frameTop() const { return top_; }

  // What the panel shows, at its size.
  QImage frame() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void paintFrame(QPainter& painter) const;
  QRect imageRect() const { return QRect(QPoint(0, top_), image_.size()); }

  QColor background_ = Qt::black;
  QImage image_;
  int top_ = 0;
};
