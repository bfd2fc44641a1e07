#include "model/structure_ops.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "app/base/program_state.h"
#include "app/base/user_seam.h"
#include "app/base/window_handles.h"
#include "model/structure.h"
#include "model/unit_cell_atoms.h"
#include "app/base/global_resets.h"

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
  void* block = kx::MalgenAllocator ? kx::MalgenAllocator(bytes) : nullptr;
  if (block) std::memset(block, 0, bytes);
  return block;
}

}  // namespace

int32_t CurrentSetIndex() { return ModelState.CurrentSet == 1 ? 1 : 0; }

StructureRecord& CurrentStructureRecord() { return Structures[CurrentSetIndex()]; }

void* malgen(void* array, std::size_t elementSize, int32_t& capacity, int32_t wanted) {
  int64_t target = capacity >= wanted ? int64_t{capacity} + 20 : int64_t{wanted};
  if (target > std::numeric_limits<int32_t>::max()) target = -1;  // no room to count it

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

void ClearStructureData() {
  for (InputAtom*& atoms : inat) {
    std::free(atoms);
    atoms = nullptr;
  }
  ModelState.InputAtomCapacity = 0;
  ModelState.InputAtomCount = 0;
  ModelState.TransformedAtomCapacity = 0;
  ModelState.TransformedAtomCount = 0;

  ReleaseUnitCellAtoms();

  std::memset(static_cast<void*>(Structures), 0, sizeof Structures);
}

void ResetStructureForImport(int32_t mode) {
  MoleculeImportFlag = 0;
  ModelState.OperatorLinesDropped = 0;
  ModelState.CurrentSet = 0;

  StructureRecord& s = Structures[0];
  s.SymmetryOption = 0;
  s.CentreOption = 1;
  std::memset(s.LatticeLetter, 0, sizeof s.LatticeLetter);
  s.LatticeLetter[0] = 'P';
  s.LatticeCentring = 1;
  s.RhombohedralAxes = 0;
  const double rightAngle = 90.0 * ProgramState.MathConstants.DegToRad;
  for (int i = 0; i < 3; ++i) {
    s.Cell[i] = 1.0;
    s.Cell[i + 3] = rightAngle;
  }
  s.CrystalSystem = 0;
  s.UniqueAxis = 0;
  s.SymbolKind = 0;
  s.LineCount = 0;

  ModelState.InputAtomCount = 0;

  if (mode >= 1) s.SymmetryOption = 4;
  if (mode >= 2) {
    s.LineCount = 1;
    std::memset(s.OperatorLines[0], 0, sizeof s.OperatorLines[0]);
    std::strcpy(s.OperatorLines[0], "X,Y,Z; ");
  }
}

void BusyCursorOn() {
  if (MainWindow) kx::Seam().SetBusyCursor(true);
}

void BusyCursorOff() {
  if (MainWindow) kx::Seam().SetBusyCursor(false);
}

namespace {

void ResetMalgenAllocator() {
  kx::MalgenAllocator = &std::malloc;
}

const kx::GlobalReset resetMalgenAllocatorAtLoad(ResetMalgenAllocator);

}  // namespace
