#include "model/unit_cell_atoms.h"

void ReleaseUnitCellAtoms() {}
