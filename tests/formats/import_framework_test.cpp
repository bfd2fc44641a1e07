/*
 * Checks the code the importers share: the format table with its extensions, the options and data
 * set dialogs, the file chooser, the line reader and the 3x3 inversion. State passes through
 * globals such as ProgramState and ImportFile, so the fixture sets the table and the defaults anew
 * before a test body runs. Dialogs are answered by registered callbacks that see and edit the
 * members. File choices and messages are queued on the seam before the call that uses them up.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "formats/import_framework.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

class ImportFrameworkTest : public KxTest {
 protected:
  // Tests here rewrite extensions and settings in global tables, so both are filled again per
  // test; without that a result would depend on the test run before.
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
    kx::CopyToField(ProgramState.DataFolder, dir.path());
  }
  kxtest::TempDir dir;
};

// The typed text loses its outer blanks and tabs, gets a point if it has none, and keeps at most
// three characters after the point: abcd becomes .abc. Case is kept, and blank text leaves .ins in
// place.
TEST_F(ImportFrameworkTest, TheOptionsDialogStoresTheExtensionWithItsPointCutToThreeLetters) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      {"res", ".res"}, {".RES", ".RES"}, {"abcd", ".abc"}, {".abcdef", ".abc"},
      {"x", ".x"},     {"", ".ins"},     {"   ", ".ins"}, {" res ", ".res"}, {"\t.cif", ".cif"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The table is filled again per case, so the .ins expected for blank text is the starting
    // entry and not what the case before stored.
    InitImportFormats();
    SetImportType(kImportShelx);
    kx::ImportOptionsMembers m = ImportOptionsPresets();
    EXPECT_EQ("SHELX-93", m.FormatName);
    EXPECT_EQ(".ins", m.Extension);
    m.Extension = c.typed;
    StoreImportOptions(m);
    EXPECT_EQ(c.stored, ImportFormatExtension(kImportShelx));
    EXPECT_EQ(".cif", ImportFormatExtension(kImportCif));  // other entries untouched
  }
}

TEST_F(ImportFrameworkTest, TheOptionsDialogShowsAndStoresBothChoices) {
  SetImportType(kImportCif);
  ProgramState.DataSets.SymmetrySource = 3;  // a damaged setting counts as the symbol
  ProgramState.DataSets.AtomTypeSource = 1;
  kx::ImportOptionsMembers seen;
  // The callback first copies what the dialog is shown, then edits the members as a user would;
  // returning 1 has the edits stored.
  kx::RegisterDialog(kx::kImportOptionsDialog, [&](kx::ImportOptionsMembers& m, kx::WindowHandle) {
    seen = m;
    m.Extension = "mcif";
    m.SymmetrySource = 0;
    m.AtomTypeSource = 0;
    return 1;
  });
  EXPECT_EQ(1, ShowImportOptionsDialog());
  EXPECT_EQ("CIF", seen.FormatName);
  EXPECT_EQ(".cif", seen.Extension);
  EXPECT_EQ(1, seen.SymmetrySource);
  EXPECT_EQ(1, seen.AtomTypeSource);
  EXPECT_EQ(".mci", ImportFormatExtension(kImportCif));
  EXPECT_EQ(0, ProgramState.DataSets.SymmetrySource);
  EXPECT_EQ(0, ProgramState.DataSets.AtomTypeSource);

  // Cancel, and a dialog that cannot be created, change nothing.
  for (int result : {0, -1}) {
    // The callback edits its members even though it reports 0 or -1, so the checks below show that
    // the edits are dropped and that both results come back as 0.
    kx::RegisterDialog(kx::kImportOptionsDialog,
                       [result](kx::ImportOptionsMembers& m, kx::WindowHandle) {
                         m.Extension = "zzz";
                         m.AtomTypeSource = 1;
                         return result;
                       });
    EXPECT_EQ(0, ShowImportOptionsDialog());
    EXPECT_EQ(".mci", ImportFormatExtension(kImportCif));
    EXPECT_EQ(0, ProgramState.DataSets.AtomTypeSource);
  }
  // With the callback removed, the call goes on to the real dialog, which the seam has to expect
  // by its template name.
  kx::RegisterDialog(kx::kImportOptionsDialog, nullptr);
  seam.ExpectRealDialog("IMPGEN");
  EXPECT_EQ(0, ShowImportOptionsDialog());
}

TEST_F(ImportFrameworkTest, TheFileDialogIsNamedAfterTheFormatAndAMissingFileIsReported) {
  SetImportType(kImportIcsdCansnd);
  const std::string path = dir.File("absent.cry");
  seam.ExpectOpenFile(path);
  seam.ExpectMessage("File open failed", "Message");
  EXPECT_EQ(nullptr, ChooseImportFile());
  ASSERT_EQ(1u, seam.fileRequests.size());
  EXPECT_FALSE(seam.fileRequests[0].save);
  EXPECT_EQ("Import ICSD-CAN/SND File", seam.fileRequests[0].title);
  // Position 0 pins just the start of the filter; what follows the entry of the format is left
  // open.
  EXPECT_EQ(0u, seam.fileRequests[0].filter.find("ICSD-CAN/SND files (*.cry)|*.cry;"));
  // The path is stored although opening failed, so ImportPath names the last choice and not the
  // last file opened.
  EXPECT_EQ(path, ImportPath());

  // A device is no file to import: it could be read for ever.
  seam.ExpectOpenFile("/dev/zero");
  seam.ExpectMessage("File open failed", "Message");
  EXPECT_EQ(nullptr, ChooseImportFile());

  const std::string there = dir.Write("there.cry", "x\n");
  seam.ExpectOpenFile(there);
  // The stream returned belongs to the caller, who has to close it.
  std::FILE* f = ChooseImportFile();
  ASSERT_NE(nullptr, f);
  std::fclose(f);
  EXPECT_EQ(there, ImportPath());

  // A cancel keeps the path of the last choice; choosing without opening.
  seam.ExpectOpenFile("");
  EXPECT_EQ(nullptr, ChooseImportFile());
  seam.ExpectOpenFile(path);
  // The same absent path is accepted here with no message queued, since this call takes the name
  // without opening the file.
  EXPECT_TRUE(ChooseImportFileName());
  EXPECT_EQ(path, ImportPath());
}

TEST_F(ImportFrameworkTest, TheDataSetChooserListsNumberedNamesAndReturnsTheChoice) {
  const char* names[] = {"quartz", "cristobalite", "a_name_of_exactly_thirty_one_ch"};
  // The names table counts from 1, so names[0] goes to entry 1; entry 0 and numbers past 100 give
  // an empty name.
  for (int i = 0; i < 3; ++i) kx::CopyToField(ProgramState.DataSets.Names[i + 1], names[i]);
  ProgramState.DataSets.LastIndex = 3;
  kx::CopyToField(ProgramState.DataSets.ImportPath, "/data/silica.cif");
  EXPECT_EQ("cristobalite", GetDataSetName(2));
  EXPECT_EQ("", GetDataSetName(0));
  EXPECT_EQ("", GetDataSetName(101));

  struct Case {
    int result;
    int chosen;
    int expected;
  };
  // A choice counts if the dialog returns 1 and the number lies in 1 to LastIndex, here 3. A
  // cancel with 2 chosen gives 0, and so do 0, 4 and -2 with OK.
  const Case cases[] = {{1, 3, 3}, {1, 1, 1}, {0, 2, 0}, {1, 0, 0}, {1, 4, 0}, {1, -2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    kx::DataSetChooserMembers seen;
    // The callback refers to this pass's seen and c, so it is registered anew in each pass and
    // must not run after the pass ends.
    kx::RegisterDialog(kx::kDataSetDialog, [&](kx::DataSetChooserMembers& m, kx::WindowHandle) {
      seen = m;
      m.Chosen = c.chosen;
      return c.result;
    });
    EXPECT_EQ(c.expected, SelectDataSet());
    EXPECT_EQ("File: /data/silica.cif", seen.FileLabel);
    const std::vector<std::string> lines = {"  1   quartz", "  2   cristobalite",
                                            "  3   a_name_of_exactly_thirty_one_ch"};
    EXPECT_EQ(lines, seen.Lines);
  }

  // Numbers of two digits fill the field; a hundred widens it.
  ProgramState.DataSets.LastIndex = 100;
  // A line is one blank, the number in at least two columns, three blanks and the name. Entries 10
  // and 100 have no name, so their lines end after the blanks.
  const std::vector<std::string> lines = DataSetListLines();
  ASSERT_EQ(100u, lines.size());
  EXPECT_EQ(" 10   ", lines[9]);
  EXPECT_EQ(" 100   ", lines[99]);
  ProgramState.DataSets.LastIndex = 5000;  // never past the table
  EXPECT_EQ(100u, DataSetListLines().size());
}

TEST_F(ImportFrameworkTest, ReadDataLinePassesOverCommentsAndEmptyLines) {
  const std::string longLine(200, 'x');
  const std::string path = dir.Write("data.pcr",
                                     "! comment\r\n"
                                     "\n"
                                     "     \t  \n"
                                     "   first line\r"
                                     "!x\n"
                                     "second!\n" +
                                         std::string(130, ' ') + "beyond the buffer\n" +
                                         longLine + "\n" + "last");
  // ReadDataLine takes its stream from the global ImportFile, which the test opens and has to
  // close and clear itself.
  ImportFile = std::fopen(path.c_str(), "r");
  ASSERT_NE(nullptr, ImportFile);
  char buffer[kDataLineSize];
  std::vector<std::string> got;
  while (ReadDataLine(buffer)) {
    ASSERT_LT(std::strlen(buffer), static_cast<std::size_t>(kDataLineSize));
    got.push_back(buffer);
  }
  // A lone carriage return ends a line too, so the !x after it is a comment, while the ! at the
  // end of second! is plain text. The line of 130 blanks counts as empty, because its text starts
  // past the part looked at. Ends of line come back as a newline, which is also added to the
  // unfinished last line.
  const std::vector<std::string> expected = {
      "   first line\n", "second!\n",
      // a line is looked at in its first 127 characters, and the rest of a
      // longer one is no line of its own
      std::string(127, 'x'), "last\n"};
  ASSERT_EQ(expected.size(), got.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], got[i]) << i;
  std::fclose(ImportFile);
  ImportFile = nullptr;
  // With no file set the reader reports the end instead of using the stream.
  EXPECT_EQ(0, ReadDataLine(buffer));
}

TEST_F(ImportFrameworkTest, Invert3x3InvertsInPlaceAndLeavesASingularMatrix) {
  double m[3][3] = {{2, 1, 0}, {0, 1, 3}, {1, 0, 1}};
  // The inversion overwrites m, so the product with the inverse needs this second copy.
  const double original[3][3] = {{2, 1, 0}, {0, 1, 3}, {1, 0, 1}};
  ASSERT_EQ(1, Invert3x3(m));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) sum += original[i][k] * m[k][j];
      EXPECT_NEAR(i == j ? 1.0 : 0.0, sum, 1e-12) << i << j;
    }
  }
  // The determinant is 5, so the first row is 1/5, -1/5, 3/5. A transposed result would have 0.6
  // in the second place.
  EXPECT_NEAR(0.2, m[0][0], 1e-12);  // rows stay rows
  EXPECT_NEAR(-0.2, m[0][1], 1e-12);
  EXPECT_NEAR(0.6, m[0][2], 1e-12);

  // The second row is twice the first, so the determinant is 0; the byte comparison shows that
  // nothing was written before the matrix was refused.
  double singular[3][3] = {{1, 2, 3}, {2, 4, 6}, {0, 1, 1}};
  double copy[3][3];
  std::memcpy(copy, singular, sizeof copy);
  EXPECT_EQ(0, Invert3x3(singular));
  EXPECT_EQ(0, std::memcmp(copy, singular, sizeof copy));
}

}  // namespace
