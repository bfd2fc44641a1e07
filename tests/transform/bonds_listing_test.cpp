// The bond lengths and angles listing: its lines, the ligand search against
// a plain nested-loop search, and the values of outside programs.
#include "transform/bonds_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/base/program_state.h"
#include "app/factory_defaults.h"
#include "model/cell_metric.h"
#include "model/structure.h"
#include "model/structure_symmetry.h"
#include "tests/support/kx_test.h"
#include "tests/support/operator_fixture.h"
#include "tests/transform/bonds_support.h"

namespace {

using namespace kxtest;

// Runs the listing against a temporary folder. ProgramFolder is pointed there because the listing
// file is created under it, and Listing() reads the same file back.
class BondsListingTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
    std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s",
                  dir.path().c_str());
  }

  // The limits are, in order, central atom to ligand, ligand to ligand, and the longest bond that
  // may take part in an angle. AtomSet is the switch for the angles table, whatever its name says.
  void Limits(double central, double pair, double angles, bool doAngles) {
    ModelState.BondOptions.DistanceLimits[0] = central;
    ModelState.BondOptions.DistanceLimits[1] = pair;
    ModelState.BondOptions.DistanceLimits[2] = angles;
    ModelState.BondOptions.AtomSet = doAngles ? 1 : 0;
  }

  // A P1 record `set` with the cell and the atoms, operators built.
  void P1(int set, const std::array<double, 6>& cell, const std::vector<BondAtom>& atoms) {
    // CurrentSet stays at `set` afterwards; the listing and PlainSearch both work on the current
    // structure, so a test need not choose it again.
    ModelState.CurrentSet = set;
    SetCellAndSymmetry(Structures[set], cell, 1, 1, {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}}});
    SetAtomArray(set, MakeAtoms(atoms));
  }

  // Each structure has its own listing file, so a test on record 1 has to ask for Listing(1).
  std::string Listing(int set = 0) { return ReadWholeFile(dir.File(BondsListingName(set))); }

  TempDir dir;
};

// Puts back the line break that getline removes, so lines compare with the printed text as it
// stands and an empty line arrives as "\n", which LigandLines looks for.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
  return lines;
}

// The ligand lines of each central atom's block, by atom number.
std::map<int, std::vector<std::string>> LigandLines(const std::string& listing) {
  std::map<int, std::vector<std::string>> blocks;
  int central = 0;
  bool inLigands = false;
  for (const std::string& line : Lines(listing)) {
    if (line.rfind(" Central:", 0) == 0) {
      // The atom number fills the five columns after the nine characters of " Central:"; in "
      // Central:    2 C2" columns 9 to 13 read "    2".
      central = std::stoi(line.substr(9, 5));
      // Naming the entry creates it, so an atom without ligands still has an empty block.
      // PlainSearch does the same, and without it the two maps would differ for such an atom.
      blocks[central];
      inLigands = false;
    } else if (line.rfind("  No.  Input", 0) == 0) {
      inLigands = true;
    } else if (line == "\n") {
      // The empty line after the ligands closes the block, which keeps the lines of the angles
      // table out of it.
      inLigands = false;
    } else if (inLigands) {
      blocks[central].push_back(line);
    }
  }
  return blocks;
}

// The search written as plain nested loops over atom, sign, operator,
// centring vector and the translations -N..N (c innermost), each image
// brought into the cell before the translation is added. It lists the
// ligand lines of every atom of the current structure.
std::map<int, std::vector<std::string>> PlainSearch() {
  const int set = ModelState.CurrentSet;
  const StructureRecord& rec = Structures[set];
  const InputAtom* atoms = inat[set];
  // The two structures keep their atom counts in different variables: record 0 uses the input
  // count, any other the transformed one.
  const int n = set == 0 ? ModelState.InputAtomCount : ModelState.TransformedAtomCount;
  const double limit = ModelState.BondOptions.DistanceLimits[0];
  const Metric3 g = MetricTensor(rec.Cell);
  const Metric3 gs = ReciprocalCell(rec.Cell).reciprocalMetric;
  // Translations to try on each side of the cell. The square root is the reciprocal axis length,
  // so the product is the limit in units of plane spacings. Centre and image both lie inside the
  // cell and can differ by almost one more cell, hence the added 1.99999 before the cut. With 0.4
  // and a limit of 2.6, 1.04 + 1.99999 cuts to 3. A non-periodic axis gets 0.
  int cells[3];
  for (int i = 0; i < 3; ++i)
    cells[i] = rec.NonPeriodic[i] ? 0 : static_cast<int>(limit * std::sqrt(gs[i][i]) + 1.99999);
  const double h = 0.5, t1 = 1.0 / 3, t2 = 2.0 / 3;
  std::vector<std::array<double, 3>> vectors = {{0, 0, 0}};
  // Codes 2 to 4 centre one face, 5 all faces, 6 the body, and 7 is the rhombohedral pair of
  // vectors on hexagonal axes. Any other code leaves the zero vector alone.
  switch (rec.LatticeCentring) {
    case 2: vectors.push_back({0, h, h}); break;
    case 3: vectors.push_back({h, 0, h}); break;
    case 4: vectors.push_back({h, h, 0}); break;
    case 5: vectors.insert(vectors.end(), {{0, h, h}, {h, 0, h}, {h, h, 0}}); break;
    case 6: vectors.push_back({h, h, h}); break;
    case 7: vectors.insert(vectors.end(), {{t1, t2, t2}, {t2, t1, t1}}); break;
  }
  // Brings a coordinate into 0 <= x < 1, so -0.3 becomes 0.7. A tiny negative value such as -1e-17
  // rounds to exactly 1.0 after the subtraction, and the last step turns that into 0. Non-periodic
  // axes keep their value, since no translation could make up for the shift.
  auto into = [&](double x, int axis) {
    if (rec.NonPeriodic[axis]) return x;
    double r = x - std::floor(x);
    return r >= 1.0 ? r - 1.0 : r;
  };
  std::map<int, std::vector<std::string>> blocks;
  for (int c = 0; c < n; ++c) {
    double centre[3];
    for (int i = 0; i < 3; ++i) centre[i] = into(atoms[c].Position[i], i);
    struct Ligand {
      double q[3], r;
      int atom;
    };
    // Sphere and flag start afresh for each central atom, so one overfull sphere does not cut
    // short the next. The flag is tested in every loop below because a break leaves only the
    // innermost one.
    std::vector<Ligand> sphere;
    bool full = false;
    // The sign -1 is run only for CentreOption 0, where the inversion is not among the built
    // operators. The nesting decides the order in which ligands are found, and so both their
    // printed numbers and which ones fit into a full sphere.
    for (int k = 0; k < n && !full; ++k)
      for (int s = 1; s >= (rec.CentreOption == 0 ? -1 : 1) && !full; s -= 2)
        for (int j = 0; j < rec.BuiltMatrixCount && !full; ++j)
          for (const auto& v : vectors) {
            if (full) break;
            double u[3];
            for (int r = 0; r < 3; ++r) {
              double rx = 0;
              // The matrices are stored column by column: row r, column m is element m * 3 + r.
              // Swapping the indices would apply the transposed matrix, which goes unnoticed with
              // symmetric ones.
              for (int m = 0; m < 3; ++m) rx += rec.Rotations[j][m * 3 + r] * atoms[k].Position[m];
              // The sign turns only the rotated position; the operator's translation and the
              // centring vector are added unchanged. The sum is brought into the cell last, as the
              // translation range relies on it.
              u[r] = into(rec.Translations[r][j] + s * rx + v[r], r);
            }
            for (int ta = -cells[0]; ta <= cells[0] && !full; ++ta)
              for (int tb = -cells[1]; tb <= cells[1] && !full; ++tb)
                for (int tc = -cells[2]; tc <= cells[2] && !full; ++tc) {
                  const double q[3] = {u[0] + ta, u[1] + tb, u[2] + tc};
                  const double d[3] = {q[0] - centre[0], q[1] - centre[1], q[2] - centre[2]};
                  // Squared length from the metric tensor, which holds for oblique cells too,
                  // where the fractional differences cannot simply be scaled and squared.
                  double r2 = 0;
                  for (int a = 0; a < 3; ++a)
                    for (int b = 0; b < 3; ++b) r2 += d[a] * g[a][b] * d[b];
                  // The lower bound removes the central atom itself, along with anything closer
                  // than about 0.022, the root of 0.0005. The upper limit is inclusive.
                  if (r2 <= 0.0005 || std::sqrt(r2) > limit) continue;
                  // An atom on a special position is reached by several operators, and each would
                  // add the same site again. Sites are compared by coordinates alone, so of two
                  // atoms on one site the first found is kept.
                  bool same = false;
                  for (const Ligand& l : sphere)
                    same = same || (std::fabs(l.q[0] - q[0]) < 2e-4 && std::fabs(l.q[1] - q[1]) < 2e-4 &&
                                    std::fabs(l.q[2] - q[2]) < 2e-4);
                  if (same) continue;
                  // Only a 37th distinct site marks the sphere as full; exactly 36 ligands are a
                  // complete result. This check has to follow the duplicate test, or a repeated
                  // site would end the search too early.
                  if (sphere.size() == 36) {
                    full = true;
                    break;
                  }
                  sphere.push_back({{q[0], q[1], q[2]}, std::sqrt(r2), k + 1});
                }
          }
    std::vector<std::string>& lines = blocks[c + 1];
    for (size_t i = 0; i < sphere.size(); ++i) {
      const Ligand& l = sphere[i];
      char line[160];
      // Must match the listing's ligand line character by character, since the blocks are compared
      // as text. Atom numbers are printed from 1, while the arrays count from 0.
      std::snprintf(line, sizeof line, " %3d  %5d  %3d  %-6s  %10.5f    %10.5f %10.5f %10.5f\n",
                    static_cast<int>(i + 1), l.atom, atoms[l.atom - 1].TypeNumber,
                    atoms[l.atom - 1].Label, l.r, l.q[0], l.q[1], l.q[2]);
      lines.push_back(line);
    }
  }
  return blocks;
}

// With a = 2.5 only the translations -1 and +1 along a lie within 2.6; the next are at 5.0 and the
// other axes are 10 long. The two ligands are 5.0 apart, under the pair limit of 6, and give the
// one angle of 180.
TEST_F(BondsListingTest, ACarbonChainListsItsTwoNeighboursAndTheirStraightAngle) {
  P1(0, {2.5, 10, 10, 90, 90, 90}, {{"C1", 0, 0, 0, 6}});
  Limits(2.6, 6, 2.6, true);
  ASSERT_TRUE(ListBondsAndAngles(-1));
  EXPECT_EQ(
      "Old symmetry-unique atoms\n"
      "\n Central:    1 C1     - Type:   6 - Fr. Co.: 0.000000 0.000000 0.000000 \n"
      "  No.  Input Type Label     Distance         Fractional Coordinates\n"
      "   1      1    6  C1         2.50000      -1.00000    0.00000    0.00000\n"
      "   2      1    6  C1         2.50000       1.00000    0.00000    0.00000\n"
      "\n  Outer atoms - bonds and angles\n"
      "     No. Input Type Label  -  No. Input Type Label    Distance     Angle\n"
      "  1   1     1   6   C1         2     1   6   C1        5.00000    180.00000 \n",
      Listing());
}

TEST_F(BondsListingTest, TheIndexedSearchFindsWhatThePlainSearchFinds) {
  struct Case {
    const char* name;
    std::function<void()> build;
    double limit;
  };
  const std::vector<Case> cases = {
      {"NaCl, F centring and the centre", [] { BuildNaClBonds(); }, 4.1},
      {"quartz, screw axes", [] { BuildQuartz(); }, 3.3},
      {"triclinic P-1, atoms outside the cell",
       [] {
         // O1 at -0.3, 1.4 has to be brought to 0.7, 0.4 first, and O2 at 0.999 lies just inside a
         // cell face, so neighbours across the faces matter here.
         BuildBondStructure(0, {5.1, 6.3, 7.2, 78, 101, 95}, "P -1",
                            {{"Fe1", 0.1, 0.2, 0.3, 26}, {"O1", -0.3, 1.4, 0.45, 8}, {"O2", 0.9, 0.05, 0.999, 8}});
       },
       3.2},
      {"I centring", [] { BuildBondStructure(0, {3.3, 3.3, 4.1, 90, 90, 90}, "I 4/m m m", {{"W1", 0, 0, 0, 74}, {"C1", 0, 0.5, 0.25, 6}}); }, 3.5},
      {"R centring", [] { BuildBondStructure(0, {4.9, 4.9, 13.9, 90, 90, 120}, "R -3 c", {{"Al1", 0, 0, 0.352, 13}, {"O1", 0.306, 0, 0.25, 8}}); }, 2.9},
      {"a long limit in a short cell",
       [] { BuildBondStructure(0, {2.0, 2.2, 2.4, 85, 95, 100}, "P 1", {{"H1", 0.1, 0.2, 0.3, 1}}); }, 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.build();
    Limits(c.limit, 3.6, 2.6, false);
    ASSERT_TRUE(ListBondsAndAngles(-1));
    const auto listed = LigandLines(Listing());
    const auto plain = PlainSearch();
    // The blocks hold whole printed lines with their running numbers, so this compares the order
    // of finding as well as the ligands themselves.
    EXPECT_EQ(plain, listed);
    // Two searches that both found nothing would also agree; the total makes sure that each case
    // has ligands to compare.
    size_t ligands = 0;
    for (const auto& block : listed) ligands += block.second.size();
    EXPECT_GT(ligands, 0u);
  }
}

// Six ligands at 2.82 form 15 pairs. The 12 neighbouring pairs are 2.82 * sqrt(2) = 3.98808 apart,
// within the limit of 4.0, and the other 3 are opposite. Two atoms give 24 pairs.
TEST_F(BondsListingTest, NaClHasSixLigandsAndTwelveRightAnglesAtEachAtom) {
  BuildNaClBonds();
  Limits(3.0, 4.0, 3.0, true);
  ASSERT_TRUE(ListBondsAndAngles(-1));
  int ligands = 0, pairs = 0;
  // Columns 26 to 35 hold the distance, right-aligned in ten places, so the blanks belong to the
  // compared text.
  for (const auto& block : LigandLines(Listing()))
    for (const std::string& line : block.second) ligands += line.substr(26, 10) == "   2.82000";
  for (const std::string& line : Lines(Listing())) {
    if (line.find("   3.98808     90.00000 \n") != std::string::npos) ++pairs;
  }
  EXPECT_EQ(12, ligands);  // 6 at each of the two atoms, each site once
  EXPECT_EQ(24, pairs);
  // Opposite ligands are 5.64 apart, beyond the ligand-ligand limit: neither
  // printed nor counted.
  EXPECT_EQ(std::string::npos, Listing().find("180.00000"));
}

// The values of tools/gen_bonds_expected.py (python3-ase), by "structure label
// ligands|pairs".
std::map<std::string, std::vector<std::string>> OutsideValues() {
  std::map<std::string, std::vector<std::string>> values;
  std::ifstream in(Fixture("bonds/expected.txt"));
  EXPECT_TRUE(in.good());
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string structure, label, kind, value;
    fields >> structure >> label >> kind;
    // The key joins the first three fields, as in "quartz Si1 ligands"; lines with the same key
    // add to one list. The values stay as text, so no rounding enters the comparison.
    std::vector<std::string>& list = values[structure + " " + label + " " + kind];
    while (fields >> value) list.push_back(value);
  }
  return values;
}

// The listing's distances and pairs of each central atom, sorted, by "label
// ligands|pairs".
std::map<std::string, std::vector<std::string>> ListedValues(const std::string& listing) {
  std::map<std::string, std::vector<std::string>> values;
  std::string label;
  bool pairs = false;
  for (const std::string& line : Lines(listing)) {
    if (line.rfind(" Central:", 0) == 0) {
      // The label starts behind the five-column atom number, which ends at column 13. Reading it
      // as a field drops the blanks around it.
      std::istringstream fields(line.substr(14));
      fields >> label;
      pairs = false;
    } else if (line.rfind("     No. Input", 0) == 0) {
      pairs = true;
    } else if (line.size() > 60 && !pairs && line.rfind("  No.", 0) != 0) {
      // Cuts the leading blanks from the distance column, so "   2.82000" becomes "2.82000" as in
      // the expected file. The column titles are longer than 60 characters too, which is why the
      // condition above names them.
      values[label + " ligands"].push_back(line.substr(26, 10).substr(line.substr(26, 10).find_first_not_of(' ')));
    } else if (line.size() > 60 && pairs) {
      // The last 27 characters of a pair line hold just the ligand-ligand distance and the angle.
      // Counting from the end avoids the labels; the two are joined as "5.00000/180.00000".
      std::istringstream fields(line.substr(line.size() - 27));
      std::string t, angle;
      fields >> t >> angle;
      values[label + " pairs"].push_back(t + "/" + angle);
    }
  }
  // Sorting removes the order of the search from the comparison. It is a sort of text, not of
  // numbers, and OutsideValues does not sort, so the expected file must already be in this order.
  for (auto& entry : values) std::sort(entry.second.begin(), entry.second.end());
  return values;
}

TEST_F(BondsListingTest, QuartzAndNaClAgreeWithAse) {
  const auto outside = OutsideValues();
  BuildQuartz();
  Limits(1.8, 3.6, 2.6, false);
  ASSERT_TRUE(ListBondsAndAngles(-1));
  auto listed = ListedValues(Listing());
  // A key missing from the expected values makes at() throw, while one missing from the listing
  // gives an empty list and fails the comparison; neither passes unnoticed.
  EXPECT_EQ(outside.at("quartz Si1 ligands"), listed["Si1 ligands"]);
  EXPECT_EQ(outside.at("quartz O1 ligands"), listed["O1 ligands"]);

  BuildNaClBonds();
  Limits(3.0, 4.0, 3.0, true);
  ASSERT_TRUE(ListBondsAndAngles(-1));
  listed = ListedValues(Listing());
  for (const char* label : {"Na1", "Cl1"}) {
    SCOPED_TRACE(label);
    EXPECT_EQ(outside.at(std::string("NaCl ") + label + " ligands"), listed[std::string(label) + " ligands"]);
    EXPECT_EQ(outside.at(std::string("NaCl ") + label + " pairs"), listed[std::string(label) + " pairs"]);
  }
}

// All four ligands are within 3.1, but those at 3.0 exceed the angles limit of 2.6. Only the two
// at 2.5 may form a pair.
TEST_F(BondsListingTest, ALigandBeyondTheAnglesLimitIsListedButInNoPair) {
  P1(0, {2.5, 3.0, 10, 90, 90, 90}, {{"C1", 0, 0, 0, 6}});
  Limits(3.1, 10, 2.6, true);
  ASSERT_TRUE(ListBondsAndAngles(-1));
  const auto blocks = LigandLines(Listing());
  ASSERT_EQ(4u, blocks.at(1).size());  // two at 2.5 along a, two at 3.0 along b
  const std::vector<std::string> lines = Lines(Listing());
  ASSERT_EQ("     No. Input Type Label  -  No. Input Type Label    Distance     Angle\n",
            lines[lines.size() - 2]);
  // The pair keeps the numbers of the ligand table. The search meets -a, -b, +b, +a in that order,
  // so the two along a are 1 and 4. With the table's titles second to last, this is the only pair.
  EXPECT_EQ("  1   1     1   6   C1         4     1   6   C1        5.00000    180.00000 \n", lines.back());
}

TEST_F(BondsListingTest, NonPeriodicAxesAreSearchedWithoutTranslations) {
  // C2 lies 1.5 * 2.5 = 3.75 from C1, inside the limit of 3.8. Brought into the cell it would be
  // at 0.5, only 1.25 away.
  P1(1, {2.5, 2.5, 2.5, 90, 90, 90}, {{"C1", 0, 0, 0, 6}, {"C2", 1.5, 0, 0, 6}});
  ModelState.TransformedAtomCount = 2;
  Limits(3.8, 6, 2.6, false);
  for (int axis = 0; axis < 3; ++axis) Structures[1].NonPeriodic[axis] = 1;
  ASSERT_TRUE(ListBondsAndAngles(-1));
  const std::string listing = Listing(1);
  EXPECT_EQ(0u, listing.rfind("New symmetry-unique atoms\n", 0));
  // C2 is not brought into the cell: the molecule's two atoms see each other only.
  EXPECT_NE(std::string::npos, listing.find(" Central:    2 C2     - Type:   6 - Fr. Co.: 1.500000 0.000000 0.000000 \n"));
  const auto blocks = LigandLines(listing);
  ASSERT_EQ(1u, blocks.at(1).size());
  EXPECT_EQ("   1      2    6  C2         3.75000       1.50000    0.00000    0.00000\n", blocks.at(1)[0]);
  EXPECT_EQ("   1      1    6  C1         3.75000       0.00000    0.00000    0.00000\n", blocks.at(2)[0]);
  // Periodic along b again: the translates along b join in.
  Structures[1].NonPeriodic[1] = 0;
  // C1 now also sees its own copies at 2.5 on either side along b, which makes three ligands. The
  // copies of C2 along b are about 4.51 away and stay outside.
  Limits(3.8, 6, 2.6, false);
  ASSERT_TRUE(ListBondsAndAngles(1));
  EXPECT_EQ(3u, LigandLines(Listing(1)).at(1).size());
}

TEST_F(BondsListingTest, TheAtomNumberIsKeptWithinTheAtoms) {
  P1(0, {2.5, 10, 10, 90, 90, 90}, {{"C1", 0, 0, 0, 6}, {"N1", 0.5, 0, 0, 7}, {"O1", 0.5, 0.5, 0, 8}});
  Limits(1.3, 6, 2.6, false);
  const struct {
    int asked, listed;
  } cases[] = {{0, 1}, {-7, 1}, {2, 2}, {3, 3}, {99, 3}};
  // Numbers below 1 go to the first atom and numbers above 3 to the last. The value -1 is not
  // among the cases because it asks for all atoms. O1 has no ligand within 1.3, yet its block is
  // still counted.
  for (const auto& c : cases) {
    ASSERT_TRUE(ListBondsAndAngles(c.asked));
    const auto blocks = LigandLines(Listing());
    ASSERT_EQ(1u, blocks.size()) << c.asked;
    EXPECT_EQ(c.listed, blocks.begin()->first) << c.asked;
  }
}

// Without atoms there is no number to keep within range, so a request for atom 1 must not produce
// a block either.
TEST_F(BondsListingTest, NoAtomsGiveTheHeaderLineOnly) {
  P1(0, {2.5, 10, 10, 90, 90, 90}, {});
  ASSERT_TRUE(ListBondsAndAngles(-1));
  EXPECT_EQ("Old symmetry-unique atoms\n", Listing());
  ASSERT_TRUE(ListBondsAndAngles(1));
  EXPECT_EQ("Old symmetry-unique atoms\n", Listing());
}

TEST_F(BondsListingTest, AFullSphereIsReportedOnceAndTheNextAtomGoesOn) {
  // About each atom lie 8 + 6 + 12 + 24 + 8 = 58 sites within 1.75, well over the 36 places. The
  // message is expected twice, once for each central atom.
  P1(0, {1, 1, 1, 90, 90, 90}, {{"H1", 0, 0, 0, 1}, {"H2", 0.5, 0.5, 0.5, 1}});
  Limits(1.75, 6, 2.6, false);
  seam.ExpectMessage("Too many atoms in coordination sphere", "Message");
  seam.ExpectMessage("Too many atoms in coordination sphere", "Message");
  ASSERT_TRUE(ListBondsAndAngles(-1));
  const auto blocks = LigandLines(Listing());
  ASSERT_EQ(2u, blocks.size());
  EXPECT_EQ(36u, blocks.at(1).size());
  EXPECT_EQ(36u, blocks.at(2).size());
  // The same 36 ligands must be kept, which holds only if the indexed search finds them in the
  // order of the plain loops.
  EXPECT_EQ(PlainSearch(), blocks);
}

// Mg1 at -1.3, 2.7 is the lattice translate of 0.7, 0.7. The central line prints the coordinates
// as entered, while the ligands are those around the copy inside the cell, so only the ligand
// blocks can be compared.
TEST_F(BondsListingTest, AnAtomOutsideTheCellFindsTheLigandsOfItsCopyInside) {
  const std::vector<BondAtom> outside = {{"Mg1", -1.3, 2.7, 0.2, 12}, {"O1", 0.1, 0.3, 0.35, 8}};
  const std::vector<BondAtom> inside = {{"Mg1", 0.7, 0.7, 0.2, 12}, {"O1", 0.1, 0.3, 0.35, 8}};
  Limits(2.6, 6, 2.6, false);
  BuildBondStructure(0, {4.2, 4.5, 4.9, 90, 97, 90}, "P 1 21/c 1", outside);
  ASSERT_TRUE(ListBondsAndAngles(-1));
  const auto fromOutside = LigandLines(Listing());
  EXPECT_NE(std::string::npos, Listing().find("Fr. Co.: -1.300000 2.700000 0.200000 \n"));
  BuildBondStructure(0, {4.2, 4.5, 4.9, 90, 97, 90}, "P 1 21/c 1", inside);
  ASSERT_TRUE(ListBondsAndAngles(-1));
  EXPECT_EQ(LigandLines(Listing()), fromOutside);
  EXPECT_FALSE(fromOutside.at(1).empty());
}

// The listing needs the operator matrices and builds them itself when MatricesBuilt is 0; the
// first assertion makes sure that the test starts from that state.
TEST_F(BondsListingTest, TheOperatorsAreBuiltWhenTheyAreNot) {
  BuildNaClBonds();
  ASSERT_EQ(0, Structures[0].MatricesBuilt);
  Limits(3.0, 4.0, 3.0, false);
  ASSERT_TRUE(ListBondsAndAngles(1));
  EXPECT_NE(0, Structures[0].MatricesBuilt);
  EXPECT_EQ(6u, LigandLines(Listing()).at(1).size());
}

TEST_F(BondsListingTest, AListingThatCannotBeCreatedIsReported) {
  P1(0, {2.5, 10, 10, 90, 90, 90}, {{"C1", 0, 0, 0, 6}});
  // The folder does not exist below the temporary one, so opening the file fails. The caller
  // learns of it through the message and the false result.
  std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s",
                dir.File("no/such/folder").c_str());
  seam.ExpectMessage("File open failed", "Error");
  EXPECT_FALSE(ListBondsAndAngles(-1));
}

TEST_F(BondsListingTest, ALimitThatReachesFarBeyondTheSphereIsRefused) {
  P1(0, {2.5, 10, 10, 90, 90, 90}, {{"C1", 0, 0, 0, 6}});
  // Along a this would mean about 1e10 / 2.5 = 4e9 translations, more than a 32-bit integer holds.
  // The limit has to be refused before the range is worked out and searched.
  Limits(1e10, 6, 2.6, false);
  seam.ExpectMessage("Distance limit too large", "Message");
  EXPECT_FALSE(ListBondsAndAngles(-1));
}

TEST_F(BondsListingTest, AddLigandKeepsOneEntryPerSite) {
  CoordinationSphere.Capacity = 36;
  CoordinationSphere.Count = 0;
  const double a[3] = {0.5, 0.5, 0.5}, nearA[3] = {0.50019, 0.49981, 0.5}, b[3] = {0.50021, 0.5, 0.5};
  EXPECT_TRUE(AddLigand(1.0, a, 1));
  EXPECT_TRUE(AddLigand(1.0, nearA, 2));
  EXPECT_EQ(1, CoordinationSphere.Count);
  EXPECT_TRUE(AddLigand(1.5, b, 3));
  EXPECT_EQ(2, CoordinationSphere.Count);
  EXPECT_EQ(3, CoordinationSphere.AtomNumbers[1]);
}

}  // namespace
