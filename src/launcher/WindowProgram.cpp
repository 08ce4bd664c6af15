#include "launcher/WindowProgram.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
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
  const std::string beside = folder + GLYPHMILL_WINDOW_PROGRAM;
  if (folder.empty() || ::access(beside.c_str(), X_OK) == 0) return beside;
  return folder + GLYPHMILL_WINDOW_FROM_LAUNCHER "/" GLYPHMILL_WINDOW_PROGRAM;
}

}  // namespace

bool displayMissing(const std::vector<std::string>& qtOptions) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  std::string_view p = platform ? platform : "";
  // -platform in the line wins over the environment, as it does in Qt.
  for (std::size_t i = 0; i + 1 < qtOptions.size(); ++i)
    if (qtOptions[i] == "-platform") p = qtOptions[i + 1];
  if (!p.empty() && !p.starts_with("xcb") && !p.starts_with("wayland")) return false;
  auto unset = [](const char* name) {
    const char* v = std::getenv(name);
    return !v || !*v;
  };
  return unset("DISPLAY") && unset("WAYLAND_DISPLAY");
}

int noDisplay() {
  std::fputs(kNoDisplay, stderr);
  return 1;
}

int runWindow(const char* argv0, const std::string& file, const std::vector<std::string>& qtOptions,
              const std::vector<std::string>& join) {
  const std::string path = programPath();
  std::vector<char*> args{const_cast<char*>(argv0), const_cast<char*>(kWindowMark), const_cast<char*>(file.c_str())};
  for (const std::string& o : join) args.push_back(const_cast<char*>(o.c_str()));
  for (const std::string& o : qtOptions) args.push_back(const_cast<char*>(o.c_str()));
  args.push_back(nullptr);
  // Nothing written here may be lost with the process image.
  std::fflush(nullptr);
  ::execv(path.c_str(), args.data());
  std::fprintf(stderr, "glyphmill: cannot start %s: %s\n", path.c_str(), std::strerror(errno));
  return 1;
}

}  // namespace launcher
