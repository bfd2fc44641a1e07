// A structure record set up from a cell and an H-M symbol, as the tests of
// the listings and patterns build their structures.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <vector>

#include "app/base/program_state.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_symmetry.h"
#include "tests/support/operator_fixture.h"

namespace kxtest {

// Record `set` with a cell (degrees), the symmetry of the H-M symbol `hm` and
// `atoms`, operators not yet built; CurrentSet is set to it.
inline void BuildSymbolStructure(int set, const std::array<double, 6>& cell, const char* hm,
                                 const std::vector<InputAtom>& atoms) {
  ModelState.CurrentSet = set;
  StructureRecord& rec = Structures[set];
  const double r = ProgramState.MathConstants.DegToRad;
  for (int i = 0; i < 6; ++i) rec.Cell[i] = i < 3 ? cell[i] : cell[i] * r;
  AssignCrystalSystem();
  std::snprintf(rec.HMSymbol, sizeof rec.HMSymbol, "%s", hm);
  rec.SymbolKind = 0;
  ASSERT_EQ(0, SetSpaceGroupFromSymbol(hm, 0, 0, 1)) << hm;
  rec.MatricesBuilt = 0;
  SetAtomArray(set, atoms);
}

}  // namespace kxtest
