#pragma once
// The canvas on screen: draws the cells of the picture one glyph per cell,
// at a zoom. Nothing is kept in pixels: every paint draws the visible cells
// from the grid, and a written cell repaints only its own rectangle.
#include "canvas/ZoomedGlyphs.h"
#include "model/Picture.h"

#include <QWidget>
#include <cstdint>

class GlyphFont;
class QPainter;

class CanvasView : public QWidget, public PictureObserver {
  Q_OBJECT
 public:
  CanvasView(QWidget* parent, const Picture& picture, const GlyphFont& font);

  // The zoom in percent: 50, 100, 200, 300 or 400. Changing it repaints
  // the canvas; its size is the caller's to set.
  int Zoom() const { return zoom_; }
  void SetZoom(int percent);
  const GlyphFont& font() const { return font_; }

  // A cell's size and place on screen at the current zoom, in pixels.
  int cellPixelWidth() const;
  int cellPixelHeight() const;
  QRect cellRect(int row, int col) const;
  // Draws a run of codes from cell (row, col) rightwards, as the canvas
  // draws its cells at the current zoom, in the painter's pen colour.
  void drawCodes(QPainter& p, int row, int col, const std::uint8_t* codes, int count) const;

  // The part of the frame, in its pixels, that other controls leave in
  // sight; a written cell repaints no further. By default the whole frame.
  void SetShownArea(QRect area);

  // A move of the pointer to pos (canvas pixels) with buttons held, as the
  // mouse would report it: for a view that moved under a pointer at rest.
  void MoveUnder(QPointF pos, Qt::MouseButtons held);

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
  // canvas's top-left corner as at 100 %, whatever the zoom.
  void mouse(int kind, int button, float x, float y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void emitMouse(int kind, int button, QPointF pos);
  // The part of the canvas in sight. Asking to repaint beyond it would
  // repaint the controls that lie there, around or over the frame.
  QRect shownRect() const;
  QRect shownArea_;
  const CellGrid& grid_;
  const GlyphFont& font_;
  ZoomedGlyphs zoomed_;
  int zoom_ = 100;
  // A whole repaint is already due, so single cells need not ask for one;
  // rebuilding a large picture then costs no region bookkeeping per cell.
  bool wholePending_ = false;
  // The place in twips as set; the widget sits at the nearest pixel.
  double leftTwips_ = 0;
  double topTwips_ = 0;
};
