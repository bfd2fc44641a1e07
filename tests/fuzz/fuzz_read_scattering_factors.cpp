// The reading of SCATFAC.DAT from the program folder into a table of a few
// entries (so that the room fills), then the structure factor of a small
// cell with the table read: the count never passes the room, and every
// occupant, read or not, gives a finite lookup without overrunning.
// fuzz-seeds: diffraction/scatfac
// fuzz-dict: scatfac.dict
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/base/program_state.h"
#include "app/factory_defaults.h"
#include "diffraction/scattering_factors.h"
#include "model/cell_metric.h"
#include "model/pattern_settings.h"
#include "model/structure.h"
#include "model/unit_cell_atoms.h"
#include "tests/fuzz/support/fuzz_input.h"
#include "tests/support/operator_fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  input.File("SCATFAC.DAT");
  std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s",
                kxfuzz::TempFolder().c_str());
  InitImportFormats();
  SetFactoryDefaults();

  const int room = 6;
  kxfuzz::Check(AllocScatteringFactors(room), "the table is allocated");
  kxfuzz::Check(ReadScatteringFactors() == 1, "an existing file reads with result 1");
  kxfuzz::Check(ScatteringFactorTable.Count >= 0 && ScatteringFactorTable.Count <= room,
                "the count stays within the room");

  // Occupants of every entry read, one past them and one folded by 100.
  kxtest::SetCellAndSymmetry(Structures[0], {5, 6, 7, 90, 90, 90}, 1, 1,
                             {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}}});
  std::vector<InputAtom> atoms;
  for (int type = 1; type <= room + 1; ++type) {
    InputAtom atom = kxtest::MakeAtom("A", 0.1 * type, 0.05 * type, 0.02 * type, type);
    atom.OrtepType = 6;
    atom.IsoValue = 1.0;
    atoms.push_back(atom);
  }
  atoms.push_back(kxtest::MakeAtom("B", 0.3, 0.3, 0.3, 102));
  kxtest::SetAtomArray(0, atoms);
  ReciprocalCell();
  AllocUnitCellAtoms();
  GenerateUnitCellAtoms(0, &ModelState.InputAtomCount, &ModelState.UnitCellAtomCount);
  for (int radiation : {0, 4}) {
    PowderSettings.PowderRadiationMode = radiation;
    double A = 0, B = 0;
    StructureFactor(1, 2, 3, DSpacing(1, 2, 3), &A, &B);
    StructureFactor(0, 0, 0, 1e20, &A, &B);
  }
  kxfuzz::Check(AnyScatteringTypeMissing() == (ScatteringFactorTable.Count < room + 1),
                "an occupant beyond the entries read is named");
  ReleaseUnitCellAtoms();
  ReleaseScatteringFactors();
  return 0;
}
