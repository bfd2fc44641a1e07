// Large blocks of memory filled soon after they are allocated (the model's
// record arrays): the system is asked to back them with huge pages, so that
// filling one takes a page fault for every 2 MiB rather than for every 4 KiB.
#pragma once

#include <cstddef>

namespace kx {

// Blocks smaller than this are left to the system's usual pages.
constexpr std::size_t kLargePageBlockBytes = std::size_t{8} << 20;

// Advises huge pages for the pages that hold the block [block, block +
// bytes) when it has at least kLargePageBlockBytes. A hint only: where the
// system has no such pages, or refuses, nothing changes, and no content is
// touched.
void AdviseLargePages(void* block, std::size_t bytes);

}  // namespace kx
