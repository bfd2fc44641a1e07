/*
 * Drives the file selectors through a scripted seam: each test queues the answer the user would
 * give, calls ChooseFileName, NavOpenFile or NavSaveFile, then inspects the recorded request.
 * Opening starts in ProgramState.DataFolder, while saving through ChooseFileName starts in
 * DialogPath. A data folder that is missing is replaced by the samples folder under the program
 * folder. An empty answer stands for Cancel and leaves the caller's path untouched. The selectors
 * can change the process's working directory, so the fixture restores it after each test.
 */
#include "app/base/file_dialogs.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "tests/support/kx_test.h"
#include "app/base/output_settings.h"

namespace {

using kxtest::KxTest;
using kxtest::TempDir;

// Gives an empty string when getcwd fails, for instance because the path does not fit PATH_MAX.
std::string WorkingDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

class FileDialogTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    startDirectory_ = WorkingDirectory();
  }
  void TearDown() override {
    // Reported as a failure because the working directory belongs to the whole process: later
    // tests would otherwise start in a folder this test left behind.
    if (chdir(startDirectory_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << startDirectory_;
    KxTest::TearDown();
  }
  // Copies the terminating zero too, so the text must be shorter than the field. A failed
  // ASSERT_LT returns from this helper only; the calling test goes on with the field unchanged.
  static void SetField(char* field, std::size_t size, const std::string& text) {
    ASSERT_LT(text.size(), size);
    std::memcpy(field, text.c_str(), text.size() + 1);
  }
  // Resolves symbolic links, so two spellings of one folder compare equal when the temporary
  // folder is reached through a link. The path must exist, or canonical throws.
  static std::string Canonical(const std::string& path) {
    return std::filesystem::canonical(path).string();
  }

 private:
  std::string startDirectory_;
};

TEST_F(FileDialogTest, PatternsMatchTheExtensionInAnyCase) {
  struct Case { const char* extension; const char* patterns; };
  // Each letter becomes a bracket pair and a digit stays as it is, so "x1" gives "*.[xX]1". An
  // extension without letters needs no second pattern, and an empty one matches every file.
  const Case cases[] = {
      {"cif", "*.cif;*.[cC][iI][fF]"},
      {"INS", "*.INS;*.[iI][nN][sS]"},
      {"x1", "*.x1;*.[xX]1"},
      {"123", "*.123"},
      {"", "*"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.patterns, AnyCasePatterns(c.extension)) << c.extension;
}

TEST_F(FileDialogTest, SavingAsksForANameWithTheFormatsFilterAndTheOverwriteQuestion) {
  struct Case { const char* extension; const char* label; const char* filter; const char* name; };
  const Case cases[] = {
      {"ins", "SHELX (.ins) Files", "SHELX (.ins) Files (*.ins)|*.ins;*.[iI][nN][sS]",
       "untitled.ins"},
      {"cif", "CIF Files", "CIF Files (*.cif)|*.cif;*.[cC][iI][fF]", "untitled.cif"},
  };
  ProgramState.DialogPath = "/home/user/structures";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    // Empties the recorded requests, so that fileRequests[0] below belongs to this case and not to
    // the one before.
    seam.Clear();
    seam.ExpectSaveFile("/home/user/structures/quartz." + std::string(c.extension));
    std::string path;
    EXPECT_TRUE(ChooseFileName(1, "Write a File", c.extension, c.label, path));
    EXPECT_EQ("/home/user/structures/quartz." + std::string(c.extension), path);
    ASSERT_EQ(1u, seam.fileRequests.size());
    const kx::FileRequest& r = seam.fileRequests[0];
    EXPECT_TRUE(r.save);
    EXPECT_EQ("Write a File", r.title);
    EXPECT_EQ("/home/user/structures", r.folder);
    EXPECT_EQ(c.name, r.defaultName);
    EXPECT_EQ(c.filter, r.filter);
    EXPECT_TRUE(r.overwritePrompt);
    EXPECT_EQ(nullptr, r.parent);
  }
  // The folder of the chosen file is the same as the starting folder here, and saving leaves
  // DialogPath at it.
  EXPECT_EQ("/home/user/structures", ProgramState.DialogPath);
}

TEST_F(FileDialogTest, OpeningOffersTheFormatTextAndAllFilesWithoutOverwriteQuestion) {
  TempDir data;
  SetField(ProgramState.DataFolder, sizeof ProgramState.DataFolder, data.path());
  ProgramState.DialogPath = "/elsewhere";
  // Modes 0 and 3 both open a file and must behave alike; mode 1 is the saving one.
  for (int mode : {0, 3}) {
    SCOPED_TRACE(mode);
    seam.Clear();
    seam.ExpectOpenFile(data.File("a.CIF"));
    std::string path;
    EXPECT_TRUE(ChooseFileName(mode, "Import CIF File", "cif", "CIF files", path));
    EXPECT_EQ(data.File("a.CIF"), path);
    ASSERT_EQ(1u, seam.fileRequests.size());
    const kx::FileRequest& r = seam.fileRequests[0];
    EXPECT_FALSE(r.save);
    EXPECT_EQ("Import CIF File", r.title);
    EXPECT_EQ(data.path(), r.folder);
    EXPECT_EQ("", r.defaultName);
    EXPECT_EQ("CIF files (*.cif)|*.cif;*.[cC][iI][fF]|All TEXT files|*|All files|*", r.filter);
    EXPECT_EQ(0, r.filterIndex);
    EXPECT_FALSE(r.overwritePrompt);
  }
  // Compared in canonical form because getcwd may return the folder with its links resolved.
  EXPECT_EQ(Canonical(data.path()), Canonical(WorkingDirectory()))
      << "the data folder is the working directory";
  EXPECT_EQ(data.path(), FieldText(ProgramState.DataFolder, sizeof ProgramState.DataFolder));
  // Opening uses the data folder and leaves the starting folder for saving alone.
  EXPECT_EQ("/elsewhere", ProgramState.DialogPath);
}

TEST_F(FileDialogTest, TheDataFileOpenCommandsDialog) {
  TempDir data;
  SetField(ProgramState.DataFolder, sizeof ProgramState.DataFolder, data.path());
  seam.ExpectOpenFile(data.File("s.kxo"));
  std::string path;
  // The label passed here already ends in "(*.kxo)", whereas ChooseFileName adds the pattern
  // itself. The resulting filters have the same shape.
  EXPECT_TRUE(NavOpenFile("Open a KELVRIX Data File", "kxo", "KELVRIX data files (*.kxo)", path));
  EXPECT_EQ(data.File("s.kxo"), path);
  ASSERT_EQ(1u, seam.fileRequests.size());
  EXPECT_EQ("KELVRIX data files (*.kxo)|*.kxo;*.[kK][xX][oO]|All TEXT files|*|All files|*",
            seam.fileRequests[0].filter);
}

TEST_F(FileDialogTest, AMissingDataFolderFallsBackToTheSamplesFolder) {
  TempDir program;
  std::filesystem::create_directory(program.File("samples"));
  SetField(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, program.path());
  // The folder "removed" is never created, which is what makes the data folder count as missing.
  SetField(ProgramState.DataFolder, sizeof ProgramState.DataFolder, program.File("removed"));
  ProgramState.DialogPath = "/old/dialog/path";
  const std::string samples = program.File("samples");

  seam.ExpectOpenFile("");
  std::string path = "unchanged";
  // The fallback is stored even though the dialog is cancelled: the data folder, the dialog path
  // and the working directory all move to samples before the answer matters.
  EXPECT_FALSE(ChooseFileName(0, "Import CIF File", "cif", "CIF files", path));
  EXPECT_EQ("unchanged", path);
  ASSERT_EQ(1u, seam.fileRequests.size());
  EXPECT_EQ(samples, seam.fileRequests[0].folder);
  EXPECT_EQ(samples, FieldText(ProgramState.DataFolder, sizeof ProgramState.DataFolder));
  EXPECT_EQ(samples, ProgramState.DialogPath);
  EXPECT_EQ(Canonical(samples), Canonical(WorkingDirectory()));

  // The next save selector starts there too.
  seam.ExpectSaveFile("");
  EXPECT_FALSE(ChooseFileName(1, "Write a CIF File", "cif", "CIF Files", path));
  EXPECT_EQ(samples, seam.fileRequests.back().folder);

  // An empty data folder counts as missing.
  ProgramState.DataFolder[0] = '\0';
  seam.ExpectOpenFile("");
  EXPECT_FALSE(NavOpenFile("Open", "kxo", "KELVRIX data files (*.kxo)", path));
  EXPECT_EQ(samples, seam.fileRequests.back().folder);
}

TEST_F(FileDialogTest, WithoutSamplesFolderTheFallbackIsSilent) {
  TempDir program;
  SetField(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, program.path());
  SetField(ProgramState.DataFolder, sizeof ProgramState.DataFolder, program.File("removed"));
  // Taken before the call to show that a fallback folder which does not exist leaves the working
  // directory where it was, with no message.
  const std::string before = WorkingDirectory();
  seam.ExpectOpenFile(program.File("x.cif"));
  std::string path;
  EXPECT_TRUE(NavOpenFile("Open", "cif", "CIF Files (*.cif)", path));
  EXPECT_EQ(program.File("x.cif"), path);
  EXPECT_EQ(program.File("samples"), seam.fileRequests[0].folder);
  EXPECT_EQ(before, WorkingDirectory());
}

TEST_F(FileDialogTest, ASamplesFolderTooLongForTheSettingsIsRefusedWithAMessage) {
  TempDir program;
  std::string deep = program.path();
  while (deep.size() < 250) deep += "/dddddddddd";
  // Cut to exactly 250 characters, which still fits the settings field. Adding "/samples" makes
  // 258, beyond the limit of 255, so the fallback path is the one refused.
  deep = deep.substr(0, 250);
  SetField(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, deep);
  const std::string old = program.File("removed");
  SetField(ProgramState.DataFolder, sizeof ProgramState.DataFolder, old);
  seam.ExpectMessage("This path is too long for the program (at most 255 characters):\n" + deep +
                         "/samples",
                     "Message");
  seam.ExpectOpenFile("");
  std::string path;
  EXPECT_FALSE(NavOpenFile("Open", "cif", "CIF Files (*.cif)", path));
  EXPECT_EQ(old, FieldText(ProgramState.DataFolder, sizeof ProgramState.DataFolder))
      << "the setting is not cut";
  // The dialog is still offered the long path; the limit concerns the fixed field it would be
  // stored in.
  EXPECT_EQ(deep + "/samples", seam.fileRequests[0].folder);
}

TEST_F(FileDialogTest, PathsGoIntoFixedFieldsWholeOrNotAtAll) {
  // Eight bytes hold seven characters and the terminating zero. "/a/b/cd" has seven and fits;
  // "/a/b/cde" has eight and is refused, leaving the earlier path in place.
  char field[8] = "old";
  EXPECT_TRUE(StorePathInField(field, sizeof field, "/a/b/cd"));
  EXPECT_STREQ("/a/b/cd", field);
  seam.ExpectMessage("This path is too long for the program (at most 7 characters):\n/a/b/cde",
                     "Message");
  EXPECT_FALSE(StorePathInField(field, sizeof field, "/a/b/cde"));
  EXPECT_STREQ("/a/b/cd", field);
  // Fills the array with no terminating zero, so FieldText has to stop at the given size instead
  // of searching for the end.
  const char unterminated[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ("abcd", FieldText(unterminated, sizeof unterminated));
}

TEST_F(FileDialogTest, TheFilterPickedLastIsOfferedFirstNextTime) {
  TempDir data;
  SetField(ProgramState.DataFolder, sizeof ProgramState.DataFolder, data.path());
  std::string path;
  // The second argument is the filter index the user leaves selected; 2 is "All files", counted
  // from zero.
  seam.ExpectOpenFile(data.File("notes.txt"), 2);
  EXPECT_TRUE(ChooseFileName(0, "Import CIF File", "cif", "CIF files", path));
  EXPECT_EQ(2, NavFilterChoice);

  seam.ExpectOpenFile("", 1);  // picked "All TEXT files", then cancelled
  EXPECT_FALSE(ChooseFileName(0, "Import SHELX File", "ins", "SHELX files", path));
  // The choice is shared between formats: index 2, picked while importing a CIF file, is offered
  // for the SHELX import.
  EXPECT_EQ(2, seam.fileRequests[1].filterIndex);
  EXPECT_EQ(1, NavFilterChoice);

  seam.ExpectOpenFile(data.File("a.ins"), 7);  // an index the dialog does not have
  EXPECT_TRUE(ChooseFileName(0, "Import SHELX File", "ins", "SHELX files", path));
  EXPECT_EQ(1, seam.fileRequests[2].filterIndex);
  // Index 7 is outside the three filters 0 to 2, so the stored choice stays 1 although the file
  // itself is accepted.
  EXPECT_EQ(1, NavFilterChoice);
}

// A seam whose file dialog disturbs the output working values, as drawing
// behind the dialog may.
class DisturbingSeam : public kxtest::ScriptedSeam {
 public:
  // Overwrites the working values before the scripted answer is returned, so the caller finds them
  // changed whether the user chose a file or cancelled. The numbers 91 to 99.5 differ from the
  // test's starting values, which shows field by field what was put back.
  kx::FileAnswer ChooseFile(const kx::FileRequest& request) override {
    GraphicsOutputSettings& o = OutputSettings;
    o.MonochromeDrawing = 91;
    o.OutputDevice = 92;
    o.OutputPath = 93;
    o.OutputInts[0] = 94;
    o.OutputInts[1] = 95;
    o.DrawingResolution = 96.5;
    o.OutputScale = 97.5;
    o.BandScale[0] = 98.5;
    o.BandScale[1] = 99.5;
    return ScriptedSeam::ChooseFile(request);
  }
};

TEST_F(FileDialogTest, AChosenFilePutsBackTheOutputWorkingValuesACancelDoesNot) {
  GraphicsOutputSettings& o = OutputSettings;
  o.MonochromeDrawing = 1;
  o.OutputDevice = 2;
  o.OutputPath = 3;
  o.OutputInts[0] = 4;
  o.OutputInts[1] = 5;
  o.DrawingResolution = 72.0;
  o.OutputScale = 1.25;
  o.BandScale[0] = 0.5;
  o.BandScale[1] = 0.75;
  // Not among the values the seam disturbs; it is checked at the end to show that restoring leaves
  // other settings alone.
  o.LastOutputDevice = 7;
  DisturbingSeam disturbing;
  // From here the dialogs go to this local seam, so its own expectations must be used and verified
  // instead of the fixture's.
  kx::SetUserSeam(&disturbing);

  disturbing.ExpectSaveFile("/tmp/x.cif");
  std::string path;
  EXPECT_TRUE(ChooseFileName(1, "Write a CIF File", "cif", "CIF Files", path));
  EXPECT_EQ(1, o.MonochromeDrawing);
  EXPECT_EQ(2, o.OutputDevice);
  EXPECT_EQ(3, o.OutputPath);
  EXPECT_EQ(4, o.OutputInts[0]);
  EXPECT_EQ(5, o.OutputInts[1]);
  EXPECT_EQ(72.0, o.DrawingResolution);
  EXPECT_EQ(1.25, o.OutputScale);
  EXPECT_EQ(0.5, o.BandScale[0]);
  EXPECT_EQ(0.75, o.BandScale[1]);

  // The values were restored after the first dialog, so the 91 and 99.5 found below come from this
  // cancelled one.
  disturbing.ExpectSaveFile("");
  path = "kept";
  EXPECT_FALSE(ChooseFileName(1, "Write a CIF File", "cif", "CIF Files", path));
  EXPECT_EQ("kept", path);
  EXPECT_EQ(91, o.MonochromeDrawing);
  EXPECT_EQ(99.5, o.BandScale[1]);
  EXPECT_EQ(7, o.LastOutputDevice) << "other output settings are not touched";
  disturbing.VerifyDone();
  // The local seam ends with this function, so the fixture's seam must be installed again before
  // that pointer dangles.
  kx::SetUserSeam(&seam);
}

TEST_F(FileDialogTest, ThePictureSaveDialogStartsInTheGivenFolderWithTheDefaultName) {
  seam.ExpectSaveFile("/pictures/pattern.pict");
  std::string path;
  // Takes its starting folder as an argument, so neither DialogPath nor the data folder needs to
  // be set here.
  EXPECT_TRUE(NavSaveFile("Write a PICT File", "/pictures", "untitled.pict", path));
  EXPECT_EQ("/pictures/pattern.pict", path);
  ASSERT_EQ(1u, seam.fileRequests.size());
  const kx::FileRequest& r = seam.fileRequests[0];
  EXPECT_TRUE(r.save);
  EXPECT_EQ("Write a PICT File", r.title);
  EXPECT_EQ("/pictures", r.folder);
  EXPECT_EQ("untitled.pict", r.defaultName);
  EXPECT_TRUE(r.overwritePrompt);

  seam.ExpectSaveFile("");
  path = "kept";
  EXPECT_FALSE(NavSaveFile("Write a PICT File", "/pictures", "untitled.pict", path));
  EXPECT_EQ("kept", path);
}

}  // namespace
