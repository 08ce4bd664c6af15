// The window's file as it changes on disk, and its properties: the
// document's settling of a change put off while the user is busy, and
// File > Properties for its SAUCE record.
#include "window/MainWindow.h"

#include "document/Document.h"
#include "qtmodel/SauceFields.h"
#include "tools/SelectTool.h"
#include "tools/ToolBox.h"
#include "widgets/Prompts.h"
#include "widgets/PropertiesDialog.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QGuiApplication>
#include <QTimer>

void MainWindow::connectDisk() {
  propertiesAction_ = makeAction(QStringLiteral("propertiesAction"), QStringLiteral("Properties..."), {});
  connect(propertiesAction_, &QAction::triggered, this, [this] { editProperties(); });
  // Not from inside an undo or a read: queued.
  connect(document_.get(), &Document::diskChanged, this, &MainWindow::settleDiskChange, Qt::QueuedConnection);
}

void MainWindow::settleDiskChange() {
  if (!document_->hasDiskChange() || document_->askingAboutDisk()) return;
  // Asked once the user is not in the middle of something.
  if (QGuiApplication::mouseButtons() != Qt::NoButton || QApplication::activeModalWidget()) {
    QTimer::singleShot(250, this, &MainWindow::settleDiskChange);
    return;
  }
  PromptedQuestions questions(prompts(), this);
  document_->settleDiskChange(questions);
}

void MainWindow::forgetToolHold() {
  // Typing and a floating block are ended before the selection is forgotten, while the old picture
  // is still in place.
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
