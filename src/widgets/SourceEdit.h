#pragma once
// The Source page's text box: holds 8-bit codes and shows them as their code page
// 437 glyphs. A CR LF pair is a line break; every other code, a lone CR or
// LF included, is one glyph. Whatever enters the box is turned into glyphs
// on the way in (a character with no code becomes "?"), and every way of
// breaking a line gives the box's own break, so the box only ever holds what
// codes() can give back byte for byte.
//
// The picture itself goes in and out a row a line (setPicture, picture()),
// so no code, 13 before 10 included, is ever taken for a line break.
#include "canvas/ZoomedGlyphs.h"
#include "core/CellGrid.h"
#include "glyphs/GlyphTables.h"

#include <QByteArray>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <functional>
#include <optional>
#include <vector>

// A layout of one row a block that lays a row out whole only when it is
// asked to (wanted): every other row is one line of the font's cell height,
// as wide as its cells, measured without laying its text out. Laying out a
// row of 32767 cells costs a frame; a page of them, many.
class RowLayout : public QPlainTextDocumentLayout {
  Q_OBJECT
 public:
  // How a row not laid out yet is laid out when asked for: measured only,
  // laid out whole, or laid out whole with its shaped text kept (the
  // cursor's row, whose line the cursor asks for its place again and again).
  enum class Lay { Measured, Whole, Kept };
  using Wanted = std::function<Lay(const QTextBlock&)>;
  RowLayout(QTextDocument* document, Wanted wanted);
  QRectF blockBoundingRect(const QTextBlock& block) const override;
  QSizeF documentSize() const override;
  // Lays the row out whole, as the text box's own layout would.
  void layOut(const QTextBlock& block);
  void layOut(const QTextBlock& block, Lay lay) const;
  // The font's cell: its advance and the height of a line.
  qreal advance() const;
  qreal lineHeight() const;
  qreal ascent() const;
  // Forgets the widths measured so far: the text was filled in anew.
  void forgetWidths() { widest_ = 0; }

 private:
  void measure() const;
  Wanted wanted_;
  mutable QFont measured_;
  mutable bool known_ = false;
  mutable qreal advance_ = 0, height_ = 0, ascent_ = 0;
  mutable qreal widest_ = 0;  // the widest row measured without its layout
};

class SourceEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit SourceEdit(QWidget* parent);

  // The text as codes, lines joined by CR LF.
  QByteArray codes() const;
  // Fills the box from the program: no edited(), and nothing to undo.
  void setCodes(const QByteArray& codes);
  // Fills the box with a picture, a row a line, empty cells as spaces.
  void setPicture(const CellGrid& grid);
  // The picture the text makes: a row a line, as wide as its longest line,
  // short lines padded with empty cells. rows and cols get its size; none
  // when the picture would be too large.
  std::optional<CellGrid> picture(qint64* rows = nullptr, qint64* cols = nullptr) const;

  // The box's display form of some codes, and back.
  static QString toDisplay(const QByteArray& bytes);
  static QByteArray fromDisplay(const QString& shown);
  // Outside text (typed, pasted, dropped) as the box will hold it: line
  // breaks of any convention become the box's line break, every other
  // character the glyph of its code as cp437::map gives it.
  static QString fromOutside(const QString& text);

  // The face the text is shown in and its zoom, in percent of the face's
  // own size. Without a face (at first) the box keeps its first font
  // (Terminus's 12 pixels) at 100 % and Ctrl with the wheel scrolls as
  // elsewhere. With one, the text is laid out in cells of the face and its
  // glyphs drawn from the face's strike, as the canvas draws them; it zooms
  // by its steps, and the text cursor stands still rather than blinking.
  std::optional<glyph_tables::Face> face() const { return face_; }
  void setFace(std::optional<glyph_tables::Face> face);
  int zoom() const { return zoom_; }
  // One of the face's steps; any other percent is ignored.
  void setZoom(int percent);
  void zoomIn();
  void zoomOut();
  bool canZoomIn() const;
  bool canZoomOut() const;
  // The zooms at which a face's glyphs stay whole pixels: whole multiples.
  static std::vector<int> zoomSteps(glyph_tables::Face face);

 signals:
  // Every change the user makes to the text: typing, pasting, dropping,
  // cutting, undoing and redoing. setCodes is not one.
  void edited();
  // An edit of the user's made a text that fitted too large for a picture,
  // rows by cols.
  void tooLarge(qint64 rows, qint64 cols);
  void zoomChanged(int percent);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool viewportEvent(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  // A dragged file is the window's to open, not text for the box.
  void dragEnterEvent(QDragEnterEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  void applyFont();
  void noteChange(int position, int added);
  void checkSize();
  void paintGlyphs(const QRect& area);
  void paintRowsNotLaidOut(const QRect& area);
  // A line of text shown: its place in the viewport and the columns it holds.
  struct ShownLine {
    QString text;  // its row's
    int blockStart = 0;
    int first = 0, last = 0;  // its columns, last past the end
    qreal top = 0, left = 0, height = 0, advance = 0;
    bool endsBlock = false;
  };
  // Each line the area shows, rows not laid out as one line of cells;
  // laidOutToo false leaves out the rows laid out.
  template <typename Show>
  void forEachShownLine(const QRect& area, Show&& show, bool laidOutToo) const;
  RowLayout::Lay wantsLayout(const QTextBlock& block) const;
  QTextCursor kept_;  // on the long row whose shaped text is kept: the cursor's
  void keepColumn(int x, QTextCursor::MoveMode mode);
  // The cursor's place across, kept from row to row as the box keeps it.
  int cursorX() const;
  void pageBy(int direction, QTextCursor::MoveMode mode);
  RowLayout* rows_ = nullptr;  // the document's
  bool filling_ = false;
  // At least as long as the longest line, so a size that fits is known to
  // without going over every line; the lines are measured only past it.
  qint64 widest_ = 0;
  bool fits_ = true;  // whether the text makes a picture
  std::optional<glyph_tables::Face> face_;
  QPalette shownPalette_;  // the palette before the text went transparent
  std::optional<ZoomedGlyphs> zoomed_;  // the face's glyphs, kept from paint to paint
  int zoom_ = 100;
  int wheelRest_ = 0;  // a wheel's turn toward the next step, in eighths of a degree
};
