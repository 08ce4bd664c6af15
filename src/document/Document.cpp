#include "document/Document.h"

#include "core/ArtFile.h"
#include "core/ArtFont.h"
#include "core/ColourRead.h"
#include "qtmodel/LimitsQt.h"
#include "qtmodel/TextForm.h"

#include "qtmodel/PlainFileQt.h"
#include "core/SafeFile.h"
#include "core/PlainFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStringList>
#include <algorithm>

namespace {

std::string printString(const QByteArray& print) { return print.toStdString(); }

std::string_view bytesOf(const QByteArray& bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// What a guess found, as the question names it: only what differs from
// code page 437 with CR LF.
QString found(fileform::Form form) {
  const bool utf8 = form.encoding == fileform::Encoding::Utf8;
  const bool lf = form.lineEnd == fileform::LineEnd::Lf;
  if (utf8 && lf) return QStringLiteral("UTF-8 text with LF line ends");
  if (utf8) return QStringLiteral("UTF-8 text");
  return QStringLiteral("text with LF line ends");
}

QString tooLarge(const textform::Size& size) {
  return limits::tooLargeMessage(std::max<qint64>(size.rows, 1), std::max<qint64>(size.cols, 1));
}

// What a read changed or left out, as a message that names the file
// (shown as name); empty when it read the file as it is.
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

// Whether a file of this name is read as coloured art (.ans, .bin, .xb).
bool colouredName(const QString& path) { return colour::artName(QFile::encodeName(path).toStdString()); }

// Coloured art as read from a file's bytes, with what is told of it: why
// it was refused (empty when it was not), else what the read cut or could
// not honour.
struct ColouredRead {
  std::optional<CellGrid> grid;
  std::optional<sauce::Record> record;
  QString refused;
  QString notes;
  bool ragged = false;
};

// The art as read, with the record and damage the file's split gave.
ColouredRead coloured(colour::Read read, std::optional<sauce::Record> record, const std::string& damage,
                      const QString& path) {
  const QString name = shown(path);
  ColouredRead out;
  if (!read.art) {
    out.refused = QString::fromStdString(read.message);
    return out;
  }
  out.record = std::move(record);
  QStringList notes;
  if (!damage.empty())
    notes << QStringLiteral("The end of %1 looks like a SAUCE record, but %2; those bytes are read as part of "
                            "the picture.")
                 .arg(name, QString::fromStdString(damage));
  if (!read.message.empty())
    notes << QStringLiteral("%1 could not be read whole:\n%2.").arg(name, QString::fromStdString(read.message));
  const colour::Look& look = read.art->look();
  // An XBin's own font is drawn whatever its record names.
  if (!look.hasOwnFont() && artfont::match(look.fontName) == artfont::Match::Unknown)
    notes << QStringLiteral("%1 names the font \"%2\", which Glyphmill does not have: it is drawn in the font "
                            "chosen in View > Font.")
                 .arg(name, QString::fromLatin1(look.fontName.data(), qsizetype(look.fontName.size())));
  out.notes = notes.join(u'\n');
  // ANSI art's rows end where the cursor last wrote, as a plain read of it keeps them.
  out.ragged = artfile::ansiName(QFile::encodeName(path).toStdString());
  out.grid = std::move(read.art);
  return out;
}

ColouredRead readColoured(const QByteArray& bytes, const QString& path) {
  colour::Read read = colour::readArt(bytesOf(bytes), QFile::encodeName(path).toStdString());
  sauce::Split parts = sauce::split(bytesOf(bytes));
  return coloured(std::move(read), std::move(parts.record), parts.damage, path);
}

// Whether a save after the read would write other characters than the
// file holds: characters with no glyph, now "?" or the nearest one.
bool readLoses(const artfile::Read& read) { return read.picture.unmapped > 0 || read.picture.nearest > 0; }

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

void Document::follow(const QString& path, const FileFollower::Known& known) {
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
  emit replacingPicture();
  diskChange_.reset();
  pendingEdits_ = false;
  picture_.open(CellGrid(50, 80), std::string(), fileform::Form());
  recovery_->remove();
  emit pictureReplaced();
}

void Document::takePicture(CellGrid grid, std::optional<sauce::Record> record) {
  emit replacingPicture();
  diskChange_.reset();
  pendingEdits_ = false;
  picture_.open(std::move(grid), std::string(), fileform::Form(), std::move(record));
  picture_.clearHistory();
  recovery_->remove();
  emit pictureReplaced();
}

bool Document::openFile(const QString& path, DocumentQuestions& questions) {
  const QString name = shown(path);
  const auto couldNot = [&](bool open, const QString& why) {
    const QString what = open ? QStringLiteral("Could not open %1:\n%2.") : QStringLiteral("Could not read %1:\n%2.");
    questions.tell(what.arg(name, why));
    return false;
  };
  // Coloured art is told by its name, and holds code page 437 cells: its
  // picture is made as the file is read, with no copy of the file beside it.
  if (colouredName(path)) {
    FileFollower::Fingerprint print;
    const std::string file = QFile::encodeName(path).toStdString();
    colour::FileRead read = colour::readArtFile(file.c_str(), limits::kMaxUtf8Bytes, file,
                                                [&print](std::string_view piece) { print.add(piece); });
    if (read.failure != plainfile::Bytes::Failure::None)
      return couldNot(read.failure == plainfile::Bytes::Failure::Open, QString::fromStdString(read.why));
    ColouredRead art = coloured(std::move(read.read), std::move(read.record), read.damage, path);
    if (!art.grid) return couldNot(true, art.refused);
    const FileFollower::Known known = print.known();
    open(std::move(*art.grid), path, fileform::Form(), std::move(art.record), false, &known, art.ragged);
    if (!art.notes.isEmpty()) questions.tell(art.notes);
    return true;
  }
  // A UTF-8 file may be the longest: how large its picture is, only its
  // decoding tells.
  const picturefile::Bytes file = picturefile::read(path, limits::kMaxUtf8Bytes);
  if (file.failure != picturefile::Bytes::Failure::None)
    return couldNot(file.failure == picturefile::Bytes::Failure::Open, file.why);
  // Code page 437 is one byte a cell: a file longer than any such picture's
  // is refused before it is decoded, and before a question about it.
  const auto longerThanCp437 = [&](fileform::Form form) {
    if (form.encoding != fileform::Encoding::Cp437 || file.bytes.size() <= limits::kMaxTextBytes) return false;
    questions.tell(QStringLiteral("Could not open %1:\n%2.")
                       .arg(name, picturefile::tooLong(file.bytes.size(), limits::kMaxTextBytes)));
    return true;
  };
  // The record at the end is no text of the picture's, nor a guide to its form.
  const artfile::Looks looks =
      artfile::looks(bytesOf(file.bytes), artfile::ansiName(QFile::encodeName(path).toStdString()));
  if (longerThanCp437(looks.form)) return false;
  fileform::Form form;
  if (looks.form != fileform::Form()) {
    const Answer answer = questions.ask(
        QStringLiteral("This file looks like %1. Read it as such?").arg(found(looks.form)), Choice::YesNo,
        QStringLiteral("Open File"));
    if (answer != Answer::Yes && answer != Answer::No) return false;
    if (answer == Answer::Yes) form = looks.form;
  }
  if (longerThanCp437(form)) return false;
  artfile::Read read = artfile::read(bytesOf(file.bytes), form, looks.ansi);
  if (!read.picture.grid) {
    questions.tell(tooLarge(read.picture.size));
    return false;
  }
  open(std::move(*read.picture.grid), path, form, std::move(read.record), read.ansi, &file.bytes,
       read.picture.ragged);
  if (const QString notes = readNotes(read, name); !notes.isEmpty()) questions.tell(notes);
  return true;
}

void Document::open(CellGrid grid, const QString& path, fileform::Form form, std::optional<sauce::Record> record,
                    bool partial, const QByteArray* onDisk, bool ragged) {
  std::optional<FileFollower::Known> known;
  if (onDisk) known = FileFollower::Known{onDisk->size(), FileFollower::fingerprintOf(*onDisk)};
  open(std::move(grid), path, form, std::move(record), partial, known ? &*known : nullptr, ragged);
}

void Document::open(CellGrid grid, const QString& path, fileform::Form form, std::optional<sauce::Record> record,
                    bool partial, const FileFollower::Known* onDisk, bool ragged) {
  emit replacingPicture();
  const QString absolute = QFileInfo(path).absoluteFilePath();
  diskChange_.reset();
  if (onDisk && !path.isEmpty()) follow(QFile::decodeName(QFile::encodeName(absolute)), *onDisk);
  picture_.open(std::move(grid), QFile::encodeName(absolute).toStdString(), form, std::move(record), partial, ragged,
                onDisk ? printString(onDisk->print) : std::string());
  pendingEdits_ = false;
  recovery_->remove();
  changed();
  emit pictureReplaced();
}

void Document::settleDiskChange(DocumentQuestions& questions) {
  // A question already open takes the latest bytes when answered.
  if (!hasDiskChange() || askingAboutDisk_) return;
  if (!isModified()) {
    if (const std::optional<QByteArray> bytes = takeDiskChange()) reload(*bytes, questions, true);
    return;
  }
  askingAboutDisk_ = true;
  const Answer answer = questions.ask(
      QStringLiteral("%1 was changed on disk by another program.\nReload it, and lose the changes made here, or "
                     "keep yours and save over it when you save?")
          .arg(displayName()),
      Choice::ReloadKeepMine, kProgramTitle);
  askingAboutDisk_ = false;
  // Meanwhile another file may have taken the picture: its change is dropped.
  const std::optional<QByteArray> bytes = takeDiskChange();
  if (!bytes) return;
  if (answer == Answer::Reload) reload(*bytes, questions);
  else keepOverFile(*bytes);
}

void Document::reload(const QByteArray& onDisk, DocumentQuestions& questions, bool askIfLosing) {
  const QString path = filePath();
  if (colouredName(path)) {
    ColouredRead art = readColoured(onDisk, path);
    if (!art.grid) {
      questions.tell(QStringLiteral("Could not read %1 again:\n%2.\nThe picture shown is kept.")
                         .arg(shown(path), art.refused));
      keepOverFile(onDisk);
      return;
    }
    reloadPicture(std::move(*art.grid), std::move(art.record), false, art.ragged, onDisk);
    if (!art.notes.isEmpty()) questions.tell(art.notes);
    return;
  }
  // In the picture's form: the one it was opened or saved in.
  artfile::Read read =
      artfile::read(bytesOf(onDisk), form(), artfile::ansiName(QFile::encodeName(path).toStdString()));
  if (!read.picture.grid) {
    questions.tell(tooLarge(read.picture.size));
    keepOverFile(onDisk);
    return;
  }
  const QString notes = readNotes(read, shown(path));
  const bool asked = askIfLosing && readLoses(read);
  if (asked) {
    askingAboutDisk_ = true;
    const Answer answer = questions.ask(
        QStringLiteral("%1 was changed on disk by another program, and reading it again changes it:\n%2\nReload it, "
                       "or keep the picture shown and save over it when you save?")
            .arg(displayName(), notes),
        Choice::ReloadKeepMine, kProgramTitle);
    askingAboutDisk_ = false;
    // A newer change, or another file, came while the question was open:
    // the answer is of bytes no longer there.
    if (hasDiskChange() || filePath() != path) {
      settleDiskChange(questions);
      return;
    }
    if (answer != Answer::Reload) {
      keepOverFile(onDisk);
      return;
    }
  }
  reloadPicture(std::move(*read.picture.grid), std::move(read.record), read.ansi, read.picture.ragged, onDisk);
  // What the question said already is not told again.
  if (!notes.isEmpty() && !asked) questions.tell(notes);
}

void Document::reloadPicture(CellGrid grid, std::optional<sauce::Record> record, bool partial, bool ragged,
                             const QByteArray& onDisk) {
  emit replacingPicture();
  diskChange_.reset();
  // The follower may not have seen them yet (read just before a save).
  follower_.know(onDisk);
  // The states the history reaches back to are no longer the file's.
  picture_.markUnsaved();
  const std::string file = picture_.file();
  picture_.reload(std::move(grid), file, picture_.form(), std::move(record), partial, ragged,
                  printString(FileFollower::fingerprintOf(onDisk)));
  pendingEdits_ = false;
  recovery_->remove();
  changed();
  emit fileChanged();
  emit pictureReplaced();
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
  emit replacingPicture();
  diskChange_.reset();
  picture_.open(std::move(grid), QFile::encodeName(path).toStdString(), form, std::move(record), partial, ragged);
  if (!basedOn.isEmpty()) picture_.setFilePrint(printString(basedOn));
  pendingEdits_ = false;
  // Unsaved work: the file, if there is one, holds something else.
  picture_.clearHistory();
  picture_.markUnsaved();
  emit pictureReplaced();
}

void Document::offerRecovery(DocumentQuestions& questions) {
  Recovery& recovery = *recovery_;
  // A copy that cannot be read is never removed unasked: it may be the
  // only trace of the work, for a later Glyphmill or a look by hand.
  QStringList unreadable;
  const auto tellUnreadable = qScopeGuard([&] {
    if (!unreadable.isEmpty()) questions.tell(unreadable.join(QStringLiteral("\n\n")));
  });
  for (const QString& copy : recovery.orphans()) {
    QString why;
    const std::optional<RecoveredWork> work = Recovery::read(copy, &why);
    if (!work) {
      const QString aside = recovery.setAside(copy);
      unreadable << QStringLiteral("A copy of unsaved work that Glyphmill kept could not be read: %1.\n%2")
                        .arg(why, aside.isEmpty()
                                      ? QStringLiteral("It could not be moved aside and is left as %1.").arg(shown(copy))
                                      : QStringLiteral("It is kept as %1.").arg(shown(aside)));
      continue;
    }
    const QString name = work->fileName.isEmpty() ? QStringLiteral("an untitled picture") : shown(work->fileName);
    const Answer answer =
        questions.ask(QStringLiteral("Glyphmill ended without saving the changes to %1.\nRestore them?").arg(name),
                      Choice::YesNo, kProgramTitle);
    if (answer == Answer::No) {
      recovery.drop(copy);
      continue;
    }
    // Dismissed: asked again at the next start.
    if (answer != Answer::Yes) continue;
    if (std::optional<CellGrid> grid = work->picture()) {
      const Recovery::FileNow file = Recovery::fileNow(*work);
      restore(std::move(*grid), work->fileName, work->form, work->record, work->partial, work->ragged,
              work->fileFingerprint.value_or(QByteArray()));
      recovery.adopt(copy);
      if (file == Recovery::FileNow::Changed)
        questions.tell(QStringLiteral("%1 has changed on disk since these changes were kept.\nSaving the "
                                      "restored picture writes over what the file holds now.")
                           .arg(name));
      else if (file == Recovery::FileNow::Gone)
        questions.tell(QStringLiteral("%1 has been removed or renamed since these changes were kept.").arg(name));
      return;
    }
    // Source text too large for a picture: back as pending edits, over a
    // blank picture that no file holds, so that no save can put the blank
    // over the file.
    restore(CellGrid(50, 80), QString(), work->form, work->record, work->partial, work->ragged);
    recovery.adopt(copy);
    emit sourceRestored(work->text);
    questions.tell(QStringLiteral("The changes to %1 were kept as a Source text too large for a picture:\n%2\n"
                                  "The text is back on the Source page, in an untitled picture; make it "
                                  "smaller there to take it into the picture.")
                       .arg(name, tooLarge(textform::measure(work->text))));
    return;
  }
}

bool Document::resize(int rows, int cols, bool preserve) { return picture_.resize(rows, cols, preserve); }

std::optional<colour::ArtForm> Document::artFormFor(const QString& path) {
  return colour::artFormOf(QFile::encodeName(path).toStdString());
}

namespace {

// What a new record is made of: the fields the Properties dialog would
// give one, dated today.
colour::NewRecord newRecord() {
  return {.title = {}, .author = {}, .group = {},
          .date = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString()};
}

}  // namespace

colour::Written Document::art(colour::ArtForm form) const {
  // The writers take a plain picture's cells in the default colours.
  return colour::writeArt(picture_.grid(), form, picture_.record(), newRecord());
}

bool Document::save(const QString& path, fileform::Form form, QString* why) {
  QByteArray bytes;
  if (const std::optional<colour::ArtForm> art = artFormFor(path)) {
    colour::WrittenFile written = colour::writeArtFile(picture_.grid(), *art, picture_.record(), newRecord(),
                                                       QFile::encodeName(path).toStdString());
    if (!written.whole) {
      if (why) {
        *why = QString::fromLocal8Bit(written.why);
        if (!written.damage.empty()) *why += u'\n' + QString::fromLocal8Bit(written.damage);
      }
      return false;
    }
    bytes = QByteArray(written.bytes.data(), qsizetype(written.bytes.size()));
    // Art's cells are code page 437 whatever the text form was.
    form = fileform::Form();
  } else {
    const std::string file = artfile::fileBytes(picture_.grid(), form, picture_.record(), picture_.ragged());
    bytes = QByteArray(file.data(), qsizetype(file.size()));
    // A folder that takes no new file still lets a file in it be written:
    // then it is written in place, without the temporary copy beside it.
    const safefile::Result written = safefile::writeFile(
        QFile::encodeName(path).toStdString(), std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (written.error != 0) {
      if (why) *why = QString::fromLocal8Bit(written.message());
      return false;
    }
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
