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

class FileFollower : public QObject {
  Q_OBJECT
 public:
  // How long the disk must be quiet before a change is looked at: a save
  // of several writes is seen once, whole.
  static constexpr int kSettleMs = 200;

  explicit FileFollower(QObject* parent = nullptr);

  // Follows the file at path (absolute), whose bytes are known (the
  // program has just read or written them), else read now; "" follows none.
  void follow(const QString& path, const QByteArray* known = nullptr);
  QString path() const { return path_; }
  // The file holds these bytes: the program read or wrote them.
  void know(const QByteArray& bytes);
  // Whether the file is gone from its place (removed, renamed).
  bool missing() const { return missing_; }
  // What tells the bytes the file held when last read (here or by the
  // program); empty when unknown.
  QByteArray print() const { return knownPrint_; }
  // What tells these bytes from others: their size and two hashes.
  static QByteArray printOf(const QByteArray& bytes);

  // Looks at the file now, as a change on disk makes it do once settled.
  void check();

 signals:
  // The file holds other bytes than the program last knew; they are known now.
  void changedOutside(const QByteArray& bytes);
  // The file went from its place, or came back.
  void missingChanged(bool missing);

 private:
  void watch();

  QFileSystemWatcher watcher_;
  QTimer settle_;
  QString path_;
  qint64 knownSize_ = -1;
  QByteArray knownPrint_;
  // The size and time the file had when its bytes were last compared, so
  // a change elsewhere in the folder costs no read.
  qint64 seenSize_ = -1;
  QDateTime seenTime_;
  bool missing_ = false;
};
