// libFuzzer over the readers of coloured art.
#include "ColourCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failed = checkColourArt(std::string_view(reinterpret_cast<const char*>(data), size));
  // A failure must end in abort(), which libFuzzer reports as a crash and saves the input; a
  // normal return counts as a pass.
  if (!failed.empty()) {
    std::fprintf(stderr, "colour art check failed: %s\n", failed.c_str());
    std::abort();
  }
  return 0;
}
