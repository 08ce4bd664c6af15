#include "core/SafeFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace safefile {
namespace {

// Small writes (a PNG's chunk headers, the UTF-8 export's pieces) are
// gathered into system calls of this size.
constexpr std::size_t kBuffer = 64 * 1024;
// As many links as the system itself follows in one name.
constexpr int kMaxLinks = 40;
// The part of the file's name a temporary's name keeps, so that a name of
// the longest length still has a temporary.
constexpr std::size_t kNameKept = 200;
constexpr long kProcMagic = 0x9fa0;

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool readLink(const std::string& path, std::string& to) {
  std::string buf(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
    if (n < 0) return false;
    if (std::size_t(n) < buf.size()) {
      buf.resize(std::size_t(n));
      to = std::move(buf);
      return true;
    }
    buf.resize(buf.size() * 2);
  }
}

// The links in /proc (/dev/stdout ends at one) name a file some process
// has open: replacing the file they end at would leave that process
// writing to a file no longer there, so they are written through.
bool onProc(const std::string& folder) {
  struct statfs fs {};
  return ::statfs(folder.c_str(), &fs) == 0 && long(fs.f_type) == kProcMagic;
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    data += n;
    size -= std::size_t(n);
  }
  return true;
}

// Syncs a folder, so that a name just made or renamed in it is on the disk.
// After the rename nothing can be undone, and the file is there whatever
// the sync says, so it is only tried.
void syncFolder(const std::string& folder) {
  int fd;
  do fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

bool closedFolder(int error) { return error == EACCES || error == EPERM || error == EROFS; }

bool retried(int result) { return result < 0 && errno == EINTR; }

// Copies size bytes from one file's start to another's, with buf of kBuffer bytes.
bool copyBytes(int from, int to, off_t size, char* buf) {
  for (off_t at = 0; at < size;) {
    const ssize_t n = ::pread(from, buf, std::size_t(std::min<off_t>(off_t(kBuffer), size - at)), at);
    if (retried(int(n))) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::pwrite(to, buf + done, std::size_t(n - done), at + done);
      if (retried(int(w))) continue;
      if (w < 0) return false;
      if (w == 0) {
        errno = EIO;
        return false;
      }
      done += w;
    }
    at += n;
  }
  return true;
}

// The names of a file's extended attributes, each ending in a zero byte:
// the file's at path, or else the open one's.
bool attributeNames(const char* path, int fd, std::vector<char>& names) {
  const auto list = [path, fd](char* to, std::size_t size) {
    return path ? ::listxattr(path, to, size) : ::flistxattr(fd, to, size);
  };
  for (;;) {
    const ssize_t size = list(nullptr, 0);
    if (size < 0) {
      // A file system without them has none to keep.
      if (errno == ENOTSUP) {
        names.clear();
        return true;
      }
      return false;
    }
    names.resize(std::size_t(size));
    if (size == 0) return true;
    const ssize_t got = list(names.data(), names.size());
    if (got >= 0) {
      names.resize(std::size_t(got));
      return true;
    }
    if (errno != ERANGE) return false;
  }
}

std::string suffix() {
  static std::atomic<std::uint64_t> counter{0};
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::uint64_t x = std::uint64_t(now.tv_nsec) ^ std::uint64_t(now.tv_sec) << 30 ^ std::uint64_t(::getpid()) << 40 ^
                    counter.fetch_add(0x9E3779B97F4A7C15u);
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
  x ^= x >> 31;
  static const char hex[] = "0123456789abcdef";
  std::string s(8, '0');
  for (char& c : s) {
    c = hex[x & 15];
    x >>= 4;
  }
  return s;
}

// strerror_r is the GNU one or the XSI one, as the library was built.
[[maybe_unused]] std::string described(const char* text, const char*) { return text; }
[[maybe_unused]] std::string described(int failed, const char* buf) {
  return failed == 0 ? std::string(buf) : std::string("unknown error");
}

}  // namespace

Writer::Writer(std::string target, Options options) : target_(std::move(target)), options_(options) {}

Writer::~Writer() {
  if (!committed_) cancel();
}

bool Writer::fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
  cancel();
  return false;
}

bool Writer::refuse(mode_t mode) {
  refused_ = mode;
  return fail(S_ISDIR(mode) ? EISDIR : EINVAL);
}

void Writer::cancel() {
  gaveUp_ = !committed_;
  if (way_ == Way::Kept && (keptFd_ >= 0 || targetFd_ >= 0)) {
    if (!touched_ || putBack()) {
      ::unlink(kept_.c_str());
      kept_.clear();
    }
    // Else the copy stays, named by damage().
    if (keptFd_ >= 0) ::close(std::exchange(keptFd_, -1));
    if (targetFd_ >= 0) ::close(std::exchange(targetFd_, -1));
  }
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temporary_.empty()) ::unlink(std::exchange(temporary_, std::string()).c_str());
  held_ = 0;
}

// The old bytes back over what was written of the new, through the file's
// second descriptor, as fd_ may be the one that failed.
bool Writer::putBack() {
  if (!buffer_) return false;
  int truncated;
  do truncated = ::ftruncate(targetFd_, keptSize_);
  while (retried(truncated));
  if (truncated != 0 || !copyBytes(keptFd_, targetFd_, keptSize_, buffer_.get())) return false;
  return !options_.sync || ::fsync(targetFd_) == 0;
}

// Opens a new file beside the target, as fd and made.
int Writer::openTemporary(const std::string& folder, const std::string& name, const char* ending, mode_t mode,
                          std::string& made) {
  const std::string stem = folder + "/." + name.substr(0, kNameKept) + '.';
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = stem + suffix() + ending;
    int fd;
    do fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return -1;
    made = std::move(candidate);
    return fd;
  }
  errno = EEXIST;
  return -1;
}

// Gives the temporary the old file's extended attributes: its ACLs are
// among them (system.posix_acl_access), and set after the bits, as they
// hold the group's bits themselves. False when one cannot be taken.
bool Writer::keepAttributes() {
  std::vector<char> names;
  if (!attributeNames(path_.c_str(), -1, names)) return false;
  std::vector<char> value;
  for (std::size_t at = 0; at < names.size();) {
    const char* name = names.data() + at;
    at += std::strlen(name) + 1;
    for (;;) {
      const ssize_t size = ::getxattr(path_.c_str(), name, nullptr, 0);
      if (size < 0 && errno == ENODATA) break;  // gone meanwhile
      if (size < 0) return false;
      value.resize(std::size_t(size));
      const ssize_t got = size == 0 ? 0 : ::getxattr(path_.c_str(), name, value.data(), value.size());
      if (got < 0 && errno == ERANGE) continue;
      if (got < 0 && errno == ENODATA) break;
      if (got < 0) return false;
      if (::fsetxattr(fd_, name, value.data(), std::size_t(got), 0) != 0) return false;
      break;
    }
  }
  // Nor more than it had: the folder's default access list, say, given to
  // every new file in it.
  std::vector<char> given;
  if (!attributeNames(nullptr, fd_, given)) return false;
  for (std::size_t at = 0; at < given.size();) {
    const char* name = given.data() + at;
    at += std::strlen(name) + 1;
    bool had = false;
    for (std::size_t o = 0; o < names.size() && !had; o += std::strlen(names.data() + o) + 1)
      had = std::strcmp(names.data() + o, name) == 0;
    if (!had && ::fremovexattr(fd_, name) != 0 && errno != ENODATA) return false;
  }
  return true;
}

// The file itself, for writing over, after a copy of its bytes beside it
// that is on the disk before the first byte of the file changes.
bool Writer::openKept(const struct stat& st) {
  way_ = Way::Kept;
  // Opened without waiting: it may have become a pipe since it was looked at.
  int fd;
  do fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(errno);
  fd_ = fd;
  struct stat now {};
  if (::fstat(fd_, &now) != 0) return fail(errno);
  if (!S_ISREG(now.st_mode)) return refuse(now.st_mode);
  if (now.st_dev != st.st_dev || now.st_ino != st.st_ino) return fail(EAGAIN);
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  keptSize_ = now.st_size;
  keptFd_ = openTemporary(folderOf(path_), nameOf(path_), ".old", 0600, kept_);
  if (keptFd_ < 0) {
    // A folder that takes no copy still lets its file be written, as any
    // file of such a folder is.
    if (!closedFolder(errno)) return fail(errno);
    way_ = Way::InPlace;
    touched_ = true;
    int cut;
    do cut = ::ftruncate(fd_, 0);
    while (retried(cut));
    return cut == 0 || fail(errno);
  }
  if (!copyBytes(fd_, keptFd_, keptSize_, buffer_.get())) return fail(errno);
  if (options_.sync) {
    if (::fsync(keptFd_) != 0) return fail(errno);
    syncFolder(folderOf(path_));
  }
  targetFd_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (targetFd_ < 0) return fail(errno);
  return true;
}

bool Writer::open() {
  if (fd_ >= 0 || error_ != 0 || committed_) return false;
  std::string path = target_;
  struct stat st {};
  bool exists = false;
  bool proc = false;
  for (int hops = 0;; ++hops) {
    if (::lstat(path.c_str(), &st) != 0) {
      if (errno != ENOENT) return fail(errno);
      break;
    }
    if (!S_ISLNK(st.st_mode)) {
      exists = true;
      break;
    }
    const std::string folder = folderOf(path);
    if (onProc(folder)) {
      proc = true;
      break;
    }
    std::string to;
    if (hops == kMaxLinks) return fail(ELOOP);
    if (!readLink(path, to)) return fail(errno);
    path = !to.empty() && to[0] == '/' ? to : folder + '/' + to;
  }
  path_ = path;
  buffer_ = std::make_unique<char[]>(kBuffer);

  if (proc || (exists && !S_ISREG(st.st_mode))) {
    way_ = Way::Straight;
    if (!options_.straight) {
      // What the /proc name reaches is looked at without opening it.
      if (proc && ::stat(path_.c_str(), &st) != 0) return fail(errno);
      if (!S_ISREG(st.st_mode)) return refuse(st.st_mode);
    }
    // A pipe's open waits for its reader, and a signal may cut the wait
    // short; where none is allowed, nothing may wait.
    const int wait = options_.straight ? 0 : O_NONBLOCK;
    do fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | wait, 0666);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return fail(errno);
    if (::fstat(fd_, &st) != 0) return fail(errno);
    straightIntoFile_ = S_ISREG(st.st_mode);
    if (!options_.straight) {
      if (!straightIntoFile_) return refuse(st.st_mode);
      ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    }
    return true;
  }

  way_ = Way::Replace;
  // Replacing a file goes round its own permission; what may not be written
  // is not replaced either.
  if (exists && ::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0) return fail(errno);
  // Its other names would keep the old bytes if it were replaced. A
  // conversion into itself still reads it, so it is replaced all the same.
  if (exists && st.st_nlink > 1 && options_.inPlace) return openKept(st);
  // A new file is made as any other, under the user's mask; one that
  // replaces a file is private until it has that file's bits.
  fd_ = openTemporary(folderOf(path_), nameOf(path_), ".tmp", exists ? 0600 : 0666, temporary_);
  if (fd_ < 0) {
    const int refused = errno;
    if (!exists || !options_.inPlace || !closedFolder(refused)) return fail(refused);
    return openInPlace(refused);
  }
  if (exists) {
    // The owner too where the system lets us, the set-id bits only with it,
    // then the attributes. A file that cannot have them all is written
    // over instead where it may be.
    mode_t mode = st.st_mode & 07777;
    const bool owned =
        (st.st_uid == ::geteuid() && st.st_gid == ::getegid()) || ::fchown(fd_, st.st_uid, st.st_gid) == 0;
    if (!owned) mode &= ~mode_t(S_ISUID | S_ISGID);
    if (::fchmod(fd_, mode) != 0) return fail(errno);
    if ((!owned || !keepAttributes()) && options_.inPlace) {
      ::close(std::exchange(fd_, -1));
      ::unlink(std::exchange(temporary_, std::string()).c_str());
      return openKept(st);
    }
  }
  return true;
}

bool Writer::openInPlace(int refused) {
  way_ = Way::InPlace;
  do fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  while (fd_ < 0 && errno == EINTR);
  if (fd_ < 0) return fail(refused);
  touched_ = true;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return fail(errno);
  if (!S_ISREG(st.st_mode)) return refuse(st.st_mode);
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  return true;
}

bool Writer::flush() {
  if (held_ == 0) return true;
  const std::size_t size = std::exchange(held_, 0);
  touched_ = true;
  return writeAll(fd_, buffer_.get(), size) || fail(errno);
}

bool Writer::write(std::string_view bytes) {
  if (fd_ < 0 || error_ != 0) return false;
  if (held_ + bytes.size() > kBuffer && !flush()) return false;
  if (bytes.size() >= kBuffer) return (touched_ = true, writeAll(fd_, bytes.data(), bytes.size())) || fail(errno);
  std::memcpy(buffer_.get() + held_, bytes.data(), bytes.size());
  held_ += bytes.size();
  return true;
}

// Unsynced, the new file swaps names with the old, which then goes: ext4
// starts writing out a file renamed over another at once, which costs a
// converter's output as much as making it, and is for programs that never
// sync, where this one syncs whenever its options ask it to. The name
// holds the old file or the new at every moment either way.
bool Writer::replace() {
  if (!options_.sync &&
      ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_EXCHANGE) == 0) {
    if (::unlink(temporary_.c_str()) == 0) return true;
    // What took the file's name meanwhile is no file (a folder): a rename
    // over it would have failed, and so does this.
    const int error = errno;
    ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_EXCHANGE);
    errno = error;
    return false;
  }
  return ::rename(temporary_.c_str(), path_.c_str()) == 0;
}

bool Writer::commit() {
  if (fd_ < 0 || error_ != 0) return fail(EBADF);
  if (!flush()) return false;
  if (way_ == Way::Kept) {
    // What is left of the old bytes past the new ones goes.
    touched_ = true;
    const off_t end = ::lseek(fd_, 0, SEEK_CUR);
    int cut;
    do cut = end < 0 ? -1 : ::ftruncate(fd_, end);
    while (retried(cut));
    if (cut != 0) return fail(errno);
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return fail(errno);
  // A device or a pipe has nothing to sync.
  if (options_.sync && S_ISREG(st.st_mode) && ::fsync(fd_) != 0) return fail(errno);
  // Some file systems say only now that the bytes did not fit.
  if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) return fail(errno);
  if (way_ == Way::Replace) {
    if (!replace()) return fail(errno);
    temporary_.clear();
    if (options_.sync) syncFolder(folderOf(path_));
  }
  if (way_ == Way::Kept) {
    ::unlink(std::exchange(kept_, std::string()).c_str());
    ::close(std::exchange(keptFd_, -1));
    ::close(std::exchange(targetFd_, -1));
  }
  committed_ = true;
  return true;
}

std::string Writer::why() const {
  if (error_ == 0) return std::string();
  return refused_ != 0 ? std::string(notAFile(refused_)) : reason(error_);
}

std::string Writer::damage() const {
  if (!gaveUp_ || refused_ != 0) return std::string();
  if (way_ == Way::Kept && !kept_.empty())
    return "It was written over where it is, and may now be incomplete; what it held is kept in " + kept_ + ".";
  if (way_ == Way::InPlace && touched_)
    return "Its folder takes no new files, so it was written in place and may now be incomplete.";
  if (way_ == Way::Straight && straightIntoFile_)
    return "It was written straight into, through the name of an open file, and may now be incomplete.";
  return std::string();
}

std::string Result::message() const {
  if (error == 0) return std::string();
  std::string text = why + '.';
  if (!damage.empty())
    text += '\n' + damage;
  else if (!refused)
    text += "\nA file already there is left as it was.";
  return text;
}

Result writeFile(const std::string& target, std::string_view bytes, Options options) {
  Writer file(target, options);
  const bool whole = file.open() && file.write(bytes) && file.commit();
  if (whole) return {0, file.way(), {}, {}, false};
  return {file.error(), file.way(), file.why(), file.damage(), file.refused()};
}

std::string reason(int error) {
  char buf[256] = {};
  return described(::strerror_r(error, buf, sizeof buf), buf);
}

const char* notAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a pipe, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  return "it is not a plain file";
}

bool sameFile(const char* a, const char* b) {
  struct stat sa {};
  struct stat sb {};
  return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace safefile
