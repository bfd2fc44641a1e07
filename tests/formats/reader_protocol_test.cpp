// The reader protocol and the dispatcher, exercised with a tiny format of
// our own registered as a reader:
//
//   data_<name>              starts a data set
//   cell a b c alpha beta gamma
//   atom <label> x y z
//   fail                     the reader gives up here
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/window_handles.h"
#include "formats/import_dispatch.h"
#include "formats/import_framework.h"
#include "formats/reader_protocol.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

// Registers a small line-based reader under the CIF code and drives it through DispatchImport or
// RunReaderProtocol, with user answers scripted beforehand on `seam`. ParseTestFormat plays the
// part of a real format: it lists the data sets, asks for one and fills the header and atoms. The
// tests then look at the globals the protocol leaves behind. Those about cancelling and failing
// first build a structure with MakeUsersStructure and compare ModelPicture copies taken before and
// after. Answers must be queued before the import starts, since it runs to its end within one
// call.
constexpr int32_t kTestCode = kImportCif;

// Reads the file twice: the first pass counts and names the data sets, the second takes the lines
// of the chosen one. Returning 0 means cancelled or failed, and undoing what was stored so far is
// left to the protocol.
int32_t ParseTestFormat(ReaderContext& context) {
  char line[kDataLineSize];
  int32_t sets = 0;
  while (ReadDataLine(line)) {
    char name[64] = {};
    // The width 63 leaves room for the closing null in `name`. Sets are numbered from 1, the
    // numbering `chosen` is compared with below.
    if (std::sscanf(line, "data_%63s", name) == 1) AddDataSetLabel(name, ++sets);
  }
  const int32_t chosen = context.ChooseDataSet();
  // 0 is the user's Cancel. A file without data_ lines must get another value, or it could never
  // be read.
  if (chosen == 0) return 0;
  // The first pass has read to the end of the file, so the second would otherwise find no lines.
  if (!context.Rewind()) return 0;

  int32_t current = 0;
  ImportHeader& h = context.header;
  std::strcpy(h.HMSymbol, "P -1");
  while (ReadDataLine(line)) {
    char label[16] = {};
    InputAtom atom{};
    if (std::strncmp(line, "data_", 5) == 0) {
      ++current;
    } else if (sets > 1 && current != chosen) {
      // With no set or a single one nothing is skipped. With three sets and the second chosen,
      // `current` is 1 under the first heading, 2 under the second, whose lines are read, and 3
      // under the last.
      continue;
    } else if (std::strncmp(line, "fail", 4) == 0) {
      // Atoms read before this line have already been added, which gives the protocol something to
      // undo.
      return 0;
    } else if (std::sscanf(line, "cell %lf %lf %lf %lf %lf %lf", &h.Cell[0], &h.Cell[1], &h.Cell[2],
                           &h.Cell[3], &h.Cell[4], &h.Cell[5]) == 6) {
      // Set when all six numbers were read; a shorter cell line does not count as a cell.
      h.CellGiven = 1;
    } else if (std::sscanf(line, "atom %15s %lf %lf %lf", label, &atom.Position[0],
                           &atom.Position[1], &atom.Position[2]) == 4) {
      kx::CopyToField(atom.Label, label);
      kx::CopyToField(atom.Occupants[0].Label, label);
      atom.Occupants[0].Occupancy = 1.0;
      atom.OccupantCount = 1;
      // -1 stands for no temperature factors; the 0 from the initialiser would not.
      atom.OrtepType = -1;
      // An atom that cannot be added ends the import as a failure.
      if (!AddImportedAtom(atom, label, "")) return 0;
    }
  }
  AddSymmetryLine("X,Y,Z");
  AddSymmetryLine("-X,-Y,-Z");
  // Tells the finishing steps that the two lines just added are the symmetry to use.
  h.OperatorsGiven = 1;
  return 1;
}

int32_t ImportTestFormat(const char* fileName) {
  ReaderSteps steps;
  steps.Code = kTestCode;
  return RunReaderProtocol(steps, fileName, ParseTestFormat);
}

// Everything an import may change and must put back when it does not finish.
struct ModelPicture {
  std::vector<unsigned char> structures, modelState, atoms, dataSets;
  std::string dataFilePath, dataFileName;
  int modified = 0;

  // Copies the globals as raw bytes, so a change in any member shows without the members being
  // named here. The atoms are copied to the full capacity and not just to the count, so leftovers
  // behind the last atom or an array that has grown show too.
  static ModelPicture Take() {
    ModelPicture p;
    auto bytes = [](const void* from, std::size_t n) {
      const auto* b = static_cast<const unsigned char*>(from);
      return std::vector<unsigned char>(b, b + n);
    };
    p.structures = bytes(Structures, sizeof Structures);
    p.modelState = bytes(&ModelState, sizeof ModelState);
    p.atoms = bytes(inat[0], sizeof(InputAtom) * ModelState.InputAtomCapacity);
    p.dataSets = bytes(&ProgramState.DataSets, sizeof ProgramState.DataSets);
    p.dataFilePath = ProgramState.DataFilePath;
    p.dataFileName = ProgramState.DataFileName;
    p.modified = ProgramState.ModifiedFlag;
    return p;
  }
  bool operator==(const ModelPicture& o) const {
    return structures == o.structures && modelState == o.modelState && atoms == o.atoms &&
           dataSets == o.dataSets && dataFilePath == o.dataFilePath &&
           dataFileName == o.dataFileName && modified == o.modified;
  }
};

class ReaderProtocolTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
    kx::CopyToField(ProgramState.DataFolder, dir.path());
    SetImportReader(kTestCode, &ImportTestFormat);
    // Tests compare the number of times the cursor was turned on and off, which would prove little
    // if it never showed.
    MainWindow = &mainWindowStandIn;  // the busy cursor shows only with a main window
  }

  // The structure the user has before the import: quartz-like, three atoms,
  // a title, a data file name and a transformed structure with atoms.
  void MakeUsersStructure() {
    // Clears structure 0 and the atoms before they are filled by hand.
    ResetStructureForImport(1);
    StructureRecord& s = Structures[0];
    s.Cell[0] = s.Cell[1] = 4.913;
    s.Cell[2] = 5.405;
    kx::CopyToField(s.HMSymbol, "P 32 2 1");
    kx::CopyToField(s.OperatorLines[0], "X,Y,Z; ");
    s.LineCount = 1;
    kx::CopyToField(ModelState.Title, "quartz");
    const char* labels[] = {"Si1", "O1", "O2"};
    for (int i = 0; i < 3; ++i) {
      InputAtom a{};
      kx::CopyToField(a.Label, labels[i]);
      // Positions 0.1, 0.2 and 0.3 keep the atoms distinct, so a changed order would show.
      a.Position[0] = 0.1 * (i + 1);
      a.OccupantCount = 1;
      a.Occupants[0].Occupancy = 1.0;
      ASSERT_EQ(1, AddImportedAtom(a, labels[i], ""));
    }
    // The second structure and the transformed count are set directly, without real transformed
    // atoms behind them. They are there to reveal an import that clears them and does not put them
    // back.
    kx::CopyToField(Structures[1].HMSymbol, "C 2/c");
    ModelState.TransformedAtomCount = 7;
    kx::CopyToField(ProgramState.DataFilePath, "/work/quartz.kxo");
    kx::CopyToField(ProgramState.DataFileName, "quartz.kxo");
    kx::CopyToField(ProgramState.DataSets.ImportPath, "/work/quartz.cif");
    ProgramState.ModifiedFlag = 1;
  }

  kxtest::TempDir dir;
  // Its address serves as a non-null window handle; the value is not used.
  int mainWindowStandIn = 0;
};

TEST_F(ReaderProtocolTest, CodesWithoutAReaderReturnZeroWithoutAnyDialog) {
  // Removes the reader that SetUp registered as well, so no code has one.
  ResetImportReaders();
  for (int32_t code : {17, 23, 24, 25, 26, 27, 40, -1}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(0, DispatchImport(code));
  }
  // Together the three lists show that nothing was asked of the user or told to them.
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_TRUE(seam.fileRequests.empty());
  EXPECT_TRUE(seam.dialogs.empty());
}

TEST_F(ReaderProtocolTest, AnImportRunsOptionsFileChoiceResetParseAndFinishInThisOrder) {
  MakeUsersStructure();
  const std::string path = dir.Write("salt.cif",
                                     "! a comment\n"
                                     "cell 5.64 5.64 5.64 90 90 90\n"
                                     "atom Na1 0 0 0\n"
                                     "atom Cl1 0.5 0.5 0.5\n");
  // The 1 accepts the options dialog; a 0 in its place is Cancel, as in the test of cancelled
  // imports.
  seam.ExpectDialog("IMPGEN", 1);
  seam.ExpectOpenFile(path);
  EXPECT_EQ(1, DispatchImport(kTestCode));

  ASSERT_EQ(1u, seam.fileRequests.size());
  EXPECT_EQ("Import CIF File", seam.fileRequests[0].title);
  // A find result of 0 means that the filter begins with this text; what follows it is left open.
  EXPECT_EQ(0u, seam.fileRequests[0].filter.find("CIF files (*.cif)|*.cif;"));
  EXPECT_EQ(kTestCode, ProgramState.FormatCode);
  EXPECT_EQ(path, ImportPath());
  EXPECT_EQ(nullptr, ImportFile);
  EXPECT_EQ(0, ModelState.CurrentSet);
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_STREQ("Na1", inat[0][0].Label);
  EXPECT_STREQ("Cl1", inat[0][1].Label);
  EXPECT_DOUBLE_EQ(5.64, Structures[0].Cell[0]);
  // The reader supplied its own operators; its two lines have replaced the single one of the
  // user's structure.
  EXPECT_EQ(4, Structures[0].SymmetryOption);
  EXPECT_EQ(2, Structures[0].LineCount);
  EXPECT_GE(seam.busyOn, 1);
  // At least one switch on, and each matched by a switch off, so the busy cursor does not stay
  // behind.
  EXPECT_EQ(seam.busyOn, seam.busyOff);
}

TEST_F(ReaderProtocolTest, AFileOfSeveralDataSetsReadsTheOneChosen) {
  const std::string path = dir.Write("three.cif",
                                     "data_alpha\ncell 3 3 3 90 90 90\natom A1 0 0 0\n"
                                     "data_beta\ncell 4 4 4 90 90 90\natom B1 0 0 0\natom B2 .5 .5 .5\n"
                                     "data_gamma_with_a_name_longer_than_the_list_keeps\n"
                                     "cell 5 5 5 90 90 90\natom G1 0 0 0\n");
  std::vector<std::string> shown;
  std::string fileLabel;
  // Stands in for the chooser: it records what the user would see, picks the second set and
  // returns 1 to accept.
  kx::RegisterDialog(kx::kDataSetDialog, [&](kx::DataSetChooserMembers& m, kx::WindowHandle) {
    shown = m.Lines;
    fileLabel = m.FileLabel;
    m.Chosen = 2;
    return 1;
  });
  seam.ExpectDialog("IMPGEN", 1);
  seam.ExpectOpenFile(path);
  EXPECT_EQ(1, DispatchImport(kTestCode));

  // The list keeps 31 characters of a name, so the third one ends at "than_t".
  const std::vector<std::string> expected = {"  1   alpha", "  2   beta",
                                             "  3   gamma_with_a_name_longer_than_t"};
  EXPECT_EQ(expected, shown);
  EXPECT_EQ("File: " + path, fileLabel);
  // Both atoms of beta and nothing from its neighbours: A1 comes before the chosen set and G1
  // after it.
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_STREQ("B1", inat[0][0].Label);
  EXPECT_DOUBLE_EQ(4.0, Structures[0].Cell[0]);
  EXPECT_EQ(seam.busyOn, seam.busyOff);
}

TEST_F(ReaderProtocolTest, AFileOfOneDataSetShowsNoChooser) {
  const std::string path = dir.Write("one.cif", "data_only\ncell 3 3 3 90 90 90\natom A1 0 0 0\n");
  // The script holds no answer for CIF_LIST, because a single set is taken without asking.
  seam.ExpectDialog("IMPGEN", 1);
  seam.ExpectOpenFile(path);
  EXPECT_EQ(1, DispatchImport(kTestCode));
  EXPECT_EQ(1, ModelState.InputAtomCount);
}

// Cancel or failure at each step ends the import with 0 and leaves the
// user's structure, atoms, settings and file names exactly as they were.
TEST_F(ReaderProtocolTest, ACancelledOrFailedImportLeavesTheModelAsItWas) {
  const std::string several = dir.Write("several.cif",
                                        "data_a\ncell 3 3 3 90 90 90\natom A1 0 0 0\n"
                                        "data_b\natom B1 0 0 0\n");
  const std::string failing = dir.Write("failing.cif",
                                        "cell 3 3 3 90 90 90\n"
                                        "atom A1 0 0 0\natom A2 .5 0 0\natom A3 0 .5 0\n"
                                        "atom A4 0 0 .5\natom A5 .5 .5 0\natom A6 .5 0 .5\n"
                                        "fail\n");
  const std::string missing = dir.File("missing.cif");
  struct Case {
    const char* what;
    // A std::function and not a plain pointer, because some scripts capture the file paths above.
    std::function<void(kxtest::ScriptedSeam&)> script;
    // The atom count the reader asks to have reserved. With 2, the six atoms of the failing file
    // force the array to grow before the import is given up.
    int reserve;
  };
  const Case cases[] = {
      {"Cancel at the options dialog", [](kxtest::ScriptedSeam& s) { s.ExpectDialog("IMPGEN", 0); }, 20},
      {"Cancel at the file dialog",
       [](kxtest::ScriptedSeam& s) {
         s.ExpectDialog("IMPGEN", 1);
         s.ExpectOpenFile("");
       }, 20},
      {"Cancel at the data-set chooser",
       [&](kxtest::ScriptedSeam& s) {
         s.ExpectDialog("IMPGEN", 1);
         s.ExpectOpenFile(several);
         s.ExpectDialog("CIF_LIST", 0);
       }, 20},
      {"a file that cannot be opened",
       [&](kxtest::ScriptedSeam& s) {
         s.ExpectDialog("IMPGEN", 1);
         s.ExpectOpenFile(missing);
         s.ExpectMessage("File open failed", "Message");
       }, 20},
      // The reader grows the atom array before it gives up (reserve 2).
      {"a reader that fails half-way",
       [&](kxtest::ScriptedSeam& s) {
         s.ExpectDialog("IMPGEN", 1);
         s.ExpectOpenFile(failing);
       }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Repeats the work of SetUp, so that no case starts from what the one before it left.
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    kx::CopyToField(ProgramState.DataFolder, dir.path());
    MainWindow = &mainWindowStandIn;
    MakeUsersStructure();
    const int reserve = c.reserve;
    // The reader is registered as a function without captures, so the reserve has to reach it
    // through a static variable.
    static int reserveNow;
    reserveNow = reserve;
    SetImportReader(kTestCode, [](const char* fileName) {
      ReaderSteps steps;
      steps.Code = kTestCode;
      steps.ReserveAtoms = reserveNow;
      return RunReaderProtocol(steps, fileName, ParseTestFormat);
    });
    // Taken after the user's structure is complete and before the import begins. The picture
    // includes the atom capacity, so a grown array must be given back as well.
    const ModelPicture before = ModelPicture::Take();
    c.script(seam);
    EXPECT_EQ(0, DispatchImport(kTestCode));
    // All scripted answers must have been used, which shows that the import got as far as the step
    // the case is about.
    seam.VerifyDone();
    EXPECT_TRUE(before == ModelPicture::Take());
    // The comparison above covers these values already; checked singly, they tell which part was
    // lost.
    EXPECT_EQ(3, ModelState.InputAtomCount);
    EXPECT_STREQ("O2", inat[0][2].Label);
    EXPECT_STREQ("P 32 2 1", Structures[0].HMSymbol);
    EXPECT_STREQ("/work/quartz.kxo", ProgramState.DataFilePath);
    EXPECT_EQ(nullptr, ImportFile);
    EXPECT_EQ(seam.busyOn, seam.busyOff);
  }
}

TEST_F(ReaderProtocolTest, AGivenFileIsReadWithoutOptionsOrFileDialog) {
  const std::string path = dir.Write("given.cif", "cell 3 3 3 90 90 90\natom A1 0 0 0\n");
  // Called directly with a path and with nothing scripted for the options or file dialog.
  EXPECT_EQ(1, ImportTestFormat(path.c_str()));
  EXPECT_EQ(path, ImportPath());
  EXPECT_EQ(1, ModelState.InputAtomCount);

  seam.ExpectMessage("File open failed", "Message");
  EXPECT_EQ(0, ImportTestFormat(dir.File("nothing-here.cif").c_str()));
  // The failed call must leave both the path and the atom of the import before it.
  EXPECT_EQ(path, ImportPath());
  EXPECT_EQ(1, ModelState.InputAtomCount);

  // What is no file at all: a device that never ends, a folder.
  for (const std::string& odd : {std::string("/dev/zero"), dir.File("")}) {
    SCOPED_TRACE(odd);
    seam.ExpectMessage("File open failed", "Message");
    EXPECT_EQ(0, ImportTestFormat(odd.c_str()));
    // Checked in each round, so one message cannot stand for both files.
    seam.VerifyDone();
    EXPECT_EQ(1, ModelState.InputAtomCount);
  }
}

TEST_F(ReaderProtocolTest, TheHeaderStartsZeroedWithTheReadersCentreOption) {
  const std::string path = dir.Write("h.cif", "atom A1 0 0 0\n");
  for (int32_t centre : {0, 1}) {
    SCOPED_TRACE(centre);
    ImportHeader seen{};
    // A value the reader must overwrite: if the parse function never ran, the 99 would make the
    // comparison below fail.
    seen.ITNumber = 99;
    ReaderSteps steps;
    steps.Code = kImportShelx;
    steps.ResetMode = 2;
    steps.HeaderCentreOption = centre;
    // The parse function adds no atom, cell or symmetry, so the finish reports all three in this
    // order. The import still counts as done and returns 1.
    seam.ExpectMessage("No atoms found in import file", "Message");
    seam.ExpectMessage("Unit-cell not found - Cartesian axes will be used", "Message");
    seam.ExpectMessage("Insufficient information to assign symmetry - default P1 will be used",
                       "Message");
    EXPECT_EQ(1, RunReaderProtocol(steps, path.c_str(), [&](ReaderContext& c) {
      seen = c.header;
      // The reset of mode 2 has put in the identity line.
      EXPECT_EQ(1, Structures[0].LineCount);
      EXPECT_EQ(c.file, ImportFile);
      return 1;
    }));
    ImportHeader expected{};
    expected.CentreOption = centre;
    // Compares the whole header as bytes, so any field other than CentreOption that does not start
    // at zero fails the test.
    EXPECT_EQ(0, std::memcmp(&expected, &seen, sizeof seen));
    // The code comes from the steps; the reader registered under kTestCode plays no part here.
    EXPECT_EQ(kImportShelx, ProgramState.FormatCode);
  }
}

}  // namespace
