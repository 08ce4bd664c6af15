#include "launcher/QuickExport.h"

#include "files/PlainFile.h"
#include "files/SafeFile.h"
#include "model/Limits.h"
#include "model/Utf8Encode.h"

#include <cerrno>
#include <memory>
#include <string_view>
#include <unistd.h>

namespace quick {
namespace {

// A plain file of at most a picture's text, read whole; ok false for
// anything else.
struct Input {
  std::unique_ptr<char[]> bytes;  // not cleared first: read writes each byte kept
  std::size_t size = 0;
  bool ok = false;

  explicit Input(const char* path) {
    const plainfile::Opened opened = plainfile::open(path, limits::kMaxTextBytes);
    if (opened.fd < 0) return;
    // A byte more than its length, to see a file that grew meanwhile.
    const std::size_t room = std::size_t(opened.info.st_size) + 1;
    bytes.reset(new char[room]);
    bool failed = false;
    while (size < room) {
      const ssize_t n = ::read(opened.fd, bytes.get() + size, room - size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failed = n < 0;
        break;
      }
      size += std::size_t(n);
    }
    ok = !failed && size == std::size_t(opened.info.st_size);
    ::close(opened.fd);
  }
};

}  // namespace

bool exportUtf8(int argc, char** argv) {
  bool asked = false;
  bool crlf = false;
  const char* files[2] = {};
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--export-utf8" && !asked) asked = true;
    else if (a == "--crlf" && !crlf) crlf = true;
    else if (!a.empty() && a[0] != '-' && count < 2) files[count++] = argv[i];
    else return false;
  }
  if (!asked || count != 2) return false;

  const Input in(files[0]);
  if (!in.ok) return false;
  const utf8::FilePicture picture(std::string_view(in.bytes.get(), in.size));
  if (!picture.fits()) return false;

  // OUT may be IN itself: written beside, it takes IN's place only whole,
  // and only then synced, as the program's own commands do.
  const bool overIn = safefile::sameFile(files[0], files[1]);
  safefile::Writer out(files[1], {.inPlace = !overIn, .sync = overIn});
  return out.open() &&
         picture.write(crlf ? "\r\n" : "\n", [&out](std::string_view piece) { return out.write(piece); }) &&
         out.commit();
}

}  // namespace quick
