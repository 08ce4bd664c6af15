// The file commands of the file bar.
#include "app/FMain.h"

#include "app/KeyedToolbar.h"
#include "app/SourceBox.h"
#include "app/TabControl.h"
#include "files/MDialog.h"
#include "files/PictureFile.h"
#include "files/Recovery.h"
#include "files/SafeFile.h"
#include "model/FileForm.h"
#include "model/Limits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kFilter = QStringLiteral("All Files|*.*");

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
  SetDimensions(50, 80, false);
  // The blank picture is the new save point; undo still reaches the old
  // picture. The Source text, which a save on the Source page writes, shows it.
  picture.markSaved();
  txt_Source->SetText(BuildSource());
  currentFile_.clear();
  SetFileForm(fileform::Form());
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
  // The box gives back exactly the bytes it is given, so building from the
  // text first lets a picture too large be refused before the Source text
  // is replaced.
  if (!BuildImage(read.text)) return false;
  txt_Source->SetText(read.text);
  // The box now holds what the canvas shows: nothing the user edited.
  bSourceChanged = false;
  SetFileForm(form);
  // The file's picture is the save point; the open itself is a step to undo.
  picture.markSaved();
  currentFile_ = QFileInfo(path).absoluteFilePath();
  recovery_->remove();
  UpdateTitle();
  if (read.unmapped > 0) prompts().Tell(this, fileform::unmappedMessage(read.unmapped) + u'.');
  return true;
}

bool FMain::FileSave() {
  // The file type filters are the forms; the one chosen is written.
  const FileDialogs::Chosen chosen =
      MDialog::ShowSaveFiltered(*this, FormFilter(), FormIndex(fileForm), QString(), QStringLiteral("Save File"),
                                currentFile_.isEmpty() ? DialogFolder() : currentFile_);
  if (chosen.path.isEmpty()) return false;
  return SaveTo(chosen.path, FormAt(chosen.filter));
}

bool FMain::SaveTo(const QString& path, fileform::Form form) {
  if (tab_Main->TabCaption(tab_Main->Tab()) != QLatin1String("Source")) {
    // Away from the Source page the Source text may be stale or empty; save
    // what the canvas shows, as entering the Source page would.
    txt_Source->SetText(BuildSource());
  } else if (bSourceChanged) {
    // The file then holds what the picture is: the edits are taken into it
    // first, as Yes on the way back to the Editor page would.
    if (!BuildImage(txt_Source->Text())) return false;
    bSourceChanged = false;
  }

  const QByteArray text = fileform::toFile(txt_Source->Text(), form);
  // A folder that takes no new file still lets a file in it be written:
  // then it is written in place, without the temporary copy beside it.
  const safefile::Result written = safefile::writeFile(
      QFile::encodeName(path).toStdString(), std::string_view(text.constData(), std::size_t(text.size())));
  if (written.error != 0) {
    prompts().Tell(this, QStringLiteral("Could not save %1:\n%2.\n%3")
                             .arg(QDir::toNativeSeparators(path),
                                  QString::fromLocal8Bit(safefile::reason(written.error)),
                                  written.way == safefile::Way::InPlace
                                      ? QStringLiteral("Its folder takes no new files, so it was written in "
                                                       "place and may now be incomplete.")
                                      : QStringLiteral("A file already there is left as it was.")));
    UpdateTitle();
    return false;
  }
  SetFileForm(form);
  currentFile_ = QFileInfo(path).absoluteFilePath();
  picture.markSaved();
  recovery_->remove();
  UpdateTitle();
  return true;
}
