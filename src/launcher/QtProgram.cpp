#include "launcher/QtProgram.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace launcher {
namespace {

// The folder the running program lies in, with its final slash; "" when
// the system does not say.
std::string programFolder() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0 || std::size_t(n) >= sizeof path) return {};
  const std::string program(path, std::size_t(n));
  return program.substr(0, program.rfind('/') + 1);
}

// Beside the program first, so a build runs its own even when another
// Glyphmill is installed.
std::string programPath() {
  const std::string folder = programFolder();
  const std::string beside = folder + GLYPHMILL_QT_PROGRAM;
  if (folder.empty() || ::access(beside.c_str(), X_OK) == 0) return beside;
  return folder + GLYPHMILL_QT_PROGRAM_FROM_PROGRAM "/" GLYPHMILL_QT_PROGRAM;
}

}  // namespace

int runProgram(int, char** argv) {
  const std::string path = programPath();
  // Nothing written here may be lost with the process image.
  std::fflush(nullptr);
  ::execv(path.c_str(), argv);
  std::fprintf(stderr, "glyphmill: cannot start %s: %s\n", path.c_str(), std::strerror(errno));
  return 1;
}

}  // namespace launcher
