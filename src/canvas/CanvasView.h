#pragma once
// The canvas on screen: draws the cells of the picture one glyph per cell.
// Nothing is kept in pixels: every paint draws the visible cells from the
// grid, and a written cell repaints only its own rectangle.
#include "model/Picture.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class GlyphFont;

class CanvasView : public QWidget, public PictureObserver {
  Q_OBJECT
 public:
  CanvasView(QWidget* parent, const Picture& picture, const GlyphFont& font);

  int cellPixelWidth() const;
  int cellPixelHeight() const;
  QRect cellRect(int row, int col) const;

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
  // canvas's top-left corner.
  void mouse(int kind, int button, float x, float y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void emitMouse(int kind, int button, const QMouseEvent* event);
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
  const CellGrid& grid_;
  const GlyphFont& font_;
  // A whole repaint is already due, so single cells need not ask for one;
  // rebuilding a large picture then costs no region bookkeeping per cell.
  bool wholePending_ = false;
  // The place in twips as set; the widget sits at the nearest pixel.
  double leftTwips_ = 0;
  double topTwips_ = 0;
};
