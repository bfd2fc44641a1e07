// Operations on the structure model as a whole: the growable record arrays,
// the two resets and the busy cursor around long work.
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
// when the capacity already reaches `wanted`. The new block is zero-filled
// and holds a copy of the old records; the old block is released. On success
// `capacity` becomes the new room and the new block is returned. When the
// allocation fails the user is told, null is returned, and the old block and
// `capacity` are left as they were.
void* malgen(void* array, std::size_t elementSize, int32_t& capacity, int32_t wanted);

// Releases every atom array, zeroes their counts and capacities and fills
// both structure records with zero bytes. The settings in ModelState stay.
void ClearStructureData();

// Prepares record 0 for a reader to fill: makes it current and gives it the
// presets of an import (P lattice, unit cell of 1 angstrom and 90 degrees,
// no atoms). Mode 1 or more selects custom operators; mode 2 or more also
// puts in the identity operator line.
void ResetStructureForImport(int32_t mode);

// The busy indication of the main window; both do nothing while there is no
// main window. Calls do not nest.
void BusyCursorOn();
void BusyCursorOff();
