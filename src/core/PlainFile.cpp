/*
 * Opens a regular file under a size limit and reads it, either whole or in pieces handed to a
 * callback. Both readers start with open, which yields a descriptor only when it refuses nothing,
 * and both close that descriptor once their loop ends. The limit is checked against the reported
 * length at opening and again against the bytes that really arrive. A failure comes back as a kind
 * and a text.
 */
#include "core/PlainFile.h"

#include "core/SafeFile.h"
#include "core/Limits.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <algorithm>
#include <memory>
#include <unistd.h>

namespace plainfile {

Opened open(const char* path, std::int64_t maxBytes) {
  Opened o;
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    o.refusal = Opened::Refusal::Open;
    o.error = errno;
    return o;
  }
  if (::fstat(fd, &o.info) != 0) {
    o.refusal = Opened::Refusal::Open;
    // Copied before the close below, which may set errno itself.
    o.error = errno;
  } else if (!S_ISREG(o.info.st_mode)) {
    o.refusal = Opened::Refusal::NotPlain;
  } else if (o.info.st_size > maxBytes) {
    o.refusal = Opened::Refusal::TooLarge;
  } else {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Set on this path alone: a refused file is closed here and fd stays -1, so the caller has
    // nothing to close.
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

// Each case reads only what open filled in for it: errno for Open, the mode or length for the
// other two.
std::string refusal(const Opened& opened, std::int64_t maxBytes) {
  switch (opened.refusal) {
    case Opened::Refusal::None:
      break;
    case Opened::Refusal::Open:
      return safefile::reason(opened.error);
    case Opened::Refusal::NotPlain:
      return safefile::notAFile(opened.info.st_mode);
    case Opened::Refusal::TooLarge:
      return tooLong(opened.info.st_size, maxBytes);
  }
  return std::string();
}

Pieces stream(const char* path, std::int64_t maxBytes, const std::function<void(std::int64_t size)>& expect,
              const std::function<void(std::string_view piece)>& take) {
  // Pieces this long keep in the cache while they are read.
  constexpr std::size_t kPiece = std::size_t(1) << 18;
  Pieces out;
  const Opened opened = open(path, maxBytes);
  if (opened.refusal != Opened::Refusal::None) {
    out.failure = Bytes::Failure::Open;
    out.why = refusal(opened, maxBytes);
    return out;
  }
  expect(opened.info.st_size);
  const std::unique_ptr<char[]> piece(new char[kPiece]);
  std::int64_t size = 0;
  int error = 0;
  // As read does, no further than a byte past the longest picture.
  while (size <= maxBytes) {
    // With maxBytes 300000 the first read asks for 262144 bytes and, if that came back full, the
    // second for 37857. Should all of those arrive, size is 300001: the loop ends and that last
    // piece is not passed to take.
    const ssize_t n = ::read(opened.fd, piece.get(), std::size_t(std::min<std::int64_t>(kPiece, maxBytes + 1 - size)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    size += n;
    if (size <= maxBytes) take(std::string_view(piece.get(), std::size_t(n)));
  }
  ::close(opened.fd);
  if (error != 0) {
    out.failure = Bytes::Failure::Read;
    out.why = safefile::reason(error);
  } else if (size > maxBytes) {
    // The same kind as when open finds the file too long.
    out.failure = Bytes::Failure::Open;
    out.why = tooLong(size, maxBytes);
  }
  return out;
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
  if (opened.refusal != Opened::Refusal::None) return refuse(Bytes::Failure::Open, refusal(opened, maxBytes));
  // A file growing while it is read is still read no further than a picture
  // can go: a byte more than that tells it is too long.
  out.bytes.resize(std::size_t(std::min<std::int64_t>(opened.info.st_size, maxBytes) + 1));
  std::size_t size = 0;
  int error = 0;
  for (;;) {
    // Grown before reading, since a read into no space returns 0 and would pass for the end of the
    // file. A 10-byte file starts with 11 bytes of room, so its end shows without growing; if all
    // 11 fill, the room becomes 22, or maxBytes + 1 if that is less.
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
  if (std::int64_t(size) > maxBytes) return refuse(Bytes::Failure::Open, tooLong(std::int64_t(size), maxBytes));
  // Cuts off the room that was never filled.
  out.bytes.resize(size);
  return out;
}

}  // namespace plainfile
