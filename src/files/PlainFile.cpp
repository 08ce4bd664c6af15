/*
 * Opens a path and reads it whole within a byte limit, or says in words why not. The checks look
 * at the opened descriptor, not the path, so type and size belong to the very file that is read. A
 * refused file is closed at once; otherwise the caller owns the descriptor and must close it.
 */
#include "files/PlainFile.h"

#include "files/SafeFile.h"
#include "model/Limits.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <algorithm>
#include <unistd.h>

namespace plainfile {
namespace {

// What a path is, when it is not a file that can hold a picture.
const char* notAFile(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (S_ISFIFO(mode)) return "it is a pipe, not a file";
  if (S_ISSOCK(mode)) return "it is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  return "it is not a plain file";
}

}  // namespace

Opened open(const char* path, std::int64_t maxBytes) {
  Opened o;
  // Without O_NONBLOCK, opening a pipe nobody writes to would hang here, before fstat could tell
  // what it is.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    o.refusal = Opened::Refusal::Open;
    o.error = errno;
    return o;
  }
  if (::fstat(fd, &o.info) != 0) {
    o.refusal = Opened::Refusal::Open;
    // Kept before the close below, which may overwrite errno.
    o.error = errno;
  } else if (!S_ISREG(o.info.st_mode)) {
    o.refusal = Opened::Refusal::NotPlain;
  } else if (o.info.st_size > maxBytes) {
    o.refusal = Opened::Refusal::TooLarge;
  } else {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    o.fd = fd;
    return o;
  }
  ::close(fd);
  return o;
}

std::string tooLong(std::int64_t size, std::int64_t maxBytes) {
  return "it is " + limits::grouped(size) + " bytes long, and the largest picture takes at most " +
         limits::grouped(maxBytes) + " bytes";
}

Bytes read(const char* path, std::int64_t maxBytes) {
  Bytes out;
  auto refuse = [&](Bytes::Failure f, std::string why) {
    out.failure = f;
    out.why = std::move(why);
    out.bytes.clear();
    return out;
  };
  const Opened opened = open(path, maxBytes);
  switch (opened.refusal) {
    case Opened::Refusal::None:
      break;
    case Opened::Refusal::Open:
      return refuse(Bytes::Failure::Open, safefile::reason(opened.error));
    case Opened::Refusal::NotPlain:
      return refuse(Bytes::Failure::Open, notAFile(opened.info.st_mode));
    case Opened::Refusal::TooLarge:
      return refuse(Bytes::Failure::Open, tooLong(opened.info.st_size, maxBytes));
  }
  // A file growing while it is read is still read no further than a picture
  // can go: a byte more than that tells it is too long.
  out.bytes.resize(std::size_t(std::min<std::int64_t>(opened.info.st_size, maxBytes) + 1));
  std::size_t size = 0;
  int error = 0;
  // A file of 100 bytes gets a buffer of 101, so the read at its end returns 0 without growing it.
  // If the file grew meanwhile, the full buffer goes to 202, capped at maxBytes + 1; filling that
  // ends the loop.
  for (;;) {
    if (size == out.bytes.size()) {
      if (std::int64_t(size) > maxBytes) break;
      out.bytes.resize(std::size_t(std::min<std::int64_t>(std::int64_t(size) * 2, maxBytes + 1)));
    }
    const ssize_t n = ::read(opened.fd, out.bytes.data() + size, out.bytes.size() - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    size += std::size_t(n);
  }
  ::close(opened.fd);
  if (error != 0) return refuse(Bytes::Failure::Read, safefile::reason(error));
  // The size told is maxBytes + 1, where reading stopped; the file may be longer.
  if (std::int64_t(size) > maxBytes) return refuse(Bytes::Failure::Open, tooLong(std::int64_t(size), maxBytes));
  out.bytes.resize(size);
  return out;
}

}  // namespace plainfile
