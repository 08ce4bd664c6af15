#include "document/Document.h"

#include "core/ArtFile.h"
#include "core/Limits.h"
#include "qtmodel/TextForm.h"

#include "qtmodel/PlainFileQt.h"
#include "core/SafeFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

std::string printString(const QByteArray& print) { return print.toStdString(); }

}  // namespace

Document::Document(QObject* parent) : QObject(parent) {
  recovery_ = std::make_unique<Recovery>([this](Recovery::Snapshot& snap) {
    if (!isModified()) return false;
    snap.fileName = filePath();
    snap.form = form();
    snap.record = record() ? std::optional<sauce::Record>(*record()) : std::nullopt;
    snap.partial = partial();
    snap.fileFingerprint = follower_.fingerprint();
    snap.ragged = ragged();
    // Pending edits are the user's latest word; otherwise the picture is.
    if (pendingEdits_ && pendingPicture_) {
      snap.grid = pendingPicture_();
      snap.text = snap.grid ? QByteArray() : pendingText_();
    } else {
      snap.grid = picture_.grid();
      snap.text.clear();
    }
    return true;
  });
  picture_.addObserver(this);
  connect(&follower_, &FileFollower::changedOutside, this, &Document::outsideChange);
  // A file gone is work no file holds.
  connect(&follower_, &FileFollower::missingChanged, this, [this] {
    changed();
    emit fileChanged();
  });
}

Document::~Document() { picture_.removeObserver(this); }

QString Document::filePath() const { return QFile::decodeName(QByteArray::fromStdString(picture_.file())); }

QString Document::displayName() const {
  return filePath().isEmpty() ? QStringLiteral("Untitled") : QFileInfo(filePath()).fileName();
}

bool Document::isModified() const { return picture_.isModified() || pendingEdits_ || fileGone(); }

bool Document::fileGone() const { return !picture_.file().empty() && follower_.missing(); }

bool Document::changedOnDisk() const {
  const QByteArray seen = follower_.fingerprint();
  return !picture_.file().empty() && !follower_.missing() && !seen.isEmpty() && !picture_.filePrint().empty() &&
         printString(seen) != picture_.filePrint();
}

void Document::follow(const QString& path, const QByteArray* known) {
  if (diskChange_ && diskChange_->path != path) diskChange_.reset();
  follower_.follow(path, known);
}

void Document::outsideChange(const QByteArray& bytes) {
  diskChange_ = DiskChange{follower_.path(), picture_.filePrint(), bytes};
  emit fileChanged();
  emit diskChanged();
}

bool Document::hasDiskChange() const {
  return diskChange_ && diskChange_->path == filePath() && diskChange_->over == picture_.filePrint();
}

std::optional<QByteArray> Document::takeDiskChange() {
  if (!hasDiskChange()) {
    diskChange_.reset();
    return std::nullopt;
  }
  return std::exchange(diskChange_, std::nullopt)->bytes;
}

std::optional<QByteArray> Document::overwrites(const QString& path) const {
  if (picture_.filePrint().empty() || filePath().isEmpty() || QFileInfo(path) != QFileInfo(filePath()))
    return std::nullopt;
  picturefile::Bytes now = picturefile::read(path, limits::kMaxUtf8Bytes);
  // A file gone is written anew; one that cannot be read, the save says why.
  if (now.failure != picturefile::Bytes::Failure::None) return std::nullopt;
  if (printString(FileFollower::fingerprintOf(now.bytes)) == picture_.filePrint()) return std::nullopt;
  return std::move(now.bytes);
}

void Document::setPendingEdits(bool pending) {
  pendingEdits_ = pending;
  changed();
}

void Document::cellChanged(int, int) {
  // Per written cell: the recovery clock, and the modified mark once the
  // first write of a step makes the picture differ from its file.
  recovery_->changed();
  if (modifiedShown_ != isModified()) changed();
}

void Document::changed() {
  recovery_->changed();
  modifiedShown_ = isModified();
  emit modifiedChanged();
}

void Document::documentChanged() {
  if (follower_.path() != filePath()) {
    // Another file, brought back by an undo or a redo: read now, its bytes
    // tell whether it still holds what was opened of it.
    const QString path = filePath();
    const picturefile::Bytes now =
        path.isEmpty() ? picturefile::Bytes{} : picturefile::read(path, limits::kMaxUtf8Bytes);
    const bool read = !path.isEmpty() && now.failure == picturefile::Bytes::Failure::None;
    follow(path, read ? &now.bytes : nullptr);
    if (read && !picture_.filePrint().empty() && printString(follower_.fingerprint()) != picture_.filePrint()) {
      picture_.markUnsaved();
      outsideChange(now.bytes);
    }
  }
  emit fileChanged();
}

void Document::historyChanged() {
  changed();
  emit undoStateChanged();
}

void Document::pictureReset() {
  changed();
  if (picture_.rows() == rows_ && picture_.cols() == cols_) return;
  rows_ = picture_.rows();
  cols_ = picture_.cols();
  emit resized();
}

void Document::newPicture() {
  diskChange_.reset();
  picture_.open(CellGrid(50, 80), std::string(), fileform::Form());
  recovery_->remove();
}

void Document::open(CellGrid grid, const QString& path, fileform::Form form, std::optional<sauce::Record> record,
                    bool partial, const QByteArray* onDisk, bool ragged) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  diskChange_.reset();
  if (onDisk && !path.isEmpty()) follow(QFile::decodeName(QFile::encodeName(absolute)), onDisk);
  picture_.open(std::move(grid), QFile::encodeName(absolute).toStdString(), form, std::move(record), partial, ragged,
                onDisk ? printString(FileFollower::fingerprintOf(*onDisk)) : std::string());
  pendingEdits_ = false;
  recovery_->remove();
  changed();
}

void Document::reload(CellGrid grid, std::optional<sauce::Record> record, bool partial, const QByteArray& onDisk) {
  diskChange_.reset();
  // The follower may not have seen them yet (read just before a save).
  follower_.know(onDisk);
  // The states the history reaches back to are no longer the file's.
  picture_.markUnsaved();
  const std::string file = picture_.file();
  // The same file: its rows are written as they were first read.
  picture_.open(std::move(grid), file, picture_.form(), std::move(record), partial, picture_.ragged(),
                printString(FileFollower::fingerprintOf(onDisk)), "Reload");
  pendingEdits_ = false;
  recovery_->remove();
  changed();
  emit fileChanged();
}

void Document::keepOverFile(const QByteArray& onDisk) {
  diskChange_.reset();
  follower_.know(onDisk);
  picture_.markUnsaved();
  // The user has seen these bytes and chosen to save over them.
  picture_.setFilePrint(printString(FileFollower::fingerprintOf(onDisk)));
  changed();
  emit fileChanged();
}

void Document::restore(CellGrid grid, const QString& path, fileform::Form form, std::optional<sauce::Record> record,
                       bool partial, bool ragged, const QByteArray& basedOn) {
  diskChange_.reset();
  picture_.open(std::move(grid), QFile::encodeName(path).toStdString(), form, std::move(record), partial, ragged);
  if (!basedOn.isEmpty()) picture_.setFilePrint(printString(basedOn));
  pendingEdits_ = false;
  // Unsaved work: the file, if there is one, holds something else.
  picture_.clearHistory();
  picture_.markUnsaved();
}

bool Document::resize(int rows, int cols, bool preserve) { return picture_.resize(rows, cols, preserve); }

bool Document::save(const QString& path, fileform::Form form, QString* why) {
  const std::string file = artfile::fileBytes(picture_.grid(), form, picture_.record(), picture_.ragged());
  QByteArray bytes(file.data(), qsizetype(file.size()));
  // A folder that takes no new file still lets a file in it be written:
  // then it is written in place, without the temporary copy beside it.
  const safefile::Result written = safefile::writeFile(
      QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), std::size_t(bytes.size())));
  if (written.error != 0) {
    if (why) *why = QString::fromLocal8Bit(written.message());
    return false;
  }
  // Its own save is no change from outside.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  diskChange_.reset();
  follow(QFile::decodeName(QFile::encodeName(absolute)), &bytes);
  picture_.setFilePrint(printString(FileFollower::fingerprintOf(bytes)));
  picture_.setFile(QFile::encodeName(absolute).toStdString(), form);
  picture_.markSaved();
  recovery_->remove();
  return true;
}

QString readNotes(const artfile::Read& read, const QString& name) {
  QStringList notes;
  if (!read.damage.empty())
    notes << QStringLiteral("The end of %1 looks like a SAUCE record, but %2; those bytes are read as part of "
                            "the picture.")
                 .arg(name, QString::fromStdString(read.damage));
  if (read.ansi) notes << QString::fromStdString(artfile::ansiText(read)) + u'.';
  if (const QString changed = fileform::readMessage(read.picture); !changed.isEmpty()) notes << changed + u'.';
  return notes.join(u'\n');
}

bool readLoses(const artfile::Read& read) { return read.picture.unmapped > 0 || read.picture.nearest > 0; }
