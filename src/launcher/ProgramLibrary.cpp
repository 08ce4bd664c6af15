#include "launcher/ProgramLibrary.h"

#include <climits>
#include <cstdio>
#include <dlfcn.h>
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

// Beside the program first, so a build runs its own library even when
// another Glyphmill is installed.
std::string libraryPath() {
  const std::string folder = programFolder();
  const std::string beside = folder + GLYPHMILL_PROGRAM_LIBRARY;
  if (folder.empty() || ::access(beside.c_str(), F_OK) == 0) return beside;
  return folder + GLYPHMILL_PROGRAM_LIBRARY_FROM_PROGRAM "/" GLYPHMILL_PROGRAM_LIBRARY;
}

}  // namespace

int runProgram(int argc, char** argv) {
  // Never unloaded: its objects live until the program exits.
  void* library = ::dlopen(libraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  void* entry = library ? ::dlsym(library, kEntry) : nullptr;
  if (!entry) {
    std::fprintf(stderr, "glyphmill: cannot load the program's library: %s\n", ::dlerror());
    return 1;
  }
  return reinterpret_cast<decltype(&glyphmill_program_main)>(entry)(argc, argv);
}

}  // namespace launcher
