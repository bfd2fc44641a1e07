/*
 * Builds an imported structure step by step as a format reader would and compares the resulting
 * global state with expected values. Atoms go through AddImportedAtom into inat[0], symmetry text
 * and cells go into Structures, and counters and limits sit in ModelState and ProgramState. Passes
 * such as MergeDuplicateAtoms and ComputeVectorLengths then rework what was added, so they run
 * after the atoms are in. A message has to be announced to the seam before the call that raises
 * it. Loops over cases that add atoms or symmetry lines mostly reset the record first, so counts
 * start again from zero.
 */
#include "model/import_build.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

class ImportBuildTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    // These two limits return as the numbers in the messages "More than 192 symmetry lines" and
    // "More than 100 data sets"; changing them here means changing those tests too.
    ModelState.MaxOperatorLines = 192;
    ModelState.MaxDataSets = 100;
    ResetStructureForImport(0);
  }

  // An atom as a reader hands it over: label, one occupant, position.
  static InputAtom Atom(const char* label, double x, double y, double z, double occupancy = 1.0) {
    // Zeroing the atom leaves TypeNumber 0 and the occupant's Element empty, which is what makes
    // AddImportedAtom work out the type itself. A test that wants a given type or element sets it
    // on the returned copy before adding it.
    InputAtom a{};
    std::strcpy(a.Label, label);
    a.OccupantCount = 1;
    std::strcpy(a.Occupants[0].Label, label);
    a.Occupants[0].Occupancy = occupancy;
    // The anisotropic test reads -1 as "no temperature factor row has reached this atom".
    a.OrtepType = -1;
    a.Position[0] = x;
    a.Position[1] = y;
    a.Position[2] = z;
    return a;
  }

  // A fatal assertion needs a function returning void, and it leaves only this helper: after a
  // failed add the calling test runs on, so the tests check InputAtomCount before they index.
  static void Add(const InputAtom& a, const char* type = "") {
    ASSERT_EQ(1, AddImportedAtom(a, a.Label, type));
  }
};

TEST_F(ImportBuildTest, AtomsCloserThanTheToleranceBecomeOccupantsOfOneSite) {
  struct Case {
    // The two offsets lie on either side of the merging tolerance: 0.0003 gives one site with two
    // occupants and a message, 0.0006 leaves two sites and no message.
    double dx;
    int atoms;
    int occupants;
    bool message;
  } cases[] = {{0.0003, 1, 2, true}, {0.0006, 2, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    ResetStructureForImport(0);
    Add(Atom("Fe1", 0.1, 0.2, 0.3, 0.7));
    Add(Atom("Ni1", 0.1 + c.dx, 0.2, 0.3, 0.3));
    Add(Atom("O1", 0.5, 0.5, 0.5));
    if (c.message) seam.ExpectMessage("Duplicate atoms (multiple occupancies?) are being consolidated", "Message");
    MergeDuplicateAtoms();
    seam.VerifyDone();
    // The extra one is O1, which lies far from the pair and stays a site of its own in both cases.
    ASSERT_EQ(c.atoms + 1, ModelState.InputAtomCount);
    const InputAtom& site = inat[0][0];
    EXPECT_STREQ("Fe1", site.Label);
    EXPECT_EQ(c.occupants, site.OccupantCount);
    if (c.occupants == 2) {
      EXPECT_STREQ("Ni1", site.Occupants[1].Label);
      EXPECT_DOUBLE_EQ(0.3, site.Occupants[1].Occupancy);
      // The occupant keeps the one-based number it got when it was added, although its own entry
      // in the atom array is gone after the merge.
      EXPECT_EQ(2, site.Occupants[1].AtomNumber);
    }
    // Merging closes the gap in the array, so O1 moves from index 2 to index 1 when Ni1 is
    // absorbed and stays at 2 otherwise.
    EXPECT_STREQ("O1", inat[0][ModelState.InputAtomCount - 1].Label);
  }
}

TEST_F(ImportBuildTest, ManyDuplicatesShowOneMessageAndAFullSiteRefusesTheEleventh) {
  for (int i = 0; i < 12; ++i) Add(Atom(("X" + std::to_string(i)).c_str(), 0.25, 0.25, 0.25));
  seam.ExpectMessage("Duplicate atoms (multiple occupancies?) are being consolidated", "Message");
  // X10 and X11 both meet the full site, yet one warning is expected, just as one consolidation
  // message stands for all the merges.
  seam.ExpectMessage("Limit reached for site occupants: 10", "Warning");
  MergeDuplicateAtoms();
  // Ten occupants on the first site; the two left over are kept as a second
  // site rather than written past the occupant table.
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_EQ(10, inat[0][0].OccupantCount);
  EXPECT_STREQ("X9", inat[0][0].Occupants[9].Label);
  EXPECT_STREQ("X10", inat[0][1].Label);
  EXPECT_EQ(2, inat[0][1].OccupantCount);
  EXPECT_STREQ("X11", inat[0][1].Occupants[1].Label);
}

TEST_F(ImportBuildTest, AnAtomBetweenAFullSiteAndASiteWithRoomTellsTheLimitOnlyWhenTheFullSiteComesFirst) {
  // Two sites 0.0008 apart (more than the tolerance): one filled with ten
  // occupants, one with a single occupant; then an atom halfway, within the
  // tolerance of both. It joins the site with room; the limit is told only
  // when the full site stands first in the file.
  for (bool fullFirst : {true, false}) {
    SCOPED_TRACE(fullFirst);
    ResetStructureForImport(0);
    const double fullX = fullFirst ? 0.1 : 0.1008, roomX = fullFirst ? 0.1008 : 0.1;
    // The first atom stands at 0.1 and the second at 0.1008 in both passes; what changes is which
    // of them F1 to F9 pile onto. In the second pass the full site therefore begins with R0 and
    // has index 1, while F0 is the site with room.
    Add(Atom("F0", fullFirst ? fullX : roomX, 0.5, 0.5));
    Add(Atom("R0", fullFirst ? roomX : fullX, 0.5, 0.5));
    for (int k = 1; k < 10; ++k) Add(Atom(("F" + std::to_string(k)).c_str(), fullX, 0.5, 0.5));
    // 0.1004 is 0.0004 from either site, so both are candidates and the order in which they are
    // tried decides whether the full one is met at all.
    Add(Atom("M", 0.1004, 0.5, 0.5));
    seam.ExpectMessage("Duplicate atoms (multiple occupancies?) are being consolidated", "Message");
    if (fullFirst) seam.ExpectMessage("Limit reached for site occupants: 10", "Warning");
    MergeDuplicateAtoms();
    seam.VerifyDone();
    ASSERT_EQ(2, ModelState.InputAtomCount);
    const InputAtom& fullSite = inat[0][fullFirst ? 0 : 1];
    const InputAtom& roomSite = inat[0][fullFirst ? 1 : 0];
    EXPECT_EQ(10, fullSite.OccupantCount);
    ASSERT_EQ(2, roomSite.OccupantCount);
    EXPECT_STREQ("M", roomSite.Occupants[1].Label);
  }
}

TEST_F(ImportBuildTest, TwentyThousandAtomsAtOnePlaceFillSitesOfTenWithOneWarning) {
  // A CIF atom loop of labels only puts every atom at the same default
  // place; the sites fill in file order, ten occupants each.
  const int n = 20000;
  // Writing straight into inat skips AddImportedAtom, so the room has to be made first and the
  // count set by hand afterwards; otherwise the merge would see no atoms.
  ASSERT_EQ(1, GrowAtomArray(n));
  for (int i = 0; i < n; ++i) inat[0][i] = Atom(("X" + std::to_string(i)).c_str(), 0.0, 0.0, 0.0);
  ModelState.InputAtomCount = n;
  seam.ExpectMessage("Duplicate atoms (multiple occupancies?) are being consolidated", "Message");
  seam.ExpectMessage("Limit reached for site occupants: 10", "Warning");
  MergeDuplicateAtoms();
  ASSERT_EQ(n / 10, ModelState.InputAtomCount);
  // Site s holds the atoms X(10s) to X(10s+9): site 3 starts with X30 and its tenth occupant is
  // X39. Any refused atom that opened a site too early or joined a later one would shift these
  // labels.
  for (int s = 0; s < n / 10; ++s) {
    ASSERT_EQ(10, inat[0][s].OccupantCount) << s;
    ASSERT_STREQ(("X" + std::to_string(10 * s)).c_str(), inat[0][s].Label);
    ASSERT_STREQ(("X" + std::to_string(10 * s + 9)).c_str(), inat[0][s].Occupants[9].Label);
  }
}

TEST_F(ImportBuildTest, DuplicatesAcrossGridCellsMergeIntoTheFirstSiteInFileOrder) {
  // Pairs straddle cell boundaries of the tolerance grid; the atoms of each
  // pair are far apart in the file.
  const int n = 2000;
  // All A atoms are added before the first B, so the partners A5 and B5 are 2000 places apart in
  // the array. A search limited to neighbours in the file would miss them.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) {
      // Each B is 0.0004 beyond its A in x, within the tolerance, while the next A follows 0.0009
      // later, outside it, so no chain of merges can form. With cells 0.004 wide, pair 29 is split
      // by a boundary: A at 0.03995, B at 0.04035, the side at 0.04.
      const double x = 0.00225 + 0.0013 * i + (pass ? 0.0004 : 0.0);
      Add(Atom(((pass ? "B" : "A") + std::to_string(i)).c_str(), x, 0.5 - x / 2, 0.25));
    }
  seam.ExpectMessage("Duplicate atoms (multiple occupancies?) are being consolidated", "Message");
  MergeDuplicateAtoms();
  ASSERT_EQ(n, ModelState.InputAtomCount);
  for (int i = 0; i < n; ++i) {
    const InputAtom& site = inat[0][i];
    ASSERT_STREQ(("A" + std::to_string(i)).c_str(), site.Label);
    ASSERT_EQ(2, site.OccupantCount) << i;
    ASSERT_STREQ(("B" + std::to_string(i)).c_str(), site.Occupants[1].Label);
  }
}

TEST_F(ImportBuildTest, OnePairAmongManyLoneAtomsIsFoundAcrossEveryFaceEdgeAndCornerOfAGridCell) {
  // The pair straddles the corner of a grid cell 0.004 wide in each of the
  // 27 ways (the same cell included); 0.0004 apart along each axis it merges,
  // 0.0006 apart it does not. The lone atoms lie far from any other.
  for (double apart : {0.0004, 0.0006}) {
    for (int d = 0; d < 27; ++d) {
      // Reads d as three base-3 digits, each lowered by one: d = 0 gives (-1, -1, -1), d = 5 gives
      // (-1, 0, 1), and d = 13 gives (0, 0, 0), the case where both atoms share a cell.
      const int step[3] = {d / 9 - 1, d / 3 % 3 - 1, d % 3 - 1};
      SCOPED_TRACE(testing::Message() << "apart " << apart << " direction " << step[0] << " "
                                      << step[1] << " " << step[2]);
      ResetStructureForImport(0);
      // The lone atoms sit on a lattice 0.01 wide with z from 0.5 to 0.55, far from the pair near
      // 0.8, so they raise the atom count without ever merging.
      auto addLone = [](int from, int to) {
        for (int i = from; i < to; ++i)
          Add(Atom(("L" + std::to_string(i)).c_str(), 0.01 * (i % 10) + 0.003,
                   0.01 * (i / 10 % 10) + 0.003, 0.01 * (i / 100) + 0.5));
      };
      addLone(0, 500);
      double a[3], b[3];
      for (int axis = 0; axis < 3; ++axis) {
        const double corner = 0.8 + 0.004 * axis;  // a side of the grid along each axis
        // Across the side in the step's sense, or both within one cell.
        a[axis] = step[axis] == 0 ? corner + 0.001 : corner - step[axis] * apart / 2;
        // For step 1 on the first axis with apart 0.0004, a is 0.7998 and b is 0.8002, on opposite
        // sides of 0.8; step -1 swaps them. For step 0 they are 0.801 and 0.8014, both inside one
        // cell.
        b[axis] = step[axis] == 0 ? corner + 0.001 + apart : corner + step[axis] * apart / 2;
      }
      Add(Atom("A", a[0], a[1], a[2]));
      addLone(500, 600);
      Add(Atom("B", b[0], b[1], b[2]));
      // The tolerance applies to each axis separately: 0.0004 along all three is about 0.00069 in
      // a straight line, and the pair still merges.
      const bool merges = apart < 0.0005;
      if (merges)
        seam.ExpectMessage("Duplicate atoms (multiple occupancies?) are being consolidated", "Message");
      MergeDuplicateAtoms();
      seam.VerifyDone();
      ASSERT_EQ(merges ? 601 : 602, ModelState.InputAtomCount);
      // A was added after 500 lone atoms and so has index 500. B comes last, after 100 more, and
      // has to be brought back to A's site: 602 atoms become 601.
      const InputAtom& site = inat[0][500];
      EXPECT_STREQ("A", site.Label);
      EXPECT_EQ(merges ? 2 : 1, site.OccupantCount);
      if (merges) EXPECT_STREQ("B", site.Occupants[1].Label);
    }
  }
}

TEST_F(ImportBuildTest, CrystalSystemFromTheCell) {
  const double r = ProgramState.MathConstants.DegToRad;
  // A uniqueAxis of -1 means the field must be left alone. Monoclinic cells store 0 for b, 1 for a
  // and 2 for c, so the code is not the index of the axis. A unit cube with right angles counts as
  // Cartesian, 8, and not as cubic, 7.
  struct Case {
    const char* name;
    double cell[6];
    int system, rhombohedral, uniqueAxis;
  } cases[] = {
      {"cubic", {5.43, 5.43, 5.43, 90, 90, 90}, 7, 0, -1},
      {"Cartesian", {1, 1, 1, 90, 90, 90}, 8, 0, -1},
      {"orthorhombic", {5, 6, 7, 90, 90, 90}, 3, 0, -1},
      {"tetragonal", {5, 5, 7, 90, 90, 90}, 5, 0, -1},
      {"hexagonal", {4.9, 4.9, 5.4, 90, 90, 120}, 6, 0, -1},
      {"monoclinic b", {5.1, 6.2, 7.3, 90, 100, 90}, 2, 0, 0},
      {"monoclinic a", {5.1, 6.2, 7.3, 100, 90, 90}, 2, 0, 1},
      {"monoclinic c", {5.1, 6.2, 7.3, 90, 90, 100}, 2, 0, 2},
      {"triclinic", {5.1, 6.2, 7.3, 80, 85, 95}, 1, 0, -1},
      {"rhombohedral", {5, 5, 5, 80, 80, 80}, 4, 1, -1},
  };
  for (bool inDegrees : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (inDegrees ? " degrees" : " radians"));
      StructureRecord& s = Structures[0];
      // Neither 9 nor 5 is an expected result, so they show what was written: RhombohedralAxes
      // must be overwritten for every cell, with 0 or 1, while UniqueAxis must change for
      // monoclinic cells only.
      s.UniqueAxis = 9;
      s.RhombohedralAxes = 5;
      // The three lengths are stored as given and only the angles are scaled, so the same cell
      // must be recognised whether its angle reads 90 or about 1.571.
      for (int i = 0; i < 6; ++i) s.Cell[i] = i < 3 || inDegrees ? c.cell[i] : c.cell[i] * r;
      AssignCrystalSystem();
      EXPECT_EQ(c.system, s.CrystalSystem);
      EXPECT_EQ(c.rhombohedral, s.RhombohedralAxes);
      EXPECT_EQ(c.uniqueAxis < 0 ? 9 : c.uniqueAxis, s.UniqueAxis);
    }
  }
}

TEST_F(ImportBuildTest, TheCurrentRecordGetsItsCrystalSystem) {
  // AssignCrystalSystem takes no argument and works on the record CurrentSet points to; record 0
  // must keep its 0.
  ModelState.CurrentSet = 1;
  const double r = ProgramState.MathConstants.DegToRad;
  const double cell[6] = {4, 4, 4, 90 * r, 90 * r, 90 * r};
  std::memcpy(Structures[1].Cell, cell, sizeof cell);
  AssignCrystalSystem();
  EXPECT_EQ(7, Structures[1].CrystalSystem);
  EXPECT_EQ(0, Structures[0].CrystalSystem);
}

TEST_F(ImportBuildTest, SymmetryLinesStopAtTheLimitWithOneMessage) {
  for (int i = 0; i < 192; ++i) AddSymmetryLine("X,Y,Z");
  // Three lines go past the limit, through both AddSymmetryLine and AppendSymmetryMatrix, and
  // share this one message. The count stays at 192 and the last slot, 191, keeps its text.
  seam.ExpectMessage("More than 192 symmetry lines", "Message");
  AddSymmetryLine("-X,-Y,-Z");
  const double m[3][4] = {{-1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, -1, 0}};
  AppendSymmetryMatrix(m);
  AddSymmetryLine("-X,-Y,-Z");
  EXPECT_EQ(192, Structures[0].LineCount);
  EXPECT_STREQ("X,Y,Z", Structures[0].OperatorLines[191]);

  // The next import warns again.
  seam.VerifyDone();
  ResetStructureForImport(0);
  for (int i = 0; i < 192; ++i) AppendSymmetryMatrix(m);
  seam.ExpectMessage("More than 192 symmetry lines", "Message");
  AppendSymmetryMatrix(m);
  EXPECT_EQ(192, Structures[0].LineCount);
}

TEST_F(ImportBuildTest, AnOverlongLineIsCutToTheField) {
  const std::string longLine(60, 'X');
  AddSymmetryLine(longLine.c_str());
  EXPECT_EQ(std::string(31, 'X'), Structures[0].OperatorLines[0]);
}

TEST_F(ImportBuildTest, MatricesBecomeOperatorLines) {
  // Each matrix row becomes one part of the line, with the fourth number as its translation in
  // front: {1, 0, 0, 0.5} gives "1/2+X". A coefficient of 1 writes its plus sign even at the
  // start, and a row with nothing to write still keeps its place between the commas.
  struct Case {
    double m[3][4];
    const char* line;
  } cases[] = {
      {{{1, 0, 0, 0.5}, {0, -1, 0, 0}, {0, 0, 1, 0.25}}, "1/2+X,-Y,1/4+Z; "},
      {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}, "+X,+Y,+Z; "},
      // Translations are taken modulo whole cells.
      {{{-1, 0, 0, -0.5}, {0, 1, 0, 1.25}, {0, 0, -1, 1.0}}, "1/2-X,1/4+Y,-Z; "},
      {{{0, -1, 0, 1.0 / 3}, {1, -1, 0, 2.0 / 3}, {0, 0, 1, 1.0 / 6}}, "1/3-Y,2/3+X-Y,1/6+Z; "},
      {{{0, 0, 1, 0.75}, {1, 0, 0, 5.0 / 6}, {0, 1, 0, -1.0 / 6}}, "3/4+Z,5/6+X,5/6+Y; "},
      // Near a fraction within 0.01; other values and coefficients write nothing.
      {{{1, 0, 0, 0.495}, {0, 2, 0, 0.4}, {0, 0, 0.5, 0.009}}, "1/2+X,,; "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ResetStructureForImport(0);
    AppendSymmetryMatrix(c.m);
    ASSERT_EQ(1, Structures[0].LineCount);
    EXPECT_STREQ(c.line, Structures[0].OperatorLines[0]);
  }
}

TEST_F(ImportBuildTest, OneHundredDataSetNamesAreKept) {
  // Names are stored under the given index, counted from 1, so the hundredth lands in Names[100]
  // and the table needs one entry more than the limit.
  for (int i = 1; i <= 100; ++i)
    ASSERT_EQ(1, AddDataSetLabel(("block" + std::to_string(i)).c_str(), i));
  EXPECT_STREQ("block100", ProgramState.DataSets.Names[100]);
  EXPECT_STREQ("block1", ProgramState.DataSets.Names[1]);
  EXPECT_EQ(100, ProgramState.DataSets.LastIndex);
  seam.ExpectMessage("More than 100 data sets: remainder ignored", "Message");
  EXPECT_EQ(0, AddDataSetLabel("block101", 101));
  EXPECT_EQ(100, ProgramState.DataSets.LastIndex);
  const std::string longName(50, 'n');
  // The limit concerns the index and not the number of calls: after block101 is refused, slot 3
  // can still be overwritten, and its 50 letters are cut to 31.
  AddDataSetLabel(longName.c_str(), 3);
  EXPECT_EQ(std::string(31, 'n'), ProgramState.DataSets.Names[3]);
}

TEST_F(ImportBuildTest, AtomTypesComeFromTheLabelOrTheTypeText) {
  // With source 1 the type text decides, with 0 the label: "C1" with type "Ca" and source 0 gives
  // carbon, 6. An empty type text falls back to the label even under source 1, as Fe3 shows, and
  // the charge in "O2-" does not disturb the lookup.
  struct Case {
    int source;
    const char* label;
    const char* type;
    int z;
    const char* element;
  } cases[] = {
      {1, "CA1", "Ca", 20, "Ca"}, {0, "CA1", "Ca", 20, "Ca"}, {0, "C1", "Ca", 6, "C"},
      {1, "X1", "O2-", 8, "O"},   {1, "Fe3", "", 26, "Fe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + c.type);
    ResetStructureForImport(0);
    ProgramState.DataSets.AtomTypeSource = c.source;
    ASSERT_EQ(1, AddImportedAtom(Atom(c.label, 0, 0, 0), c.label, c.type));
    const InputAtom& a = inat[0][0];
    EXPECT_EQ(c.z, a.TypeNumber);
    EXPECT_EQ(c.z, a.Occupants[0].TypeNumber);
    EXPECT_EQ(1, a.Occupants[0].AtomNumber);
    EXPECT_STREQ(c.element, a.Occupants[0].Element);
  }
}

TEST_F(ImportBuildTest, TheOccupantsElementNeverDisagreesWithTheTypeNumber) {
  // A reader's element text (a CIF type symbol) against the type the label
  // gives: the element follows the type; one that names the same element
  // (an ion) stays.
  struct Case {
    int source;
    const char* label;
    const char* element;
    int z;
    const char* kept;
  } cases[] = {
      {0, "CA", "C", 20, "Ca"},    {1, "CA", "C", 6, "C"},       {0, "Si1", "Si4+", 14, "Si4+"},
      {0, "O1", "O2-", 8, "O2-"},  {0, "T1", "Si", 98, "T"},     {1, "T1", "Si", 14, "Si"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + c.element);
    ResetStructureForImport(0);
    ProgramState.DataSets.AtomTypeSource = c.source;
    InputAtom a = Atom(c.label, 0, 0, 0);
    std::strcpy(a.Occupants[0].Element, c.element);
    ASSERT_EQ(1, AddImportedAtom(a, c.label, c.element));
    EXPECT_EQ(c.z, inat[0][0].TypeNumber);
    EXPECT_EQ(c.z, inat[0][0].Occupants[0].TypeNumber);
    EXPECT_STREQ(c.kept, inat[0][0].Occupants[0].Element);
  }
}

TEST_F(ImportBuildTest, AnAtomWhoseLabelNamesNoElementTakesNoEarlierAtomsElement) {
  // After an oxygen: a label that names nothing leaves type 0 and no
  // element; a given type with no element text takes the type's symbol.
  Add(Atom("O1", 0, 0, 0));
  // Add insists on a return of 1, so an atom of unknown type is still kept in the list and
  // counted.
  Add(Atom("?1", 0.1, 0, 0));
  InputAtom typed = Atom("?2", 0.2, 0, 0);
  typed.TypeNumber = 11;
  Add(typed);
  ASSERT_EQ(3, ModelState.InputAtomCount);
  EXPECT_STREQ("O", inat[0][0].Occupants[0].Element);
  EXPECT_EQ(0, inat[0][1].TypeNumber);
  EXPECT_STREQ("", inat[0][1].Occupants[0].Element);
  EXPECT_EQ(11, inat[0][2].TypeNumber);
  EXPECT_STREQ("Na", inat[0][2].Occupants[0].Element);
}

TEST_F(ImportBuildTest, AGivenTypeAndElementAreKept) {
  InputAtom a = Atom("Q1", 0, 0, 0);
  // A type that is already set wins over the label. The occupant's own TypeNumber is still 0 here
  // and has to be filled from the atom.
  a.TypeNumber = 14;
  std::strcpy(a.Occupants[0].Element, "Si");
  Add(a);
  EXPECT_EQ(14, inat[0][0].TypeNumber);
  EXPECT_STREQ("Si", inat[0][0].Occupants[0].Element);
  EXPECT_EQ(14, inat[0][0].Occupants[0].TypeNumber);
}

TEST_F(ImportBuildTest, TheAtomArrayGrowsByHalfAtLeastTwentyAndKeepsItsAtomsWhenGrowingFails) {
  ASSERT_EQ(1, GrowAtomArray(20));
  EXPECT_EQ(20, ModelState.InputAtomCapacity);
  // The capacity goes 20, 40, 60: half of 20 is only 10, so the minimum of twenty applies, and
  // half of 40 is just twenty. The 41st atom causes the second step, and the earlier atoms must
  // survive both moves.
  for (int i = 0; i < 45; ++i) Add(Atom(("O" + std::to_string(i + 1)).c_str(), 0.01 * i, 0, 0));
  EXPECT_EQ(45, ModelState.InputAtomCount);
  EXPECT_EQ(60, ModelState.InputAtomCapacity);
  EXPECT_STREQ("O21", inat[0][20].Label);
  EXPECT_EQ(45, inat[0][44].Occupants[0].AtomNumber);

  // Fills the array to exactly 60, so that the next atom cannot be added without growing. The
  // allocator is replaced only after this, since it then refuses every request.
  for (int i = 45; i < 60; ++i) Add(Atom("N1", 0.5, 0.01 * i, 0));
  kx::MalgenAllocator = [](std::size_t) -> void* { return nullptr; };
  seam.ExpectMessage("** Failure of reallocation in malgen()", "Message");
  seam.ExpectMessage("New allocation for input atoms failed", "Message");
  EXPECT_EQ(0, AddImportedAtom(Atom("S1", 0, 0, 0), "S1", ""));
  EXPECT_EQ(60, ModelState.InputAtomCount);
  EXPECT_STREQ("O1", inat[0][0].Label);
  // A second failure reports both messages again; unlike the symmetry limit, this is not told once
  // per import.
  seam.ExpectMessage("** Failure of reallocation in malgen()", "Message");
  seam.ExpectMessage("New allocation for input atoms failed", "Message");
  EXPECT_EQ(0, GrowAtomArray(500));
  EXPECT_EQ(60, ModelState.InputAtomCapacity);
}

TEST_F(ImportBuildTest, AnisotropicRowsFindTheirAtom) {
  InputAtom a = Atom("O1", 0, 0, 0);
  // CellMultiplicity serves as the number that a row's Key is compared with. O12 and Si1 share 7
  // on purpose, so the key alone cannot tell them apart.
  a.CellMultiplicity = 3;
  Add(a);
  InputAtom b = Atom("O12", 0.5, 0, 0);
  b.CellMultiplicity = 7;
  Add(b);
  InputAtom c = Atom("Si1", 0.5, 0.5, 0);
  c.CellMultiplicity = 7;
  Add(c);

  // Without byKey the whole label must match: "O" finds neither O1 nor O12. With byKey the key and
  // the first letter decide: "Sx" with 7 finds Si1, "O1x" with 7 finds O12, and "O12" with 9 finds
  // nothing although the label exists.
  struct Case {
    const char* label;
    int key, byKey, type;
    int atom;  // -1: not identified
  } cases[] = {
      {"O12", 0, 0, 8, 1},  {"O1", 0, 0, 8, 0},   {"O", 0, 0, 8, -1},
      {"O1x", 7, 1, 0, 1},  {"Sx", 7, 1, 0, 2},   {"OZ", 3, 1, 0, 0},
      {"Na", 7, 1, 0, -1},  {"O12", 9, 1, 0, -1}, {"O1", 0, 0, 10, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    // The same three atoms serve all cases, so what the previous row wrote has to be cleared
    // before the next one.
    for (int i = 0; i < 3; ++i) {
      inat[0][i].OrtepType = -1;
      inat[0][i].IsoValue = 0;
      for (double& t : inat[0][i].Aniso) t = 0;
    }
    AnisoRow row{};
    std::strcpy(row.Label, k.label);
    for (int i = 0; i < 6; ++i) row.Terms[i] = 0.01 * (i + 1);
    row.Key = k.key;
    row.MatchByKey = k.byKey;
    row.OrtepType = k.type;
    if (k.atom < 0) seam.ExpectMessage("Temperature factor atom label not identified", "Message");
    SetAnisotropicFactors(row);
    seam.VerifyDone();
    for (int i = 0; i < 3; ++i) {
      const InputAtom& t = inat[0][i];
      EXPECT_EQ(i == k.atom ? k.type : -1, t.OrtepType) << i;
      EXPECT_DOUBLE_EQ(i == k.atom ? 0.06 : 0.0, t.Aniso[5]) << i;
      // Type 10 also sets IsoValue, to 0.01, the same number as the row's first term; the other
      // types leave it at 0.
      EXPECT_DOUBLE_EQ(i == k.atom && k.type == 10 ? 0.01 : 0.0, t.IsoValue) << i;
    }
  }
}

TEST_F(ImportBuildTest, VectorsAreSetOnlyOnAtomsThatExist) {
  Add(Atom("Fe1", 0, 0, 0));
  Add(Atom("Fe2", 0.5, 0.5, 0.5));
  SetAtomVector(1, 1, 2, 3, 4, 1, 1);
  // The last argument is the atom's index. With a first argument of 0 the nines are not stored,
  // yet VectorFlag still ends up as 1.
  SetAtomVector(0, 9, 9, 9, 9, 1, 0);
  EXPECT_EQ(1, inat[0][1].VectorFlag);
  EXPECT_DOUBLE_EQ(3, inat[0][1].Vector[2]);
  EXPECT_DOUBLE_EQ(4, inat[0][1].VectorLength);
  EXPECT_EQ(1, inat[0][0].VectorFlag);
  EXPECT_DOUBLE_EQ(0, inat[0][0].Vector[0]);
  // The bound is the number of atoms, 2, which the warning repeats: index 2 is the first one
  // refused, and a negative index is refused in the same way.
  for (int index : {2, -1, 20}) {
    seam.ExpectMessage("Limit reached for atom vectors: 2", "Warning");
    SetAtomVector(1, 1, 1, 1, 1, 1, index);
  }
}

TEST_F(ImportBuildTest, VectorLengthsUseTheCellMetric) {
  const double r = ProgramState.MathConstants.DegToRad;
  const double cell[6] = {4, 4, 6, 90 * r, 90 * r, 120 * r};
  std::memcpy(Structures[0].Cell, cell, sizeof cell);
  InputAtom a = Atom("Mn1", 0, 0, 0);
  a.Vector[0] = 1;
  a.Vector[1] = 1;
  Add(a);
  InputAtom b = Atom("Mn2", 0.5, 0, 0);
  b.Vector[2] = 0.5;
  Add(b);
  Add(Atom("O1", 0.5, 0.5, 0));
  // A length left over from before must be replaced by 0 when the atom has no vector.
  inat[0][2].VectorLength = 7;
  ComputeVectorLengths();
  // a + b in a hexagonal cell is as long as a.
  EXPECT_NEAR(4.0, inat[0][0].VectorLength, 1e-5);
  EXPECT_NEAR(3.0, inat[0][1].VectorLength, 1e-9);
  EXPECT_DOUBLE_EQ(0.0, inat[0][2].VectorLength);
}

TEST_F(ImportBuildTest, ConstrainedCellsAreCompleted) {
  // A zero in the input stands for a value the file did not give. In the monoclinic rows the odd
  // angle moves to the fifth place and the others become 90: {101, 0, 90} turns into {90, 101, 90}
  // with unique axis 1. Orthorhombic cells have no equal lengths to copy, so their zeros remain.
  struct Case {
    int system, rhombohedral;
    double in[6];
    double out[6];
    int uniqueAxis;
  } cases[] = {
      {2, 0, {5, 6, 7, 90, 101, 90}, {5, 6, 7, 90, 101, 90}, 0},
      {2, 0, {5, 6, 7, 101, 0, 90}, {5, 6, 7, 90, 101, 90}, 1},
      {2, 0, {5, 6, 7, 90, 0, 101}, {5, 6, 7, 90, 101, 90}, 2},
      {4, 1, {5, 0, 0, 80, 0, 0}, {5, 5, 5, 80, 80, 80}, 7},
      {4, 0, {5, 0, 9, 90, 90, 0}, {5, 5, 9, 90, 90, 120}, 7},
      {5, 0, {5, 0, 9, 90, 90, 90}, {5, 5, 9, 90, 90, 90}, 7},
      {6, 0, {5, 0, 9, 90, 90, 0}, {5, 5, 9, 90, 90, 120}, 7},
      {7, 0, {5, 0, 0, 90, 90, 90}, {5, 5, 5, 90, 90, 90}, 7},
      {3, 0, {5, 0, 0, 90, 90, 90}, {5, 0, 0, 90, 90, 90}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    ImportHeader h{};
    h.CrystalSystem = c.system;
    h.RhombohedralCode = c.rhombohedral;
    // 7 is no axis code; finding it again afterwards shows that the field was not touched outside
    // the monoclinic system.
    h.UniqueAxis = 7;
    std::memcpy(h.Cell, c.in, sizeof h.Cell);
    FillConstrainedCell(h);
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(c.out[i], h.Cell[i]) << i;
    EXPECT_EQ(c.uniqueAxis, h.UniqueAxis);
  }
}

TEST_F(ImportBuildTest, KeywordsCompareByFourLettersWithoutCaseAndStopAtOneHundred) {
  AddKeyword("AFIX");
  AddKeyword("L.S.");
  EXPECT_EQ(1, IsKnownKeyword("afix"));
  EXPECT_EQ(1, IsKnownKeyword("AFIXED"));
  EXPECT_EQ(1, IsKnownKeyword("l.s. 4"));
  EXPECT_EQ(0, IsKnownKeyword("AFI"));
  EXPECT_EQ(0, IsKnownKeyword("FVAR"));
  EXPECT_EQ(0, IsKnownKeyword(""));
  // Two keywords are already stored, so K2 to K99 bring the count to exactly 100.
  for (int i = 2; i < 100; ++i) AddKeyword(("K" + std::to_string(i)).c_str());
  EXPECT_EQ(100, ModelState.InstructionKeywordCount);
  // A keyword shorter than four letters is compared as a whole, so K99 is found beside K9.
  EXPECT_EQ(1, IsKnownKeyword("K99"));
  seam.ExpectMessage("Limit reached for instruction keywords: 100", "Warning");
  AddKeyword("FVAR");
  EXPECT_EQ(100, ModelState.InstructionKeywordCount);
  EXPECT_EQ(0, IsKnownKeyword("FVAR"));
}

TEST_F(ImportBuildTest, LatticeLettersGiveTheirCodes) {
  const char* letters[] = {"P", "A", "B", "C", "F", "I", "R", "p", "S", "", "Fm-3m"};
  // Only the first letter counts, in either case: "Fm-3m" gives 5. Whatever is not in the list,
  // the empty text and a null pointer included, falls back to 1, the code of P.
  const int codes[] = {1, 2, 3, 4, 5, 6, 7, 1, 1, 1, 5};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(codes[i], LatticeCodeFromLetter(letters[i])) << letters[i];
  EXPECT_EQ(1, LatticeCodeFromLetter(nullptr));
}

TEST_F(ImportBuildTest, HooksKeepNothing) {
  EXPECT_EQ(0, AllocConnectivity(12));
  EXPECT_EQ(0, WantConnectivity());
  AddConnection(1, 2, 3);
  AddCrystalFace(1, 0, 0, 0.2);
  AddResidueInfo("ALA", 1, 12);
  // The flag belongs to one import, so the reset has to clear it; otherwise the next file would be
  // read as a molecule too.
  MarkMoleculeImport();
  EXPECT_EQ(1, MoleculeImportFlag);
  ResetStructureForImport(0);
  EXPECT_EQ(0, MoleculeImportFlag);
}

}  // namespace
