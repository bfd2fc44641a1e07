#include "model/p1_symmetry.h"

#include <cstring>

#include "app/base/text_utils.h"
#include "model/structure.h"

// Resets the symmetry to a single operator line. HallSymbol, NumberText and ITNumber keep their
// values; SetP1Symbols sets those. identityLine must not point into s.OperatorLines, which is
// cleared before the copy.
void SetP1Symmetry(StructureRecord& s, const char* identityLine) {
  kx::CopyToField(s.HMSymbol, "P1");
  kx::CopyToField(s.PointGroupSchoenflies, "C1");
  kx::CopyToField(s.PointGroupHM, "1");
  kx::CopyToField(s.LatticeLetter, "P");
  s.LatticeCentring = 1;
  s.CentreOption = 1;
  s.SymmetryOption = 1;
  std::memset(s.OperatorLines, 0, sizeof s.OperatorLines);
  kx::CopyToField(s.OperatorLines[0], identityLine);
  s.LineCount = 1;
  // Matrices derived from the earlier lines no longer match.
  s.MatricesBuilt = 0;
}

void SetP1Symbols(StructureRecord& s) {
  kx::CopyToField(s.HMSymbol, "P1");
  kx::CopyToField(s.HallSymbol, "P 1");
  kx::CopyToField(s.NumberText, "1");
  s.ITNumber = 1;
}
