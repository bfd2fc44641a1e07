// The bytes of the model's global records, to show that a computation left
// them alone.
#pragma once

#include <cstring>
#include <vector>

#include "app/base/program_state.h"
#include "model/structure.h"
#include "model/unit_cell_atoms.h"

namespace kxtest {

struct ModelBytes {
  std::vector<unsigned char> bytes;
  const void* arrays[4];
  bool operator==(const ModelBytes& o) const {
    return bytes == o.bytes && std::memcmp(arrays, o.arrays, sizeof arrays) == 0;
  }
};

// Both structure records, ModelState, the cell cosines, the atoms of the
// first two sets and the addresses of the atom and unit-cell arrays.
inline ModelBytes TakeModelBytes() {
  ModelBytes m;
  auto add = [&m](const void* p, std::size_t n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    m.bytes.insert(m.bytes.end(), b, b + n);
  };
  add(Structures, sizeof Structures);
  add(&ModelState, sizeof ModelState);
  add(ProgramState.CellCosines, sizeof ProgramState.CellCosines);
  if (inat[0] && ModelState.InputAtomCapacity > 0)
    add(inat[0], sizeof(InputAtom) * static_cast<std::size_t>(ModelState.InputAtomCapacity));
  if (inat[1] && ModelState.TransformedAtomCapacity > 0)
    add(inat[1], sizeof(InputAtom) * static_cast<std::size_t>(ModelState.TransformedAtomCapacity));
  m.arrays[0] = inat[0];
  m.arrays[1] = inat[1];
  m.arrays[2] = UnitCellAtoms;
  m.arrays[3] = NewCellAtoms;
  return m;
}

}  // namespace kxtest
