/*
 * Checks the exchange with the FINDSYM program: the input text written for it, the reading of its
 * log, and the whole step that runs it. The first fixture fills record 1, three source atoms and
 * 45 cell atoms, and Cycle ties them together as the argument of the calls under test. The log
 * tests feed hand-written text straight to the reader, so no program is needed. The second fixture
 * puts a shell script in front on PATH and runs the full step, checking messages, listing,
 * temporary folder and the resulting structure.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/base/program_state.h"
#include "app/factory_defaults.h"
#include "model/structure.h"
#include "model/unit_cell_atoms.h"
#include "tests/support/kx_test.h"
#include "tests/support/operator_fixture.h"
#include "transform/findsym.h"

namespace {

using kxtest::KxTest;

constexpr double kPi = 3.14159265358979323846;

class FindsymTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
    ModelState.CurrentSet = 1;
    StructureRecord& s = Structures[1];
    const double cell[6] = {4.1, 5.2, 6.3, 90.0, 95.5, 90.0};
    for (int i = 0; i < 3; ++i) {
      s.Cell[i] = cell[i];
      // The record keeps its angles in radians, while the log gives them in degrees.
      s.Cell[i + 3] = cell[i + 3] * kPi / 180.0;
    }
    std::snprintf(s.HMSymbol, sizeof s.HMSymbol, "P2/m");
    sources = {Source("O1", 8), Source("Si1", 14), Source("Fe1", 26)};
    for (int k = 0; k < 45; ++k) {
      UnitCellAtom a{};
      a.Position[0] = std::fmod(k * 0.0213, 1.0);
      a.Position[1] = std::fmod(k * 0.037, 1.0);
      a.Position[2] = std::fmod(k * 0.011, 1.0);
      // Source numbers count from 1 and repeat 1, 2, 3, so entry 5 (k = 4) belongs to source 2,
      // Si1.
      a.InputAtom = k % 3 + 1;
      a.TypeNumber = 99;  // the source atom's type is the one written
      cell45.push_back(a);
    }
    unique.assign(8, InputAtom{});
  }
  // The element text "E8" differs from the label "O1", so a test can tell which of the two was
  // copied. Occupancy 0.5 and charge 2 likewise show up if they are carried over instead of being
  // set to 1 and 0.
  static InputAtom Source(const char* label, int type) {
    InputAtom a = kxtest::MakeAtom(label, 0, 0, 0, type);
    std::snprintf(a.Occupants[0].Element, sizeof a.Occupants[0].Element, "E%d", type);
    a.Occupants[0].Occupancy = 0.5;
    a.Occupants[0].Charge = 2.0;
    return a;
  }
  // The cycle holds plain pointers into the fixture's vectors and the capacity of `unique` at this
  // moment. Build it after any change of their size, as ReadLog and Run do by calling this each
  // time.
  FindsymCycle Cycle(std::FILE* listing = nullptr) {
    FindsymCycle c;
    c.record = &Structures[1];
    c.cellAtoms = cell45.data();
    c.cellCount = static_cast<int32_t>(cell45.size());
    c.sources = sources.data();
    c.sourceCount = static_cast<int32_t>(sources.size());
    c.unique = unique.data();
    c.uniqueCapacity = static_cast<int32_t>(unique.size());
    c.uniqueCount = &uniqueCount;
    c.listing = listing;
    c.timeLimitSeconds = 10;
    return c;
  }
  void ReadLog(const std::string& text, std::FILE* listing = nullptr) {
    const std::string path = dir.Write("findsym.log", text);
    std::FILE* log = std::fopen(path.c_str(), "r");
    ReadFindsymLog(log, Cycle(listing));
    std::fclose(log);
  }
  kxtest::TempDir dir;
  std::vector<InputAtom> sources;
  std::vector<UnitCellAtom> cell45;
  std::vector<InputAtom> unique;
  int32_t uniqueCount = 0;
};

TEST_F(FindsymTest, TheInputOf45AtomsEqualsTheGoldenFile) {
  const std::string path = dir.File("findsym.in");
  std::FILE* file = std::fopen(path.c_str(), "w");
  WriteFindsymInput(file, Cycle());
  std::fclose(file);
  EXPECT_EQ(kxtest::ReadWholeFile(kxtest::Fixture("transform/findsym_45.in")),
            kxtest::ReadWholeFile(path));
}

// The origin is subtracted from each position: 0.75 1.0 0.5 less 0.5 0.5 0.5 gives 0.25 0.5 0. The
// entry found at that place decides label and type, ahead of the entry number in the log, so the
// second atom becomes Si1 although its line names entry 3, an Fe1.
TEST_F(FindsymTest, TheLogGivesGroupOriginCellAndWyckoffAtoms) {
  cell45[4].Position[0] = 0.25;  // entry 5 (an Si1 source) sits where the second atom lands
  cell45[4].Position[1] = 0.5;
  cell45[4].Position[2] = 0.0;
  const std::string listing = dir.File("listing.txt");
  std::FILE* out = std::fopen(listing.c_str(), "w");
  ReadLog("FINDSYM report\n"
          "Space Group 221 Oh-1 Pm-3m\n"
          "Origin at 0.5 0.5 0.5\n"
          "Values of a,b,c,alpha,beta,gamma:\n"
          "  4.0 4.5 5.0 90.0 90.0 120.0\n"
          "Wyckoff position 1a\n"
          "  1 0.5 0.5 0.5\n"
          "Wyckoff position 3c\n"
          "  3 0.75 1.0 0.5\n",
          out);
  std::fclose(out);
  const StructureRecord& s = Structures[1];
  EXPECT_EQ(221, s.ITNumber);
  EXPECT_STREQ("Pm-3m", s.HMSymbol);
  EXPECT_STREQ("221", s.NumberText);
  EXPECT_DOUBLE_EQ(4.5, s.Cell[1]);
  // The angle is turned back with the program's own factor, because a pi rounded differently could
  // exceed the tolerance of 1e-9.
  EXPECT_NEAR(120.0, s.Cell[5] / ProgramState.MathConstants.DegToRad, 1e-9);
  ASSERT_EQ(2, uniqueCount);
  // Atom 1: the origin shift takes 0.5 0.5 0.5 to 0 0 0, which is entry 1 (O1).
  const InputAtom& a = unique[0];
  for (double x : a.Position) EXPECT_NEAR(0.0, x, 1e-12);
  EXPECT_STREQ("O1", a.Label);
  EXPECT_EQ(8, a.TypeNumber);
  EXPECT_EQ(-1, a.OrtepType);
  EXPECT_EQ(1, a.OccupantCount);
  EXPECT_STREQ("E8", a.Occupants[0].Element);  // from the entry's source
  EXPECT_EQ(1.0, a.Occupants[0].Occupancy);
  EXPECT_EQ(0.0, a.Occupants[0].Charge);
  // Atom 2 is named by entry 3 (Fe1) in the log but lies on entry 5 (Si1).
  const InputAtom& b = unique[1];
  EXPECT_NEAR(0.25, b.Position[0], 1e-12);
  EXPECT_NEAR(0.5, b.Position[1], 1e-12);
  EXPECT_NEAR(0.0, b.Position[2], 1e-12);
  EXPECT_STREQ("Si1", b.Label);
  EXPECT_EQ(14, b.Occupants[0].TypeNumber);
  // Every line goes to the listing as it was.
  EXPECT_NE(std::string::npos, kxtest::ReadWholeFile(listing).find(
                                   "Space Group 221 Oh-1 Pm-3m\nOrigin at 0.5 0.5 0.5\n"));
  EXPECT_NE(std::string::npos, kxtest::ReadWholeFile(listing).find("  3 0.75 1.0 0.5\n"));
}

// Entry 2 has Si1 as its source, and no cell atom lies at 0.3 0.3 0.3. The element then reads
// "Si1" and not "E14", which separates this fallback from a match by position.
TEST_F(FindsymTest, AnAtomOnNoEntryKeepsTheLabelOfTheEntryItNames) {
  ReadLog("Wyckoff position 2e\n 2 0.3 0.3 0.3\n");
  ASSERT_EQ(1, uniqueCount);
  EXPECT_STREQ("Si1", unique[0].Label);
  EXPECT_STREQ("Si1", unique[0].Occupants[0].Element);  // the label stands for the element
  EXPECT_EQ(14, unique[0].Occupants[0].TypeNumber);
}

TEST_F(FindsymTest, FaultyLinesAreToldAndPassedOver) {
  struct Case {
    const char* name;
    const char* log;
    const char* message;  // null: none
    int atoms;
  };
  const Case cases[] = {
      {"space group without a number", "Space Group Oh-1 Pm-3m\n", "Error reading Space Group line", 0},
      {"origin cut short", "Origin at 0.5 0.5\n", "Error reading origin line", 0},
      {"cell cut short", "Values of a,b,c\n 4 5 6 90 90\n", "Error reading unit-cell line", 0},
      {"atom cut short", "Wyckoff position 1a\n 1 0.5 0.5\n", "Error atomic coordinates line", 0},
      {"atom number 0", "Wyckoff position 1a\n 0 0.5 0.5 0.5\n", "Error atomic coordinates line", 0},
      {"atom number past the cell", "Wyckoff position 1a\n 46 0.5 0.5 0.5\n", "Error atomic coordinates line", 0},
      {"infinite coordinate", "Wyckoff position 1a\n 1 inf 0.5 0.5\n", "Error atomic coordinates line", 0},
      {"a Wyckoff line last", "Wyckoff position 1a\n", nullptr, 0},
      {"a cell line last", "Values of a,b,c\n", nullptr, 0},
      {"the next atom still reads",
       "Wyckoff position 1a\n x\nWyckoff position 1b\n 2 1e300 -7.25 0.99999\n",
       "Error atomic coordinates line", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uniqueCount = 0;
    // The message is announced before the read and verified inside the loop, so a missing one is
    // reported under its own case. The rows with a null message end right after a heading line,
    // which is not an error.
    if (c.message) seam.ExpectMessage(c.message, "Error");
    ReadLog(c.log);
    seam.VerifyDone();
    EXPECT_EQ(c.atoms, uniqueCount);
    EXPECT_STREQ("P2/m", Structures[1].HMSymbol);  // no "Space Group" line read
    EXPECT_DOUBLE_EQ(5.2, Structures[1].Cell[1]);
  }
  // These are the coordinates left by the last case. Whole cells are taken off, so -7.25
  // corresponds to 0.75; at 1e300 subtracting 1 changes nothing, so stepping cell by cell would
  // never end.
  for (double x : unique[0].Position) {
    EXPECT_GE(x, -1e-5);
    EXPECT_LT(x, 0.99999);
  }
}

// The array is replaced before ReadLog builds its cycle, so the capacity passed is 1. The second
// atom is well formed, yet it is refused with the message used for a faulty line.
TEST_F(FindsymTest, NoMoreAtomsAreAddedThanTheResultHolds) {
  unique.assign(1, InputAtom{});
  seam.ExpectMessage("Error atomic coordinates line", "Error");
  ReadLog("Wyckoff position 1a\n 1 0 0 0\nWyckoff position 1b\n 2 0.5 0.5 0.5\n");
  EXPECT_EQ(1, uniqueCount);
}

// The step with stand-in programs named "findsym" first on PATH.
class FindsymRunTest : public FindsymTest {
 protected:
  void SetUp() override {
    FindsymTest::SetUp();
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    setenv("PATH", (bin.path() + ":" + savedPath_).c_str(), 1);
    const char* tmp = std::getenv("TMPDIR");
    savedTmp_ = tmp ? tmp : "";
    // An unset TMPDIR must be unset again afterwards, not set to an empty string.
    hadTmp_ = tmp != nullptr;
    setenv("TMPDIR", temp.path().c_str(), 1);
    char here[4096];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    before_ = here;
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    if (hadTmp_) setenv("TMPDIR", savedTmp_.c_str(), 1);
    else unsetenv("TMPDIR");
    char here[4096];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    EXPECT_EQ(before_, here);
    FindsymTest::TearDown();
  }
  void StandIn(const std::string& script) {
    const std::string path = bin.Write("findsym", "#!/bin/sh\n" + script);
    // Without the execute permission the script could not be started as a program.
    chmod(path.c_str(), 0755);
  }
  // The limit of half a second keeps the endless script short. The listing is closed before
  // returning, so the caller can read all of it.
  bool Run(const std::string& listingPath = "") {
    std::FILE* listing = listingPath.empty() ? nullptr : std::fopen(listingPath.c_str(), "w");
    FindsymCycle c = Cycle(listing);
    c.timeLimitSeconds = 0.5;
    const bool ok = RunFindsymStep(c);
    if (listing) std::fclose(listing);
    return ok;
  }
  kxtest::TempDir bin;
  kxtest::TempDir temp;

 private:
  std::string savedPath_, savedTmp_, before_;
  bool hadTmp_ = false;
};

TEST_F(FindsymRunTest, ACannedLogTransformsTheStructure) {
  const std::string seen = dir.File("seen.in");
  const std::string where = dir.File("where.txt");
  // The script saves its standard input and its working folder for the checks below, then writes
  // findsym.log where it was started. The doubled backslashes leave the line breaks for the
  // shell's printf to make.
  StandIn("cat > '" + seen + "'\npwd > '" + where + "'\n"
          "printf 'Space Group 221 Oh-1 Pm-3m\\nWyckoff position 1a\\n 1 0 0 0\\n' > findsym.log\n");
  const std::string listing = dir.File("listing.txt");
  // The cell is still the monoclinic one: the symmetry check says so.
  seam.ExpectMessage("Warning: space group does not match axis type", "Message");
  ASSERT_TRUE(Run(listing));
  // The program read the input file, in a private folder removed afterwards.
  EXPECT_EQ(kxtest::ReadWholeFile(kxtest::Fixture("transform/findsym_45.in")),
            kxtest::ReadWholeFile(seen));
  std::string folder = kxtest::ReadWholeFile(where);
  // Drops the newline that pwd prints, which would spoil the access check on the folder name.
  folder.pop_back();
  EXPECT_EQ(0u, folder.find(temp.path() + "/kelvrix-findsym-"));
  EXPECT_NE(0, access(folder.c_str(), F_OK));
  EXPECT_EQ(1, uniqueCount);
  const StructureRecord& s = Structures[1];
  EXPECT_EQ(221, s.ITNumber);
  EXPECT_EQ(0, s.SymbolKind);
  EXPECT_EQ(0, s.TablesVolume);
  EXPECT_EQ(1, s.SymmetryOption);
  EXPECT_EQ(0, s.MatricesBuilt);
  EXPECT_EQ(0, s.CentreOption);
  EXPECT_GT(s.LineCount, 1);
  EXPECT_EQ(
      "\n *** Finding symmetry with FINDSYM\n"
      "Space Group 221 Oh-1 Pm-3m\nWyckoff position 1a\n 1 0 0 0\n"
      "\n *** End of FINDSYM output\n\n"
      " New Symmetry (from FINDSYM) - Space group: Pm-3m\n",
      kxtest::ReadWholeFile(listing));
}

// The first script reports failure by its exit status and the second is stopped by the time limit.
// The count of 5 is a marker: finding it unchanged shows that no result was stored.
TEST_F(FindsymRunTest, AFailingOrEndlessProgramEndsTheTransformation) {
  for (const char* script : {"exit 1\n", "while true; do sleep 1; done\n"}) {
    SCOPED_TRACE(script);
    StandIn(script);
    uniqueCount = 5;
    seam.ExpectMessage("Execution of FINDSYM failed", "Message");
    EXPECT_FALSE(Run());
    seam.VerifyDone();
    EXPECT_EQ(5, uniqueCount);
    EXPECT_STREQ("P2/m", Structures[1].HMSymbol);
  }
}

// Each run gets one stage further or fails earlier: no program to start, then a program that
// succeeds but writes no log, then a temporary folder that does not exist, so the input file
// cannot be opened.
TEST_F(FindsymRunTest, NoProgramNoLogAndNoInputFileAreTold) {
  setenv("PATH", bin.path().c_str(), 1);  // nothing named findsym there
  seam.ExpectMessage("Execution of FINDSYM failed", "Message");
  EXPECT_FALSE(Run());
  StandIn("exit 0\n");
  seam.ExpectMessage("findsym.log file not found", "Message");
  EXPECT_FALSE(Run());
  setenv("TMPDIR", dir.File("no/such/folder").c_str(), 1);
  seam.ExpectMessage("File open failed", "Message");
  EXPECT_FALSE(Run());
}

// With no "Space Group" line the record keeps "P2/m", and the step still builds its symmetry,
// number 10. The monoclinic settings agree with the cell, so no axis warning is expected here,
// unlike with the cubic group above.
TEST_F(FindsymRunTest, ALogWithoutAGroupBuildsTheSymbolKept) {
  StandIn("printf 'nothing found\\n' > findsym.log\n");
  Structures[1].CrystalSystem = 2;  // monoclinic, unique axis b, as the cell
  Structures[1].UniqueAxis = 0;
  ASSERT_TRUE(Run());
  EXPECT_EQ(10, Structures[1].ITNumber);
  EXPECT_EQ(1, Structures[1].SymmetryOption);
}

}  // namespace
