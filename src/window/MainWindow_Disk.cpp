// The window's file as it changes on disk, and its properties: the file
// read again when another program changes it, the question when that
// would lose work, the readout's word when it is gone, and File >
// Properties for its SAUCE record.
#include "window/MainWindow.h"

#include "document/Document.h"
#include "model/ArtFile.h"
#include "model/Limits.h"
#include "model/SauceFields.h"
#include "tools/SelectTool.h"
#include "tools/ToolBox.h"
#include "widgets/Prompts.h"
#include "widgets/PropertiesDialog.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

void MainWindow::connectDisk() {
  propertiesAction_ = makeAction(QStringLiteral("propertiesAction"), QStringLiteral("Properties..."), {});
  connect(propertiesAction_, &QAction::triggered, this, [this] { editProperties(); });
  FileFollower& follower = document_->follower();
  connect(&follower, &FileFollower::changedOutside, this, &MainWindow::fileChangedOnDisk);
  connect(&follower, &FileFollower::missingChanged, this, &MainWindow::showForm);
}

void MainWindow::fileChangedOnDisk(const QByteArray& bytes) {
  diskChange_ = bytes;
  settleDiskChange();
}

void MainWindow::settleDiskChange() {
  // A question already open takes the latest bytes when answered.
  if (!diskChange_ || askingAboutDisk_) return;
  if (QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activeModalWidget()) {
    QTimer::singleShot(250, this, &MainWindow::settleDiskChange);
    return;
  }
  if (!document_->isModified()) {
    reloadFrom(*std::exchange(diskChange_, std::nullopt));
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
  if (!diskChange_) return;
  const QByteArray bytes = *std::exchange(diskChange_, std::nullopt);
  if (answer == Answer::Reload) reloadFrom(bytes);
  else document_->keepOverFile();
}

void MainWindow::reloadFrom(const QByteArray& bytes) {
  const QString path = document_->filePath();
  artfile::Read read = artfile::read(std::string_view(bytes.constData(), std::size_t(bytes.size())), document_->form(),
                                     artfile::ansiName(QFile::encodeName(path).toStdString()));
  if (!read.picture.grid) {
    prompts().tell(this, limits::tooLargeMessage(std::max<qint64>(read.picture.size.rows, 1),
                                                 std::max<qint64>(read.picture.size.cols, 1)));
    document_->keepOverFile();
    return;
  }
  forgetToolHold();
  sourceEdited_ = false;
  document_->setPendingEdits(false);
  document_->reload(std::move(*read.picture.grid), std::move(read.record), read.ansi);
  showDimensions();
  refreshSource();
  updateTitle();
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
