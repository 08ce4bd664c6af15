#include "document/Document.h"

#include "model/ArtFile.h"
#include "model/Limits.h"
#include "model/TextForm.h"

#include "files/SafeFile.h"

#include <QFile>
#include <QFileInfo>

Document::Document(QObject* parent) : QObject(parent) {
  recovery_ = std::make_unique<Recovery>([this](Recovery::Snapshot& snap) {
    if (!isModified()) return false;
    snap.fileName = filePath();
    snap.form = form();
    snap.record = record() ? std::optional<sauce::Record>(*record()) : std::nullopt;
    snap.partial = partial();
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
}

Document::~Document() { picture_.removeObserver(this); }

QString Document::filePath() const { return QFile::decodeName(QByteArray::fromStdString(picture_.file())); }

QString Document::displayName() const {
  return filePath().isEmpty() ? QStringLiteral("Untitled") : QFileInfo(filePath()).fileName();
}

bool Document::isModified() const { return picture_.isModified() || pendingEdits_; }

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
  if (follower_.path() != filePath()) follower_.follow(filePath());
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
  picture_.open(CellGrid(50, 80), std::string(), fileform::Form());
  recovery_->remove();
}

void Document::open(CellGrid grid, const QString& path, fileform::Form form, std::optional<sauce::Record> record,
                    bool partial, const QByteArray* onDisk, bool ragged) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  if (onDisk && !path.isEmpty()) follower_.follow(QFile::decodeName(QFile::encodeName(absolute)), onDisk);
  picture_.open(std::move(grid), QFile::encodeName(absolute).toStdString(), form, std::move(record), partial,
                ragged);
  pendingEdits_ = false;
  recovery_->remove();
  changed();
}

void Document::reload(CellGrid grid, std::optional<sauce::Record> record, bool partial) {
  // The states the history reaches back to are no longer the file's.
  picture_.markUnsaved();
  const std::string file = picture_.file();
  // The same file: its rows are written as they were first read.
  picture_.open(std::move(grid), file, picture_.form(), std::move(record), partial, picture_.ragged());
  pendingEdits_ = false;
  recovery_->remove();
  changed();
}

void Document::keepOverFile() {
  picture_.markUnsaved();
  changed();
}

void Document::restore(CellGrid grid, const QString& path, fileform::Form form, std::optional<sauce::Record> record,
                       bool partial, bool ragged) {
  picture_.open(std::move(grid), QFile::encodeName(path).toStdString(), form, std::move(record), partial, ragged);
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
    if (why)
      *why = QStringLiteral("%1.\n%2").arg(QString::fromLocal8Bit(safefile::reason(written.error)),
                                          written.way == safefile::Way::InPlace
                                              ? QStringLiteral("Its folder takes no new files, so it was written in "
                                                               "place and may now be incomplete.")
                                              : QStringLiteral("A file already there is left as it was."));
    return false;
  }
  // Its own save is no change from outside.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  follower_.follow(QFile::decodeName(QFile::encodeName(absolute)), &bytes);
  picture_.setFile(QFile::encodeName(absolute).toStdString(), form);
  picture_.markSaved();
  recovery_->remove();
  return true;
}
