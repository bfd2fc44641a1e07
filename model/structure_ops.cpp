/*
 * Resets the model's global records and switches the busy cursor. ClearStructureData gives up the
 * atom memory, while ResetStructureForImport keeps the arrays and their capacities and only sets
 * the input count to zero, so that a reader can fill them again.
 */
#include "model/structure_ops.h"

#include <cstdlib>
#include <cstring>

#include "app/base/program_state.h"
#include "app/base/user_seam.h"
#include "app/base/window_handles.h"
#include "model/structure.h"
#include "model/unit_cell_atoms.h"

void ClearStructureData() {
  for (InputAtom*& atoms : inat) {
    std::free(atoms);
    atoms = nullptr;
  }
  // Counts and capacities must drop together with the arrays, or later loops would index null
  // pointers.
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

  // The modes build on each other: mode 2 gets the custom option here as well as the identity line
  // below.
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
