#pragma once
// The canvas in its frame, moved under it by two scroll bars, at a zoom.
// Where the canvas does not cover the frame a darker shade shows its edge.
// The wheel scrolls the view, Ctrl with the wheel zooms about the pointer.
#include "glyphs/GlyphTables.h"

#include <QWidget>
#include <optional>

class CanvasRuler;
class CanvasView;
class GlyphFont;
class Picture;
class QFrame;
class QScrollBar;

class CanvasPane : public QWidget {
  Q_OBJECT
 public:
  // The zoom steps in percent, smallest first: the view's least and most zoom.
  static constexpr int kZoomSteps[] = {25, 50, 100, 200, 300, 400, 600, 800};

  CanvasPane(QWidget* parent, Picture& picture, const GlyphFont& font);

  CanvasView* canvas() const { return canvas_; }
  QFrame* frame() const { return frame_; }
  QScrollBar* horizontalBar() const { return horizontal_; }
  QScrollBar* verticalBar() const { return vertical_; }

  int zoom() const;
  // Zooms to one of the steps (any other percent is ignored), keeping the
  // canvas point under anchor, in frame pixels, where it is on screen as far
  // as the bars allow; without an anchor, the point at the frame's centre.
  void setZoom(int percent, std::optional<QPoint> anchor = std::nullopt);
  // To the next step up or down; from a zoom between steps (after a fit),
  // the nearest step that way.
  // Any percent from the least to the most step, clamped to them (a zoom
  // the user types).
  void setAnyZoom(int percent);
  void zoomIn();
  void zoomOut();
  // The largest zoom, any percent between the least and the most step, at
  // which the whole picture shows in the frame (the least where none does),
  // about the frame's centre.
  void fitToWindow();
  bool canZoomIn() const;
  bool canZoomOut() const;

  // The font of the cells. Changing it resizes the canvas and keeps the
  // cell at the frame's top left (to the pixel of its glyph) where it is,
  // as far as the bars allow.
  glyph_tables::Face face() const;
  void setFace(glyph_tables::Face face);

  // The picture's dimensions changed: the canvas and the bars follow, and
  // the view goes back to the top left.
  void showFromTop();
  // The canvas and the bars sized to the picture, the view kept as far as
  // the bars allow.
  void fitToPicture();

  // A wheel turned over the view, at a place in frame pixels: scrolls by the
  // bars' small step per notch (Shift: sideways); with Ctrl it zooms one
  // step per notch about that place.
  void wheel(QPoint angleDelta, Qt::KeyboardModifiers modifiers, QPoint at);

  // Both off at first, the frame then as it always was: the picture at its
  // top left, both bars always there over its last column and row.
  // Centred, a picture smaller than the frame stands in its middle that
  // way, and a bar shows only where the picture is larger than the frame.
  void setCentred(bool on);
  bool centred() const { return centred_; }
  // Rulers of the column and row numbers along the frame's top and left,
  // marking the cell under the pointer.
  void setRulersShown(bool on);
  bool rulersShown() const { return rulersShown_; }
  CanvasRuler* columnRuler() const { return columnRuler_; }
  CanvasRuler* rowRuler() const { return rowRuler_; }

 signals:
  void zoomChanged(int percent);
  void faceChanged(glyph_tables::Face face);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();
  // The canvas where the bars (or the centring) put it, the rulers after it.
  void moveCanvas();
  bool classic() const { return !centred_ && !rulersShown_; }
  // What the frame holds in sight with no bar over it.
  QSize room() const;
  // Any percent from the least step to the most.
  void applyZoom(int percent, std::optional<QPoint> anchor);
  QFrame* frame_;
  CanvasView* canvas_;
  QScrollBar* horizontal_;
  QScrollBar* vertical_;
  CanvasRuler* columnRuler_;
  CanvasRuler* rowRuler_;
  bool centred_ = false;
  bool rulersShown_ = false;
  int wheelRest_ = 0;  // a wheel's turn toward the next zoom step, in eighths of a degree
};
