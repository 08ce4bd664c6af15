#include "document/Recovery.h"

#include "document/FileFollower.h"
#include "qtmodel/PlainFileQt.h"
#include "core/SafeFile.h"
#include "core/Limits.h"
#include "qtmodel/TextForm.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLockFile>
#include <QStandardPaths>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {

// Version 1 copies, left by an older Glyphmill, have no form line.
const QByteArray kMagic1 = "Glyphmill recovery 1\n";
const QByteArray kMagic = "Glyphmill recovery 2\n";
// Cell for cell: "ROWS COLS", a line end, a byte a cell, then a bit a cell
// (the lowest first) for the empty ones.
const QByteArray kMagic3 = "Glyphmill recovery 3\n";
// With a SAUCE record or of a file read only in part, after the form:
// "record BYTES TEXTSIZE ENDSLINE PARTIAL" (BYTES 0 for no record), a line
// end and the record's bytes; then "cells" or "text" and a line end, and
// the picture as version 3 or 2 keeps it.
const QByteArray kMagic4 = "Glyphmill recovery 4\n";
// As version 4, with a line after the form: "file " and the fingerprint of
// the file's bytes in hex, or "file none".
const QByteArray kMagic5 = "Glyphmill recovery 5\n";
const QByteArray kNoFile = "none";
// As version 5, for a coloured picture: after the record, "look ICE NINE
// NAMEBYTES FONTROWS" (ICE and NINE 0 or 1), a line end, the sixteen
// colours as 48 bytes, the font name's bytes and an own font's 256 glyphs
// of FONTROWS bytes; then the cells as version 3 keeps them and an
// attribute a cell. "file unknown" stands for a copy that had no word on
// its file. Plain pictures are kept as before, at what they cost before.
const QByteArray kMagic6 = "Glyphmill recovery 6\n";
const QByteArray kUnknownFile = "unknown";
constexpr int kMaxFontRows = 32;

QByteArray cellsOf(const CellGrid& grid) {
  const std::size_t n = grid.cellCount();
  QByteArray out = QByteArray::number(grid.rows()) + ' ' + QByteArray::number(grid.cols()) + '\n';
  const qsizetype at = out.size();
  out.resize(at + qsizetype(n) + qsizetype((n + 7) / 8));
  char* codes = out.data() + at;
  auto* empties = reinterpret_cast<std::uint8_t*>(codes + n);
  std::fill(empties, empties + (n + 7) / 8, std::uint8_t(0));
  for (std::size_t i = 0; i < n; ++i) {
    const CellChar c = grid.atIndex(i);
    codes[i] = char(c.value_or(0));
    if (!c) empties[i / 8] |= std::uint8_t(1u << (i % 8));
  }
  return out;
}

QByteArray lookOf(const colour::Look& look) {
  const std::size_t font = look.hasOwnFont() ? look.font.size() : 0;
  QByteArray out = "look " + QByteArray(look.ice ? "1" : "0") + ' ' + (look.nineColumns ? "1" : "0") + ' ' +
                   QByteArray::number(qsizetype(look.fontName.size())) + ' ' +
                   QByteArray::number(font ? look.fontHeight : 0) + '\n';
  for (const colour::Rgb& rgb : look.palette)
    for (const std::uint8_t v : rgb) out += char(v);
  out += QByteArray(look.fontName.data(), qsizetype(look.fontName.size()));
  if (font) out += QByteArray(reinterpret_cast<const char*>(look.font.data()), qsizetype(font));
  return out;
}

// The look at the start of bytes; at is moved past it.
std::optional<colour::Look> lookAt(const QByteArray& bytes, qsizetype& at) {
  const qsizetype lineEnd = bytes.indexOf('\n', at);
  if (lineEnd < 0) return std::nullopt;
  const QList<QByteArray> parts = bytes.mid(at, lineEnd - at).split(' ');
  if (parts.size() != 5 || parts[0] != "look") return std::nullopt;
  const auto flag = [](const QByteArray& f) -> std::optional<bool> {
    if (f == "0" || f == "1") return f == "1";
    return std::nullopt;
  };
  const std::optional<bool> ice = flag(parts[1]), nine = flag(parts[2]);
  bool nameOk = false, rowsOk = false;
  const qsizetype name = parts[3].toLongLong(&nameOk);
  const int rows = parts[4].toInt(&rowsOk);
  if (!ice || !nine || !nameOk || !rowsOk || name < 0 || rows < 0 || rows > kMaxFontRows) return std::nullopt;
  const qsizetype font = 256 * qsizetype(rows);
  const qsizetype start = lineEnd + 1;
  // The name's size is checked alone first: added to the others, a huge one would overflow.
  if (name > bytes.size() || bytes.size() - start < 48 + name + font) return std::nullopt;
  colour::Look look;
  look.ice = *ice;
  look.nineColumns = *nine;
  for (int i = 0; i < 48; ++i) look.palette[std::size_t(i / 3)][std::size_t(i % 3)] = std::uint8_t(bytes[start + i]);
  look.fontName = bytes.mid(start + 48, name).toStdString();
  if (rows > 0) {
    const auto* glyphs = reinterpret_cast<const std::uint8_t*>(bytes.constData() + start + 48 + name);
    look.font.assign(glyphs, glyphs + font);
    look.fontHeight = rows;
  }
  at = start + 48 + name + font;
  return look;
}

// A grid's cells, and after them an attribute a cell when coloured.
std::optional<CellGrid> gridOf(QByteArrayView bytes, const colour::Look* look = nullptr) {
  const qsizetype lineEnd = bytes.indexOf('\n');
  if (lineEnd < 0) return std::nullopt;
  const QList<QByteArray> counts = bytes.first(lineEnd).toByteArray().split(' ');
  if (counts.size() != 2) return std::nullopt;
  bool rowsOk = false, colsOk = false;
  const qint64 rows = counts[0].toLongLong(&rowsOk), cols = counts[1].toLongLong(&colsOk);
  if (!rowsOk || !colsOk || rows < 1 || cols < 1 || !limits::fits(rows, cols)) return std::nullopt;
  const std::size_t n = std::size_t(rows * cols);
  const std::size_t plane = look ? n : 0;
  if (std::size_t(bytes.size() - lineEnd - 1) != n + (n + 7) / 8 + plane) return std::nullopt;
  const char* codes = bytes.data() + lineEnd + 1;
  const auto* empties = reinterpret_cast<const std::uint8_t*>(codes + n);
  CellGrid cells{int(rows), int(cols)};
  for (std::size_t i = 0; i < n; ++i)
    if (!(empties[i / 8] >> (i % 8) & 1u)) cells.setAtIndex(i, std::uint8_t(codes[i]));
  if (look) {
    const auto* attributes = empties + (n + 7) / 8;
    cells.setColours(std::vector<std::uint8_t>(attributes, attributes + n), *look);
  }
  return cells;
}

// "cp437 crlf", and " ragged" after it for a picture read from ragged rows.
QByteArray formTag(fileform::Form form, bool ragged) {
  return QByteArray(form.encoding == fileform::Encoding::Utf8 ? "utf-8" : "cp437") +
         (form.lineEnd == fileform::LineEnd::Lf ? " lf" : " crlf") + (ragged ? " ragged" : "");
}

std::optional<fileform::Form> formOfTag(const QByteArray& tag, bool& ragged) {
  for (const fileform::Form& f : fileform::kForms)
    for (const bool r : {false, true})
      if (formTag(f, r) == tag) {
        ragged = r;
        return f;
      }
  return std::nullopt;
}
const QString kSuffix = QStringLiteral(".recovery");

QString lockOf(const QString& copy) { return copy.left(copy.size() - kSuffix.size()) + QStringLiteral(".lock"); }

// A lock that a living owner's is never taken for stale, however old.
std::unique_ptr<QLockFile> lockFile(const QString& path) {
  auto lock = std::make_unique<QLockFile>(path);
  lock->setStaleLockTime(0);
  return lock;
}

// 0, or the errno of the failure.
int writeCopy(const QString& path, const Recovery::Snapshot& snap) {
  RecoveredWork work{snap.fileName, snap.grid ? QByteArray() : snap.text, snap.form, snap.grid, snap.record,
                     snap.partial, snap.fileFingerprint, snap.ragged};
  const QByteArray bytes = Recovery::encode(work);
  // A copy is worth nothing half written, and the old one stays until the new is whole.
  return safefile::writeFile(QFile::encodeName(path).toStdString(),
                             std::string_view(bytes.constData(), std::size_t(bytes.size())), {.inPlace = false})
      .error;
}

QString reasonOf(int error) { return QString::fromLocal8Bit(safefile::reason(error)); }

// Makes the folder and those it is in: 0, or the errno of the failure.
int makeFolder(const QByteArray& path) {
  for (qsizetype at = 1; at < path.size(); ++at)
    if (path[at] == '/' && ::mkdir(path.left(at).constData(), 0777) != 0 && errno != EEXIST) return errno;
  if (::mkdir(path.constData(), 0777) != 0 && errno != EEXIST) return errno;
  struct stat st {};
  if (::stat(path.constData(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

}  // namespace

Recovery::Recovery(Source source) : source_(std::move(source)), folder_(defaultFolder()) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &Recovery::due);
}

Recovery::~Recovery() { end(); }

QString Recovery::defaultFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("recovery"));
}

void Recovery::setFolder(const QString& folder) {
  if (id_.isEmpty()) folder_ = folder;
}

QString Recovery::path() const { return id_.isEmpty() ? QString() : QDir(folder_).filePath(id_ + kSuffix); }

void Recovery::changed() {
  ++changes_;
  if (timer_.isActive()) return;
  sinceFirstChange_.start();
  changesWhenArmed_ = changes_;
  timer_.start(pauseMs_);
}

void Recovery::setDelays(int pauseMs, int maxDelayMs) {
  pauseMs_ = pauseMs;
  maxDelayMs_ = maxDelayMs;
  if (timer_.isActive()) timer_.start(pauseMs_);
}

void Recovery::due() {
  // Changes since the timer was armed: the user has not paused yet.
  if (changes_ != changesWhenArmed_ && sinceFirstChange_.elapsed() < maxDelayMs_) {
    changesWhenArmed_ = changes_;
    timer_.start(pauseMs_);
    return;
  }
  writeNow();
}

void Recovery::writeNow() {
  timer_.stop();
  // One write at a time; the next comes once this one is done.
  if (busy_) {
    timer_.start(50);
    return;
  }
  join();
  if (!source_(snapshot_)) {
    remove();
    return;
  }
  if (!claim()) return;
  busy_ = true;
  worker_ = std::thread([this, target = path()] {
    written_ = writeCopy(target, snapshot_);
    busy_ = false;
    // Heard on the window's thread; a join before then hears it first, and
    // a write begun since is not waited for.
    QMetaObject::invokeMethod(
        this, [this] {
          if (!busy_) join();
        },
        Qt::QueuedConnection);
  });
}

void Recovery::flush() {
  join();
  writeNow();
  join();
}

void Recovery::remove() {
  timer_.stop();
  join();
  if (!id_.isEmpty()) QFile::remove(path());
}

void Recovery::end() {
  // Nothing is said as the window closes.
  ending_ = true;
  remove();
  ending_ = false;
  lock_.reset();
  id_.clear();
}

bool Recovery::claim() {
  if (lock_) return true;
  if (const int error = makeFolder(QFile::encodeName(folder_))) {
    settle(reasonOf(error));
    return false;
  }
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  auto lock = lockFile(QDir(folder_).filePath(id + QStringLiteral(".lock")));
  if (!lock->tryLock(0)) {
    settle(lock->error() == QLockFile::PermissionError ? reasonOf(EACCES)
                                                       : QStringLiteral("its lock file could not be made"));
    return false;
  }
  id_ = id;
  lock_ = std::move(lock);
  return true;
}

void Recovery::join() {
  if (!worker_.joinable()) return;
  worker_.join();
  settle(written_ == 0 ? QString() : reasonOf(written_));
}

void Recovery::settle(const QString& why) {
  const bool first = !why.isEmpty() && failure_.isEmpty();
  failure_ = why;
  if (first && !ending_) emit copyFailed(why);
}

std::vector<QString> Recovery::orphans() {
  const QDir dir(folder_);
  std::vector<std::pair<QDateTime, QString>> found;
  for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files)) {
    const QString copy = info.absoluteFilePath();
    if (copy == QFileInfo(path()).absoluteFilePath() || held_.count(copy)) continue;
    auto lock = lockFile(lockOf(copy));
    // A held lock: its window is still open somewhere.
    if (!lock->tryLock(0)) continue;
    held_[copy] = std::move(lock);
    found.emplace_back(info.lastModified(), copy);
  }
  // Locks left by programs that ended with nothing unsaved.
  for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.lock")}, QDir::Files)) {
    const QString lock = info.absoluteFilePath();
    const QString copy = lock.left(lock.size() - 5) + kSuffix;
    if (QFileInfo::exists(copy) || held_.count(copy)) continue;
    auto stale = lockFile(lock);
    (void)stale->tryLock(0);  // taken, it goes when released
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<QString> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

bool Recovery::adopt(const QString& orphan) {
  remove();
  if (!claim()) return false;
  const bool moved = QFile::rename(orphan, path());
  release(orphan);
  return moved;
}

void Recovery::drop(const QString& orphan) {
  QFile::remove(orphan);
  release(orphan);
}

QString Recovery::setAside(const QString& orphan) {
  const QString aside = orphan.left(orphan.size() - kSuffix.size()) + QStringLiteral(".unreadable");
  const bool moved = !QFileInfo::exists(aside) && QFile::rename(orphan, aside);
  release(orphan);
  return moved ? aside : QString();
}

void Recovery::release(const QString& orphan) {
  // Unlocking removes the lock file too.
  held_.erase(orphan);
}

QByteArray Recovery::encode(const RecoveredWork& work) {
  // Any bytes may be in a file name, a line break among them.
  const QByteArray head =
      QFile::encodeName(work.fileName).toPercentEncoding("/") + '\n' + formTag(work.form, work.ragged) + '\n';
  const bool coloured = work.grid && work.grid->coloured();
  QByteArray body = work.grid ? cellsOf(*work.grid) : work.text;
  if (coloured) {
    const std::size_t n = work.grid->cellCount();
    const qsizetype at = body.size();
    body.resize(at + qsizetype(n));
    for (std::size_t i = 0; i < n; ++i) body[at + qsizetype(i)] = char(work.grid->attributeAtIndex(i));
  }
  // Work with no word on its file, as an older copy read, is kept as such.
  if (!coloured && !work.fileFingerprint && !work.record && !work.partial)
    return (work.grid ? kMagic3 : kMagic) + head + body;
  const QByteArray file = !work.fileFingerprint           ? (coloured ? "file " + kUnknownFile + '\n' : QByteArray())
                          : work.fileFingerprint->isEmpty() ? "file " + kNoFile + '\n'
                                                            : "file " + work.fileFingerprint->toHex() + '\n';
  const std::string record = work.record ? work.record->bytes() : std::string();
  const QByteArray& magic = coloured ? kMagic6 : work.fileFingerprint ? kMagic5 : kMagic4;
  return magic + head + file + "record " + QByteArray::number(qsizetype(record.size())) + ' ' +
         QByteArray::number(qulonglong(work.record ? work.record->textSize : 0)) + ' ' +
         (!work.record || work.record->textEndsLine ? '1' : '0') + ' ' + (work.partial ? '1' : '0') + '\n' +
         QByteArray(record.data(), qsizetype(record.size())) + (coloured ? lookOf(work.grid->look()) : QByteArray()) +
         (work.grid ? "cells\n" : "text\n") + body;
}

std::optional<RecoveredWork> Recovery::decode(const QByteArray& bytes) {
  const bool withLook = bytes.startsWith(kMagic6);
  const bool withFile = withLook || bytes.startsWith(kMagic5);
  const bool withRecord = withFile || bytes.startsWith(kMagic4);
  bool cells = bytes.startsWith(kMagic3);
  const bool withForm = cells || withRecord || bytes.startsWith(kMagic);
  if (!withForm && !bytes.startsWith(kMagic1)) return std::nullopt;
  const qsizetype start = kMagic.size();
  const qsizetype end = bytes.indexOf('\n', start);
  if (end < 0) return std::nullopt;
  RecoveredWork work;
  std::optional<colour::Look> look;
  work.fileName = QFile::decodeName(QByteArray::fromPercentEncoding(bytes.mid(start, end - start)));
  qsizetype textStart = end + 1;
  if (withForm) {
    const qsizetype formEnd = bytes.indexOf('\n', textStart);
    if (formEnd < 0) return std::nullopt;
    const std::optional<fileform::Form> form = formOfTag(bytes.mid(textStart, formEnd - textStart), work.ragged);
    if (!form) return std::nullopt;
    work.form = *form;
    textStart = formEnd + 1;
  }
  if (withFile) {
    const qsizetype lineEnd = bytes.indexOf('\n', textStart);
    if (lineEnd < 0 || bytes.mid(textStart, 5) != "file ") return std::nullopt;
    const QByteArray print = bytes.mid(textStart + 5, lineEnd - textStart - 5);
    if (print == kNoFile) {
      work.fileFingerprint = QByteArray();
    } else if (withLook && print == kUnknownFile) {
      work.fileFingerprint = std::nullopt;
    } else {
      const QByteArray raw = QByteArray::fromHex(print);
      // fromHex skips what is no digit: only a whole fingerprint is one.
      if (raw.isEmpty() || raw.toHex() != print) return std::nullopt;
      work.fileFingerprint = raw;
    }
    textStart = lineEnd + 1;
  }
  if (withRecord) {
    const qsizetype lineEnd = bytes.indexOf('\n', textStart);
    if (lineEnd < 0) return std::nullopt;
    const QList<QByteArray> parts = bytes.mid(textStart, lineEnd - textStart).split(' ');
    if (parts.size() != 5 || parts[0] != "record") return std::nullopt;
    bool sizeOk = false, textOk = false;
    const qsizetype size = parts[1].toLongLong(&sizeOk);
    const qulonglong textSize = parts[2].toULongLong(&textOk);
    if (!sizeOk || !textOk || size < 0 || size > bytes.size() - lineEnd - 1) return std::nullopt;
    if (size > 0) {
      work.record = sauce::Record::fromBytes(bytes.mid(lineEnd + 1, size).toStdString());
      if (!work.record) return std::nullopt;
      work.record->textSize = std::size_t(textSize);
      work.record->textEndsLine = parts[3] == "1";
    }
    work.partial = parts[4] == "1";
    textStart = lineEnd + 1 + size;
    if (withLook) {
      look = lookAt(bytes, textStart);
      if (!look) return std::nullopt;
    }
    if (bytes.mid(textStart, 6) == "cells\n") cells = true;
    else if (bytes.mid(textStart, 5) != "text\n") return std::nullopt;
    textStart += cells ? 6 : 5;
  }
  // A coloured copy holds a coloured picture, never text.
  if (look && !cells) return std::nullopt;
  if (cells) {
    work.grid = gridOf(QByteArrayView(bytes).sliced(textStart), look ? &*look : nullptr);
    if (!work.grid) return std::nullopt;
  } else {
    work.text = bytes.mid(textStart);
  }
  return work;
}

std::optional<RecoveredWork> Recovery::read(const QString& path, QString* why) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (why) *why = file.errorString();
    return std::nullopt;
  }
  std::optional<RecoveredWork> work = decode(file.readAll());
  if (!work && why)
    *why = file.error() != QFileDevice::NoError ? file.errorString()
                                                 : QStringLiteral("it is cut short or not a copy this Glyphmill knows");
  return work;
}

Recovery::FileNow Recovery::fileNow(const RecoveredWork& work) {
  if (work.fileName.isEmpty() || !work.fileFingerprint) return FileNow::Unknown;
  if (!QFileInfo::exists(work.fileName)) return work.fileFingerprint->isEmpty() ? FileNow::Unknown : FileNow::Gone;
  const picturefile::Bytes now = picturefile::read(work.fileName, limits::kMaxUtf8Bytes);
  // One that cannot be read now, or is too large to be a picture, is not
  // the file the picture came from.
  if (now.failure != picturefile::Bytes::Failure::None) return FileNow::Changed;
  return FileFollower::fingerprintOf(now.bytes) == *work.fileFingerprint ? FileNow::Same : FileNow::Changed;
}
