/*
 * Puts questions, number requests and warnings to the user in modal boxes and turns the button
 * clicked into an Answer. ask builds a Question with the buttons its Choice calls for, runs it,
 * and compares clickedButton with the buttons it added. Where a choice has a button that changes
 * nothing, that button also stands for Escape and the title bar's close; a plain Yes/No has none,
 * so dismissOnly makes both yield Answer::None.
 */
#include "widgets/Prompts.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A question without Cancel: Qt would take No for Escape and the title
// bar's close, and No may throw work away. Here both only dismiss the box,
// with no button clicked.
class Question : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  bool dismissOnly = false;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (dismissOnly && e->matches(QKeySequence::Cancel)) {
      // Closes the box without going through a button, so clickedButton stays null.
      reject();
      return;
    }
    QMessageBox::keyPressEvent(e);
  }
  void closeEvent(QCloseEvent* e) override {
    if (dismissOnly) {
      // Passes over QMessageBox's own handler, which would record the escape button as clicked.
      QDialog::closeEvent(e);
      return;
    }
    QMessageBox::closeEvent(e);
  }
};

}  // namespace

Answer MessageBoxPrompts::ask(QWidget* owner, const QString& text, Choice choice, const QString& title) {
  Question box(QMessageBox::Question, title.isEmpty() ? kProgramTitle : title, text, QMessageBox::NoButton, owner);
  if (choice == Choice::ReloadKeepMine) {
    QPushButton* reload = box.addButton(QStringLiteral("&Reload"), QMessageBox::DestructiveRole);
    QPushButton* keep = box.addButton(QStringLiteral("&Keep mine"), QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    // Enter, Escape and closing the box all keep the user's version; Reload has to be picked on
    // purpose.
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == reload ? Answer::Reload : Answer::KeepMine;
  }
  if (choice == Choice::OverwriteReloadCancel) {
    QPushButton* overwrite = box.addButton(QStringLiteral("&Overwrite"), QMessageBox::DestructiveRole);
    QPushButton* reload = box.addButton(QStringLiteral("&Reload"), QMessageBox::DestructiveRole);
    QAbstractButton* cancel = box.addButton(QMessageBox::Cancel);
    // Cancel is the default as well as the escape, since both other buttons discard one version or
    // the other.
    box.setDefaultButton(qobject_cast<QPushButton*>(cancel));
    box.setEscapeButton(cancel);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    return clicked == overwrite ? Answer::Overwrite : clicked == reload ? Answer::Reload : Answer::Cancel;
  }
  if (choice == Choice::SaveCharactersCancel) {
    QPushButton* characters = box.addButton(QStringLiteral("Save the &Characters"), QMessageBox::AcceptRole);
    QAbstractButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(qobject_cast<QPushButton*>(cancel));
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == characters ? Answer::SaveCharacters : Answer::Cancel;
  }
  // The choices left share one path: Save/Discard or Yes/No, with Cancel added unless the choice
  // is YesNo.
  const bool save = choice == Choice::SaveDiscardCancel;
  QAbstractButton* yes = box.addButton(save ? QMessageBox::Save : QMessageBox::Yes);
  QAbstractButton* no = box.addButton(save ? QMessageBox::Discard : QMessageBox::No);
  QAbstractButton* cancel = choice != Choice::YesNo ? box.addButton(QMessageBox::Cancel) : nullptr;
  if (save) {
    // Each answer by its own Alt key, as Yes and No have.
    yes->setText(QStringLiteral("&Save"));
    no->setText(QStringLiteral("&Discard"));
  }
  // Must be set before exec, as the key and close handlers read it while the box is up. With a
  // Cancel button present, Qt takes that one for Escape by itself.
  box.dismissOnly = cancel == nullptr;
  box.setDefaultButton(save ? QMessageBox::Save : QMessageBox::Yes);
  box.exec();
  // The button clicked, not exec's code: a dismissed box has none.
  const QAbstractButton* clicked = box.clickedButton();
  // Tested before cancel: for YesNo cancel is null too, and a dismissed box would otherwise
  // compare equal to it and answer Cancel.
  if (clicked == nullptr) return Answer::None;
  if (clicked == yes) return save ? Answer::Save : Answer::Yes;
  if (clicked == no) return save ? Answer::Discard : Answer::No;
  if (clicked == cancel) return Answer::Cancel;
  return Answer::None;
}

std::optional<int> MessageBoxPrompts::askNumber(QWidget* owner, const QString& title, const QString& label,
                                                int value, int min, int max) {
  bool ok = false;
  // getInt returns a number even when cancelled, so ok alone tells whether the user confirmed it.
  // The 1 is the step of the spin box's arrows.
  const int n = QInputDialog::getInt(owner, title, label, value, min, max, 1, &ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

void MessageBoxPrompts::tell(QWidget* owner, const QString& text) {
  // Blocks until the user closes the box.
  QMessageBox::warning(owner, kProgramTitle, text);
}
