// libFuzzer over the reader of the collaboration server's messages.
#include "SessionCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failed = checkSessionFrame(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!failed.empty()) {
    std::fprintf(stderr, "session frame check failed: %s\n", failed.c_str());
    std::abort();
  }
  return 0;
}
