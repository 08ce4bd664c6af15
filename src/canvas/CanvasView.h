#pragma once
// The canvas on screen: draws the cells of the picture one glyph per cell,
// at a zoom. Nothing is kept in pixels: every paint draws the visible cells
// from the grid, and a written cell repaints only its own rectangle.
// Pointer events come out as the cells they fall in. A plain picture is
// drawn in the theme's two colours; a coloured one in its cells' own, in
// its own font if it has one, its blinking cells blinking.
#include "canvas/FrameClock.h"
#include "canvas/ZoomedGlyphs.h"
#include "glyphs/GlyphTables.h"
#include "core/Picture.h"
#include "core/Drawing.h"

#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class GlyphFont;
class QPainter;
class QTimer;
namespace grid_png {
class ArtStrike;
}

class CanvasView : public QWidget, public PictureObserver {
  Q_OBJECT
 public:
  // Shows the picture and follows its changes for as long as it lives.
  CanvasView(QWidget* parent, Picture& picture, const GlyphFont& font);
  ~CanvasView() override;

  // The zoom in percent, any from kMinZoom to kMaxZoom (held there).
  // Changing it repaints the canvas; its size is the caller's to set.
  static constexpr int kMinZoom = 25;
  static constexpr int kMaxZoom = 800;
  int zoom() const { return zoom_; }
  void setZoom(int percent);
  const GlyphFont& font() const { return *font_; }
  // The font of the cells, at its own size at 100 %. Changing it changes
  // the cells' size and repaints the canvas; its size is the caller's to set.
  glyph_tables::Face face() const;
  void setFace(glyph_tables::Face face);
  // The glyphs the cells are drawn with: a coloured picture's own font
  // when it has one, else the face's.
  const glyph_tables::Strike& strike() const;
  // The whole picture's size on screen at the current zoom.
  QSize pictureSize() const;

  // A cell's size and place on screen at the current zoom, in pixels: the
  // font's cell scaled and rounded to whole pixels (ZoomedGlyphs::cellSize),
  // the same for every cell, so cellRect and cellAt agree at every zoom.
  int cellWidth() const { return cell_.width(); }
  int cellHeight() const { return cell_.height(); }
  QRect cellRect(int row, int col) const;
  // The cell a point of the canvas falls in, counted from 1. Counts toward
  // zero, so anything less than a cell before the canvas is still cell 1,
  // and is held to 16-bit counts, so a far-off pointer cannot wrap around.
  drawing::Cell cellAt(QPointF pos) const;
  // Whether a point falls in the lower half of its cell's pixel rows (the
  // half-block brush's second pixel).
  bool lowerHalfAt(QPointF pos) const;
  // Of the pointer's last event on the canvas.
  bool pointerLowerHalf() const { return pointerLowerHalf_; }
  // Draws a run of codes from cell (row, col) rightwards, as the canvas
  // draws its cells at the current zoom, in the painter's pen colour.
  void drawCodes(QPainter& p, int row, int col, const std::uint8_t* codes, int count) const;

  // Cells written faster than the screen shows them repaint at most once a
  // display frame: the first write after a frame at once, the rest gathered
  // until the frame is over. Off, every write asks for its repaint at once
  // (for tests that count repaints write by write).
  void setFramePacing(bool on);
  // Asks now for the repaints gathered in this frame.
  void flushRepaints();
  static constexpr int kFrameMs = FrameClock::kFrameMs;
  // The frames the canvas repaints on; controls that follow the pointer
  // repaint on them too, in the same pass of the window's paint.
  FrameClock& frameClock() { return *frameClock_; }

  // The part of the parent, in its pixels, that other controls leave in
  // sight; a written cell repaints no further. By default all of it.
  void setShownArea(QRect area);

  // A move of the pointer to pos (canvas pixels) with buttons held, as the
  // mouse would report it: for a view that moved under a pointer at rest.
  void moveUnder(QPointF pos, Qt::MouseButtons held);

  void cellChanged(int row, int col) override;
  void areaChanged(int top, int left, int bottom, int right) override;
  void pictureReset() override;

  // ---- blink: without iCE colours, a cell whose background's high bit is
  // set shows its glyph and hides it (draws it in its background) by turns,
  // a phase every kBlinkMs, as the PC did. Only those cells repaint. No
  // timer runs for a plain picture, one without such cells, or while the
  // canvas is hidden or its window minimised. ----
  static constexpr int kBlinkMs = 229;  // 16 frames of the VGA's 70 Hz
  // Off, blinking cells show their glyphs steadily. On at first.
  void setBlinkEnabled(bool on);
  bool blinkEnabled() const { return blinkEnabled_; }
  // Whether blinking cells are in the phase that hides their glyphs.
  bool blinkHidden() const { return blinkHidden_; }
  bool blinkRunning() const;
  // The next phase, as the timer steps it.
  void stepBlink();

  // ---- guides, drawn over the cells and the overlay; both off at first ----
  // A thin line after a column (on that column's last pixel column), at
  // every zoom; nullopt for none. A change repaints only the lines' pixels.
  void setColumnGuide(std::optional<int> column);
  std::optional<int> columnGuide() const { return guide_; }
  // Thin lines between the cells (each cell's last pixel column and row),
  // shown from kGridZoom up while on.
  static constexpr int kGridZoom = 200;
  void setGridShown(bool shown);
  bool gridShown() const { return gridShown_; }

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
  std::optional<QRect> frame() const { return frame_; }
  // The text cursor's cell, shown or not (it blinks).
  void setTextCursor(std::optional<QPoint> cell, bool shown);

  // ---- the others drawing on the same picture: each one's cursor (an
  // outlined cell with their name beside it) and selection (a frame), in a
  // colour of their own. A change repaints only what moved. ----
  struct Peer {
    int id = 0;
    QString name;
    std::optional<QPoint> cursor;    // x the column, y the row, from 1
    std::optional<QRect> selection;  // in cells, as setFrame takes
    bool operator==(const Peer&) const = default;
  };
  void setPeers(std::vector<Peer> peers);
  const std::vector<Peer>& peers() const { return peers_; }
  // The colour a peer is drawn in, the same for an id on every canvas.
  static QColor peerColour(int id);
  // Where a peer's name stands, in canvas pixels (none without a cursor).
  QRect peerLabelRect(const Peer& peer) const;

 signals:
  void cellPressed(drawing::Cell cell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  // buttons: those held during the move.
  void cellMoved(drawing::Cell cell, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
  void cellReleased(drawing::Cell cell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  // The cells' size changed with the picture (a font of its own came or
  // went): the canvas's size is the caller's to set again.
  void cellSizeChanged();
  // The picture became coloured or plain, or its look changed.
  void lookChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The picture's look as last drawn; a new one rebuilds what hangs on it
  // (and says so).
  bool followLook();
  void useStrike();
  void makeShades();
  // Whether any cell of rows top..bottom, columns left..right blinks.
  bool blinksIn(int top, int left, int bottom, int right) const;
  void blinkingWritten(int top, int left, int bottom, int right);
  bool blinkApplies() const;
  void updateBlinkTimer();
  std::shared_ptr<const colour::Look> look_;
  std::unique_ptr<grid_png::ArtStrike> artStrike_;  // a look's own font
  ZoomedGlyphs::Shades shades_{};
  bool blinkEnabled_ = true;
  bool blinkHidden_ = false;
  bool mayBlink_ = false;  // some cell may blink; false only when none does
  bool mapped_ = false;    // shown by the window system
  QTimer* blinkTimer_ = nullptr;
  QPointer<QWidget> watchedWindow_;

  // Overlay drawing and repaints (CanvasView_Overlay.cpp).
  void paintOverlay(QPainter& p, const QRect& r);
  void paintGuides(QPainter& p, const QRect& r);
  // The others' marks (CanvasView_Peers.cpp).
  void paintPeers(QPainter& p, const QRect& r);
  void updatePeer(const Peer& peer);
  std::vector<Peer> peers_;
  QRect guideRect(int column) const;
  std::optional<int> guide_;
  bool gridShown_ = false;
  void updateCells(const QRect& cells);
  std::vector<OverlayCell> preview_;
  std::vector<QRect> previewRuns_;  // its cells as rectangles, to repaint
  const CellGrid* floating_ = nullptr;
  QPoint floatingAt_;
  std::optional<QRect> frame_;
  std::optional<QPoint> cursor_;
  bool cursorShown_ = false;
  // The part of the canvas in sight. Asking to repaint beyond it would
  // repaint the controls that lie there, around or over the frame.
  QRect shownRect() const;
  QRect shownArea_;
  Picture& picture_;
  const CellGrid& grid_;
  const GlyphFont* font_;
  ZoomedGlyphs zoomed_;
  int zoom_ = 100;
  QSize cell_;
  // A whole repaint is already due, so single cells need not ask for one;
  // rebuilding a large picture then costs no region bookkeeping per cell.
  bool wholePending_ = false;
  // Repaints of written cells, held until the frame is over.
  void repaintLater(const QRect& r);
  bool pacing_ = true;
  QRegion held_;
  QRect gathered_;          // the latest writes, not yet in held_
  qint64 gatheredArea_ = 0;  // what they cover, counted write by write
  FrameClock* frameClock_ = nullptr;
  bool pointerLowerHalf_ = false;
};
