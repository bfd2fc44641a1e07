// Structures of the diffraction tests and the values that outside programs
// computed for them (tests/fixtures/diffraction/expected.txt, written by
// tools/gen_powder_expected.py).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/base/program_state.h"
#include "app/factory_defaults.h"
#include "model/import_build.h"
#include "model/pattern_settings.h"
#include "model/structure.h"
#include "model/structure_symmetry.h"
#include "tests/support/kx_test.h"
#include "tests/support/operator_fixture.h"
#include "tests/support/symbol_structure.h"

namespace kxtest {

// 8 times pi squared, the factor from a mean-square displacement U to a temperature factor B.
// Rutile's Ti with U 0.0060 has a B of about 0.474.
constexpr double kEightPi2 = 78.95683520871486;

// One kind of atom on a site. In the structures below the type is the atomic number, such as 11
// for Na, and the occupancy is a fraction of the site.
struct Occupant {
  int type;
  double occupancy;
};

// The defaults let a row stop after the fields it needs: an isotropic atom gives iso and omits
// aniso, an anisotropic one passes 0.0 for iso to reach aniso.
struct AtomRow {
  const char* label;
  std::array<double, 3> position;
  std::vector<Occupant> occupants;
  int ortep = -1;                     // -1 none, 6 iso B, 8 aniso U, ...
  double iso = 0.0;
  std::array<double, 6> aniso = {0, 0, 0, 0, 0, 0};
};

// The first occupant's type serves MakeAtom, with 0 for a site without occupants; the loop then
// writes the full list. The row must not hold more occupants than Occupants has room for, as the
// loop does not test this.
inline InputAtom BuildAtom(const AtomRow& row) {
  InputAtom atom = MakeAtom(row.label, row.position[0], row.position[1], row.position[2],
                            row.occupants.empty() ? 0 : row.occupants[0].type);
  atom.OccupantCount = static_cast<int32_t>(row.occupants.size());
  for (size_t i = 0; i < row.occupants.size(); ++i) {
    atom.Occupants[i].TypeNumber = row.occupants[i].type;
    atom.Occupants[i].Occupancy = row.occupants[i].occupancy;
  }
  // Both kinds of displacement are copied whatever the type is, so OrtepType has to match the one
  // the row really gives.
  atom.OrtepType = row.ortep;
  atom.IsoValue = row.iso;
  for (int i = 0; i < 6; ++i) atom.Aniso[i] = row.aniso[i];
  return atom;
}

// Record `set` with a cell (degrees), an H-M symbol and the atoms; CurrentSet
// is set to it.
inline void BuildStructure(int set, const std::array<double, 6>& cell, const char* hm,
                           const std::vector<AtomRow>& atoms) {
  std::vector<InputAtom> built;
  for (const AtomRow& row : atoms) built.push_back(BuildAtom(row));
  BuildSymbolStructure(set, cell, hm, built);
}

// The structures of tools/gen_powder_expected.py.
inline void BuildNaCl(int set = 0) {
  BuildStructure(set, {5.6402, 5.6402, 5.6402, 90, 90, 90}, "Fm-3m",
                 {{"Na", {0, 0, 0}, {{11, 1.0}}, 6, 2.0}, {"Cl", {0.5, 0.5, 0.5}, {{17, 1.0}}, 6, 2.0}});
}

// One site is shared half and half by types 26 and 27, so its scattering has to be weighted by
// occupancy.
inline void BuildMixed() {
  BuildStructure(0, {2.95, 2.95, 2.95, 90, 90, 90}, "Pm-3m",
                 {{"FeCo", {0, 0, 0}, {{26, 0.5}, {27, 0.5}}, 6, 1.0},
                  {"Al", {0.5, 0.5, 0.5}, {{13, 1.0}}, 6, 1.0}});
}

// Both atoms carry anisotropic U values with a nonzero fourth term, so a calculation that reads
// just the diagonal gives other factors.
inline void BuildRutile() {
  BuildStructure(0, {4.594, 4.594, 2.959, 90, 90, 90}, "P42/mnm",
                 {{"Ti", {0, 0, 0}, {{22, 1.0}}, 8, 0.0, {0.0060, 0.0060, 0.0040, 0.0002, 0, 0}},
                  {"O", {0.3048, 0.3048, 0}, {{8, 1.0}}, 8, 0.0, {0.0080, 0.0080, 0.0050, -0.0020, 0, 0}}});
}

inline void BuildTungsten(int set = 0) {
  BuildStructure(set, {3.1652, 3.1652, 3.1652, 90, 90, 90}, "Im-3m", {{"W", {0, 0, 0}, {{74, 1.0}}, 6, 0.5}});
}

// The one cell here with an angle other than 90 degrees, which brings the cross term of a and c
// into the spacings.
inline void BuildMono(int set = 0) {
  BuildStructure(set, {5.15, 5.21, 5.31, 90, 99.2, 90}, "P21/c",
                 {{"Zr", {0.2754, 0.0395, 0.2083}, {{40, 1.0}}, 6, 0.6},
                  {"O", {0.0700, 0.3317, 0.3447}, {{8, 1.0}}, 6, 0.9}});
}

struct ExpectedF {
  std::string structure;
  char radiation;  // 'x' or 'n'
  int h, k, l;
  double f;
};

struct ExpectedLine {
  int h, k, l;
  double twoTheta, intensity;
  int multiplicity;
};

struct ExpectedValues {
  std::vector<ExpectedF> factors;
  std::vector<ExpectedLine> powder;
};

// The first word of a line selects its record, and lines with another first word are passed over.
// A file that cannot be opened fails the test but still returns, with both lists empty.
inline ExpectedValues ReadExpected() {
  ExpectedValues out;
  std::ifstream in(Fixture("diffraction/expected.txt"));
  EXPECT_TRUE(in.good()) << "diffraction/expected.txt";
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind;
    fields >> kind;
    if (kind == "sf") {
      ExpectedF f;
      fields >> f.structure >> f.radiation >> f.h >> f.k >> f.l >> f.f;
      out.factors.push_back(f);
    } else if (kind == "powder") {
      // The name is read to step over it and then dropped, so the powder lines of all structures
      // share one list in file order.
      std::string name;
      ExpectedLine p;
      fields >> name >> p.h >> p.k >> p.l >> p.twoTheta >> p.intensity >> p.multiplicity;
      out.powder.push_back(p);
    }
  }
  return out;
}

// The installed table of the source tree.
inline std::string SourceDataFolder() { return std::string(KX_SOURCE_DIR) + "/data"; }

inline void UseProgramFolder(const std::string& folder) {
  std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s", folder.c_str());
}

}  // namespace kxtest
