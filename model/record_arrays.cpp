#include "model/record_arrays.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "app/base/global_resets.h"
#include "app/base/user_seam.h"
#include "model/structure.h"
#include "platform/large_pages.h"

namespace kx {

BlockAllocator MalgenAllocator = &std::malloc;

}  // namespace kx

namespace {

// target × elementSize bytes from the allocator, zeroed; null when the size
// does not fit in memory or the allocator refuses.
void* AllocateZeroed(std::size_t elementSize, int64_t target) {
  if (target <= 0 || elementSize == 0) return nullptr;
  if (static_cast<uint64_t>(target) > std::numeric_limits<std::size_t>::max() / elementSize) {
    return nullptr;
  }
  std::size_t bytes = static_cast<std::size_t>(target) * elementSize;
  // The system's own zeroed blocks: a large block comes zeroed from the
  // system and is not written over once more.
  if (kx::MalgenAllocator == &std::malloc) {
    void* block = std::calloc(static_cast<std::size_t>(target), elementSize);
    kx::AdviseLargePages(block, bytes);
    return block;
  }
  void* block = kx::MalgenAllocator ? kx::MalgenAllocator(bytes) : nullptr;
  if (block) std::memset(block, 0, bytes);
  return block;
}

// `array` of `capacity` records regrown by std::realloc to `target`
// records, the records past `capacity` zeroed; null (the block left as it
// was) when the size does not fit in memory or the system refuses.
void* GrowZeroed(void* array, std::size_t elementSize, int32_t capacity, int64_t target) {
  if (target <= capacity || elementSize == 0) return nullptr;
  if (static_cast<uint64_t>(target) > std::numeric_limits<std::size_t>::max() / elementSize) {
    return nullptr;
  }
  const std::size_t kept = static_cast<std::size_t>(capacity) * elementSize;
  const std::size_t bytes = static_cast<std::size_t>(target) * elementSize;
  void* block = std::realloc(array, bytes);
  if (!block) return nullptr;
  kx::AdviseLargePages(block, bytes);
  std::memset(static_cast<char*>(block) + kept, 0, bytes - kept);
  return block;
}

}  // namespace

int32_t CurrentSetIndex() { return ModelState.CurrentSet == 1 ? 1 : 0; }

StructureRecord& CurrentStructureRecord() { return Structures[CurrentSetIndex()]; }

void* malgen(void* array, std::size_t elementSize, int32_t& capacity, int32_t wanted) {
  int64_t target = capacity >= wanted ? int64_t{capacity} + 20 : int64_t{wanted};
  if (target > std::numeric_limits<int32_t>::max()) target = -1;  // no room to count it

  // The system's own blocks grow in place where they can, and a large one
  // moves by remapping its pages: only the new records are written. That
  // pays while the records kept outweigh the new ones; a block that grows
  // from a few records to many comes zeroed from calloc instead, its pages
  // untouched until they are filled.
  if (array && capacity > 0 && kx::MalgenAllocator == &std::malloc &&
      target > 0 && target <= 2 * int64_t{capacity}) {
    void* block = GrowZeroed(array, elementSize, capacity, target);
    if (!block) {
      kx::Message("** Failure of reallocation in malgen()", "Message");
      return nullptr;
    }
    capacity = static_cast<int32_t>(target);
    return block;
  }

  if (array && capacity > 0) {
    void* block = AllocateZeroed(elementSize, target);
    if (!block) {
      kx::Message("** Failure of reallocation in malgen()", "Message");
      return nullptr;
    }
    std::memcpy(block, array, static_cast<std::size_t>(capacity) * elementSize);
    std::free(array);
    capacity = static_cast<int32_t>(target);
    return block;
  }

  void* block = AllocateZeroed(elementSize, target);
  if (!block) {
    kx::Message("** Failure of malloc in malgen()", "Message");
    return nullptr;
  }
  // A block that holds no records is replaced by the new one.
  std::free(array);
  capacity = static_cast<int32_t>(target);
  return block;
}

void* GrowRecordArray(void* array, std::size_t elementSize, int32_t& capacity, int32_t needed) {
  if (array && capacity >= needed) return array;
  const int64_t room = std::max<int32_t>(capacity, 0);
  int64_t wanted = room + std::max<int64_t>(20, room / 2);
  if (wanted < needed) wanted = needed;
  if (wanted > std::numeric_limits<int32_t>::max()) wanted = std::numeric_limits<int32_t>::max();
  // malgen grows to `wanted` when the room is below it, by 20 otherwise.
  return malgen(array, elementSize, capacity, static_cast<int32_t>(wanted));
}

namespace {

void ResetMalgenAllocator() {
  kx::MalgenAllocator = &std::malloc;
}

const kx::GlobalReset resetMalgenAllocatorAtLoad(ResetMalgenAllocator);

}  // namespace
