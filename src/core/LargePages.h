#pragma once
// Large buffers in the system's large pages, where it gives them on
// request: 32 MB is then made in 16 page faults of 2 MB, not 8192 of 4 KB.
// Only advice: refused, the buffer is in small pages as before. No Qt.
#include <cstddef>
#include <cstdint>
#include <sys/mman.h>

namespace largepages {

// Advises the whole pages within bytes from p, before they are written;
// worth it only past a few large pages.
inline void advise(const void* p, std::size_t bytes) {
  constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
  constexpr std::uintptr_t kPage = 4096;
  if (bytes < 2 * kLargePage) return;
  const auto begin = (reinterpret_cast<std::uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kPage - 1);
  if (begin < end) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace largepages
