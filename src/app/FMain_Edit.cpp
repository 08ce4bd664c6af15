// Undo and redo of the picture's history.
#include "app/FMain.h"

#include "app/KeyedToolbar.h"
#include "app/Keys.h"

#include <QAction>
#include <QKeySequence>
#include <QToolButton>


void FMain::connectHistory() {
  // Window-wide keys; a focused text box takes its own undo keys first, so
  // Ctrl+Z there undoes the typing.
  auto makeAction = [this](const QString& name, const QList<QKeySequence>& shortcuts,
                           const QList<QKeySequence>& named, const QString& buttonKey, void (FMain::*slot)()) {
    QAction* action = addWindowAction(name, shortcuts, named);
    connect(action, &QAction::triggered, this, slot);
    tlb_Source->ButtonByKey(buttonKey)->Widget()->setToolTip(action->toolTip());
    return action;
  };
  act_Undo = makeAction(QStringLiteral("Undo"), keys::standard(QKeySequence::Undo), {}, QStringLiteral("undo"),
                        &FMain::EditUndo);
  const QList<QKeySequence> redoKeys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};
  act_Redo = makeAction(QStringLiteral("Redo"), keys::standard(QKeySequence::Redo, redoKeys), redoKeys,
                        QStringLiteral("redo"), &FMain::EditRedo);
  UpdateHistoryButtons();
}

void FMain::EditUndo() {
  EndTyping();  // a run of typing is a step once it ends
  picture.undo();
}
void FMain::EditRedo() {
  EndTyping();
  picture.redo();
}

void FMain::historyChanged() {
  UpdateHistoryButtons();
  DocumentChanged();
}

void FMain::UpdateHistoryButtons() {
  if (!act_Undo) return;
  act_Undo->setEnabled(picture.canUndo());
  act_Redo->setEnabled(picture.canRedo());
  tlb_Source->ButtonByKey(QStringLiteral("undo"))->Widget()->setEnabled(picture.canUndo());
  tlb_Source->ButtonByKey(QStringLiteral("redo"))->Widget()->setEnabled(picture.canRedo());
}
