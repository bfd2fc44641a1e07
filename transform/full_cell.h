// The "Full unit cells" transformation: every atom of the old unit cell
// carried into the new cell, merged, completed by the old lattice, then
// reduced to the atoms that are unique under the symmetry given to the
// transformed structure, with recycling while the regenerated cell differs.
#pragma once

#include <string>

// Runs the mode and writes its listing to `listingPath`. Afterwards record 1
// holds the new cell and its crystal system and inat[1] the unique atoms
// (none when the run failed or was stopped). Returns 0.
int TransformUnitCellAtoms(const std::string& listingPath);

// The passes and the reduction find the first entry within the tolerance
// through a grid of positions; set, they scan every entry in order instead.
// Both find the same entries (the tests compare them).
bool& FullCellScansInOrder();
