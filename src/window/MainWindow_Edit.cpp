// The window's history and edits: undo and redo, and what the clipboard and
// the flips do with the selection.
#include "window/MainWindow.h"

#include "canvas/CanvasView.h"
#include "document/Document.h"
#include "tools/SelectTool.h"
#include "tools/ToolBox.h"
#include "widgets/ActionStrip.h"
#include "widgets/Icons.h"
#include "widgets/Keys.h"
#include "widgets/SourceEdit.h"

#include <QAction>
#include <string>

void MainWindow::connectEdit() {
  // Window-wide keys; a focused text box takes its own undo keys first, so
  // Ctrl+Z there undoes the typing.
  const QList<QKeySequence> redoKeys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                        QKeySequence(Qt::CTRL | Qt::Key_Y)};
  redoKeys_ = redoKeys;
  undoAction_ = makeAction(QStringLiteral("undoAction"), QStringLiteral("Undo"), keys::standard(QKeySequence::Undo));
  redoAction_ = makeAction(QStringLiteral("redoAction"), QStringLiteral("Redo"),
                           keys::standard(QKeySequence::Redo, redoKeys), redoKeys);
  undoAction_->setIcon(icons::editUndo());
  redoAction_->setIcon(icons::editRedo());
  connect(undoAction_, &QAction::triggered, this, &MainWindow::undo);
  connect(redoAction_, &QAction::triggered, this, &MainWindow::redo);
  fileBar_->addButton(undoAction_);
  fileBar_->addButton(redoAction_);
  connect(document_.get(), &Document::undoStateChanged, this, &MainWindow::updateHistoryActions);

  // The selection's keys, on the Editor page only.
  struct Edit {
    const char* name;
    const char* text;
    const char* step;  // what the undo command calls its step
    QList<QKeySequence> keys;
    void (SelectTool::*run)(ToolContext&);
  };
  const Edit edits[] = {
      {"copyAction", "Copy", "Copy", keys::standard(QKeySequence::Copy), &SelectTool::copy},
      {"cutAction", "Cut", "Cut", keys::standard(QKeySequence::Cut), &SelectTool::cut},
      {"pasteAction", "Paste", "Paste", keys::standard(QKeySequence::Paste), &SelectTool::paste},
      {"deleteAction", "Delete", "Delete", {QKeySequence(Qt::Key_Delete)}, &SelectTool::erase},
      {"flipLeftRightAction", "Flip Left to Right", "Flip", {QKeySequence(Qt::Key_H)}, &SelectTool::flipLeftRight},
      {"flipTopBottomAction", "Flip Top to Bottom", "Flip", {QKeySequence(Qt::Key_V)}, &SelectTool::flipTopBottom},
      {"gradientAction", "Gradient Fill", "Gradient", {QKeySequence(Qt::Key_G)}, &SelectTool::fillGradient},
  };
  for (const Edit& e : edits) {
    QAction* a = makeAction(QLatin1String(e.name), QLatin1String(e.text), e.keys);
    connect(a, &QAction::triggered, this, [this, run = e.run, name = std::string(e.step)] {
      // A paste goes where the pointer is, over whatever tool; the rest
      // work on the selection.
      if (run == &SelectTool::paste) toolBox_->leave();
      document_->picture().setStepName(name);
      (selectTool().*run)(toolBox_->context());
    });
    editorKeys_ << a;
  }
  QAction* selectAll =
      makeAction(QStringLiteral("selectAllAction"), QStringLiteral("Select All"), keys::standard(QKeySequence::SelectAll));
  connect(selectAll, &QAction::triggered, this, [this] {
    toolBox_->leave();
    selectTool().selectAll(toolBox_->context());
    toolBox_->choose(selectTool());
  });
  QAction* cancel = makeAction(QStringLiteral("cancelAction"), QStringLiteral("Cancel"), {QKeySequence(Qt::Key_Escape)});
  connect(cancel, &QAction::triggered, this, [this] { toolBox_->cancel(); });
  editorKeys_ << selectAll << cancel;
  updateHistoryActions();
}

SelectTool& MainWindow::selectTool() { return *toolBox_->find<SelectTool>(); }

void MainWindow::undo() { undoOrRedo(true); }
void MainWindow::redo() { undoOrRedo(false); }

void MainWindow::undoOrRedo(bool undo) {
  if (toolBox_->buttonHeld()) return;
  if (currentPage() == Source && sourceEdited_) {
    // The edits are the box's own history until they are taken or dropped.
    if (undo) sourceEdit_->undo();
    else sourceEdit_->redo();
    return;
  }
  // A run of typing is a step once it ends.
  if (toolBox_->typing()) toolBox_->leave();
  // A pasted block not yet placed is what the undo takes back.
  if (undo && selectTool().floating()) {
    toolBox_->cancel();
    return;
  }
  selectTool().forget(toolBox_->context());
  Picture& picture = document_->picture();
  if (undo) picture.undo();
  else picture.redo();
  refreshSource();
}

void MainWindow::updateHistoryActions() {
  const Picture& picture = document_->picture();
  // A run of typing holds its step open: undo ends the run and takes it back.
  const bool typing = toolBox_->typing();
  undoAction_->setEnabled(picture.canUndo() || typing);
  redoAction_->setEnabled(picture.canRedo());
  // "Undo Line": the commands name the step they would take.
  auto named = [](const char* command, const std::string& step) {
    return step.empty() ? QLatin1String(command) : QStringLiteral("%1 %2").arg(QLatin1String(command), QString::fromStdString(step));
  };
  const QString undoText = named("Undo", typing ? std::string("Text") : picture.undoName());
  const QString redoText = named("Redo", picture.redoName());
  if (undoAction_->text() != undoText) {
    undoAction_->setText(undoText);
    undoAction_->setToolTip(keys::tooltip(undoText, undoAction_->shortcuts().mid(0, 1)));
  }
  if (redoAction_->text() != redoText) {
    redoAction_->setText(redoText);
    redoAction_->setToolTip(keys::tooltip(redoText, redoAction_->shortcuts().mid(0, 1), redoKeys_));
  }
}
