// libFuzzer over the reader of recovery copies.
#include "RecoveryCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // QByteArray copies the bytes here, so the check works on its own buffer and leaves libFuzzer's
  // data, which must not change, alone.
  const QString failed = checkRecoveryCopy(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (!failed.isEmpty()) {
    std::fprintf(stderr, "recovery copy check failed: %s\n", qPrintable(failed));
    std::abort();
  }
  return 0;
}
