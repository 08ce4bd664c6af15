#pragma once
// A copy of unsaved work kept in the user's data folder, so a program that is
// killed or crashes loses at most the last few seconds of it.
//
// Each running window owns one copy, named by an id of its own and guarded
// by a lock file held for the window's life; a copy whose lock nobody holds
// was left by a program that ended without removing it. Copies are written
// whole and atomically, on a worker thread, once the changes pause: the
// window only hands over a snapshot, so painting never waits for the disk.
// A copy that cannot be written is said once (copyFailed) and tried again
// at the next change, until one is written.
#include "core/CellGrid.h"
#include "qtmodel/FileFormQt.h"
#include "core/Sauce.h"
#include "qtmodel/TextForm.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QLockFile;

// What a copy holds.
struct RecoveredWork {
  QString fileName;  // the file the picture came from or was saved to; empty for none
  // Edits of the picture's text not yet taken into it, as the text form;
  // or, when grid is set, empty.
  QByteArray text;
  fileform::Form form = {};  // the form that file has, and a save writes
  // The picture itself, cell for cell: empty cells and a 13 beside a 10 as
  // they are, which no text form holds; a coloured one with its colours
  // and look.
  std::optional<CellGrid> grid = {};
  // The SAUCE record the picture's file is saved with.
  std::optional<sauce::Record> record = {};
  // The file holds more than its picture (the colours of ANSI art, in a
  // copy an older Glyphmill left): a save must not go over it.
  bool partial = false;
  // The fingerprint (FileFollower's) of the bytes the picture last read
  // from its file or wrote to it: empty when there were none (no file, or
  // one that could not be read); none in a copy an older Glyphmill left.
  std::optional<QByteArray> fileFingerprint = {};
  // Read from ragged rows: a save ends each row at its last cell.
  bool ragged = false;
  // The picture the copy holds; none when too large for one.
  std::optional<CellGrid> picture() const { return grid ? grid : textform::textToGrid(text); }
};

class Recovery : public QObject {
  Q_OBJECT
 public:
  // The work to keep: the picture's grid, or instead a text (Source text
  // edited and not yet taken into the picture).
  struct Snapshot {
    std::optional<CellGrid> grid;
    QByteArray text;
    QString fileName;
    fileform::Form form;
    std::optional<sauce::Record> record;
    bool partial = false;
    QByteArray fileFingerprint;
    bool ragged = false;
  };
  // Asked on the window's thread when a copy is due, to fill in the
  // snapshot (the last one, whose memory a grid of the same size reuses);
  // false when nothing is unsaved, which removes the copy.
  using Source = std::function<bool(Snapshot&)>;

  static constexpr int kPauseMs = 1500;
  static constexpr int kMaxDelayMs = 5000;

  explicit Recovery(Source source);
  // Waits for a write in progress, removes this window's copy and lets go of its lock.
  ~Recovery() override;

  // The user's data folder (QStandardPaths), where copies go unless set otherwise.
  static QString defaultFolder();
  QString folder() const { return folder_; }
  // Only before this window has written a copy.
  void setFolder(const QString& folder);
  // This window's copy; it exists only while there is unsaved work.
  QString path() const;

  // The work changed. A copy is written once the changes pause for pauseMs,
  // and while they go on, at least every maxDelayMs or so.
  void changed();
  void setDelays(int pauseMs, int maxDelayMs);
  // Hands a copy to the writer now (or removes it when nothing is unsaved),
  // as a pause does, without waiting for the disk.
  void writeNow();
  // Waits for a write in progress.
  void wait() { join(); }
  // writeNow, then wait.
  void flush();
  // Removes this window's copy: the work was saved or thrown away, or the
  // program ends cleanly.
  void remove();
  // The window is closing: removes the copy and lets go of the lock.
  void end();

  // Copies left by programs that ended without removing them, newest first.
  // Each stays locked by this window until taken or dropped.
  std::vector<QString> orphans();
  // The copy becomes this window's own (so it survives this program dying too).
  bool adopt(const QString& orphan);
  // Removes a copy left behind.
  void drop(const QString& orphan);
  // Moves a copy left behind out of the way of later starts, under a name
  // that no start offers: its new path, or empty when it could not be moved.
  QString setAside(const QString& orphan);

  // Why the last copy could not be written; empty once one is.
  QString failure() const { return failure_; }

  static QByteArray encode(const RecoveredWork& work);
  static std::optional<RecoveredWork> decode(const QByteArray& bytes);
  // None for a file that is no copy, or one that could not be read (why
  // says which).
  static std::optional<RecoveredWork> read(const QString& path, QString* why = nullptr);

  // How the file of a copy's picture stands beside the bytes it last knew.
  enum class FileNow { Unknown, Same, Changed, Gone };
  static FileNow fileNow(const RecoveredWork& work);

 signals:
  // A copy could not be written, after the last was (or none was tried).
  // Emitted on the window's thread, never as the window ends.
  void copyFailed(const QString& why);

 private:
  void due();
  // Notes how the last write went: why it failed, or empty.
  void settle(const QString& why);
  bool claim();
  void join();
  void release(const QString& orphan);

  Source source_;
  QString folder_;
  QString id_;
  std::unique_ptr<QLockFile> lock_;
  std::map<QString, std::unique_ptr<QLockFile>> held_;  // orphan path -> its lock
  QTimer timer_;
  int pauseMs_ = kPauseMs;
  int maxDelayMs_ = kMaxDelayMs;
  std::uint64_t changes_ = 0;
  std::uint64_t changesWhenArmed_ = 0;
  QElapsedTimer sinceFirstChange_;
  Snapshot snapshot_;  // the writer's while busy_
  int written_ = 0;    // the writer's errno, read once it is joined
  QString failure_;
  bool ending_ = false;
  std::thread worker_;
  std::atomic<bool> busy_{false};
};
