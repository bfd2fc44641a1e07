#include "model/structure.h"

StructureRecord Structures[2];
InputAtom* inat[3];
ModelStateRecord ModelState;
uint8_t MoleculeImportFlag;
