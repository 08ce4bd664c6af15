// libFuzzer over the FIGlet and TheDraw font readers and their lettering.
#include "FontCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failed = checkFont(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!failed.empty()) {
    std::fprintf(stderr, "font check failed: %s\n", failed.c_str());
    std::abort();
  }
  return 0;
}
