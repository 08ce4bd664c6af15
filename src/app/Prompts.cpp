/*
 * Puts the program's questions and warnings in modal message boxes and maps the button pressed to
 * an Answer, so callers need no Qt button codes.
 */
#include "app/Prompts.h"

#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

Answer QtPrompts::Ask(QWidget* owner, const QString& text, Choice choice, const QString& title) {
  QMessageBox box(QMessageBox::Question, title.isEmpty() ? kProgramTitle : title, text, QMessageBox::NoButton, owner);
  box.addButton(QMessageBox::Yes);
  box.addButton(QMessageBox::No);
  if (choice == Choice::YesNoCancel) box.addButton(QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Yes);
  switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return Answer::None;
  }
}

void QtPrompts::Tell(QWidget* owner, const QString& text) {
  QMessageBox::warning(owner, kProgramTitle, text);
}

void QtPrompts::EndProgram() {
  // At once: rolls still on the stack below must not resume.
  std::fflush(nullptr);
  // _Exit skips destructors and exit handlers and need not flush stdio, so the flush has to come
  // first.
  std::_Exit(0);
}
