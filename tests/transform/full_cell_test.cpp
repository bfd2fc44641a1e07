// The full-unit-cell transformation and its reduction cycles, with rock salt
// and the corundum sample checked against python3-spglib and python3-gemmi
// (tests/fixtures/transform/full-cell.txt, made by make_full_cell_golden.py).
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "app/base/program_state.h"
#include "app/factory_defaults.h"
#include "formats/cif_reader.h"
#include "model/record_arrays.h"
#include "model/structure.h"
#include "model/structure_symmetry.h"
#include "model/temperature_factors.h"
#include "model/unit_cell_atoms.h"
#include "tests/support/answering_seam.h"
#include "tests/support/kx_test.h"
#include "tests/support/operator_fixture.h"
#include "transform/full_cell.h"
#include "transform/transform_run.h"
#include "transform/transform_settings.h"

namespace {

std::map<std::string, std::vector<double>> Golden() {
  std::ifstream in(kxtest::Fixture("transform/full-cell.txt"));
  std::map<std::string, std::vector<double>> out;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string key;
    row >> key;
    double v;
    while (row >> v) out[key].push_back(v);
  }
  return out;
}

// The rows of the listing's "All atoms in new unit cell" table: the merge
// count of each entry.
std::vector<int> MergeCounts(const std::string& listing) {
  std::vector<int> out;
  const std::size_t at = listing.find("All atoms in new unit cell (crystal coordinates)\n            Input");
  if (at == std::string::npos) return out;
  std::istringstream in(listing.substr(listing.find("\n\n", at) + 2));
  std::string line;
  while (std::getline(in, line) && !line.empty()) out.push_back(std::atoi(line.substr(line.size() - 3).c_str()));
  return out;
}

class FullCellTest : public kxtest::KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    ProgramState.MathConstants.DegToRad = 3.1415927 / 180.0;
    ProgramState.ProductIdentity[kVersionText] = "KELVRIX 1.0";
    ProgramState.ProductIdentity[kDateText] = "2026";
    std::strcpy(ProgramState.DataFileName, "salt.kxo");
    std::strcpy(ProgramState.DataFilePath, dir.File("salt.kxo").c_str());
    ModelState.TransformTolerance = 0.01;
    ModelState.ApplyTo = 2;
    ModelState.NewCellSymmetry = -1;
    std::strcpy(ModelState.NumberFormat, "%10.6f");
    std::strcpy(ModelState.SpacedNumberFormat, " %10.6f");
    ApplyStandardMatrix(0);
    TransformListingClock() = [] { return std::tm{}; };
  }
  void TearDown() override {
    kx::MalgenAllocator = &std::malloc;
    FullCellScansInOrder() = false;
    KxTest::TearDown();
  }
  // The crystal system goes with the symbol's axes: cubic for F, monoclinic
  // for C, else `system` (triclinic by default).
  static void Group(int set, const char* symbol, int system = 1) {
    ModelState.CurrentSet = set;
    Structures[set].CrystalSystem = symbol[0] == 'F' ? 7 : symbol[0] == 'C' ? 2 : system;
    ASSERT_EQ(0, SetSpaceGroupFromSymbol(symbol, 0, 0, 1));
    Structures[set].SymmetryOption = 1;
    ModelState.CurrentSet = 0;
  }
  static void Cell(double a, double b, double c, double al = 90, double be = 90, double ga = 90) {
    const double d = ProgramState.MathConstants.DegToRad;
    const double cell[6] = {a, b, c, al * d, be * d, ga * d};
    std::memcpy(Structures[0].Cell, cell, sizeof cell);
  }
  struct Atom {
    const char* label;
    int type;
    double x, y, z;
  };
  static void Atoms(std::initializer_list<Atom> atoms) {
    std::free(inat[0]);
    const int n = static_cast<int>(atoms.size());
    inat[0] = static_cast<InputAtom*>(std::calloc(n + 1, sizeof(InputAtom)));
    ModelState.InputAtomCount = n;
    ModelState.InputAtomCapacity = n + 1;
    int i = 0;
    for (const Atom& a : atoms) {
      InputAtom& at = inat[0][i++];
      std::snprintf(at.Label, sizeof at.Label, "%s", a.label);
      at.TypeNumber = a.type;
      at.Position[0] = a.x;
      at.Position[1] = a.y;
      at.Position[2] = a.z;
      at.OrtepType = kIsoB;
      at.IsoValue = 1.5;
    }
  }
  void RockSalt() {
    Cell(5.64, 5.64, 5.64);
    Group(0, "F m -3 m");
    Atoms({{"Na1", 11, 0, 0, 0}, {"Cl1", 17, 0.5, 0.5, 0.5}});
  }
  static void Matrix(std::initializer_list<double> m) {
    int k = 0;
    for (double v : m) ModelState.TransformMatrix[k / 3][k % 3] = v, ++k;
  }
  std::string Listing() { return kxtest::ReadWholeFile(dir.File("salt.kxd")); }
  static double Deg(double r) { return r / ProgramState.MathConstants.DegToRad; }
  kxtest::TempDir dir;
};

// The lattice pass compares without wrapping round the cell edge: an image
// at 0.98 is a new entry beside one at 0.02 although the two are within tau
// (0.05) across the edge, where the generation pass and the reduction would
// merge them. Old atoms at x 0.96 and 0.04 go to 0.48 and 0.02 in the
// doubled cell; the first one's image at t1 = -1 is 0.98.
TEST_F(FullCellTest, TheLatticePassDoesNotWrapRoundTheCellEdge) {
  Cell(10, 10, 10);
  Group(0, "P 1");
  Group(1, "P 1");
  ModelState.TransformTolerance = 1.0;  // tau 0.05 along the new a
  Atoms({{"C1", 6, 0.96, 0.3, 0.3}, {"C2", 6, 0.04, 0.3, 0.3}});
  Matrix({2, 0, 0, 0, 1, 0, 0, 0, 1});
  seam.ExpectQuestion("Original atoms in new unit cell: 3 - generated atoms in new unit cell: 2 - recycle to "
                      "refine special positions?",
                      "", kx::MessageStyle::YesNo, kx::Answer::No);
  ASSERT_TRUE(RunTransformation());
  seam.VerifyDone();
  const std::string listing = Listing();
  const std::size_t at = listing.find("All atoms in new unit cell");
  ASSERT_NE(std::string::npos, at);
  std::istringstream table(listing.substr(listing.find("\n\n", at) + 2));
  std::vector<double> x;
  std::string line;
  while (std::getline(table, line) && !line.empty()) {
    std::istringstream row(line);
    std::string number, label, input, type;
    double value;
    row >> number >> label >> input >> type >> value;
    x.push_back(value);
  }
  ASSERT_EQ(3u, x.size()) << listing;
  EXPECT_NEAR(0.02, x[1], 1e-9);
  EXPECT_NEAR(0.98, x[2], 1e-6);
  // The reduction, with the cyclic test, takes the two for one atom.
  EXPECT_EQ(2, ModelState.TransformedAtomCount);
}

// An image that no shift of 0, +-1, +-2 brings into the cell is listed once
// for each centring vector, and the search goes on.
TEST_F(FullCellTest, ImagesOutOfReachAreListedNotInCell) {
  Cell(10, 10, 10);
  Group(0, "P 1");
  Atoms({{"O1", 8, 0.1, 0.2, 0.3}});
  kxtest::SetCellAndSymmetry(Structures[1], {10, 10, 10, 90, 90, 90}, 4, 1,
                             {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}},
                              {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {4.5, 0, 0}}});
  seam.ExpectQuestion("Original atoms in new unit cell: 1 - generated atoms in new unit cell: 4 - recycle to "
                      "refine special positions?",
                      "", kx::MessageStyle::YesNo, kx::Answer::No);
  ASSERT_TRUE(RunTransformation());
  seam.VerifyDone();
  const std::string listing = Listing();
  EXPECT_NE(std::string::npos,
            listing.find("   Atom 1 Sym. elem. 2  not in cell\n   Atom 1 Sym. elem. 2  not in cell\n\n Symmetry"))
      << listing;
  EXPECT_EQ(std::string::npos, listing.find("Sym. elem. 1  not in cell"));
  EXPECT_EQ(1, ModelState.TransformedAtomCount);
}

// Record 1's centre option 0 tries each operator with both signs: the
// entries at x and -x are one atom; with option 1 they stay two.
TEST_F(FullCellTest, CentreOptionZeroTriesTheInvertedImages) {
  struct Row {
    int centreOption;
    int unique;
    int averaged;
  };
  for (const Row row : {Row{0, 1, 2}, Row{1, 2, 1}}) {
    Cell(10, 10, 10);
    Group(0, "P 1");
    kxtest::SetCellAndSymmetry(Structures[1], {10, 10, 10, 90, 90, 90}, 1, row.centreOption,
                               {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}}});
    Atoms({{"O1", 8, 0.1, 0.2, 0.3}, {"O2", 8, 0.9, 0.8, 0.7}});
    ASSERT_TRUE(RunTransformation());
    seam.VerifyDone();
    ASSERT_EQ(row.unique, ModelState.TransformedAtomCount) << row.centreOption;
    EXPECT_EQ(row.averaged, inat[1][0].PositionsAveraged) << row.centreOption;
  }
}

// ------------------------------------------------ allocation failures

int allocations = 0;
int failAt = 0;  // the allocation that fails, counted from 1; 0 none

void* CountingAllocator(std::size_t bytes) {
  ++allocations;
  return allocations == failAt ? nullptr : std::malloc(bytes);
}

struct FailureRow {
  int allocation;
  std::vector<std::string> messages;  // besides the offers to recycle
  bool listedInListing;  // "New allocation for new unit cell failed: %d"
};

class FullCellAllocationTest : public FullCellTest, public ::testing::WithParamInterface<FailureRow> {
 protected:
  // 60 atoms in general positions of P 1 2 1 and one on the 2-fold axis,
  // in a small cell, reduced by P -1: the old cell outgrows its first room,
  // the new-cell array grows twice, the regenerated cell (twice the built
  // one) outgrows its room twice, and the offer to recycle, taken once,
  // copies both arrays.
  void Structure() {
    Cell(4, 4, 4);
    Group(0, "P 1 2 1", 2);
    Group(1, "P -1");
    ModelState.TransformTolerance = 0.016;  // tau 0.004
    std::vector<Atom> atoms;
    std::vector<std::string> labels;
    for (int i = 0; i < 60; ++i) labels.push_back("O" + std::to_string(i + 1));
    for (int i = 0; i < 60; ++i)
      atoms.push_back({labels[i].c_str(), 8, 0.05 + 0.4 * (i % 4) / 4.0 + 0.01 * i, 0.05 + 0.9 * (i % 7) / 7.0,
                       0.05 + 0.9 * (i % 11) / 11.0 + 0.002 * i});
    atoms.push_back({"Fe1", 26, 0.0, 0.37, 0.0});
    std::free(inat[0]);
    const int n = static_cast<int>(atoms.size());
    inat[0] = static_cast<InputAtom*>(std::calloc(n + 1, sizeof(InputAtom)));
    ModelState.InputAtomCount = n;
    ModelState.InputAtomCapacity = n + 1;
    for (int i = 0; i < n; ++i) {
      InputAtom& at = inat[0][i];
      std::snprintf(at.Label, sizeof at.Label, "%s", atoms[i].label);
      at.TypeNumber = atoms[i].type;
      at.Position[0] = atoms[i].x;
      at.Position[1] = atoms[i].y;
      at.Position[2] = atoms[i].z;
      at.OrtepType = kIsoB;
      at.IsoValue = 1.0;
    }
  }
  // Runs with the allocation `fail` refused; returns the messages shown
  // other than the offers to recycle (the first taken, the second not).
  std::vector<std::string> RunFailing(int fail, int& offers) {
    allocations = 0;
    failAt = fail;
    kx::MalgenAllocator = &CountingAllocator;
    offers = 0;
    kxtest::AnsweringSeam answering([&offers](const std::string& text) {
      if (text.find("recycle") == std::string::npos) return kx::Answer::No;
      return ++offers == 1 ? kx::Answer::Yes : kx::Answer::No;
    });
    kx::SetUserSeam(&answering);
    EXPECT_TRUE(RunTransformation());
    kx::SetUserSeam(&seam);
    kx::MalgenAllocator = &std::malloc;
    std::vector<std::string> shown;
    for (const std::string& m : answering.messages)
      if (m.find("recycle") == std::string::npos) shown.push_back(m);
    return shown;
  }
};

TEST_F(FullCellAllocationTest, TheRunTakesThirteenAllocations) {
  Structure();
  int offers = 0;
  EXPECT_EQ(std::vector<std::string>{}, RunFailing(0, offers));
  EXPECT_EQ(13, allocations);
  EXPECT_EQ(2, offers);
  EXPECT_NE(std::string::npos, Listing().find("Recycling - cycle no. 1"));
  EXPECT_EQ(121, ModelState.TransformedAtomCount);
}

TEST_P(FullCellAllocationTest, EachFailureEndsTheRunWithNoAtoms) {
  const FailureRow& row = GetParam();
  Structure();
  int offers = 0;
  EXPECT_EQ(row.messages, RunFailing(row.allocation, offers));
  EXPECT_EQ(row.allocation >= 9 ? 1 : 0, offers);
  EXPECT_EQ(0, ModelState.TransformedAtomCount);
  EXPECT_EQ(nullptr, inat[1]);
  EXPECT_EQ(nullptr, inat[2]);
  EXPECT_EQ(nullptr, NewCellAtoms);
  EXPECT_EQ(nullptr, UnitCellAtoms);
  EXPECT_EQ(0, ModelState.NewCellAtomCapacity);
  EXPECT_EQ(nullptr, ModelState.ListingFile);
  EXPECT_EQ(61, ModelState.InputAtomCount);  // the input structure stays
  const std::string listing = Listing();  // closed: everything written is there
  if (row.allocation > 1) {
    EXPECT_NE(std::string::npos, listing.find("Conversion matrix:")) << listing;
  }
  EXPECT_EQ(row.listedInListing, listing.find("New allocation for new unit cell failed: ") != std::string::npos);
}

const std::string kGrowth = "** Failure of reallocation in malgen()";
const std::string kCellGrowth = "New allocation for unit cell failed";
const std::string kNewCell = "New cell memory allocation failed";

INSTANTIATE_TEST_SUITE_P(
    EveryAllocation, FullCellAllocationTest,
    ::testing::Values(FailureRow{1, {"New input (inat[2]) memory allocation failed"}, false},
                      FailureRow{2, {kGrowth, kCellGrowth}, false},  // the old cell
                      FailureRow{3, {kNewCell}, false},
                      FailureRow{4, {"New allocation for new unit cell failed"}, true},
                      FailureRow{5, {"New allocation for new unit cell failed"}, true},
                      FailureRow{6, {kNewCell}, false},  // inat[1]
                      FailureRow{7, {kGrowth, kCellGrowth}, false},  // the regenerated cell
                      FailureRow{8, {kGrowth, kCellGrowth}, false},
                      FailureRow{9, {kNewCell}, false},  // the copy of the regenerated cell
                      FailureRow{10, {"New input (inat[2]) allocation failed"}, false},
                      FailureRow{11, {kNewCell}, false},  // inat[1] of the second cycle
                      FailureRow{12, {kGrowth, kCellGrowth}, false},
                      FailureRow{13, {kGrowth, kCellGrowth}, false}),
    [](const ::testing::TestParamInfo<FailureRow>& info) {
      return "Allocation" + std::to_string(info.param.allocation);
    });

// ------------------------------------------------ the index and the scan

// A random cell of `n` atoms of three types, with atoms planted within the
// tolerance of earlier ones (some of another type), on the far side of the
// cell edge from them, and at the inversion image of earlier ones.
void RandomAtoms(int n, unsigned seed, double closeBy) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const int types[3] = {8, 14, 26};
  std::free(inat[0]);
  inat[0] = static_cast<InputAtom*>(std::calloc(n + 1, sizeof(InputAtom)));
  ModelState.InputAtomCount = n;
  ModelState.InputAtomCapacity = n + 1;
  for (int i = 0; i < n; ++i) {
    InputAtom& a = inat[0][i];
    a.TypeNumber = types[random() % 3];
    std::snprintf(a.Label, sizeof a.Label, "%c%d", a.TypeNumber == 8 ? 'O' : a.TypeNumber == 14 ? 'S' : 'F', (i + 1) % 10000);
    a.OrtepType = kIsoB;
    a.IsoValue = 0.5 + unit(random);
    for (double& x : a.Position) x = unit(random);
    if (i < 10) continue;
    const InputAtom& earlier = inat[0][random() % i];
    switch (i % 10) {
      case 1:  // close by
        for (int k = 0; k < 3; ++k) a.Position[k] = earlier.Position[k] + closeBy * (unit(random) - 0.5);
        break;
      case 2:  // close by, across the cell edge
        a.Position[0] = 0.99999 - closeBy * unit(random) * 0.4;
        std::memcpy(&a.Position[1], &earlier.Position[1], 2 * sizeof(double));
        break;
      case 3:
        a.Position[0] = closeBy * unit(random) * 0.4;
        std::memcpy(&a.Position[1], &earlier.Position[1], 2 * sizeof(double));
        break;
      case 4:  // at the inversion image
        for (int k = 0; k < 3; ++k) a.Position[k] = 1.0 - earlier.Position[k] + closeBy * 0.2 * unit(random);
        break;
      default:
        break;
    }
  }
}

struct Outcome {
  std::string listing;
  std::vector<std::string> messages;
  std::vector<std::string> unique;
};

struct IndexCase {
  const char* name;
  const char* oldGroup;
  int atoms;
  double cell[6];
  int matrix;  // a standard matrix, or -1 for the supercell 2 0 0 / 0 1 0 / 0 0 1
  int entries;  // at least this many in the new cell
  bool recycles;  // the regenerated cell differs: a recycle and lattice images of another type
};

class FullCellIndexTest : public FullCellTest, public ::testing::WithParamInterface<IndexCase> {
 protected:
  // One run: the first offer to recycle is taken, the second not; the
  // ratio question (a search that misses entries would make it come) ends
  // the run.
  Outcome Run(bool scan) {
    const IndexCase& c = GetParam();
    kxtest::ResetAllGlobals();
    FullCellTest::SetUp();
    Cell(c.cell[0], c.cell[1], c.cell[2], c.cell[3], c.cell[4], c.cell[5]);
    Group(0, c.oldGroup);
    Group(1, "P -1");
    ModelState.TransformTolerance = 0.05;
    RandomAtoms(c.atoms, 24, 0.04 / c.cell[0]);
    if (c.matrix >= 0) {
      ApplyStandardMatrix(c.matrix);
    } else {
      Matrix({2, 0, 0, 0, 1, 0, 0, 0, 1});
    }
    int recycles = 0;
    kxtest::AnsweringSeam answering([&recycles](const std::string& text) {
      if (text.find("recycle") == std::string::npos) return kx::Answer::No;
      return ++recycles == 1 ? kx::Answer::Yes : kx::Answer::No;
    });
    kx::SetUserSeam(&answering);
    FullCellScansInOrder() = scan;
    EXPECT_TRUE(RunTransformation());
    kx::SetUserSeam(&seam);
    Outcome out;
    out.listing = Listing();
    out.messages = answering.messages;
    for (int i = 0; i < ModelState.TransformedAtomCount; ++i) {
      const InputAtom& a = inat[1][i];
      char text[200];
      std::snprintf(text, sizeof text, "%s %a %a %a %d %a", a.Label, a.Position[0], a.Position[1], a.Position[2],
                    a.PositionsAveraged, a.IsoValue);
      out.unique.push_back(text);
    }
    return out;
  }
};

TEST_P(FullCellIndexTest, TheIndexFindsWhatTheScanFinds) {
  const Outcome scanned = Run(true);
  const Outcome indexed = Run(false);
  // The cell exercises the searches: merges, atoms of two types on one
  // place, the reduction (and a recycle).
  const IndexCase& c = GetParam();
  EXPECT_NE(std::string::npos, scanned.listing.find("(new lattice vectors)"));
  EXPECT_EQ(c.recycles, scanned.listing.find("(old lattice vectors)") != std::string::npos);
  EXPECT_EQ(c.recycles, scanned.listing.find("Recycling - cycle no. 1") != std::string::npos);
  const std::vector<int> merged = MergeCounts(scanned.listing);
  EXPECT_GE(merged.size(), static_cast<std::size_t>(c.entries));
  EXPECT_GT(std::count_if(merged.begin(), merged.end(), [](int n) { return n > 1; }), 20);
  EXPECT_GT(scanned.unique.size(), merged.size() / 3);
  EXPECT_TRUE(scanned.listing == indexed.listing);  // a listing of thousands of lines
  if (scanned.listing != indexed.listing) {
    std::istringstream a(scanned.listing), b(indexed.listing);
    std::string la, lb;
    for (int line = 1; std::getline(a, la) && std::getline(b, lb); ++line)
      if (la != lb) {
        ADD_FAILURE() << "line " << line << ":\n" << la << "\n" << lb;
        break;
      }
  }
  EXPECT_EQ(scanned.messages, indexed.messages);
  // Only the recycle offers, the first taken.
  EXPECT_EQ(c.recycles ? 2u : 0u, scanned.messages.size());
  for (const std::string& m : scanned.messages) EXPECT_NE(std::string::npos, m.find("recycle")) << m;
  EXPECT_EQ(scanned.unique, indexed.unique);
}

INSTANTIATE_TEST_SUITE_P(
    RandomCells, FullCellIndexTest,
    ::testing::Values(IndexCase{"P1Supercell", "P 1", 1000, {20, 21, 22, 90, 90, 90}, -1, 1500, true},
                      // 2,000 atoms in the old cell
                      IndexCase{"CCentredToP", "C 1 2/m 1", 250, {20, 22, 16, 90, 100, 90}, 11, 650, false}),
    [](const ::testing::TestParamInfo<IndexCase>& info) { return std::string(info.param.name); });

TEST_F(FullCellTest, RockSaltFToPGivesSpglibsPrimitiveCell) {
  const auto golden = Golden();
  RockSalt();
  ApplyStandardMatrix(7);
  Group(1, "P 1");
  ASSERT_TRUE(RunTransformation());
  seam.VerifyDone();
  const std::string listing = Listing();
  EXPECT_NE(std::string::npos, listing.find("\nTransforming all atoms in unit cells\n"));
  EXPECT_NE(std::string::npos, listing.find("\n New Symmetry - None - space group P1\n"));
  EXPECT_NE(std::string::npos, listing.find("vol. ratio =   0.25\n"));
  EXPECT_NE(std::string::npos, listing.find("All atoms in old unit cell"));
  EXPECT_EQ(static_cast<int>(golden.at("conventional_atoms")[0]), OldCellListedCount);
  const std::vector<int> merged = MergeCounts(listing);
  ASSERT_EQ(static_cast<std::size_t>(golden.at("primitive_atoms")[0]), merged.size());
  for (int n : merged) EXPECT_EQ(golden.at("per_primitive_atom")[0], n);

  ASSERT_EQ(2, ModelState.TransformedAtomCount);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(golden.at("primitive_edges")[k], Structures[1].Cell[k], 1e-4);
    EXPECT_NEAR(golden.at("primitive_angles")[k], Deg(Structures[1].Cell[3 + k]), 1e-3);
  }
  EXPECT_EQ(4, Structures[1].CrystalSystem);  // rhombohedral axes
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(1, inat[1][i].PositionsAveraged);
    EXPECT_EQ(kIsoB, inat[1][i].OrtepType);
  }
  EXPECT_EQ(11, inat[1][0].TypeNumber);
  EXPECT_EQ(17, inat[1][1].TypeNumber);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(0.5, inat[1][1].Position[k], 1e-6);
  EXPECT_EQ(1, ModelState.CurrentSet);
  // The working arrays are gone, the listing closed.
  EXPECT_EQ(nullptr, inat[2]);
  EXPECT_EQ(nullptr, NewCellAtoms);
  EXPECT_EQ(nullptr, ModelState.ListingFile);
}

// The corundum sample (R -3 c on hexagonal axes) under "Hex -> Rhomb" with
// record 1 in P1: the 30 atoms of the hexagonal cell become the 10 of the
// rhombohedral one, whose cell is the one spglib's find_primitive gives.
TEST_F(FullCellTest, CorundumHexToRhombGivesSpglibsPrimitiveCell) {
  const auto golden = Golden();
  InitImportFormats();
  ASSERT_EQ(1, ImportCifFile(KX_SOURCE_DIR "/data/samples/corundum.cif"));
  seam.Clear();
  ModelState.CurrentSet = 0;
  Group(1, "P 1");
  ApplyStandardMatrix(2);  // Hex -> Rhomb
  ASSERT_TRUE(RunTransformation());
  seam.VerifyDone();
  EXPECT_EQ(static_cast<int>(golden.at("corundum_cell_atoms")[0]), OldCellListedCount);
  EXPECT_NE(std::string::npos, Listing().find("vol. ratio =   0.33\n"));
  const std::vector<int> merged = MergeCounts(Listing());
  ASSERT_EQ(static_cast<std::size_t>(golden.at("corundum_primitive_atoms")[0]), merged.size());
  // Each rhombohedral position takes the three of the hexagonal cell.
  for (int n : merged) EXPECT_EQ(golden.at("corundum_cell_atoms")[0] / golden.at("corundum_primitive_atoms")[0], n);
  ASSERT_EQ(static_cast<int>(golden.at("corundum_primitive_atoms")[0]), ModelState.TransformedAtomCount);
  int al = 0, o = 0;
  for (int i = 0; i < ModelState.TransformedAtomCount; ++i) {
    al += inat[1][i].TypeNumber == 13;
    o += inat[1][i].TypeNumber == 8;
    EXPECT_EQ(1, inat[1][i].PositionsAveraged);
  }
  EXPECT_EQ(golden.at("corundum_primitive_al_o")[0], al);
  EXPECT_EQ(golden.at("corundum_primitive_al_o")[1], o);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(golden.at("corundum_primitive_edges")[k], Structures[1].Cell[k], 1e-4);
    EXPECT_NEAR(golden.at("corundum_primitive_angles")[k], Deg(Structures[1].Cell[3 + k]), 1e-3);
  }
}

TEST_F(FullCellTest, TheUnitMatrixAfterClearFindsSpglibsOrbits) {
  const auto golden = Golden();
  RockSalt();
  ClearTransformation();
  Structures[1].MatricesBuilt = 0;
  ASSERT_TRUE(RunTransformation());
  seam.VerifyDone();  // the regenerated count is the built one: no question
  ASSERT_EQ(static_cast<int>(golden.at("orbits")[0]), ModelState.TransformedAtomCount);
  for (int i = 0; i < ModelState.TransformedAtomCount; ++i) {
    EXPECT_EQ(golden.at("orbit_sizes")[i], inat[1][i].PositionsAveraged);
    EXPECT_EQ(golden.at("regenerated_sites")[i], inat[1][i].CellMultiplicity);
  }
  EXPECT_EQ(std::string::npos, Listing().find("***"));
}

TEST_F(FullCellTest, AnAnisotropicAtomKeepsItsBeqUnderCToP) {
  Cell(5.0, 6.0, 7.0, 90, 100, 90);
  Group(0, "C 1 2/m 1");
  Group(1, "P 1");
  Atoms({{"Fe1", 26, 0.1, 0.2, 0.3}});
  inat[0][0].OrtepType = kAnisoU;
  const double u[6] = {0.010, 0.020, 0.015, 0.001, 0.002, 0.003};
  std::memcpy(inat[0][0].Aniso, u, sizeof u);
  ApplyStandardMatrix(11);  // C -> P
  ASSERT_TRUE(RunTransformation());
  seam.VerifyDone();
  const ConvertedTempFactor beq = ConvertTempFactor(inat[0][0], kIsoB, ModelState.ExportOptions,
                                                    Structures[0].ReciprocalCell);
  const ConvertedTempFactor wrongBasis = ConvertTempFactor(inat[0][0], kIsoB, ModelState.ExportOptions,
                                                           Structures[1].ReciprocalCell);
  ASSERT_GT(std::fabs(beq.iso - wrongBasis.iso), 1e-3);  // the fixture tells the two apart
  ASSERT_EQ(4, ModelState.TransformedAtomCount);  // 2/m gives four positions, one P cell holds them all
  for (int i = 0; i < ModelState.TransformedAtomCount; ++i) {
    EXPECT_EQ(kIsoB, inat[1][i].OrtepType);
    EXPECT_NEAR(beq.iso, inat[1][i].IsoValue, 1e-9);
    EXPECT_NEAR(beq.iso, inat[1][i].Aniso[0], 1e-9);
  }
}

TEST_F(FullCellTest, OneAtomInP1AndTheCyclicMerge) {
  Cell(10, 10, 10);
  Group(0, "P 1");
  Group(1, "P 1");
  ModelState.TransformTolerance = 0.0001;  // tau 0.00001
  Atoms({{"O1", 8, 0.999995, 0.5, 0.5}, {"O2", 8, 0.000003, 0.5, 0.5}});
  ASSERT_TRUE(RunTransformation());
  const std::vector<int> merged = MergeCounts(Listing());
  ASSERT_EQ(1u, merged.size());
  EXPECT_EQ(2, merged[0]);
  ASSERT_EQ(1, ModelState.TransformedAtomCount);
  const double x = inat[1][0].Position[0];
  EXPECT_TRUE(x >= -1e-5 && x < 0.99999) << x;
  EXPECT_NEAR(0.0, std::fabs(x) < 0.5 ? x : x - 1.0, 1e-5);

  // Across the cell edge, the cyclic test of the generation pass.
  Atoms({{"O1", 8, 0.99998, 0.5, 0.5}, {"O2", 8, 0.000005, 0.5, 0.5}});
  ModelState.TransformTolerance = 0.0003;
  ASSERT_TRUE(RunTransformation());
  EXPECT_EQ(std::vector<int>{2}, MergeCounts(Listing()));

  Atoms({{"O1", 8, 0.3, 0.5, 0.5}});
  ASSERT_TRUE(RunTransformation());
  EXPECT_EQ(std::vector<int>{1}, MergeCounts(Listing()));
  EXPECT_EQ(1, ModelState.TransformedAtomCount);
}

TEST_F(FullCellTest, ASupercellAddsTheLatticeImageWithoutAQuestion) {
  Cell(4, 5, 6);
  Group(0, "P 1");
  Group(1, "P 1");
  Atoms({{"C1", 6, 0.25, 0.1, 0.2}});
  Matrix({2, 0, 0, 0, 1, 0, 0, 0, 1});
  ASSERT_TRUE(RunTransformation());
  seam.VerifyDone();
  EXPECT_NE(std::string::npos, Listing().find("vol. ratio =   2.00\n"));
  ASSERT_EQ(2, ModelState.TransformedAtomCount);
  EXPECT_NEAR(0.125, inat[1][0].Position[0], 1e-9);
  EXPECT_NEAR(0.625, inat[1][1].Position[0], 1e-9);
  EXPECT_NEAR(8.0, Structures[1].Cell[0], 1e-9);
}

TEST_F(FullCellTest, AMistypedMatrixAsksAndNoLeavesNoAtoms) {
  Cell(4, 5, 6);
  Group(0, "P 1");
  Group(1, "P 1");
  Atoms({{"C1", 6, 0.25, 0.1, 0.2}});
  Matrix({1, 0, 0, 0, 1, 0, 0, 0, 0.7});
  seam.ExpectQuestion("Atom ratio greater than 1.5 times volume ratio\nYes to continue", "Possible matrix error",
                      kx::MessageStyle::YesNoCancel, kx::Answer::No);
  ASSERT_TRUE(RunTransformation());
  seam.VerifyDone();
  EXPECT_EQ(kx::MessageIcon::Error, seam.messages.back().icon);
  EXPECT_EQ(0, ModelState.TransformedAtomCount);
  EXPECT_EQ(nullptr, inat[2]);
  EXPECT_EQ(nullptr, ModelState.ListingFile);
}

TEST_F(FullCellTest, CoincidentAtomsOfTwoTypesAreNamed) {
  Cell(10, 10, 10);
  Group(0, "P 1");
  Group(1, "P 1");
  Atoms({{"O1", 8, 0.1, 0.1, 0.1}, {"Si1", 14, 0.1, 0.1, 0.1005}});
  ASSERT_TRUE(RunTransformation());
  const std::string listing = Listing();
  EXPECT_NE(std::string::npos,
            listing.find("\nCoincident atoms are different types (new lattice vectors)\n"
                         "    Old atom: O1        8   0.100000   0.100000   0.100000\n"
                         "    New atom: Si1      14   0.100000   0.100000   0.100500\n"))
      << listing;
  EXPECT_EQ(1, ModelState.TransformedAtomCount);
}

TEST_F(FullCellTest, ARegeneratedCountThatDiffersOffersRecycling) {
  Cell(10, 10, 10);
  Group(0, "P 1");
  Group(1, "P -1");
  ModelState.TransformTolerance = 0.04;
  Atoms({{"O1", 8, 0.001, 0.2, 0.3}});
  const std::string question =
      "Original atoms in new unit cell: 1 - generated atoms in new unit cell: 2 - recycle to refine special "
      "positions?";
  seam.ExpectQuestion(question, "", kx::MessageStyle::YesNo, kx::Answer::Yes);
  seam.ExpectQuestion(question, "", kx::MessageStyle::YesNo, kx::Answer::No);
  ASSERT_TRUE(RunTransformation());
  seam.VerifyDone();
  EXPECT_NE(std::string::npos, Listing().find("\n ***\tRecycling - cycle no. 1\n"));
  EXPECT_EQ(std::string::npos, Listing().find("cycle no. 2"));
  EXPECT_EQ(1, ModelState.TransformedAtomCount);
}

// Record 1 centrosymmetric at the origin: each entry is tried with both
// signs, and a new unique atom takes the last image examined, its vector
// rotated only when symmetry acts on vectors.
TEST_F(FullCellTest, TheInvertedImagesAndTheVectorsOfUniqueAtoms) {
  for (int onVectors : {0, 1}) {
    Cell(10, 10, 10);
    Group(0, "P 1");
    Group(1, "P -1");
    ASSERT_EQ(0, Structures[1].CentreOption);
    ModelState.SymmetryOnVectors = onVectors;
    Atoms({{"Fe1", 26, 0.1, 0.2, 0.3}});
    inat[0][0].VectorFlag = 1;
    inat[0][0].Vector[0] = 1.0;
    inat[0][0].Vector[1] = 0.5;
    inat[0][0].VectorLength = 2.0;
    seam.ExpectQuestion("Original atoms in new unit cell: 1 - generated atoms in new unit cell: 2 - recycle to "
                        "refine special positions?",
                        "", kx::MessageStyle::YesNo, kx::Answer::No);
    ASSERT_TRUE(RunTransformation());
    seam.VerifyDone();
    ASSERT_EQ(1, ModelState.TransformedAtomCount);
    const InputAtom& a = inat[1][0];
    EXPECT_NEAR(0.9, a.Position[0], 1e-9);
    EXPECT_NEAR(0.7, a.Position[2], 1e-9);
    EXPECT_NEAR(onVectors ? -1.0 : 1.0, a.Vector[0], 1e-9) << onVectors;
    EXPECT_NEAR(onVectors ? -0.5 : 0.5, a.Vector[1], 1e-9) << onVectors;
    EXPECT_EQ(2.0, a.VectorLength);
    const std::string listing = Listing();
    EXPECT_NE(std::string::npos, listing.find("No. avd.      Vector        Length\n\n")) << listing;
  }
}

TEST_F(FullCellTest, FailuresLeaveNoTransformedAtoms) {
  RockSalt();
  Group(1, "P 1");
  std::strcpy(ProgramState.DataFilePath, "/nonexistent-folder/x.kxo");
  seam.ExpectMessage("Output file open failed - be sure directory is not write-protected", "Message");
  RunTransformation();
  seam.VerifyDone();
  EXPECT_EQ(0, ModelState.TransformedAtomCount);
  EXPECT_EQ(nullptr, inat[2]);

  std::strcpy(ProgramState.DataFilePath, dir.File("salt.kxo").c_str());
  kx::MalgenAllocator = [](std::size_t) -> void* { return nullptr; };
  seam.ExpectMessage("New input (inat[2]) memory allocation failed", "Message");
  RunTransformation();
  seam.VerifyDone();
  EXPECT_EQ(0, ModelState.TransformedAtomCount);
  EXPECT_EQ(nullptr, inat[1]);
}

TEST_F(FullCellTest, AnOldCellWithoutAtomsEndsTheRun) {
  Cell(5, 5, 5);
  Group(0, "P 1");
  Group(1, "P 1");
  Atoms({});
  seam.ExpectMessage("WARNING - no input atoms", "Message");
  ASSERT_TRUE(RunTransformation());
  seam.VerifyDone();
  EXPECT_EQ(0, ModelState.TransformedAtomCount);
  EXPECT_EQ(nullptr, ModelState.ListingFile);
}

}  // namespace

// With a new-cell symmetry to find, the cycle hands the new cell to FINDSYM
// (a stand-in first on PATH) instead of reducing it by record 1's group.
TEST_F(FullCellTest, FindsymNamesTheGroupOfTheNewCell) {
  kxtest::TempDir bin;
  const std::string program = bin.Write(
      "findsym", "#!/bin/sh\ncat > /dev/null\n"
                 "printf 'Space Group 225 Oh-5 Fm-3m\\nWyckoff position 4a\\n 1 0 0 0\\n"
                 "Wyckoff position 4b\\n 5 0.5 0.5 0.5\\n' > findsym.log\n");
  chmod(program.c_str(), 0755);
  const char* path = std::getenv("PATH");
  const std::string savedPath = path ? path : "";
  setenv("PATH", (bin.path() + ":" + savedPath).c_str(), 1);
  RockSalt();
  ClearTransformation();
  ModelState.NewCellSymmetry = 1;
  const bool ran = RunTransformation();
  setenv("PATH", savedPath.c_str(), 1);
  ASSERT_TRUE(ran);
  seam.VerifyDone();
  const std::string listing = Listing();
  EXPECT_NE(std::string::npos, listing.find("\n *** Finding symmetry with FINDSYM\n")) << listing;
  EXPECT_NE(std::string::npos, listing.find(" New Symmetry (from FINDSYM) - Space group: Fm-3m\n"));
  EXPECT_EQ(225, Structures[1].ITNumber);
  ASSERT_EQ(2, ModelState.TransformedAtomCount);
  EXPECT_EQ(11, inat[1][0].TypeNumber);
  EXPECT_EQ(17, inat[1][1].TypeNumber);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(0.5, inat[1][1].Position[k], 1e-6);
}
