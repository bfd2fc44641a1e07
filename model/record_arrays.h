// The growable record arrays of the model and the record that CurrentSet
// names: what the structure operations, the unit-cell atoms, the cell
// arithmetic and the readers build on.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kx {

// The allocation function behind malgen. It is std::malloc in the program;
// tests replace it to make allocations fail. Blocks are released with
// std::free.
using BlockAllocator = void* (*)(std::size_t bytes);
extern BlockAllocator MalgenAllocator;

}  // namespace kx

struct StructureRecord;

// The index of the structure that CurrentSet names: 1 for the transformed
// structure, 0 (the input structure) for any other value.
int32_t CurrentSetIndex();
// The structure record of CurrentSetIndex().
StructureRecord& CurrentStructureRecord();

// Grows the record array `array` (may be null) whose room is `capacity`
// records of `elementSize` bytes: to `wanted` records, or to capacity + 20
// when the capacity already reaches `wanted`. The new block holds the old
// records and zeros past them; the old block is released (std::realloc may
// hand back the same block, grown in place). On success
// `capacity` becomes the new room and the new block is returned. When the
// allocation fails the user is told, null is returned, and the old block and
// `capacity` are left as they were.
void* malgen(void* array, std::size_t elementSize, int32_t& capacity, int32_t wanted);

// Room for `needed` records in the record array `array` whose room is
// `capacity`: when the room is smaller, the array grows geometrically, by
// half its room (at least 20 records, and at least to `needed`), through
// malgen, so that filling an array record by record copies it only a few
// times. Returns the block that holds the records (the old one when it had
// room), or null after malgen's message (the old block and `capacity` are
// left as they were). Every reader's and builder's atom array grows through
// it.
void* GrowRecordArray(void* array, std::size_t elementSize, int32_t& capacity, int32_t needed);
