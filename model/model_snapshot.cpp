/*
 * Copies the global model state into a self-contained value and later writes it back. Capacities
 * held in ModelState size the array copies, so a restore compares them with the snapshot before
 * ModelState itself is overwritten. New blocks are obtained before any global changes, which makes
 * a failed restore harmless to the model.
 */
#include "model/model_snapshot.h"

#include <cstdlib>
#include <cstring>

namespace {

int32_t AtomCapacity(const ModelStateRecord& m, int set) {
  return set == 0 ? m.InputAtomCapacity : m.TransformedAtomCapacity;
}

// Returns a calloc block that the caller must release with free, or null on failure. An empty
// vector still gets one zeroed record, so null can only mean that allocation failed.
template <typename T>
T* CopyBlock(const std::vector<T>& records) {
  const std::size_t n = records.empty() ? 1 : records.size();
  T* block = static_cast<T*>(std::calloc(n, sizeof(T)));
  if (block && !records.empty()) std::memcpy(static_cast<void*>(block), records.data(), records.size() * sizeof(T));
  return block;
}

}  // namespace

ModelSnapshot TakeModelSnapshot() {
  ModelSnapshot s;
  s.structures.assign(Structures, Structures + 2);
  std::memcpy(static_cast<void*>(&s.modelState), &ModelState, sizeof ModelState);
  s.powderSettings = PowderSettings;
  s.precessionSettings = PrecessionSettings;
  s.patternSettings = PatternSettings;
  for (int set = 0; set < 2; ++set) {
    if (!inat[set]) continue;
    s.atomsAllocated[set] = true;
    const int32_t capacity = AtomCapacity(ModelState, set);
    // Copies the whole capacity, not just the atoms in use, so the vector's size later tells the
    // room to allocate. With capacity 0 the vector stays empty and atomsAllocated alone records
    // that the array existed.
    if (capacity > 0) s.atoms[set].assign(inat[set], inat[set] + capacity);
  }
  if (UnitCellAtoms) {
    s.unitCellAllocated = true;
    if (ModelState.UnitCellAtomCapacity > 0)
      s.unitCellAtoms.assign(UnitCellAtoms, UnitCellAtoms + ModelState.UnitCellAtomCapacity);
  }
  s.oldCellListedCount = OldCellListedCount;
  s.moleculeImportFlag = MoleculeImportFlag;
  std::memcpy(static_cast<void*>(&s.dataSets), &ProgramState.DataSets, sizeof s.dataSets);
  std::memcpy(s.dataFilePath, ProgramState.DataFilePath, sizeof s.dataFilePath);
  std::memcpy(s.dataFileName, ProgramState.DataFileName, sizeof s.dataFileName);
  s.modifiedFlag = ProgramState.ModifiedFlag;
  return s;
}

bool RestoreModelSnapshot(const ModelSnapshot& s) {
  // Allocate everything first, so that a failure changes nothing.
  InputAtom* blocks[2] = {nullptr, nullptr};
  UnitCellAtom* unitCell = nullptr;
  bool ok = true;
  bool inPlace[2] = {false, false};
  for (int set = 0; set < 2 && ok; ++set) {
    // The block stays null here, so the second loop frees a present array and leaves the pointer
    // null, as it was in the snapshot.
    if (!s.atomsAllocated[set]) continue;
    // A block of the same room is refilled where it is, so that the array
    // keeps its address when nothing has grown it.
    inPlace[set] = inat[set] && !s.atoms[set].empty() &&
                   AtomCapacity(ModelState, set) == static_cast<int32_t>(s.atoms[set].size());
    // For example, a snapshot of 20 records against a present capacity of 30 gets a new block of
    // 20.
    if (!inPlace[set]) ok = (blocks[set] = CopyBlock(s.atoms[set])) != nullptr;
  }
  if (ok && s.unitCellAllocated) ok = (unitCell = CopyBlock(s.unitCellAtoms)) != nullptr;
  if (!ok) {
    // Blocks not yet allocated are null, which free accepts.
    for (InputAtom* b : blocks) std::free(b);
    std::free(unitCell);
    return false;
  }

  for (int set = 0; set < 2; ++set) {
    if (inPlace[set]) {
      std::memcpy(static_cast<void*>(inat[set]), s.atoms[set].data(),
                  s.atoms[set].size() * sizeof(InputAtom));
      continue;
    }
    std::free(inat[set]);
    inat[set] = blocks[set];
  }
  std::free(UnitCellAtoms);
  UnitCellAtoms = unitCell;
  std::memcpy(static_cast<void*>(Structures), s.structures.data(), sizeof Structures);
  // Brings back the capacities that belong to the restored arrays; done earlier, it would spoil
  // the in-place test above.
  std::memcpy(static_cast<void*>(&ModelState), &s.modelState, sizeof ModelState);
  PowderSettings = s.powderSettings;
  PrecessionSettings = s.precessionSettings;
  PatternSettings = s.patternSettings;
  OldCellListedCount = s.oldCellListedCount;
  MoleculeImportFlag = s.moleculeImportFlag;
  std::memcpy(static_cast<void*>(&ProgramState.DataSets), &s.dataSets, sizeof s.dataSets);
  std::memcpy(ProgramState.DataFilePath, s.dataFilePath, sizeof s.dataFilePath);
  std::memcpy(ProgramState.DataFileName, s.dataFileName, sizeof s.dataFileName);
  ProgramState.ModifiedFlag = s.modifiedFlag;
  return true;
}
