// The picture as a document: its current file, the title, the file keys,
// the question before unsaved work is lost, drops and the recovery copy.
#include "app/FMain.h"

#include "app/KeyedToolbar.h"
#include "app/Keys.h"
#include "app/SourceBox.h"
#include "app/TabControl.h"
#include "files/Recovery.h"
#include "model/TextForm.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

// The one local file a drag carries, or "".
QString droppedFile(const QMimeData* mime) {
  if (!mime || !mime->hasUrls()) return QString();
  const QList<QUrl> urls = mime->urls();
  if (urls.size() != 1 || !urls.first().isLocalFile()) return QString();
  return urls.first().toLocalFile();
}

}  // namespace

void FMain::connectDocument() {
  recovery_ = std::make_unique<Recovery>([this](Recovery::Snapshot& snap) {
    if (!HasUnsavedChanges()) return false;
    snap.fileName = currentFile();
    snap.form = fileForm();
    // Edits on the Source page are the user's latest word; elsewhere the canvas is.
    if (bSourceChanged && tab_Main->TabCaption(tab_Main->Tab()) == QLatin1String("Source")) {
      snap.text = txt_Source->Text();
      snap.grid.reset();
    } else {
      snap.grid = picture.grid();
      snap.text.clear();
    }
    return true;
  });
  // Said once the window has no other business: not from inside a write,
  // a held stroke or another question.
  connect(
      recovery_.get(), &Recovery::copyFailed, this,
      [this] {
        recoveryFailureDue_ = true;
        TellRecoveryFailure();
      },
      Qt::QueuedConnection);

  // Window-wide keys, as undo and redo: they work on every page.
  auto makeAction = [this](const QString& name, const QList<QKeySequence>& shortcuts, const QList<QKeySequence>& named,
                           auto slot) {
    QAction* action = addWindowAction(name, shortcuts, named);
    connect(action, &QAction::triggered, this, slot);
    return action;
  };
  const QKeySequence saveAsKey(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
  const QKeySequence quitKey(Qt::CTRL | Qt::Key_Q);
  act_New = makeAction(QStringLiteral("New"), keys::standard(QKeySequence::New), {}, [this] { FileNew(); });
  act_Open = makeAction(QStringLiteral("Open"), keys::standard(QKeySequence::Open), {}, [this] { FileOpen(); });
  act_Save = makeAction(QStringLiteral("Save"), keys::standard(QKeySequence::Save), {}, [this] { FileSaveCurrent(); });
  // Where the platform has its own keys the one users expect is added and named.
  act_SaveAs = makeAction(QStringLiteral("Save as"), keys::standard(QKeySequence::SaveAs, {saveAsKey}), {saveAsKey},
                          [this] { FileSave(); });
  act_Close = makeAction(QStringLiteral("Close"), keys::standard(QKeySequence::Quit, {quitKey}), {quitKey},
                         [this] { close(); });
  // The save button asks for a name, as save as does.
  const std::pair<const char*, QAction*> buttons[] = {{"new", act_New}, {"open", act_Open}, {"save", act_SaveAs}};
  for (const auto& [key, action] : buttons)
    tlb_Source->ButtonByKey(QLatin1String(key))->Widget()->setToolTip(action->toolTip());

  setAcceptDrops(true);
  UpdateTitle();
}

bool FMain::HasUnsavedChanges() const { return picture.isModified() || bSourceChanged; }

QString FMain::DocumentName() const {
  return currentFile().isEmpty() ? QStringLiteral("Untitled") : QFileInfo(currentFile()).fileName();
}

void FMain::UpdateTitle() {
  const bool modified = HasUnsavedChanges();
  if (currentFile().isEmpty() && !modified) {
    setWindowTitle(kProgramTitle);
  } else {
    // "[*]" in a name is the name's own, not the mark.
    QString name = DocumentName();
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, kProgramTitle));
  }
  setWindowModified(modified);
}

void FMain::DocumentChanged() {
  if (!recovery_) return;
  recovery_->changed();
  UpdateTitle();
}

void FMain::cellChanged(int, int) {
  // Per written cell: the recovery clock, and the title's mark once the
  // first write of a step makes the picture differ from its file.
  if (!recovery_) return;
  recovery_->changed();
  if (isWindowModified() != HasUnsavedChanges()) UpdateTitle();
}

void FMain::documentChanged() {
  ShowFileForm();
  UpdateTitle();
}

bool FMain::MayDiscardWork() {
  if (!HasUnsavedChanges()) return true;
  const Answer answer = prompts().Ask(this, QStringLiteral("Save changes to %1?").arg(DocumentName()),
                                      Choice::SaveDiscardCancel, kProgramTitle);
  if (answer == Answer::Save) return FileSaveCurrent();
  return answer == Answer::Discard;
}

bool FMain::FileSaveCurrent() { return currentFile().isEmpty() ? FileSave() : SaveTo(currentFile()); }

QString FMain::DialogFolder() const { return DialogFolderFor(currentFile(), QCoreApplication::applicationDirPath()); }

QString FMain::DialogFolderFor(const QString& currentFile, const QString& programFolder) {
  if (!currentFile.isEmpty()) return QFileInfo(currentFile).absolutePath();
  return QFileInfo(programFolder).isWritable() ? programFolder : QDir::homePath();
}

void FMain::dragEnterEvent(QDragEnterEvent* event) {
  if (!droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void FMain::dropEvent(QDropEvent* event) {
  const QString path = droppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // Out of the drop itself: the dragging program waits for its end, and the
  // open may ask questions first.
  QTimer::singleShot(0, this, [this, path] {
    if (MayDiscardWork()) OpenPath(path);
  });
}

void FMain::TellRecoveryFailure() {
  if (!recoveryFailureDue_) return;
  // A copy written meanwhile: nothing to say.
  if (recovery_->failure().isEmpty()) {
    recoveryFailureDue_ = false;
    return;
  }
  if (QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activeModalWidget()) {
    QTimer::singleShot(250, this, &FMain::TellRecoveryFailure);
    return;
  }
  recoveryFailureDue_ = false;
  prompts().Tell(this, QStringLiteral("Could not keep a copy of the unsaved work in %1:\n%2.\nIt is tried again at "
                                      "the next change; until one is written, only a save keeps the work if "
                                      "Glyphmill ends unexpectedly.")
                           .arg(QDir::toNativeSeparators(recovery_->folder()), recovery_->failure()));
}

void FMain::OfferRecovery() {
  for (const QString& copy : recovery_->orphans()) {
    const std::optional<RecoveredWork> work = Recovery::read(copy);
    if (!work) {
      recovery_->drop(copy);
      continue;
    }
    const QString name =
        work->fileName.isEmpty() ? QStringLiteral("an untitled picture") : QDir::toNativeSeparators(work->fileName);
    const Answer answer = prompts().Ask(
        this,
        QStringLiteral("Glyphmill ended without saving the changes to %1.\nRestore them?").arg(name),
        Choice::YesNo, kProgramTitle);
    if (answer == Answer::No) {
      recovery_->drop(copy);
      continue;
    }
    // Dismissed: asked again at the next start.
    if (answer != Answer::Yes) continue;
    std::optional<CellGrid> grid = GridFromText(work->text);
    if (!grid) continue;
    picture.open(std::move(*grid), work->fileName, work->form);
    ShowDimensions();
    txt_Source->SetText(work->text);
    bSourceChanged = false;
    // Unsaved work: the file, if there is one, holds something else.
    picture.clearHistory();
    picture.markUnsaved();
    recovery_->adopt(copy);
    UpdateTitle();
    return;
  }
}
