#include "files/SafeFile.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <utility>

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

void Writer::cancel() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temporary_.empty()) ::unlink(std::exchange(temporary_, std::string()).c_str());
  held_ = 0;
}

bool Writer::openTemporary(const std::string& folder, const std::string& name, bool existed) {
  const std::string stem = folder + "/." + name.substr(0, kNameKept) + '.';
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string candidate = stem + suffix() + ".tmp";
    // A new file is made as any other, under the user's mask; one that
    // replaces a file is private until it has that file's bits.
    int fd;
    do fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, existed ? 0600 : 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return false;
    fd_ = fd;
    temporary_ = std::move(candidate);
    return true;
  }
  errno = EEXIST;
  return false;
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
    // A pipe's open waits for its reader, and a signal may cut the wait short.
    do fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    while (fd_ < 0 && errno == EINTR);
    return fd_ >= 0 || fail(errno);
  }

  way_ = Way::Replace;
  // Replacing a file goes round its own permission; what may not be written
  // is not replaced either.
  if (exists && ::faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0) return fail(errno);
  if (!openTemporary(folderOf(path_), nameOf(path_), exists)) {
    const int refused = errno;
    const bool closedFolder = refused == EACCES || refused == EPERM || refused == EROFS;
    if (!exists || !options_.inPlace || !closedFolder) return fail(refused);
    way_ = Way::InPlace;
    do fd_ = ::open(path_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    while (fd_ < 0 && errno == EINTR);
    return fd_ >= 0 || fail(refused);
  }
  if (exists) {
    // The owner too where the system lets us; the set-id bits only with it.
    mode_t mode = st.st_mode & 07777;
    if ((st.st_uid != ::geteuid() || st.st_gid != ::getegid()) && ::fchown(fd_, st.st_uid, st.st_gid) != 0)
      mode &= ~mode_t(S_ISUID | S_ISGID);
    if (::fchmod(fd_, mode) != 0) return fail(errno);
  }
  return true;
}

bool Writer::flush() {
  if (held_ == 0) return true;
  const std::size_t size = std::exchange(held_, 0);
  return writeAll(fd_, buffer_.get(), size) || fail(errno);
}

bool Writer::write(std::string_view bytes) {
  if (fd_ < 0 || error_ != 0) return false;
  if (held_ + bytes.size() > kBuffer && !flush()) return false;
  if (bytes.size() >= kBuffer) return writeAll(fd_, bytes.data(), bytes.size()) || fail(errno);
  std::memcpy(buffer_.get() + held_, bytes.data(), bytes.size());
  held_ += bytes.size();
  return true;
}

bool Writer::commit() {
  if (fd_ < 0 || error_ != 0) return fail(EBADF);
  if (!flush()) return false;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return fail(errno);
  // A device or a pipe has nothing to sync.
  if (options_.sync && S_ISREG(st.st_mode) && ::fsync(fd_) != 0) return fail(errno);
  // Some file systems say only now that the bytes did not fit.
  if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) return fail(errno);
  if (way_ == Way::Replace && ::rename(temporary_.c_str(), path_.c_str()) != 0) return fail(errno);
  temporary_.clear();
  committed_ = true;
  return true;
}

Result writeFile(const std::string& target, std::string_view bytes, Options options) {
  Writer file(target, options);
  const bool whole = file.open() && file.write(bytes) && file.commit();
  return {whole ? 0 : file.error(), file.way()};
}

std::string reason(int error) {
  char buf[256] = {};
  return described(::strerror_r(error, buf, sizeof buf), buf);
}

bool sameFile(const char* a, const char* b) {
  struct stat sa {};
  struct stat sb {};
  return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace safefile
