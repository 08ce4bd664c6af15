// The window's file as it changes on disk, and its properties: the file
// read again when another program changes it, the question when that
// would lose work, the readout's word when it is gone, and File >
// Properties for its SAUCE record.
#include "window/MainWindow.h"

#include "document/Document.h"
#include "core/ArtFile.h"
#include "qtmodel/LimitsQt.h"
#include "qtmodel/SauceFields.h"
#include "tools/SelectTool.h"
#include "tools/ToolBox.h"
#include "widgets/Prompts.h"
#include "widgets/PropertiesDialog.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

void MainWindow::connectDisk() {
  propertiesAction_ = makeAction(QStringLiteral("propertiesAction"), QStringLiteral("Properties..."), {});
  connect(propertiesAction_, &QAction::triggered, this, [this] { editProperties(); });
  // Not from inside an undo or a read: queued.
  connect(document_.get(), &Document::diskChanged, this, &MainWindow::settleDiskChange, Qt::QueuedConnection);
}

void MainWindow::settleDiskChange() {
  // A question already open takes the latest bytes when answered.
  if (!document_->hasDiskChange() || askingAboutDisk_) return;
  if (QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activeModalWidget()) {
    QTimer::singleShot(250, this, &MainWindow::settleDiskChange);
    return;
  }
  if (!document_->isModified()) {
    if (const std::optional<QByteArray> bytes = document_->takeDiskChange()) reloadFrom(*bytes, true);
    return;
  }
  askingAboutDisk_ = true;
  const Answer answer = prompts().ask(
      this,
      QStringLiteral("%1 was changed on disk by another program.\nReload it, and lose the changes made here, or "
                     "keep yours and save over it when you save?")
          .arg(document_->displayName()),
      Choice::ReloadKeepMine, kProgramTitle);
  askingAboutDisk_ = false;
  // Meanwhile another file may have taken the picture: its change is dropped.
  const std::optional<QByteArray> bytes = document_->takeDiskChange();
  if (!bytes) return;
  if (answer == Answer::Reload) reloadFrom(*bytes, false);
  else document_->keepOverFile(*bytes);
}

void MainWindow::reloadFrom(const QByteArray& bytes, bool askIfLosing) {
  const QString path = document_->filePath();
  artfile::Read read = artfile::read(std::string_view(bytes.constData(), std::size_t(bytes.size())), document_->form(),
                                     artfile::ansiName(QFile::encodeName(path).toStdString()));
  if (!read.picture.grid) {
    prompts().tell(this, limits::tooLargeMessage(std::max<qint64>(read.picture.size.rows, 1),
                                                 std::max<qint64>(read.picture.size.cols, 1)));
    document_->keepOverFile(bytes);
    return;
  }
  const QString notes = readNotes(read, QDir::toNativeSeparators(path));
  const bool asked = askIfLosing && readLoses(read);
  if (asked) {
    askingAboutDisk_ = true;
    const Answer answer = prompts().ask(
        this,
        QStringLiteral("%1 was changed on disk by another program, and reading it again changes it:\n%2\nReload it, "
                       "or keep the picture shown and save over it when you save?")
            .arg(document_->displayName(), notes),
        Choice::ReloadKeepMine, kProgramTitle);
    askingAboutDisk_ = false;
    // A newer change, or another file, came while the question was open:
    // the answer is of bytes no longer there.
    if (document_->hasDiskChange() || document_->filePath() != path) {
      settleDiskChange();
      return;
    }
    if (answer != Answer::Reload) {
      document_->keepOverFile(bytes);
      return;
    }
  }
  forgetToolHold();
  sourceEdited_ = false;
  document_->setPendingEdits(false);
  document_->reload(std::move(*read.picture.grid), std::move(read.record), read.ansi, bytes);
  showDimensions();
  refreshSource();
  updateTitle();
  // What the question said already is not told again.
  if (!notes.isEmpty() && !asked) prompts().tell(this, notes);
}

void MainWindow::forgetToolHold() {
  if (toolBox_->typing()) toolBox_->leave();
  if (selectTool().floating()) toolBox_->cancel();
  selectTool().forget(toolBox_->context());
}

bool MainWindow::editProperties() {
  PropertiesEditor& editor = propertiesEditor_ ? *propertiesEditor_ : DialogPropertiesEditor::shared();
  const sauce::Record* record = document_->record();
  const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  const Picture& picture = document_->picture();
  sauce::Fields current = sauce::fieldsOf(record, picture.cols(), picture.rows());
  // A record added is dated today unless the user says otherwise.
  if (!current.present) current.date = today;
  const std::optional<sauce::Fields> edited = editor.edit(this, current);
  if (!edited || *edited == current) return false;
  if (!edited->present) {
    if (!record) return false;
    document_->picture().setRecord(std::nullopt);
    return true;
  }
  if (const QString problem = sauce::problemWith(*edited); !problem.isEmpty()) {
    prompts().tell(this, problem);
    return false;
  }
  document_->picture().setRecord(sauce::recordOf(*edited, record, today));
  return true;
}
