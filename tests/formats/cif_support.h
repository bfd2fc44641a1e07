// Helpers of the CIF tests: the expected values of the real files, groups
// compared as sets of operators, and a look at a structure after an import.
#pragma once

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace cif_test {

struct ExpectedSite {
  std::string label;
  double xyz[3];
  double occupancy;
  int isoKind;      // 10 U, 6 B, -1 none
  double iso;
};

struct ExpectedAniso {
  std::string label;
  double u[6];
};

struct ExpectedFile {
  std::string file;
  int block = 1;
  int blockCount = 1;
  double cell[6];
  bool cartesian = false;
  std::vector<std::string> operatorsGroup;  // from the file's operators
  std::vector<std::string> symbolGroup;     // from its symbols
  std::vector<std::string> symbolAlternative;  // the other origin choice of the H-M symbol
  std::vector<ExpectedSite> sites;
  std::vector<ExpectedAniso> aniso;
};

// tests/fixtures/cif/expected.txt, written by tools/cif_expected.py.
std::vector<ExpectedFile> LoadExpectedFiles();

// An operator as rotation and translation in twelfths (mod 12).
using GroupOp = std::tuple<std::vector<int>, std::vector<int>>;
using Group = std::set<GroupOp>;

// The closure of the operator texts; empty when one is not an operator.
Group GroupOfTexts(const std::vector<std::string>& texts);

// The full group of structure record `set`: its operator lines with the
// lattice centring and, for a centre at the origin, the inversion.
Group GroupOfRecord(int set);

std::string GroupText(const Group& g);

}  // namespace cif_test
