/*
 * Defines the model's global storage and a reset that returns it to empty; the atom arrays are
 * released with std::free, so they must come from the malloc family.
 */
#include "model/structure.h"

#include <cstdlib>
#include <cstring>

#include "app/base/global_resets.h"

StructureRecord Structures[2];
InputAtom* inat[3];
ModelStateRecord ModelState;
uint8_t MoleculeImportFlag;

namespace {

void ResetStructureGlobals() {
  for (InputAtom*& atoms : inat) {
    std::free(atoms);
    atoms = nullptr;
  }
  std::memset(static_cast<void*>(Structures), 0, sizeof Structures);
  std::memset(static_cast<void*>(&ModelState), 0, sizeof ModelState);
  MoleculeImportFlag = 0;
}

const kx::GlobalReset resetStructureGlobalsAtLoad(ResetStructureGlobals);

}  // namespace
