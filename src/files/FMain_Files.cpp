// The file commands of the file bar.
#include "app/FMain.h"

#include "app/KeyedToolbar.h"
#include "app/SourceBox.h"
#include "app/TabControl.h"
#include "files/MDialog.h"
#include "files/PictureFile.h"
#include "files/Recovery.h"
#include "model/FileForm.h"
#include "model/Limits.h"
#include "model/TextForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <sys/stat.h>

namespace {

const QString kFilter = QStringLiteral("All Files|*.*");

// Whether an open save writes into the file itself rather than a
// temporary one beside it.
bool writesInPlace(const QSaveFile& file, const QString& path) {
  struct stat opened {};
  struct stat target {};
  return ::fstat(file.handle(), &opened) == 0 && ::stat(QFile::encodeName(path).constData(), &target) == 0 &&
         opened.st_dev == target.st_dev && opened.st_ino == target.st_ino;
}

}  // namespace


void FMain::connectFiles() {
  connect(tlb_Source, &KeyedToolbar::ButtonClick, this,
          [this](int, const QString& key) { tlb_Source_ButtonClick(key); });
}

FileDialogs& FMain::fileDialogs() { return fileDialogs_ ? *fileDialogs_ : QtFileDialogs::shared(); }

void FMain::tlb_Source_ButtonClick(const QString& key) {
  if (key == QLatin1String("new")) {
    FileNew();
  } else if (key == QLatin1String("open")) {
    FileOpen();
  } else if (key == QLatin1String("save")) {
    FileSave();
  } else if (key == QLatin1String("undo")) {
    EditUndo();
  } else if (key == QLatin1String("redo")) {
    EditRedo();
  } else if (key == QLatin1String("export")) {
    FileExport();
  }
}

void FMain::FileNew() {
  if (!MayDiscardWork()) return;
  // A step of its own: undo brings back the old picture with its file.
  picture.open(CellGrid(50, 80), QString(), fileform::Form());
  ShowDimensions();
  txt_Source->SetText(BuildSource());
  recovery_->remove();
  UpdateTitle();
}

void FMain::FileOpen() {
  if (!MayDiscardWork()) return;
  const QString path = MDialog::ShowOpen(*this, kFilter, QStringLiteral("Open File"), DialogFolder());
  if (path.isEmpty()) return;
  OpenPath(path);
}

bool FMain::OpenPath(const QString& path) {
  const QString name = QDir::toNativeSeparators(path);
  const picturefile::Bytes file = picturefile::read(path, limits::kMaxTextBytes);
  if (file.failure != picturefile::Bytes::Failure::None) {
    const QString what = file.failure == picturefile::Bytes::Failure::Open ? QStringLiteral("Could not open %1:\n%2.")
                                                                            : QStringLiteral("Could not read %1:\n%2.");
    prompts().Tell(this, what.arg(name, file.why));
    return false;
  }
  fileform::Form form;
  if (!AskFileForm(file.bytes, form)) return false;
  const fileform::Read read = fileform::fromFile(file.bytes, form);
  // A picture too large is refused before anything changes.
  std::optional<CellGrid> grid = GridFromText(read.text);
  if (!grid) return false;
  // The open is a step to undo; the file's picture is its save point.
  picture.open(std::move(*grid), QFileInfo(path).absoluteFilePath(), form);
  ShowDimensions();
  txt_Source->SetText(read.text);
  // The box now holds what the canvas shows: nothing the user edited.
  bSourceChanged = false;
  recovery_->remove();
  UpdateTitle();
  if (read.unmapped > 0) prompts().Tell(this, fileform::unmappedMessage(read.unmapped) + u'.');
  return true;
}

bool FMain::FileSave() {
  // The file type filters are the forms; the one chosen is written.
  const FileDialogs::Chosen chosen =
      MDialog::ShowSaveFiltered(*this, FormFilter(), FormIndex(fileForm()), QString(), QStringLiteral("Save File"),
                                currentFile().isEmpty() ? DialogFolder() : currentFile());
  if (chosen.path.isEmpty()) return false;
  return SaveTo(chosen.path, FormAt(chosen.filter));
}

bool FMain::SaveTo(const QString& path, fileform::Form form) {
  if (bSourceChanged) {
    // The file then holds what the picture is: the edits are taken into it
    // first, as Yes on the way back to the Editor page would.
    if (!BuildImage(txt_Source->Text())) return false;
    bSourceChanged = false;
  }

  const QString name = QDir::toNativeSeparators(path);
  QSaveFile file(path);
  // A folder that takes no new file still lets a file in it be written:
  // then it is written in place, without the temporary copy beside it.
  file.setDirectWriteFallback(true);
  // What the picture is, never what a text box last held.
  const QByteArray text = fileform::toFile(textform::gridToText(picture.grid()), form);
  const bool opened = file.open(QIODevice::WriteOnly);
  const bool inPlace = opened && writesInPlace(file, path);
  if (!opened || file.write(text) != text.size() || !file.commit()) {
    QString reason = file.errorString();
    // A write cut short (a full disk) fails the commit without the system's
    // reason, only the generic text of a fresh file.
    if (reason == QFile().errorString())
      reason = QStringLiteral("only part of it could be written; the disk may be full");
    file.cancelWriting();
    prompts().Tell(this, QStringLiteral("Could not save %1:\n%2.\n%3")
                             .arg(name, reason,
                                  inPlace ? QStringLiteral("Its folder takes no new files, so it was written in "
                                                           "place and may now be incomplete.")
                                          : QStringLiteral("A file already there is left as it was.")));
    UpdateTitle();
    return false;
  }
  picture.setFile(QFileInfo(path).absoluteFilePath(), form);
  picture.markSaved();
  recovery_->remove();
  UpdateTitle();
  return true;
}
