#include "platform/large_pages.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace kx {

void AdviseLargePages(void* block, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  if (!block || bytes < kLargePageBlockBytes) return;
  // The advice covers the block's whole pages, so that a block that is a
  // mapping of its own keeps one set of flags: the system then still moves
  // it whole when it grows, rather than copying it.
  const long size = sysconf(_SC_PAGESIZE);
  const std::uintptr_t page = size > 0 ? static_cast<std::uintptr_t>(size) : 4096;
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = start & ~(page - 1);
  const std::uintptr_t end = (start + bytes + page - 1) & ~(page - 1);
  madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)block;
  (void)bytes;
#endif
}

}  // namespace kx
