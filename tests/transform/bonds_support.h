// Structures of the bonds listing and layer tests.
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
#include "tests/support/symbol_structure.h"

namespace kxtest {

struct BondAtom {
  const char* label;
  double x, y, z;
  int type;
};

inline std::vector<InputAtom> MakeAtoms(const std::vector<BondAtom>& atoms) {
  std::vector<InputAtom> built;
  for (const BondAtom& a : atoms) built.push_back(MakeAtom(a.label, a.x, a.y, a.z, a.type));
  return built;
}

// Record `set` with a cell (degrees), the symmetry of an H-M symbol and the
// atoms, operators not yet built; CurrentSet is set to it.
inline void BuildBondStructure(int set, const std::array<double, 6>& cell, const char* hm,
                               const std::vector<BondAtom>& atoms) {
  BuildSymbolStructure(set, cell, hm, MakeAtoms(atoms));
}

inline void BuildQuartz(int set = 0) {
  BuildBondStructure(set, {4.916, 4.916, 5.4054, 90, 90, 120}, "P 32 2 1",
                     {{"Si1", 0.4697, 0.0, 0.66667, 14}, {"O1", 0.4135, 0.2669, 0.78577, 8}});
}

inline void BuildNaClBonds(int set = 0) {
  BuildBondStructure(set, {5.64, 5.64, 5.64, 90, 90, 90}, "F m -3 m",
                     {{"Na1", 0, 0, 0, 11}, {"Cl1", 0.5, 0.5, 0.5, 17}});
}

}  // namespace kxtest
