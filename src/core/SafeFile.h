#pragma once
// The one way the program writes a whole file: never a failure taken for
// success, and never the old file lost to a failed write. Needs no Qt, so
// the program writes alike before and after Qt is loaded.
//
// A plain file (or none yet) is written as a temporary beside it, every
// write checked, synced, and renamed over it only once whole, keeping its
// owner, permission bits and extended attributes (ACLs among them), and
// the folder synced after; a failure removes the temporary and leaves the
// file as it was, absent if it was absent. A file the temporary could not
// stand in for (one with other hard links, or whose owner or attributes a
// new file cannot take) stays the same file: its old bytes are copied
// beside it, it is written over, and the copy goes once the write is
// whole, or is put back if it fails. A link is followed, and the file it
// ends at written, so the link stays a link. What is not a plain file (a
// device, a pipe, /dev/stdout) is refused at once, or written straight
// into where the caller allows it, never renamed over or removed.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace safefile {

enum class Way {
  Replace,   // a temporary beside the file, renamed over it once whole
  Kept,      // into the file itself, its old bytes kept beside it until the write is whole
  InPlace,   // into the file itself, whose folder takes no new files: a failure may leave it part written
  Straight,  // into what is no plain file, or an open file by its /proc name
};

struct Options {
  // Whether a plain file may be written where it is: one whose folder
  // takes no new files, or one a new file cannot stand in for. A file that
  // must stay whole whatever happens (the input of a conversion into
  // itself, read while it is written) is not: it is replaced, its other
  // names keeping the old bytes, or left as it was.
  bool inPlace = true;
  // Whether the bytes are on the disk before the file takes the old one's
  // place, so that a crash just after cannot leave it empty. A save needs
  // it; a conversion's output, like any converter's, may go without, as
  // the sync costs as much as the whole conversion.
  bool sync = true;
  // Whether what is no plain file (a device, a pipe, /dev/stdout) is
  // written straight into. A converter's output may be; a window's save is
  // refused one, since a pipe's open waits for its reader.
  bool straight = false;
};

class Writer {
 public:
  // target is a file name in the system's bytes.
  explicit Writer(std::string target, Options options = {});
  // Cancels a write not committed.
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Opens the temporary (or the target itself, as way() then says).
  bool open();
  // Takes bytes, which may wait in a buffer until commit; false once
  // anything has failed.
  bool write(std::string_view bytes);
  // Writes what waits, syncs and puts the file in place.
  bool commit();
  // Gives up: the temporary goes, the target stays as it was.
  void cancel();

  Way way() const { return way_; }
  // The errno of the first failure, 0 while there is none; for what is no
  // plain file, refused, EISDIR for a folder and EINVAL for the rest.
  int error() const { return error_; }
  // Why it failed, for a message: the system's words or what the file is
  // ("it is a pipe, not a file"); empty while nothing failed.
  std::string why() const;
  // Once the write is given up (a failure, or cancel), what became of the
  // file already there where it is not simply as it was; empty where it is.
  std::string damage() const;
  // Whether it failed before anything was written anywhere, on what the
  // target is.
  bool refused() const { return refused_ != 0; }

 private:
  bool fail(int error);
  bool refuse(mode_t mode);
  bool flush();
  bool replace();
  int openTemporary(const std::string& folder, const std::string& name, const char* ending, mode_t mode,
                    std::string& made);
  bool keepAttributes();
  bool openKept(const struct stat& st);
  bool openInPlace(int refused);
  bool putBack();

  std::string target_;
  Options options_;
  std::string path_;       // the file written at last: target_, or the file its links end at
  std::string temporary_;  // while Replace is open
  std::string kept_;       // while Kept is open: the old bytes; after a failure, where they stay
  Way way_ = Way::Replace;
  int fd_ = -1;
  int keptFd_ = -1;    // the kept copy, open to read back
  int targetFd_ = -1;  // Kept: the file again, to put its bytes back should fd_ fail to close
  off_t keptSize_ = 0;
  bool touched_ = false;  // Kept, InPlace: whether the file itself has been written
  bool straightIntoFile_ = false;
  bool gaveUp_ = false;
  int error_ = 0;
  mode_t refused_ = 0;
  bool committed_ = false;
  std::unique_ptr<char[]> buffer_;
  std::size_t held_ = 0;
};

struct Result {
  int error = 0;  // 0 when written whole
  Way way = Way::Replace;
  std::string why;     // as Writer's, when not written whole
  std::string damage;  // as Writer's
  bool refused = false;

  // The failure for a message: why, and what became of the file already
  // there ("No space left on device.\nA file already there is left as it was.").
  std::string message() const;
};

// Writes the whole of bytes as the file target.
Result writeFile(const std::string& target, std::string_view bytes, Options options = {});

// The system's words for an errno: "No space left on device".
std::string reason(int error);

// What a file of this mode is, where a plain file is wanted: "it is a pipe, not a file".
const char* notAFile(mode_t mode);

// Whether the two names reach the same existing file.
bool sameFile(const char* a, const char* b);

}  // namespace safefile
