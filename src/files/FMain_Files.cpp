// The file commands of the file bar.
#include "app/FMain.h"

#include "app/KeyedToolbar.h"
#include "app/SourceBox.h"
#include "app/TabControl.h"
#include "files/MDialog.h"
#include "files/Recovery.h"
#include "model/Limits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kFilter = QStringLiteral("All Files|*.*");

// What a path is, when it is not a file that can hold a picture.
QString notAFile(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("it is a folder, not a file");
  if (S_ISFIFO(mode)) return QStringLiteral("it is a pipe, not a file");
  if (S_ISSOCK(mode)) return QStringLiteral("it is a socket, not a file");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("it is a device, not a file");
  return QStringLiteral("it is not a plain file");
}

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
  auto refuse = [&](const QString& why) { prompts().Tell(this, QStringLiteral("Could not open %1:\n%2.").arg(name, why)); };

  // Opened without waiting, so a pipe with no writer cannot hold the
  // program; what it is and how long are asked of what was opened.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    refuse(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  QFile file;
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    refuse(file.errorString());
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    refuse(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    refuse(notAFile(info.st_mode));
    return false;
  }
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::DefaultNumberOptions);  // digits in groups of three
  const auto tooLarge = [&](qint64 size) {
    refuse(QStringLiteral("it is %1 bytes long, and the largest picture takes at most %2 bytes")
               .arg(c.toString(size), c.toString(limits::kMaxTextBytes)));
  };
  if (info.st_size > limits::kMaxTextBytes) {
    tooLarge(info.st_size);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // A file growing while it is read is still read no further than a picture can go.
  QByteArray text = file.read(limits::kMaxTextBytes + 1);
  if (file.error() != QFileDevice::NoError) {
    prompts().Tell(this, QStringLiteral("Could not read %1:\n%2.").arg(name, file.errorString()));
    return false;
  }
  if (text.size() > limits::kMaxTextBytes) {
    tooLarge(text.size());
    return false;
  }
  // The line end that save adds is not a row of the picture.
  if (text.endsWith("\r\n")) text.chop(2);
  // The box gives back exactly the bytes it is given, so building from the
  // text first lets a picture too large be refused before the Source text
  // is replaced.
  if (!BuildImage(text)) return false;
  txt_Source->SetText(text);
  // The box now holds what the canvas shows: nothing the user edited.
  bSourceChanged = false;
  // The file's picture is the save point; the open itself is a step to undo.
  picture.markSaved();
  currentFile_ = QFileInfo(path).absoluteFilePath();
  recovery_->remove();
  UpdateTitle();
  return true;
}

bool FMain::FileSave() {
  const QString path = MDialog::ShowSave(*this, kFilter, QStringLiteral("Save File"),
                                         currentFile_.isEmpty() ? DialogFolder() : currentFile_);
  if (path.isEmpty()) return false;
  return SaveTo(path);
}

bool FMain::SaveTo(const QString& path) {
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

  const QString name = QDir::toNativeSeparators(path);
  QSaveFile file(path);
  // A folder that takes no new file still lets a file in it be written:
  // then it is written in place, without the temporary copy beside it.
  file.setDirectWriteFallback(true);
  const QByteArray text = txt_Source->Text() + "\r\n";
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
  currentFile_ = QFileInfo(path).absoluteFilePath();
  picture.markSaved();
  recovery_->remove();
  UpdateTitle();
  return true;
}
