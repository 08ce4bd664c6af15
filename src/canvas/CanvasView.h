#pragma once
// The canvas on screen: draws the cells of the picture one glyph per cell,
// at a zoom. Nothing is kept in pixels: every paint draws the visible cells
// from the grid, and a written cell repaints only its own rectangle.
#include "canvas/ZoomedGlyphs.h"
#include "model/Picture.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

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
  void areaChanged(int top, int left, int bottom, int right) override;
  void pictureReset() override;

  // ---- overlay: what the tools show over the cells, not in the grid ----
  // Each change repaints only the cells it touches.
  struct OverlayCell {
    int row, col;
    CellChar code;
  };
  // A line's or a box's preview, drawn over the cells it would write.
  void setPreview(std::vector<OverlayCell> cells);
  // A block floating over the picture with its top-left cell at (top, left);
  // nullptr for none. The block must live until it is replaced.
  void setFloating(const CellGrid* block, int top, int left);
  // The dashed frame around a rectangle of cells (corners included).
  void setFrame(std::optional<QRect> cells);
  // The text cursor's cell, shown or not (it blinks).
  void setCursor(std::optional<QPoint> cell, bool shown);
  // The keyboard modifiers of the last mouse event.
  Qt::KeyboardModifiers mouseModifiers() const { return mouseModifiers_; }
  // Keys pressed while the canvas has the focus go here first; true takes one.
  std::function<bool(QKeyEvent*)> keyHandler;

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
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void emitMouse(int kind, int button, QPointF pos, Qt::KeyboardModifiers modifiers);
  // Overlay drawing and repaints (CanvasView_Overlay.cpp).
  void paintOverlay(QPainter& p, const QRect& r);
  void updateCells(const QRect& cells);
  std::vector<OverlayCell> preview_;
  std::vector<QRect> previewRuns_;  // its cells as rectangles, to repaint
  const CellGrid* floating_ = nullptr;
  QPoint floatingAt_;
  std::optional<QRect> frame_;
  std::optional<QPoint> cursor_;
  bool cursorShown_ = false;
  Qt::KeyboardModifiers mouseModifiers_;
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
