// The FullProf reader on files written by iotbx and on small control files
// built line by line, and the phase blocks of the writer read back after a
// control head.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/base/dialog_registry.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/factory_defaults.h"
#include "formats/cif_reader.h"
#include "formats/fullprof_reader.h"
#include "formats/fullprof_writer.h"
#include "formats/import_framework.h"
#include "formats/structure_file_dialogs.h"
#include "formats/writer_protocol.h"
#include "model/general_multiplicity.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/temperature_factors.h"
#include "tests/formats/cif_support.h"
#include "tests/formats/import_checks.h"
#include "tests/formats/refinement_writer_support.h"
#include "tests/support/answering_seam.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::AnsweringSeam;
using kxtest::KxTest;
using kxtest::TempDir;

// The lines before the phases: title, control values (job code, phase
// count), and the pattern lines of a file with pattern flag 0, background
// code 0 and no scattering sets.
std::string Head(int phases, int job = 0, const std::string& title = "COMM A test file") {
  // Only the first and third values vary: the job code and the phase count. Head(3) gives a line
  // that begins "   0   0   3". The widths only align the text, since the later lines are
  // separated by single blanks.
  char control[128];
  std::snprintf(control, sizeof control, "%4d   0%4d   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n", job,
                phases);
  return title + "\n! Job Npr Nph ...\n" + control + "0 0 1 1 1 0 0 0 1 1 0 0 1 4 2 0 0\n" +
         "1.5406 1.5444 0.5 60.0 5.0 0.0 0.0 50.0 0.0\n" + "20 0.01 1.00 1.00 1.00 1.00 10.0 0.1 100.0 0 0\n" +
         "   0    !Number of refined parameters\n" + "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0\n" +
         "0.0 0.0 0.0 0.0 0.0 0.0\n0.0 0.0 0.0 0.0 0.0 0.0\n";
}

// Builds the text of one phase. A test starts from the defaults, two atoms of rock salt, changes
// fields and appends Text() to a Head() whose phase count must match the number of blocks. One
// test fills the struct by brace initialisation, so the order of the members matters there.
struct PhaseText {
  std::string name = " Rock salt";
  int jbt = 0;
  int symmetry = 0;
  // The words after the symbol begin past the 19 characters that are read, so they must not show
  // up in the imported symbol.
  std::string symbol = "F m -3 m               <--Space group symbol";
  std::vector<std::string> symmetryLines;  // 11.31 and the operators
  // Holds raw lines, not one entry per atom. Here each atom takes two lines, and other JBT values
  // or atom kinds need four or six, so the vector's size says nothing about the number of atoms.
  std::vector<std::string> atoms = {"NA1 Na 0.0 0.0 0.0 1.2 0.02083 0 0 0", "     0.0 0.0 0.0 0.0 0.0",
                                    "CL1 Cl 0.5 0.5 0.5 0.8 0.02083 0 0 0", "     0.0 0.0 0.0 0.0 0.0"};
  // Written as the first phase flag and not derived from atoms, so a test that changes the number
  // of atoms has to set it too.
  int atomCount = 2;
  std::string cell = "5.64 5.64 5.64 90.0 90.0 90.0";
  // Picks the lines around the cell that go with a negative job code. The head carries the job
  // code separately, so a test has to set both alike or the cell is looked for on the wrong line.
  bool shortTail = false;

  std::string Text() const {
    char flags[128];
    std::snprintf(flags, sizeof flags, "%4d   0   0 0.0 0.0 0.0 %3d   0 %3d   0   0    0.0   0   0   0\n", atomCount,
                  jbt, symmetry);
    std::string f = "!-----------\n" + name + "\n!Nat Dis ...\n" + flags + symbol + "\n";
    for (const std::string& s : symmetryLines) f += s + "\n";
    f += "!Atom Typ X Y Z\n";
    for (const std::string& a : atoms) f += a + "\n";
    // The cell is the seventh line of the short tail, after six lines of three numbers and with
    // four lines behind it. In the long tail it is the fifth, after four lines and with three
    // behind it.
    if (shortTail) {
      for (int i = 0; i < 6; ++i) f += "0.0 0.0 0.0\n";
      f += cell + "\n0 0 0 0 0 0\n0 0 0\n0 0 0\n0 0 0\n";
    } else {
      f += "0.01 0.1 0.0 0.0 0.0 0.0 0\n 0.0 0.0 0.0\n0.01 -0.01 0.01 0.0 0.0 0.0 0.0 0\n 0.0 0.0 0.0\n";
      f += cell + "\n 0.0 0.0 0.0 0.0 0.0 0.0\n0.0 0.0 0.0 0.0 0.0 0.0\n0.0 0.0 0.0 0.0 0.0 0.0\n";
    }
    return f;
  }
};

// Each test writes a control file into the temporary directory, imports it and inspects the global
// model records. Messages are announced to the seam before the import and confirmed with
// VerifyDone() after it. Tests that import several times mostly call Fresh() in between, except
// where the earlier structure is meant to survive a failure or a cancel.
class FullprofTest : public kxtest::RefinementFormatTest {
 protected:
  // Overwrites the same in.pcr each time. The result is 1 for an import that went through, even
  // with a warning, and 0 for a failed or cancelled one.
  int32_t Import(const std::string& content) { return ImportFullprofFile(dir.Write("in.pcr", content).c_str()); }

  // The chooser answers `chosen` (0: cancel) and counts its calls.
  void ChooseDataSet(int chosen, std::vector<std::string>* offered = nullptr) {
    // The handler keeps the pointer `offered` and writes through it when the chooser opens, so the
    // vector must still exist at that import. A later call registers a new handler in place of
    // this one.
    kx::RegisterDialog(kx::kDataSetDialog, [this, chosen, offered](kx::DataSetChooserMembers& m, kx::WindowHandle) {
      ++chooserShown;
      if (offered) *offered = m.Lines;
      m.Chosen = chosen;
      return chosen > 0 ? 1 : 0;
    });
  }

  // The text starts at the phase data and has no title or control lines, so it can be imported
  // only after Head(1) is put before it.
  std::string WriteCore() {
    return kxtest::ReadWholeFile(kxtest::WriteCoreTo(dir.File("out.pcr"), WriteFullprofLines));
  }

  static std::string Title() { return FieldText(ModelState.Title, sizeof ModelState.Title); }
  static std::string Symbol() { return FieldText(Structures[0].HMSymbol, sizeof Structures[0].HMSymbol); }
  // The model keeps cell angles in radians while the control files and the expected values use
  // degrees, so a stored angle goes through here before it is compared.
  static double Degrees(double radians) { return radians / ProgramState.MathConstants.DegToRad; }

  int chooserShown = 0;
};

// The phases of tests/fixtures/fullprof/expected.txt, by file.
struct ExpectedAtom {
  std::string label;
  double x[3], b, occupancy;
};
struct ExpectedPhase {
  std::string name, group;
  double cell[6];
  std::vector<ExpectedAtom> atoms;
};
// Reads a keyword at the start of each line. A file line sets the current key, a phase line
// appends a phase to it, and cell, group and atom lines fill the phase added last. They therefore
// have to come after a phase line, because back() needs an element.
std::map<std::string, std::vector<ExpectedPhase>> ReadExpected() {
  std::map<std::string, std::vector<ExpectedPhase>> out;
  std::ifstream in(kxtest::Fixture("fullprof/expected.txt"));
  std::string line, file;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "file") {
      words >> file;
    } else if (key == "phase") {
      int n;
      out[file].emplace_back();
      // The number is read only to step over it, as phases are found by their position. The name
      // is taken as a single word.
      words >> n >> out[file].back().name;
    } else if (key == "cell") {
      for (double& v : out[file].back().cell) words >> v;
    } else if (key == "group") {
      // Group symbols contain blanks, so the rest of the line is taken whole after the blanks
      // before it are skipped.
      std::getline(words >> std::ws, out[file].back().group);
    } else if (key == "atom") {
      ExpectedAtom a;
      words >> a.label >> a.x[0] >> a.x[1] >> a.x[2] >> a.b >> a.occupancy;
      out[file].back().atoms.push_back(a);
    }
  }
  return out;
}

// Each phase is compared with the values listed for it in expected.txt. The file with three phases
// is imported once for each choice, so the reader has to pass over zero, one and two phases before
// the wanted one.
TEST_F(FullprofTest, IotbxFilesGiveTheChosenPhase) {
  const auto expected = ReadExpected();
  ASSERT_EQ(2u, expected.size());
  struct Case {
    std::string file;
    int choice;
  } cases[] = {{"rocksalt.pcr", 1}, {"three_phases.pcr", 1}, {"three_phases.pcr", 2}, {"three_phases.pcr", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + std::to_string(c.choice));
    Fresh();
    chooserShown = 0;
    std::vector<std::string> offered;
    // A chooser is registered for the single-phase file as well, so that opening it by mistake
    // would be counted in chooserShown.
    ChooseDataSet(c.choice, &offered);
    AnsweringSeam answering;
    kx::SetUserSeam(&answering);
    ASSERT_EQ(1, ImportFullprofFile(kxtest::Fixture("fullprof/" + c.file).c_str()));
    // The fixture's seam goes back in before this pass ends, because `answering` is a local and
    // the program holds only its address.
    kx::SetUserSeam(&seam);
    const std::vector<ExpectedPhase>& phases = expected.at(c.file);
    // One phase: no chooser.
    EXPECT_EQ(phases.size() > 1 ? 1 : 0, chooserShown);
    if (phases.size() > 1)
      EXPECT_EQ((std::vector<std::string>{"  1   Phase_1", "  2   Phase_2", "  3   Phase_3"}), offered);
    // Choices count from 1 as in the chooser, so choice 2 is phases[1].
    const ExpectedPhase& p = phases[c.choice - 1];
    EXPECT_EQ(c.file == "rocksalt.pcr" ? "Rock salt from iotbx" : "Three phases from iotbx", Title());
    EXPECT_EQ(p.group, Symbol());
    const StructureRecord& s = Structures[0];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p.cell[i], s.Cell[i], 1e-9);
    for (int i = 3; i < 6; ++i) EXPECT_NEAR(p.cell[i], Degrees(s.Cell[i]), 1e-9);
    ASSERT_EQ(p.atoms.size(), static_cast<std::size_t>(ModelState.InputAtomCount));
    for (std::size_t i = 0; i < p.atoms.size(); ++i) {
      const ExpectedAtom& e = p.atoms[i];
      const InputAtom& a = inat[0][i];
      SCOPED_TRACE(e.label);
      EXPECT_EQ(e.label, a.Label);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(e.x[k], a.Position[k], 1e-9);
      EXPECT_EQ(kIsoB, a.OrtepType);
      EXPECT_NEAR(e.b, a.IsoValue, 1e-9);
      // The Occ column holds 5 decimals of multiplicity over order.
      EXPECT_NEAR(e.occupancy, a.Occupants[0].Occupancy, 2e-3);
    }
  }
}

// COMM and FREE are dropped from the front only in capitals, and no blank needs to follow them.
// Blanks at both ends of what remains go too, while a title without a prefix is kept whole.
TEST_F(FullprofTest, TitleForms) {
  struct Case {
    const char* line;
    const char* title;
  } cases[] = {{"COMM  Two blanks", "Two blanks"},
               {"COMM One blank", "One blank"},
               {"FREE A free-format file  ", "A free-format file"},
               {"COMMNo blank", "No blank"},
               {"comm lower case is no prefix", "comm lower case is no prefix"},
               {"  A title of its own", "A title of its own"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Fresh();
    ASSERT_EQ(1, Import(Head(1, 0, c.line) + PhaseText().Text()));
    EXPECT_EQ(c.title, Title());
  }
}

TEST_F(FullprofTest, PhaseLayouts) {
  // A symbol line with blanks and a trailing comment: its first 19
  // characters, without the blanks after the symbol.
  PhaseText p;
  p.symbol = "F m -3 m           ! the group";
  ASSERT_EQ(1, Import(Head(1) + p.Text()));
  EXPECT_EQ("F m -3 m", Symbol());
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_STREQ("NA1", inat[0][0].Label);
  EXPECT_DOUBLE_EQ(1.2, inat[0][0].IsoValue);
  // The file holds 4 / 192 rounded to 0.02083. Multiplied back by 48 this gives 0.99984, which is
  // why the tolerance is 1e-3 and not a rounding error of doubles.
  EXPECT_NEAR(1.0, inat[0][0].Occupants[0].Occupancy, 1e-3);

  // JBT 2: no atom lines, no atoms.
  Fresh();
  p = PhaseText();
  p.jbt = 2;
  // atomCount stays 2 here, so the test shows that JBT 2 alone keeps the reader from taking the
  // following lines as atoms.
  p.atoms.clear();
  seam.ExpectMessage("No atoms found in import file", "Message");
  ASSERT_EQ(1, Import(Head(1) + p.Text()));
  seam.VerifyDone();
  EXPECT_EQ(0, ModelState.InputAtomCount);
  EXPECT_EQ("F m -3 m", Symbol());

  // JBT 0, kind 2: anisotropic unless the second term is 0.
  Fresh();
  p = PhaseText();
  // The last number of an atom line is the kind, and -2 is treated like 2. Both atoms take four
  // lines. The terms of NA1 are 0.01, 0.0, 0.01, so it keeps its B of 1.2, while CL1 has 0.01 in
  // second place and becomes anisotropic.
  p.atoms = {"NA1 Na 0.0 0.0 0.0 1.2 0.02083 0 0 2", "  0 0 0 0 0", "  0.01 0.0 0.01 0.0 0.0 0.0", "  0 0 0",
             "CL1 Cl 0.5 0.5 0.5 0.8 0.02083 0 0 -2", "  0 0 0 0 0", "  0.01 0.01 0.01 0.0 0.0 0.0", "  0 0 0"};
  ASSERT_EQ(1, Import(Head(1) + p.Text()));
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_EQ(kIsoB, inat[0][0].OrtepType);
  EXPECT_DOUBLE_EQ(1.2, inat[0][0].IsoValue);
  EXPECT_EQ(kAnisoBeta, inat[0][1].OrtepType);
  EXPECT_DOUBLE_EQ(0.01, inat[0][1].Aniso[1]);

  // JBT 10: kind 1 a moment, kind 3 a moment and anisotropic terms; a line
  // that lacks numbers has 0 for them, never those of the atom before.
  Fresh();
  p = PhaseText();
  p.name = " Magnetic";
  p.jbt = -10;
  p.symbol = "P m -3 m";
  p.cell = "4.0 4.0 4.0 90 90 90";
  p.atomCount = 3;
  // The three atoms take four, six and two lines, by kinds 1, 3 and none. A wrong count for one
  // would make the next atom start on the wrong line. The moment line of FE2 stops after two
  // numbers and the O1 line after its coordinates.
  p.atoms = {"FE1 Fe 0 0 0.0 0.0 0.0 0.5 0.02083 1", " 0 0 0 0 0", " 0.5 0.0 0.0", " 0 0 0",
             "FE2 Fe 0 0 0.5 0.5 0.5 0.7 0.02083 3", " 0 0 0 0 0", " 0.0 0.25", " 0 0 0",
             " 0.002 0.003 0.004 0 0 0", " 0 0 0", "O1 O 0 0 0.5 0.0 0.0", " 0 0 0 0 0"};
  ASSERT_EQ(1, Import(Head(1) + p.Text()));
  ASSERT_EQ(3, ModelState.InputAtomCount);
  const InputAtom& fe1 = inat[0][0];
  EXPECT_EQ(1, fe1.VectorFlag);
  EXPECT_DOUBLE_EQ(0.5, fe1.Vector[0]);
  EXPECT_NEAR(2.0, fe1.VectorLength, 1e-12);  // 0.5 a
  const InputAtom& fe2 = inat[0][1];
  EXPECT_EQ(kAnisoBeta, fe2.OrtepType);
  EXPECT_DOUBLE_EQ(0.25, fe2.Vector[1]);
  EXPECT_DOUBLE_EQ(0.0, fe2.Vector[2]);
  // The components are along the cell axes, so 0.25 of b = 4.0 gives a length of 1.0.
  EXPECT_NEAR(1.0, fe2.VectorLength, 1e-12);
  EXPECT_DOUBLE_EQ(0.003, fe2.Aniso[1]);
  // A value carried over from FE2 would show here as a B of 0.7 or as a set VectorFlag.
  const InputAtom& o1 = inat[0][2];
  EXPECT_EQ(0, o1.VectorFlag);
  EXPECT_DOUBLE_EQ(0.0, o1.IsoValue);
  EXPECT_EQ(0.0, o1.Occupants[0].Occupancy);
}

// The cell line comes after the atoms in a phase, so a direction given by angles can be turned
// into cell axes only once that later line has been read. The two job codes put it at different
// places, and a wrongly read cell would spoil the direction.
TEST_F(FullprofTest, MomentsFromAnglesUseThePhasesCellWithEitherJobCode) {
  for (int job : {0, -1}) {
    SCOPED_TRACE(job);
    Fresh();
    PhaseText p;
    p.jbt = -1;
    p.symbol = "P 6";
    p.cell = "4.0 4.0 6.0 90 90 120";
    p.shortTail = job < 0;
    p.atomCount = 2;
    // Length 3 along Cartesian x (phi 0, theta 90), length 2 along z.
    p.atoms = {"MN1 Mn 0 0 0.0 0.0 0.0 0.5 0.16667 3.0 0.0 90.0", "  0", "  0", "  0",
               "MN2 Mn 0 0 0.3333 0.6667 0.0 0.5 0.16667 2.0 45.0 0.0", "  0", "  0", "  0"};
    ASSERT_EQ(1, Import(Head(1, job) + p.Text()));
    ASSERT_EQ(2, ModelState.InputAtomCount);
    // The direction and the length are kept apart: a lies along Cartesian x, so the vector is 1,
    // 0, 0 and the 3.0 stays in VectorLength. For the second atom theta is 0, so its phi of 45 has
    // no effect.
    const InputAtom& a = inat[0][0];
    EXPECT_EQ(1, a.VectorFlag);
    EXPECT_DOUBLE_EQ(3.0, a.VectorLength);
    EXPECT_NEAR(1.0, a.Vector[0], 1e-6);
    EXPECT_NEAR(0.0, a.Vector[1], 1e-6);
    EXPECT_NEAR(0.0, a.Vector[2], 1e-6);
    const InputAtom& b = inat[0][1];
    EXPECT_DOUBLE_EQ(2.0, b.VectorLength);
    EXPECT_NEAR(1.0, b.Vector[2], 1e-6);
    EXPECT_NEAR(6.0, Structures[0].Cell[2], 1e-12);
  }
}

// The second phase has one atom and the others two, so choosing it also checks that the reader
// steps over the first phase by that phase's own atom count.
TEST_F(FullprofTest, ThreePhasesChoosingTheSecondAndNinePhasesCutToEight) {
  PhaseText second;
  second.name = " Caesium chloride";
  second.symbol = "P m -3 m";
  second.atomCount = 1;
  // In P m -3 m the general multiplicity is 48 and this site has multiplicity 1, so 1 / 48 =
  // 0.02083 again stands for full occupancy.
  second.atoms = {"CS1 Cs 0.0 0.0 0.0 1.0 0.02083 0 0 0", "     0.0 0.0 0.0 0.0 0.0"};
  second.cell = "4.1 4.1 4.1 90 90 90";
  std::vector<std::string> offered;
  ChooseDataSet(2, &offered);
  ASSERT_EQ(1, Import(Head(3) + PhaseText().Text() + second.Text() + PhaseText().Text()));
  EXPECT_EQ((std::vector<std::string>{"  1   Rock salt", "  2   Caesium chloride", "  3   Rock salt"}), offered);
  EXPECT_EQ("P m -3 m", Symbol());
  EXPECT_NEAR(4.1, Structures[0].Cell[0], 1e-12);
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("CS1", inat[0][0].Label);
  EXPECT_NEAR(1.0, inat[0][0].Occupants[0].Occupancy, 1e-3);

  // Cancel: nothing changes.
  const import_checks::ModelBytes before = import_checks::ModelBytes::Take();
  // A chooser that returns 0 must end the import with 0 and leave the model bytes as they were
  // after the second phase was loaded.
  ChooseDataSet(0);
  EXPECT_EQ(0, Import(Head(3) + PhaseText().Text() + second.Text() + PhaseText().Text()));
  EXPECT_TRUE(before == import_checks::ModelBytes::Take());

  std::string nine = Head(9);
  for (int i = 1; i <= 9; ++i) {
    // Only phase 8 holds the single CS1 atom, so finding CS1 afterwards proves that the last phase
    // kept is the eighth and that it was read with its own data.
    PhaseText p = i == 8 ? second : PhaseText();
    p.name = " P" + std::to_string(i);
    nine += p.Text();
  }
  ChooseDataSet(8, &offered);
  seam.ExpectMessage(" Number of phases larger than 8 - excess ignored", "Error");
  ASSERT_EQ(1, Import(nine));
  seam.VerifyDone();
  EXPECT_EQ(8u, offered.size());
  EXPECT_EQ("  8   P8", offered.back());
  EXPECT_STREQ("CS1", inat[0][0].Label);
}

TEST_F(FullprofTest, UserSuppliedFormatsWarn) {
  for (int jbt : {4, 5}) {
    SCOPED_TRACE(jbt);
    Fresh();
    PhaseText p;
    p.jbt = jbt;
    // The three lines after each atom line hold no numbers, as their layout is not known to the
    // reader. CL1 is found at 0.5 only if exactly four lines are used per atom.
    p.atoms = {"NA1 Na 0.0 0.0 0.0 1.2 0.02083", "a", "b", "c", "CL1 Cl 0.5 0.5 0.5 0.8 0.02083", "a", "b", "c"};
    // The magnetic form has two integers before the coordinates and three moment components after
    // the occupancy, so the atoms have to get a VectorFlag here and none with JBT 4.
    if (jbt == 5)
      p.atoms = {"NA1 Na 0 0 0.0 0.0 0.0 1.2 0.02083 1 0 0", "a", "b", "c",
                 "CL1 Cl 0 0 0.5 0.5 0.5 0.8 0.02083 0 1 0", "a", "b", "c"};
    seam.ExpectMessage(jbt == 4 ? "User supplied non-magnetic format used - atom parameters may be incorrect"
                                : "User supplied magnetic format used - atom parameters may be incorrect",
                       "Warning");
    ASSERT_EQ(1, Import(Head(1) + p.Text()));
    seam.VerifyDone();
    ASSERT_EQ(2, ModelState.InputAtomCount);
    EXPECT_DOUBLE_EQ(0.5, inat[0][1].Position[0]);
    EXPECT_EQ(jbt == 5 ? 1 : 0, inat[0][0].VectorFlag);
  }
}

// One good import comes first, so that there is a structure to lose. Each shortened file must then
// fail, report the line at which the text ran out and leave the model bytes unchanged.
TEST_F(FullprofTest, AMissingLineTellsItsNumberAndKeepsTheStructure) {
  ASSERT_EQ(1, Import(Head(1) + PhaseText().Text()));
  const import_checks::ModelBytes before = import_checks::ModelBytes::Take();
  const std::string full = Head(1) + PhaseText().Text();
  struct Case {
    std::size_t cut;
    const char* message;
  } cases[] = {
      {0, "Error reading file - line: 1.000000"},
      {full.find("!Atom"), "Error reading file - line: 11.410000"},
      {full.find("     0.0 0.0 0.0 0.0 0.0"), "Error reading file - line: 11.420000"},
      {full.find("5.64 5.64"), "Error reading file - line: 11.710000"},
      {full.size() - 24, "Error reading file - line: 11.820000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    seam.ExpectMessage(c.message, "Error");
    EXPECT_EQ(0, Import(full.substr(0, c.cut)));
    seam.VerifyDone();
    EXPECT_TRUE(before == import_checks::ModelBytes::Take());
    // The global file pointer has to be null again, so a failed import must not leave its file
    // open.
    EXPECT_EQ(nullptr, ImportFile);
  }
}

TEST_F(FullprofTest, OccupanciesAreWrittenOverTheGeneralMultiplicity) {
  AnsweringSeam answering;
  kx::SetUserSeam(&answering);
  ProgramState.DataSets.SymmetrySource = 1;
  ASSERT_EQ(1, ImportCifFile((std::string(KX_SOURCE_DIR) + "/data/samples/rocksalt.cif").c_str()));
  kx::SetUserSeam(&seam);
  // F m -3 m: 24 lines, a centre at the origin, F: 192.
  ASSERT_EQ(24, Structures[0].LineCount);
  // Here 0 means a centre at the origin, which doubles the operators: 24 lines x 2 for the centre
  // x 4 for F = 192.
  ASSERT_EQ(0, Structures[0].CentreOption);
  const std::string block = WriteCore();
  // Na on 4a: 4 x 1.0 / 192.
  EXPECT_NE(std::string::npos, block.find("Na1  Na   0 0  0.000000  0.000000  0.000000 ")) << block;
  EXPECT_NE(std::string::npos, block.find(" 0.020833 0\n")) << block;
  EXPECT_NE(std::string::npos, block.find("\n! Line 11-2  Phase flags\n2 0 0 0.0 0.0 0.0 10 0 0 0 0 0.0 0 0 0\n"));
  // The symmetry flag is written as 0 when the symbol is enough, and the block of operators must
  // then be left out, or the reader would take it for atom lines.
  EXPECT_EQ(std::string::npos, block.find("11-3-1"));
  EXPECT_NE(std::string::npos, block.find("\n! Line 11-7-2  Cell parameters\n5.640"));

  // Quartz, P 32 2 1: 6 lines, no centre, P: Si on 3a, 3 x 1.0 / 6.
  kx::SetUserSeam(&answering);
  ASSERT_EQ(1, ImportCifFile((std::string(KX_SOURCE_DIR) + "/data/samples/quartz.cif").c_str()));
  kx::SetUserSeam(&seam);
  ASSERT_EQ(6, Structures[0].LineCount);
  // 1 means no centre, so nothing is doubled and the divisor for quartz is the 6 lines alone.
  ASSERT_EQ(1, Structures[0].CentreOption);
  const std::string quartz = WriteCore();
  EXPECT_NE(std::string::npos, quartz.find("Si1  Si   0 0  0.469700  0.000000  0.666670 0.000000 0.500000 0\n")) << quartz;
  // O1 on a general position: 6 x 1.0 / 6.
  EXPECT_NE(std::string::npos, quartz.find("O1   O    0 0  0.413500  0.266900  0.785770 0.000000 1.000000 0\n"));
}

// Each structure is loaded, written as a phase block, put behind a control head and imported
// again. Group, cell, atoms and moments must agree with the copies taken before writing.
TEST_F(FullprofTest, WrittenBlocksReadBackAfterAControlHead) {
  const std::string samples = std::string(KX_SOURCE_DIR) + "/data/samples/";
  // A custom C-centred centrosymmetric structure given by its operators.
  const std::string custom =
      Head(1) + PhaseText{" Custom C 2/m", 0, -1, "C 1 2/m 1",
                          {"4 2 0 0", "SYMM x,y,z", "SYMM -x,y,-z", "SYMM x+1/2,y+1/2,z", "SYMM -x+1/2,y+1/2,-z"},
                          {"C1 C 0.1 0.2 0.3 1.0 1.0 0 0 0", " 0 0 0 0 0", "C2 C 0.0 0.25 0.0 1.0 0.5 0 0 0", " 0 0 0 0 0"},
                          2, "9.0 6.0 7.0 90 105 90", false}
                    .Text();
  struct Case {
    std::string file;
    bool pcr;
    bool moment;
  } cases[] = {{samples + "rocksalt.cif", false, false},
               {samples + "quartz.cif", false, false},
               {kxtest::Fixture("cif/cod_1513252_batio3.cif"), false, false},
               {samples + "rocksalt.cif", false, true},
               {dir.Write("custom.pcr", custom), true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + (c.moment ? " with a moment" : ""));
    Fresh();
    // The custom structure's operators are taken over its symbol.
    ProgramState.DataSets.SymmetrySource = c.pcr ? 0 : 1;
    AnsweringSeam answering;
    kx::SetUserSeam(&answering);
    ASSERT_EQ(1, c.pcr ? ImportFullprofFile(c.file.c_str()) : ImportCifFile(c.file.c_str()));
    if (c.moment) {
      InputAtom& a = inat[0][0];
      a.VectorFlag = 1;
      a.Vector[0] = 0.1;
      a.Vector[1] = 0.2;
      a.Vector[2] = -0.3;
      // The length has to be brought in line with the components set by hand, because it is
      // compared below with the length the reader works out for itself.
      ComputeVectorLengths();
    }
    const StructureRecord before = Structures[0];
    // The records are copied by value, since the second import overwrites the global arrays and a
    // reference would compare the new atoms with themselves.
    const std::vector<InputAtom> atoms(inat[0], inat[0] + ModelState.InputAtomCount);
    const std::string group = cif_test::GroupText(cif_test::GroupOfRecord(0));
    if (c.pcr) {
      // The custom structure: its own operators, the centre at the origin,
      // both sites fully occupied.
      EXPECT_EQ(4, before.SymmetryOption);
      EXPECT_EQ(0, before.CentreOption);
      EXPECT_EQ(8, GeneralMultiplicity(0));
      // C1 is on a general position, 8 / 8 = 1.0 in the file. C2 lies on the twofold axis and has
      // 4 / 8 = 0.5 there. Both therefore come out as 1.0, which needs the multiplicity of 8
      // checked above.
      for (const InputAtom& a : atoms) EXPECT_NEAR(1.0, a.Occupants[0].Occupancy, 1e-12) << a.Label;
    }
    const std::string block = WriteCore();
    if (c.pcr) {
      EXPECT_NE(std::string::npos, block.find("10 0 -1 0 0 0.0 0 0 0\n")) << block;
      EXPECT_NE(std::string::npos, block.find("\n! Line 11-3-1  Symmetry parameters\n4 2 0 0\n")) << block;
      EXPECT_NE(std::string::npos, block.find("SYMM  -x+1/2,y+1/2,-z\n")) << block;
      // Four lines that hold their centring copies, and the centre: 8, not 16.
      EXPECT_NE(std::string::npos,
                block.find("C2   C    0 0  0.000000  0.250000  0.000000 1.000000 0.500000 0\n")) << block;
    }
    ASSERT_EQ(1, Import(Head(1) + block)) << block;
    kx::SetUserSeam(&seam);

    const StructureRecord& s = Structures[0];
    EXPECT_EQ(group, cif_test::GroupText(cif_test::GroupOfRecord(0)));
    EXPECT_EQ(before.SymmetryOption, s.SymmetryOption);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(before.Cell[i], s.Cell[i], 1e-6);
    for (int i = 3; i < 6; ++i) EXPECT_NEAR(before.Cell[i], s.Cell[i], 1e-6);
    ASSERT_EQ(atoms.size(), static_cast<std::size_t>(ModelState.InputAtomCount));
    // The written ratio is off by at most 0.0000005. Times 192 that is 0.000096, so the
    // occupancies agree within 1e-4 even for a site of multiplicity 1.
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      const InputAtom& b = atoms[i];
      const InputAtom& a = inat[0][i];
      SCOPED_TRACE(b.Label);
      // The atom name comes back with no more than four characters, so only the start of the
      // earlier label is compared.
      EXPECT_EQ(std::string(b.Label).substr(0, 4), a.Label);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(b.Position[k], a.Position[k], 1e-6);
      // Six decimals of multiplicity over 192.
      EXPECT_NEAR(b.Occupants[0].Occupancy, a.Occupants[0].Occupancy, 1e-4);
      EXPECT_EQ(b.VectorFlag, a.VectorFlag);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(b.Vector[k], a.Vector[k], 1e-6);
      EXPECT_NEAR(b.VectorLength, a.VectorLength, 1e-6);
    }
  }
}

// An empty element becomes "*", a leading blank is dropped, and a blank inside a name or a "!" at
// its front becomes "_". The block is then read back to show that every column is still in its
// place.
TEST_F(FullprofTest, NamesAndElementsAreWrittenAsOneWordEach) {
  // A name that begins with "!" would make its atom line a comment, and a
  // blank name or element would shift the words after it.
  ASSERT_EQ(1, ImportCifFile((std::string(KX_SOURCE_DIR) + "/data/samples/rocksalt.cif").c_str()));
  ASSERT_GE(ModelState.InputAtomCount, 2);
  kx::CopyToField(inat[0][0].Label, "!Na1");
  kx::CopyToField(inat[0][0].Occupants[0].Element, "");
  kx::CopyToField(inat[0][1].Label, " C l");
  kx::CopyToField(inat[0][1].Occupants[0].Element, "Cl 1");
  const std::string block = WriteCore();
  EXPECT_NE(std::string::npos, block.find("\n_Na1 *    0 0 ")) << block;
  EXPECT_NE(std::string::npos, block.find("\nC_l  Cl_1 0 0 ")) << block;
  ASSERT_EQ(1, Import(Head(1) + block)) << block;
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_STREQ("_Na1", inat[0][0].Label);
  EXPECT_STREQ("C_l", inat[0][1].Label);
  // If a name or element had split into two words or vanished, the coordinates would be read from
  // the wrong column and this would not be 0.5.
  EXPECT_NEAR(0.5, inat[0][1].Position[0], 1e-6);
}

TEST_F(FullprofTest, CutGarbledAndBinaryFilesEndCleanly) {
  // Every cut of the file short of its last lines: an import that succeeds
  // changes the cell cosines of the program, which the check's own restore
  // does not put back.
  const std::string file = kxtest::ReadWholeFile(kxtest::Fixture("fullprof/rocksalt.pcr"));
  const std::string cut = file.substr(0, file.rfind("!  Pref1"));
  import_checks::ExpectCutAndRandomFilesEndCleanly(dir, "cut.pcr", cut, 23, 30, ImportFullprofFile, false);
  // Every atom layout, symmetry lines and the short tail.
  PhaseText p;
  p.jbt = -10;
  p.symmetry = -1;
  p.symbol = "P m -3 m           Mag";
  p.symmetryLines = {"magnetic line", "2 1 0 1", "SYMM x,y,z", "MSYM u,v,w", "SYMM -x,-y,-z", "MSYM u,v,w"};
  // FE1 has kind 3 and takes six lines with moment and anisotropic terms. O1 has kind 4 and takes
  // its own line, the one after it and four more.
  p.atoms = {"FE1 Fe 0 0 0.0 0.0 0.0 0.5 0.02083 3", " 0 0 0 0 0", " 0.5 0.0 0.0", " 0 0 0",
             " 0.002 0.003 0.004 0 0 0", " 0 0 0", "O1 O 0 0 0.5 0.0 0.0 0.1 0.1 4", " 0 0 0 0 0", "1", "2", "3", "4"};
  p.shortTail = true;
  const std::string text = Head(1, -1) + p.Text();
  // The last two lines of the short tail are "0 0 0" with a line end, 6 characters each, so taking
  // off 12 leaves even the longest piece without them.
  import_checks::ExpectCutAndRandomFilesEndCleanly(dir, "cut.pcr", text.substr(0, text.size() - 12), 7, 0,
                                                   ImportFullprofFile, false);
}

TEST_F(FullprofTest, TheFileIsAskedForAndAFailedOpenIsReported) {
  // The shared check gets the writer together with the texts that belong to this format: the
  // default file name, the first line of the output, the title of the file dialog and the name of
  // its file type. Changing one of them in the writer means changing it here too.
  kxtest::ExpectFileAskedAndFailedOpenReported(
      seam, dir,
      {WriteFullprofFile, "out.pcr", "! Kelvrix output file for FULLPROF starts with line 11 - phase data\n",
       "Write a FULLPROF File", "FULLPROF Files"});
}

}  // namespace
