/*
 * Keeps the size and hash of the bytes last known for one file and reports when the disk holds
 * others. Watcher events for the file or its folder only restart a timer; once that runs out,
 * check() compares the disk with what is known. follow() sets the starting point and know() moves
 * it after the program's own reads or writes. Both end by renewing the watches, as check() does
 * before it looks.
 */
#include "document/FileFollower.h"

#include "qtmodel/PlainFileQt.h"
#include "core/Limits.h"

#include <QFileInfo>
#include <utility>

#define XXH_INLINE_ALL
#include <xxhash.h>

FileFollower::FileFollower(QObject* parent) : QObject(parent) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  connect(&settle_, &QTimer::timeout, this, &FileFollower::check);
  // Each event starts the 200 ms again: events at 0, 50 and 120 ms lead to one check at about 320
  // ms.
  const auto stir = [this] { settle_.start(); };
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, stir);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, stir);
}

// A 128-bit XXH3: no secret is at stake, so a fast hash serves (a
// cryptographic one cost a large picture's open tens of ms). Qt's own hash
// is seeded afresh in every run, which a fingerprint kept in a recovery
// copy cannot be.
QByteArray FileFollower::fingerprintOf(const QByteArray& bytes) {
  XXH128_canonical_t print;
  // The canonical form has a fixed byte order, so the 16 bytes don't depend on the machine's own.
  XXH128_canonicalFromHash(&print, XXH3_128bits(bytes.constData(), std::size_t(bytes.size())));
  return QByteArray(reinterpret_cast<const char*>(print.digest), sizeof print.digest);
}

struct FileFollower::Fingerprint::State {
  XXH3_state_t hash;
  qint64 size = 0;
};

FileFollower::Fingerprint::Fingerprint() : state_(std::make_unique<State>()) { add(std::string_view()); }

// Defined here, where State is complete, as unique_ptr needs to delete it.
FileFollower::Fingerprint::~Fingerprint() = default;

void FileFollower::Fingerprint::add(std::string_view piece) {
  // An empty piece discards all that was added before, so a caller looping over pieces must skip
  // empty ones.
  if (piece.empty()) {
    XXH3_128bits_reset(&state_->hash);
    state_->size = 0;
    return;
  }
  XXH3_128bits_update(&state_->hash, piece.data(), piece.size());
  state_->size += qint64(piece.size());
}

FileFollower::Known FileFollower::Fingerprint::known() const {
  XXH128_canonical_t print;
  // Taking the digest leaves the state as it is, so more pieces may be added afterwards.
  XXH128_canonicalFromHash(&print, XXH3_128bits_digest(&state_->hash));
  return {state_->size, QByteArray(reinterpret_cast<const char*>(print.digest), sizeof print.digest)};
}

void FileFollower::follow(const QString& path, const Known& known) {
  follow(path, static_cast<const QByteArray*>(nullptr), &known);
}

void FileFollower::follow(const QString& path, const QByteArray* known) { follow(path, known, nullptr); }

void FileFollower::follow(const QString& path, const QByteArray* known, const Known* print) {
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  // A check still pending was for the former path.
  settle_.stop();
  path_ = path;
  knownSize_ = -1;
  knownHash_.clear();
  // No file has size -1, so the next check reads the bytes whatever seenTime_ still holds.
  seenSize_ = -1;
  const bool wasMissing = std::exchange(missing_, false);
  if (path_.isEmpty()) {
    if (wasMissing) emit missingChanged(false);
    return;
  }
  // If the read below fails, the size stays -1, and the first later read that succeeds counts as a
  // change, even of an empty file (0 against -1).
  if (print) {
    knownSize_ = print->size;
    knownHash_ = print->print;
  } else if (known) {
    knownSize_ = known->size();
    knownHash_ = fingerprintOf(*known);
  } else if (const picturefile::Bytes now = picturefile::read(path_, limits::kMaxUtf8Bytes);
             now.failure == picturefile::Bytes::Failure::None) {
    knownSize_ = now.bytes.size();
    knownHash_ = fingerprintOf(now.bytes);
  }
  missing_ = !QFileInfo::exists(path_);
  if (missing_ != wasMissing) emit missingChanged(missing_);
  watch();
}

// The seen size and time are left alone: the check after a save reads the file once, finds the
// same hash and stays silent.
void FileFollower::know(const QByteArray& bytes) {
  knownSize_ = bytes.size();
  knownHash_ = fingerprintOf(bytes);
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
  // Differing sizes settle it; equal ones need the hashes compared.
  if (now.bytes.size() == knownSize_) {
    const QByteArray print = fingerprintOf(now.bytes);
    if (print == knownHash_) return;
    knownHash_ = print;
  } else {
    knownSize_ = now.bytes.size();
    knownHash_ = fingerprintOf(now.bytes);
  }
  // Emitted last, with the new size and hash already stored, so a slot sees the new fingerprint
  // and the same bytes aren't reported twice.
  emit changedOutside(now.bytes);
}
