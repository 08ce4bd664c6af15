// Undo and redo of the picture's history.
#include "app/FMain.h"

#include "app/KeyedToolbar.h"
#include "app/Keys.h"
#include "app/SourceBox.h"
#include "app/TabControl.h"
#include "paint/ToolState.h"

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

bool FMain::ToolButtonHeld() const {
  return iStrokeButton == 1 || iStrokeButton == 2 || (tool && (tool->dragButton != 0 || tool->selecting));
}

void FMain::undoOrRedo(bool undo) {
  if (ToolButtonHeld()) return;
  const bool onSource = tab_Main->TabCaption(tab_Main->Tab()) == QLatin1String("Source");
  if (onSource && bSourceChanged) {
    // The edits are the box's own history until they are taken or dropped.
    if (undo) txt_Source->undo();
    else txt_Source->redo();
    return;
  }
  EndTyping();  // a run of typing is a step once it ends
  // A pasted block not yet placed is what the undo takes back.
  if (undo && tool && tool->floating) {
    ToolEscape();
    return;
  }
  ForgetSelection();
  if (undo) picture.undo();
  else picture.redo();
  // The Source page shows the picture as it now is.
  if (onSource) txt_Source->SetText(BuildSource());
}

void FMain::EditUndo() { undoOrRedo(true); }
void FMain::EditRedo() { undoOrRedo(false); }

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
