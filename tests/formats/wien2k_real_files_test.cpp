// Real WIEN2k struct files (tests/fixtures/wien2k, see SOURCES.md there)
// against independent readers (expected.txt, made by
// tools/gen_wien2k_expected.py): the cell and every position of each atom as
// ASE reads them, and the operators of the group as cctbx lists them.
#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "formats/import_framework.h"
#include "formats/wien2k_reader.h"
#include "model/sg_xyz.h"
#include "model/structure.h"
#include "model/unit_cell_atoms.h"
#include "tests/support/expected_files.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::Fixture;
using kxtest::KxTest;

struct ExpectedFile {
  std::string name;
  // Three lengths in angstrom, then three angles in degrees.
  double cell[6] = {};
  std::string lattice;
  std::vector<std::vector<std::array<double, 3>>> positions;  // by atom
  int number = 0;
  std::string symbol;
  std::vector<std::string> operators;
};

// Each line is a key word followed by its values. "atom" and "op" lines are repeated and add up,
// one position or operator per line; the other keys set their fields once.
std::vector<ExpectedFile> ReadExpected() {
  return kxtest::ReadExpectedFiles<ExpectedFile>(
      Fixture("wien2k/expected.txt"), [](const std::string& key, std::istream& words, ExpectedFile& f) {
        if (key == "cell") {
          for (double& v : f.cell) words >> v;
        } else if (key == "lattice") {
          words >> f.lattice;
        } else if (key == "atom") {
          std::size_t index = 0;
          std::string type;
          std::array<double, 3> p{};
          words >> index >> type >> p[0] >> p[1] >> p[2];
          auto& positions = f.positions;
          // Atom indices count from 0 and the list grows to the highest one seen, so the positions
          // of one atom need not stand together. The type is read only to get past its word.
          if (positions.size() <= index) positions.resize(index + 1);
          positions[index].push_back(p);
        } else if (key == "group") {
          words >> f.number >> f.symbol;
        } else if (key == "op") {
          std::string op;
          words >> op;
          f.operators.push_back(op);
        }
      });
}

using Operator = std::array<int, 12>;  // rotation, then translation in twelfths (0..11)

Operator Key(const SeitzMx& m) {
  Operator key{};
  for (int i = 0; i < 9; ++i) key[i] = m.R[i];
  // The remainder of a negative number is negative or zero in C++, hence the added 12. Thus -6 and
  // 18 both give 6, and translations that differ by whole cells compare equal.
  for (int i = 0; i < 3; ++i) key[9 + i] = ((m.T[i] % 12) + 12) % 12;
  return key;
}

// Takes each operator and its copy moved by one centring vector, given in twelfths. One vector is
// enough for P, where the copy falls on the operator itself and the set keeps one, and for I. A
// lattice with more centring vectors, such as F, would need more copies.
std::set<Operator> Group(const std::vector<std::string>& texts, const int centring[3]) {
  std::set<Operator> group;
  for (const std::string& text : texts) {
    SeitzMx m{};
    // The base of 12 makes a translation of 1/2 come out as 6, the unit that the key and the
    // centring shift use.
    EXPECT_EQ(0, ParseSymXYZ(text.c_str(), m, 12)) << text;
    group.insert(Key(m));
    for (int i = 0; i < 3; ++i) m.T[i] += centring[i];
    group.insert(Key(m));
  }
  return group;
}

// A position reduced into [0, 1) and rounded, for comparing sets.
std::array<long, 3> Site(const double p[3]) {
  std::array<long, 3> s{};
  for (int k = 0; k < 3; ++k) {
    double f = p[k] - std::floor(p[k]);
    // A coordinate just below 1, such as 0.999999, rounds to 100000; the remainder brings it to 0,
    // so that it matches an atom found at 0.
    s[k] = std::lround(f * 1e5) % 100000;
  }
  return s;
}

class Wien2kRealFilesTest : public kxtest::ExpectedFilesTest<ExpectedFile> {
 protected:
  std::vector<ExpectedFile> Read() const override { return ReadExpected(); }
};

// One primitive and one body-centred file, so that the centring is checked both where it adds
// nothing and where it doubles the group. The import must fill the structure first, as the
// unit-cell atoms are generated from it.
TEST_F(Wien2kRealFilesTest, CellGroupAndEveryPositionAsAseAndCctbxGiveThem) {
  struct Case {
    const char* name;
    const char* symbol;
    int number;
    const char* lattice;
    int centring;          // LatticeCentring
    int lines;             // operations in the file
    int centringShift[3];  // in twelfths
    double cell[3];        // in angstrom, as the program shows them
    const char* firstLabel;
    double firstSite[3];
    int firstType;
  } cases[] = {
      {"Cr3Si.struct", "Pm-3n", 223, "P", 1, 48, {0, 0, 0}, {4.559002, 4.559002, 4.559002},
       "Cr1", {0.25, 0.0, 0.5}, 24},
      {"CaAu2.struct", "Imma", 74, "I", 6, 8, {6, 6, 6}, {4.600002, 7.085003, 8.055003},
       "Ca1", {0.0, 0.25, 0.5501}, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    const ExpectedFile* e = Find(c.name);
    ASSERT_NE(nullptr, e);
    ASSERT_EQ(1, ImportWien2kFile(Fixture(std::string("wien2k/") + c.name).c_str()));
    seam.VerifyDone();

    const StructureRecord& s = Structures[0];
    EXPECT_STREQ(c.symbol, s.HMSymbol);
    EXPECT_EQ(c.number, s.ITNumber);
    EXPECT_EQ(c.number, e->number);
    EXPECT_EQ(c.symbol, e->symbol);
    EXPECT_STREQ(c.lattice, s.LatticeLetter);
    EXPECT_EQ(c.lattice, e->lattice);
    EXPECT_EQ(c.centring, s.LatticeCentring);
    for (int k = 0; k < 3; ++k) {
      // Half a unit of the sixth decimal, the precision of the values in the table.
      EXPECT_NEAR(c.cell[k], s.Cell[k], 5e-7) << k;
      EXPECT_NEAR(e->cell[k], s.Cell[k], 1e-5) << k;
      // The structure keeps its angles in radians and the expected file has degrees.
      EXPECT_NEAR(e->cell[k + 3], s.Cell[k + 3] / ProgramState.MathConstants.DegToRad, 1e-5) << k;
    }

    ASSERT_EQ(static_cast<int>(e->positions.size()), ModelState.InputAtomCount);
    const InputAtom& first = inat[0][0];
    EXPECT_STREQ(c.firstLabel, first.Label);
    EXPECT_EQ(c.firstType, first.TypeNumber);
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(c.firstSite[k], first.Position[k]);

    // The file's operations, with the centring, are the group cctbx lists.
    ASSERT_EQ(c.lines, s.LineCount);
    std::vector<std::string> ours;
    for (int i = 0; i < s.LineCount; ++i) ours.push_back(s.OperatorLines[i]);
    const int none[3] = {0, 0, 0};
    EXPECT_EQ(Group(e->operators, none), Group(ours, c.centringShift));
    // The sets drop repeats, so the size is compared with the plain list too: 48 operators for
    // Cr3Si.struct, and for CaAu2.struct 8 lines and their centred copies, 16.
    EXPECT_EQ(e->operators.size(), Group(ours, c.centringShift).size());

    // Each atom's positions in the whole cell are ASE's MULT positions,
    // with their centred copies.
    AllocUnitCellAtoms();
    // The array must be allocated before it is filled. `made` receives the number of atoms
    // generated and bounds the loop below.
    int32_t atoms = ModelState.InputAtomCount, made = 0;
    GenerateUnitCellAtoms(0, &atoms, &made);
    for (int a = 0; a < ModelState.InputAtomCount; ++a) {
      SCOPED_TRACE(a);
      std::set<std::array<long, 3>> generated, wanted;
      // The generated atoms name their input atom counted from 1, while `a` counts from 0.
      for (int i = 0; i < made; ++i)
        if (UnitCellAtoms[i].InputAtom == a + 1) generated.insert(Site(UnitCellAtoms[i].Position));
      for (const auto& p : e->positions[a]) {
        double q[3] = {p[0], p[1], p[2]};
        wanted.insert(Site(q));
        // A shift of 6 twelfths adds 0.5 to each coordinate. For the primitive file the shift is
        // zero and the second insert changes nothing.
        for (int k = 0; k < 3; ++k) q[k] += c.centringShift[k] / 12.0;
        wanted.insert(Site(q));
      }
      EXPECT_EQ(wanted, generated);
    }
  }
}

}  // namespace
