#pragma once
// The canvas on screen: draws the cells of the picture one glyph per cell.
// Nothing is kept in pixels: every paint draws the visible cells from the
// grid, and a written cell repaints only its own rectangle.
#include "model/Picture.h"

#include <QWidget>
#include <cstdint>

class GlyphFont;

class CanvasView : public QWidget, public PictureObserver {
  Q_OBJECT
 public:
  CanvasView(QWidget* parent, const Picture& picture, const GlyphFont& font);

  int cellPixelWidth() const;
  int cellPixelHeight() const;
  QRect cellRect(int row, int col) const;

  void cellChanged(int row, int col) override;
  void pictureReset() override;

  // Place and size within the frame, in twips.
  double Left() const;
  double Top() const;
  double Width() const;
  double Height() const;
  void SetLeft(double twips);
  void SetTop(double twips);
  void SetWidth(double twips);
  void SetHeight(double twips);

 signals:
  // kind 0 down, 1 move, 2 up; button 1 left, 2 right, 4 middle (a move
  // reports the held buttons added together); x, y in twips from the
  // canvas's top-left corner.
  void mouse(int kind, int button, float x, float y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void emitMouse(int kind, int button, const QMouseEvent* event);
  const CellGrid& grid_;
  const GlyphFont& font_;
  // A whole repaint is already due, so single cells need not ask for one;
  // rebuilding a large picture then costs no region bookkeeping per cell.
  bool wholePending_ = false;
  // The place in twips as set; the widget sits at the nearest pixel.
  double leftTwips_ = 0;
  double topTwips_ = 0;
};
