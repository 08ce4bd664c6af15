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
#include "model/TextForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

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
  // A UTF-8 file may be the longest: how large its picture is, only its
  // decoding tells.
  const picturefile::Bytes file = picturefile::read(path, limits::kMaxUtf8Bytes);
  if (file.failure != picturefile::Bytes::Failure::None) {
    const QString what = file.failure == picturefile::Bytes::Failure::Open ? QStringLiteral("Could not open %1:\n%2.")
                                                                            : QStringLiteral("Could not read %1:\n%2.");
    prompts().Tell(this, what.arg(name, file.why));
    return false;
  }
  // Code page 437 is one byte a cell: a file longer than any such picture's
  // is refused before it is decoded, and before a question about it.
  const auto longerThanCp437 = [&](fileform::Form form) {
    if (form.encoding != fileform::Encoding::Cp437 || file.bytes.size() <= limits::kMaxTextBytes) return false;
    prompts().Tell(this, QStringLiteral("Could not open %1:\n%2.")
                             .arg(name, picturefile::tooLong(file.bytes.size(), limits::kMaxTextBytes)));
    return true;
  };
  const fileform::Form guessed = fileform::guess(file.bytes);
  if (longerThanCp437(guessed)) return false;
  fileform::Form form;
  if (!AskFileForm(guessed, form) || longerThanCp437(form)) return false;
  fileform::Read read = fileform::fromFile(file.bytes, form);
  if (!read.grid) {
    prompts().Tell(this, TooLargeMessage(std::max<qint64>(read.size.rows, 1), std::max<qint64>(read.size.cols, 1)));
    return false;
  }
  // The open is a step to undo; the file's picture is its save point.
  picture.open(std::move(*read.grid), QFileInfo(path).absoluteFilePath(), form);
  ShowDimensions();
  // The Source text is the picture's text form, as on entering the Source
  // page: nothing the user edited.
  txt_Source->SetText(BuildSource());
  recovery_->remove();
  UpdateTitle();
  if (const QString changed = fileform::readMessage(read); !changed.isEmpty()) prompts().Tell(this, changed + u'.');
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

  // A form that would give back other cells is not written without a word.
  if (const std::optional<fileform::Unheld> unheld = fileform::firstUnheld(picture.grid(), form)) {
    const fileform::Form utf8{fileform::Encoding::Utf8, form.lineEnd};
    const Answer answer =
        prompts().Ask(this,
                      QStringLiteral("%1 cannot hold this picture: %2.\nSave it as %3 instead?")
                          .arg(fileform::description(form), fileform::unheldMessage(*unheld, form),
                               fileform::description(utf8)),
                      Choice::YesNo, QStringLiteral("Save File"));
    if (answer != Answer::Yes) return false;
    form = utf8;
  }
  const QByteArray text = fileform::toFile(picture.grid(), form);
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
  picture.setFile(QFileInfo(path).absoluteFilePath(), form);
  picture.markSaved();
  recovery_->remove();
  UpdateTitle();
  return true;
}
