#include "document/FileFollower.h"

#include "files/PictureFile.h"
#include "model/Limits.h"

#include <QHashFunctions>
#include <QFileInfo>
#include <utility>

FileFollower::FileFollower(QObject* parent) : QObject(parent) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  connect(&settle_, &QTimer::timeout, this, &FileFollower::check);
  const auto stir = [this] { settle_.start(); };
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, stir);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, stir);
}

// Two 64-bit hashes of differing seeds: what tells the program's own bytes
// from another's of the same size. No secret is at stake, so a fast hash
// serves; a cryptographic one cost a large picture's open tens of ms.
QByteArray FileFollower::printOf(const QByteArray& bytes) {
  const qint64 size = bytes.size();
  const size_t a = qHashBits(bytes.constData(), size_t(bytes.size()), 0x9e3779b97f4a7c15u);
  const size_t b = qHashBits(bytes.constData(), size_t(bytes.size()), 0x2545f4914f6cdd1du);
  QByteArray print(reinterpret_cast<const char*>(&size), sizeof size);
  print.append(reinterpret_cast<const char*>(&a), sizeof a);
  print.append(reinterpret_cast<const char*>(&b), sizeof b);
  return print;
}

void FileFollower::follow(const QString& path, const QByteArray* known) {
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  settle_.stop();
  path_ = path;
  knownSize_ = -1;
  knownPrint_.clear();
  seenSize_ = -1;
  const bool wasMissing = std::exchange(missing_, false);
  if (path_.isEmpty()) {
    if (wasMissing) emit missingChanged(false);
    return;
  }
  if (known) {
    knownSize_ = known->size();
    knownPrint_ = printOf(*known);
  } else if (const picturefile::Bytes now = picturefile::read(path_, limits::kMaxUtf8Bytes);
             now.failure == picturefile::Bytes::Failure::None) {
    knownSize_ = now.bytes.size();
    knownPrint_ = printOf(now.bytes);
  }
  missing_ = !QFileInfo::exists(path_);
  if (missing_ != wasMissing) emit missingChanged(missing_);
  watch();
}

void FileFollower::know(const QByteArray& bytes) {
  knownSize_ = bytes.size();
  knownPrint_ = printOf(bytes);
  if (missing_ && QFileInfo::exists(path_)) {
    missing_ = false;
    emit missingChanged(false);
  }
  watch();
}

void FileFollower::watch() {
  if (path_.isEmpty()) return;
  // A file replaced by a rename is a new file: its watch is made anew.
  if (!watcher_.files().contains(path_) && QFileInfo::exists(path_)) watcher_.addPath(path_);
  const QString folder = QFileInfo(path_).absolutePath();
  if (!watcher_.directories().contains(folder)) watcher_.addPath(folder);
}

void FileFollower::check() {
  if (path_.isEmpty()) return;
  watch();
  const QFileInfo info(path_);
  if (!info.exists()) {
    if (!missing_) {
      missing_ = true;
      emit missingChanged(true);
    }
    return;
  }
  if (missing_) {
    missing_ = false;
    emit missingChanged(false);
  }
  const QDateTime time = info.lastModified();
  if (info.size() == seenSize_ && time == seenTime_) return;
  seenSize_ = info.size();
  seenTime_ = time;
  // The bytes decide, not the time: a checkout may give the file an older one.
  const picturefile::Bytes now = picturefile::read(path_, limits::kMaxUtf8Bytes);
  if (now.failure != picturefile::Bytes::Failure::None) return;
  if (now.bytes.size() == knownSize_) {
    const QByteArray print = printOf(now.bytes);
    if (print == knownPrint_) return;
    knownPrint_ = print;
  } else {
    knownSize_ = now.bytes.size();
    knownPrint_ = printOf(now.bytes);
  }
  emit changedOutside(now.bytes);
}
