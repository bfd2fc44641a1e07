// The atom arrays of generated unit cells (the old cell, and the new cell of
// a transformation).
#pragma once

// Releases both unit-cell atom arrays and clears their pointers.
void ReleaseUnitCellAtoms();
