#pragma once
// Watches the picture's file for changes made by others (another editor's
// save, a checkout that replaced it), telling them from the program's own:
// the follower knows the bytes the program itself last read or wrote, and
// a file that still holds them has not changed. The folder is watched as
// well, since editors and version control replace a file by renaming
// another over it, which ends the watch on the file itself.
#include <QByteArray>
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <string_view>

class FileFollower : public QObject {
  Q_OBJECT
 public:
  // How long the disk must be quiet before a change is looked at: a save
  // of several writes is seen once, whole.
  static constexpr int kSettleMs = 200;

  explicit FileFollower(QObject* parent = nullptr);

  // What the follower keeps of a file's bytes: how many, and their fingerprint.
  struct Known {
    qint64 size = -1;
    QByteArray print;
  };
  // fingerprintOf bytes given a piece at a time.
  class Fingerprint {
   public:
    Fingerprint();
    ~Fingerprint();
    Fingerprint(const Fingerprint&) = delete;
    Fingerprint& operator=(const Fingerprint&) = delete;
    // The next bytes; none starts again.
    void add(std::string_view piece);
    Known known() const;

   private:
    struct State;
    std::unique_ptr<State> state_;
  };

  // Follows the file at path (absolute), whose bytes are known (the
  // program has just read or written them), else read now; "" follows none.
  void follow(const QString& path, const QByteArray* known = nullptr);
  void follow(const QString& path, const Known& known);
  QString path() const { return path_; }
  // The file holds these bytes: the program read or wrote them.
  void know(const QByteArray& bytes);
  // Whether the file is gone from its place (removed, renamed).
  bool missing() const { return missing_; }

  // Looks at the file now, as a change on disk makes it do once settled.
  void check();

  // What tells one file's bytes from another's: the same for the same bytes
  // in every run of the program and on every machine, so it may be kept.
  static QByteArray fingerprintOf(const QByteArray& bytes);
  // The fingerprint of the bytes the program last knew the file to hold;
  // empty when it knew none (no file, or one it could not read).
  QByteArray fingerprint() const { return knownHash_; }

 signals:
  // The file holds other bytes than the program last knew; they are known now.
  void changedOutside(const QByteArray& bytes);
  // The file went from its place, or came back.
  void missingChanged(bool missing);

 private:
  void follow(const QString& path, const QByteArray* known, const Known* print);
  void watch();

  QFileSystemWatcher watcher_;
  QTimer settle_;
  QString path_;
  qint64 knownSize_ = -1;
  QByteArray knownHash_;
  // The size and time the file had when its bytes were last compared, so
  // a change elsewhere in the folder costs no read.
  qint64 seenSize_ = -1;
  QDateTime seenTime_;
  bool missing_ = false;
};
