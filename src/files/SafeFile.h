#pragma once
// The one way the program writes a whole file: never a failure taken for
// success, and never the old file lost to a failed write. Needs no Qt, so
// the program writes alike before and after Qt is loaded.
//
// A plain file (or none yet) is written as a temporary beside it, every
// write checked, synced, and renamed over it only once whole, keeping its
// permission bits; a failure removes the temporary and leaves the file as
// it was, absent if it was absent. A link is followed, and the file it ends
// at replaced, so the link stays a link. What is not a plain file (a
// device, a pipe, /dev/stdout) is written straight into, never renamed
// over or removed.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace safefile {

enum class Way {
  Replace,   // a temporary beside the file, renamed over it once whole
  InPlace,   // into the file itself, whose folder takes no new files: a failure may leave it part written
  Straight,  // into what is no plain file, or an open file by its /proc name
};

struct Options {
  // Whether a plain file whose folder takes no new files may be written in
  // place. A file that must stay whole whatever happens (the input of a
  // conversion into itself) is not.
  bool inPlace = true;
  // Whether the bytes are on the disk before the file takes the old one's
  // place, so that a crash just after cannot leave it empty. A save needs
  // it; a conversion's output, like any converter's, may go without, as
  // the sync costs as much as the whole conversion.
  bool sync = true;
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
  // The errno of the first failure, 0 while there is none.
  int error() const { return error_; }

 private:
  bool fail(int error);
  bool flush();
  bool openTemporary(const std::string& folder, const std::string& name, bool existed);

  std::string target_;
  Options options_;
  std::string path_;       // the file written at last: target_, or the file its links end at
  std::string temporary_;  // while Replace is open
  Way way_ = Way::Replace;
  int fd_ = -1;
  int error_ = 0;
  bool committed_ = false;
  std::unique_ptr<char[]> buffer_;
  std::size_t held_ = 0;
};

struct Result {
  int error = 0;  // 0 when written whole
  Way way = Way::Replace;
};

// Writes the whole of bytes as the file target.
Result writeFile(const std::string& target, std::string_view bytes, Options options = {});

// The system's words for an errno: "No space left on device".
std::string reason(int error);

// Whether the two names reach the same existing file.
bool sameFile(const char* a, const char* b);

}  // namespace safefile
