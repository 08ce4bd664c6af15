// libFuzzer over the SAUCE split and the file forms' reading and writing.
#include "FileFormCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string failed = checkSauceSplit(bytes);
  if (failed.empty()) failed = checkFileForms(bytes);
  if (!failed.empty()) {
    std::fprintf(stderr, "file form check failed: %s\n", failed.c_str());
    std::abort();
  }
  return 0;
}
