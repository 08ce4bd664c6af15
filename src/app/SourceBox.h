#pragma once
// The Source text box: holds 8-bit codes and shows them as their code page
// 437 glyphs. A CR LF pair is a line break; every other code, a lone CR or
// LF included, is one glyph. Whatever enters the box is turned into glyphs
// on the way in (a character with no code becomes "?"), and every way of
// breaking a line gives the box's own break, so the box only ever holds what
// Text() can give back byte for byte.
#include <QByteArray>
#include <QPlainTextEdit>
#include <QString>

class SourceBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit SourceBox(QWidget* parent);

  QByteArray Text() const;
  // Fills the box from the program: no Change, and nothing to undo.
  void SetText(const QByteArray& bytes);

  // The box's display form of some codes, and back.
  static QString toDisplay(const QByteArray& bytes);
  static QByteArray fromDisplay(const QString& shown);
  // Outside text (typed, pasted, dropped) as the box will hold it: line
  // breaks of any convention become the box's line break, every other
  // character the glyph of its code as cp437::map gives it.
  static QString fromOutside(const QString& text);

 signals:
  // Every change the user makes to the text: typing, pasting, dropping,
  // cutting, undoing and redoing. SetText is not one.
  void Change();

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
