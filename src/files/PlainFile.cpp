#include "files/PlainFile.h"

#include <cerrno>
#include <fcntl.h>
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

}  // namespace plainfile
