// The atoms of one whole unit cell, generated from an atom array by the
// current structure's operators, inversion and lattice centring.
#pragma once

#include <cstdint>
#include <vector>

struct InputAtom;
struct StructureRecord;

struct UnitCellAtom {
  double Position[3];   // fractional; -0.00001 <= x < 0.99999 along periodic axes
  double Vector[3];     // the atom's vector carried to this position, or zero
  double VectorLength;  // the atom's vector length, or 0
  int32_t InputAtom;    // 1-based number of the atom in the array it came from
  int32_t Operator;     // 1-based number of the operator that generated it
  int32_t Flag;         // left zero here; the transformation's own use
  int32_t TypeNumber;   // atomic number
  int32_t VectorFlag;   // the atom's VectorFlag
};

// The array that GenerateUnitCellAtoms fills (ModelState.UnitCellAtomCount of
// ModelState.UnitCellAtomCapacity), and the transformation's new-cell array
// (ModelState.NewCellAtomCount of ModelState.NewCellAtomCapacity).
extern UnitCellAtom* UnitCellAtoms;
extern UnitCellAtom* NewCellAtoms;

// Number of atoms of the last listed generation for an atom array other than 1.
extern int32_t OldCellListedCount;

// Releases the unit-cell array and allocates max(volume / 8, input atoms) + 50
// records for the current cell.
void AllocUnitCellAtoms();

// The atoms of one unit cell, generated from `atomCount` atoms by the record's
// operators as they are built (MatricesBuilt), its inversion and lattice
// centring; the atoms are left as they are.
struct UnitCellAtomsResult {
  std::vector<UnitCellAtom> atoms;
  std::vector<int32_t> multiplicities;       // entries of each atom
  std::vector<int32_t> inconsistentVectors;  // 1-based atoms whose vector breaks the symmetry
};
UnitCellAtomsResult GenerateUnitCellAtoms(const StructureRecord& record, const InputAtom* atoms,
                                          int32_t atomCount, bool symmetryOnVectors);

// Fills the unit-cell array from inat[set] (set 0, 1 or 2; *atomCount atoms)
// and stores the number of entries in *outCount. Sets each atom's
// CellMultiplicity. Writes its listing to ModelState.ListingFile when
// ListUnitCell is set and the listing is open. False when a failed
// allocation stopped it (the entries made so far are kept).
bool GenerateUnitCellAtoms(int32_t set, int32_t* atomCount, int32_t* outCount);

// Whether a structure with Cartesian axes may be expanded: always.
int32_t AllowCartesianCell();

// Releases both unit-cell arrays and sets their counts and capacities to 0.
void ReleaseUnitCellAtoms();
