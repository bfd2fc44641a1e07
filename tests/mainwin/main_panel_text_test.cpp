// The texts of the main panel and the paging of its atom list.
#include "mainwin/main_panel_text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/base/program_state.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

class MainPanelTextTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    ProgramState.MathConstants.DegToRad = 3.1415927 / 180.0;
  }

  // `count` zeroed input atoms, each labelled "A<n>" with iso B 1 and one
  // occupant of occupancy 1.
  void MakeAtoms(int count) {
    inat[0] = static_cast<InputAtom*>(std::calloc(count, sizeof(InputAtom)));
    ModelState.InputAtomCount = count;
    ModelState.InputAtomCapacity = count;
    for (int i = 0; i < count; ++i) {
      InputAtom& a = inat[0][i];
      std::snprintf(a.Label, sizeof a.Label, "A%d", (i + 1) % 100000);
      a.TypeNumber = 8;
      a.OrtepType = 6;
      a.IsoValue = 1.0;
      a.OccupantCount = 1;
      a.Occupants[0].Occupancy = 1.0;
    }
  }
};

TEST_F(MainPanelTextTest, AtomLinesShowNumberLabelTypePositionBeqSofAndOccupants) {
  MakeAtoms(4);
  InputAtom* a = inat[0];
  // Iso B as it stands.
  std::strcpy(a[0].Label, "Si1");
  a[0].TypeNumber = 14;
  a[0].Position[0] = 0.125;
  a[0].Position[1] = 0.25;
  a[0].Position[2] = 0.5;
  a[0].IsoValue = 1.5;
  // Iso U: Beq = 8 pi^2 U; two occupants add up their occupancies.
  std::strcpy(a[1].Label, "Fe2");
  a[1].TypeNumber = 26;
  a[1].Position[0] = -0.33333;
  a[1].OrtepType = 10;
  a[1].IsoValue = 0.01;
  a[1].OccupantCount = 2;
  a[1].Occupants[0].Occupancy = 0.75;
  a[1].Occupants[1].Occupancy = 0.25;
  // No temperature factor: Beq 0. A label that fills its whole field.
  std::memcpy(a[2].Label, "OXYGEN", 7);
  a[2].OrtepType = -1;
  a[2].Position[2] = 1.0;

  struct Case {
    int index;
    const char* line;
  } cases[] = {
      {0, "     1 Si1     14   0.12500   0.25000   0.50000   1.50   1.00    1"},
      {1, "     2 Fe2     26  -0.33333   0.00000   0.00000   0.79   1.00    2"},
      {2, "     3 OXYGEN   8   0.00000   0.00000   1.00000   0.00   1.00    1"},
      {3, "     4 A4       8   0.00000   0.00000   0.00000   1.00   1.00    1"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.line, AtomListLine(c.index)) << c.index;
  // No line for an atom that does not exist.
  EXPECT_EQ("", AtomListLine(4));
  EXPECT_EQ("", AtomListLine(-1));
}

TEST_F(MainPanelTextTest, ReadoutLinesByTemperatureFactorTypeAndVector) {
  MakeAtoms(1);
  InputAtom& a = inat[0][0];
  for (int k = 0; k < 6; ++k) a.Aniso[k] = 0.001 * (k + 1);
  struct Case {
    int type;
    double iso;
    const char* line;
  } cases[] = {
      {-1, 0.0, "No temperature factor"},
      {6, 1.5, "ORTEP 6, Biso = 1.500000"},
      {7, 0.1, "ORTEP 7, mu = 0.100000"},
      {10, 0.025, "ORTEP 10, Uiso = 0.025000"},
      {0, 0.0, "ORTEP 0, beta's = 0.001000 0.002000 0.003000 0.004000 0.005000 0.006000"},
      {3, 0.0, "ORTEP 3, beta's = 0.001000 0.002000 0.003000 0.004000 0.005000 0.006000"},
      {4, 0.0, "ORTEP 4, B's = 0.001000 0.002000 0.003000 0.004000 0.005000 0.006000"},
      {5, 0.0, "ORTEP 5, B's = 0.001000 0.002000 0.003000 0.004000 0.005000 0.006000"},
      {8, 0.0, "ORTEP 8, U's = 0.001000 0.002000 0.003000 0.004000 0.005000 0.006000"},
      {9, 0.0, "ORTEP 9, U's = 0.001000 0.002000 0.003000 0.004000 0.005000 0.006000"},
      {11, 0.0, "ORTEP 11"},
  };
  for (const Case& c : cases) {
    a.OrtepType = c.type;
    a.IsoValue = c.iso;
    EXPECT_EQ(c.line, TemperatureFactorLine(0)) << c.type;
  }

  EXPECT_EQ("No vector", VectorLine(0));
  a.VectorFlag = 1;
  a.Vector[0] = 0.5;
  a.Vector[1] = -1;
  a.Vector[2] = 2.25;
  a.VectorLength = 3.5;
  EXPECT_EQ("Vector:  0.5   -1   2.25    Length: 3.500000 ", VectorLine(0));

  // No atom selected (an empty structure): both lines are empty.
  EXPECT_EQ("", TemperatureFactorLine(-1));
  EXPECT_EQ("", VectorLine(-1));
}

TEST_F(MainPanelTextTest, SymmetryLineByOption) {
  std::strcpy(Structures[0].HMSymbol, "P 21/c");
  struct Case {
    int option;
    const char* line;
  } cases[] = {
      {1, "Symmetry - Space group: P 21/c"},
      {4, "Symmetry - Custom: P 21/c"},
      {0, ""},
      {11, ""},
  };
  for (const Case& c : cases) {
    Structures[0].SymmetryOption = c.option;
    EXPECT_EQ(c.line, PanelSymmetryLine()) << c.option;
  }
  // A symbol that fills its field without a terminator is shown whole, and
  // no further.
  Structures[0].SymmetryOption = 1;
  std::memset(Structures[0].HMSymbol, 'x', sizeof Structures[0].HMSymbol);
  EXPECT_EQ("Symmetry - Space group: " + std::string(40, 'x'), PanelSymmetryLine());
  EXPECT_EQ("File: /data/quartz.kxo", PanelFileLine("/data/quartz.kxo"));
}

TEST_F(MainPanelTextTest, BlockOfTheSelectedAtomAtRefresh) {
  struct Case {
    int selected, count, first, end;
  } cases[] = {
      {0, 0, 0, 0},         {0, 5, 0, 5},           {999, 1000, 0, 1000},
      {999, 1001, 0, 1000}, {1000, 1001, 1000, 1001}, {2500, 3000, 2000, 3000},
      {-1, 1001, 0, 1000},
  };
  for (const Case& c : cases) {
    int first = -7, end = -7;
    ChooseAtomBlock(c.selected, c.count, first, end);
    EXPECT_EQ(c.first, first) << c.selected << " of " << c.count;
    EXPECT_EQ(c.end, end) << c.selected << " of " << c.count;
  }
}

TEST_F(MainPanelTextTest, ThousandAtomsNeedNoPagingEntry) {
  MakeAtoms(1000);
  ModelState.SelectedItem = 0;
  const AtomListPage page = BuildAtomListPage(0, 1000);
  EXPECT_EQ(1000u, page.entries.size());
  EXPECT_FALSE(page.hasPrevious);
  EXPECT_FALSE(page.hasNext);
  EXPECT_EQ(0, page.selection);
  EXPECT_EQ(999, AtomOfEntry(page, 999));
}

TEST_F(MainPanelTextTest, PagingThroughBlocksOfAThousand) {
  MakeAtoms(1001);
  ModelState.SelectedItem = 0;
  ModelState.CurrentSet = 1;
  AtomListPage page = BuildAtomListPage(0, 1000);
  EXPECT_EQ(0, ModelState.CurrentSet);  // a filled list leaves the input structure current
  ASSERT_EQ(1001u, page.entries.size());
  EXPECT_EQ("Next block of 1000 (total no. atoms = 1001)", page.entries.back());
  EXPECT_TRUE(page.hasNext);
  EXPECT_EQ(-1, AtomOfEntry(page, 1000));

  // An atom entry only selects its atom.
  int first = 0, end = 0, selected = 0;
  EXPECT_FALSE(SelectAtomListEntry(page, 17, first, end, selected));
  EXPECT_EQ(17, selected);
  EXPECT_EQ(0, first);
  EXPECT_EQ(1000, end);

  // Next: the block of atom 1001 behind the Previous entry, its atom selected.
  EXPECT_TRUE(SelectAtomListEntry(page, 1000, first, end, selected));
  EXPECT_EQ(1000, first);
  EXPECT_EQ(1001, end);
  EXPECT_EQ(1000, selected);
  ModelState.SelectedItem = selected;
  page = BuildAtomListPage(first, end);
  ASSERT_EQ(2u, page.entries.size());
  EXPECT_EQ("Previous block of 1000 (total no. atoms = 1001)", page.entries[0]);
  EXPECT_EQ("  1001 A1001    8   0.00000   0.00000   0.00000   1.00   1.00    1",
            page.entries[1]);
  EXPECT_TRUE(page.hasPrevious);
  EXPECT_FALSE(page.hasNext);
  EXPECT_EQ(1, page.selection);
  EXPECT_EQ(1000, AtomOfEntry(page, 1));
  EXPECT_EQ(-1, AtomOfEntry(page, 0));

  // Previous: atoms 1 to 1000 again, atom 1000 selected, no Previous entry.
  EXPECT_TRUE(SelectAtomListEntry(page, 0, first, end, selected));
  EXPECT_EQ(0, first);
  EXPECT_EQ(1000, end);
  EXPECT_EQ(999, selected);
  ModelState.SelectedItem = selected;
  page = BuildAtomListPage(first, end);
  EXPECT_FALSE(page.hasPrevious);
  EXPECT_TRUE(page.hasNext);
  EXPECT_EQ(999, page.selection);
  EXPECT_EQ("  1000 A1000    8   0.00000   0.00000   0.00000   1.00   1.00    1",
            page.entries[999]);
}

TEST_F(MainPanelTextTest, SelectionStaysOnAnAtomEntry) {
  MakeAtoms(1500);
  // A selected atom outside the block shown selects the nearest atom entry,
  // never a paging entry.
  struct Case {
    int selected, first, end, entry;
  } cases[] = {
      {5, 1000, 1500, 1},      // before the block: its first atom, behind Previous
      {1499, 0, 1000, 999},    // after the block: its last atom, before Next
      {1200, 1000, 1500, 201},
  };
  for (const Case& c : cases) {
    ModelState.SelectedItem = c.selected;
    EXPECT_EQ(c.entry, BuildAtomListPage(c.first, c.end).selection) << c.selected;
  }
  // Out-of-range requests are kept within the atoms.
  const AtomListPage page = BuildAtomListPage(1400, 99999);
  EXPECT_EQ(1400, page.first);
  EXPECT_EQ(1500, page.end);
  EXPECT_EQ(101u, page.entries.size());
}

TEST_F(MainPanelTextTest, EmptyListWithoutAtomsOrArray) {
  ModelState.InputAtomCount = 3;  // a count without an array shows nothing
  ModelState.SelectedItem = 2;
  AtomListPage page = BuildAtomListPage(0, 3);
  EXPECT_TRUE(page.entries.empty());
  EXPECT_EQ(-1, page.selection);
  int first = 0, end = 0, selected = 5;
  EXPECT_FALSE(SelectAtomListEntry(page, 0, first, end, selected));
  EXPECT_EQ(5, selected);
  ClampSelectedAtom();
  EXPECT_EQ(-1, ModelState.SelectedItem);
}

TEST_F(MainPanelTextTest, SelectedAtomIsKeptWithinTheAtoms) {
  MakeAtoms(3);
  struct Case {
    int before, after;
  } cases[] = {{0, 0}, {2, 2}, {3, 2}, {50, 2}, {-1, 0}};
  for (const Case& c : cases) {
    ModelState.SelectedItem = c.before;
    ClampSelectedAtom();
    EXPECT_EQ(c.after, ModelState.SelectedItem) << c.before;
  }
}

TEST_F(MainPanelTextTest, CellAndTitleGoIntoRecordZero) {
  ModelState.CurrentSet = 1;
  const double cell[6] = {4.9134, 4.9134, 5.4052, 90.0, 90.0, 120.0};
  StoreCellAndTitle(cell, "Quartz");
  const double f = 3.1415927 / 180.0;
  const double* stored = Structures[0].Cell;
  EXPECT_DOUBLE_EQ(4.9134, stored[0]);
  EXPECT_DOUBLE_EQ(5.4052, stored[2]);
  EXPECT_DOUBLE_EQ(90.0 * f, stored[3]);
  EXPECT_DOUBLE_EQ(120.0 * f, stored[5]);
  EXPECT_EQ(0.0, Structures[1].Cell[0]);  // record 0 whatever CurrentSet is
  EXPECT_STREQ("Quartz", ModelState.Title);

  // The panel shows the angles in degrees again.
  double shown[6];
  PanelCellOfRecord(shown);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(cell[k], shown[k], 1e-12) << k;

  // A long title is cut to the 79 characters of its field.
  StoreCellAndTitle(cell, std::string(100, 't'));
  EXPECT_EQ(std::string(79, 't'), std::string(ModelState.Title));
}

}  // namespace
