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
#include "core/CellGrid.h"

#include <QByteArray>
#include <QPlainTextEdit>
#include <QString>
#include <optional>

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

 signals:
  // Every change the user makes to the text: typing, pasting, dropping,
  // cutting, undoing and redoing. setCodes is not one.
  void edited();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  // A dragged file is the window's to open, not text for the box.
  void dragEnterEvent(QDragEnterEvent* e) override;
  void insertFromMimeData(const QMimeData* source) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  bool filling_ = false;
};
