#include <cstring>
#include <string>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "formats/export_framework.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

class ExportFrameworkTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
  }

  // Registers a stand-in for the dialog that records what it was shown and
  // plays the user's choice.
  void PlayDialog(int result, std::function<void(kx::ExportDialogMembers&)> user = {}) {
    // The result and the user callback are captured by value because the dialog runs only later,
    // inside RunExportDialog, when PlayDialog has returned.
    kx::RegisterDialog(kx::kExportDialog,
                       [this, result, user](kx::ExportDialogMembers& m, kx::WindowHandle) {
                         // Copied before the user's choice is applied, so shown holds what the
                         // dialog opened with and not what was picked.
                         shown = m;
                         // An empty std::function must not be called; it would throw
                         // std::bad_function_call.
                         if (user) user(m);
                         return result;
                       });
  }

  kx::ExportDialogMembers shown;
};

TEST_F(ExportFrameworkTest, TheDialogOpensOnTheTransformedStructureOnlyWhenItHasAtoms) {
  ProgramState.FormatCode = kExportShelx;
  // The third value comes back as ConvertMode 2; the other three fields are all 1.
  ModelState.ExportOptions = {1, 1, 2, 1};
  for (int transformed : {0, 5}) {
    SCOPED_TRACE(transformed);
    ModelState.TransformedAtomCount = transformed;
    PlayDialog(1);
    // The first argument 0 leaves out the space-group symbol check. With 5 transformed atoms the
    // dialog opens on structure 1, and OK without changes returns that 1.
    EXPECT_EQ(transformed ? 1 : 0, RunExportDialog(0, nullptr));
    EXPECT_EQ(transformed ? 1 : 0, shown.Structure);
    EXPECT_EQ(2, shown.ConvertMode);
    EXPECT_EQ(1, shown.AnisoPreference);
    EXPECT_EQ(1, shown.IsoPreference);
    EXPECT_TRUE(shown.RemoveMultipleOccupancies);
    EXPECT_EQ("SHELX-93 files support U iso and U aniso", shown.SupportText);
  }
}

TEST_F(ExportFrameworkTest, OkStoresTheOptionsAndCancelRefusalOrNoDialogStoreNothing) {
  ProgramState.FormatCode = kExportCif;
  ModelState.TransformedAtomCount = 0;
  auto choose = [](int structure) {
    return [structure](kx::ExportDialogMembers& m) {
      m.Structure = structure;
      m.ConvertMode = 3;
      m.AnisoPreference = 1;
      m.IsoPreference = 1;
      m.RemoveMultipleOccupancies = true;
    };
  };
  // Taken before any dialog runs, as the reference for the refused attempts below.
  const ExportOptionsRecord factory = ModelState.ExportOptions;

  PlayDialog(0, choose(0));  // Cancel
  EXPECT_EQ(-1, RunExportDialog(1, nullptr));
  PlayDialog(-1, choose(0));  // the dialog could not be created: no export
  EXPECT_EQ(-1, RunExportDialog(1, nullptr));
  // The dialog ends with OK here, yet structure 1 has no atoms, so the result is still -1 after
  // the message.
  PlayDialog(1, choose(1));  // transformed chosen without transformed atoms
  seam.ExpectMessage("No atoms in New cell - must Transform", "Message");
  EXPECT_EQ(-1, RunExportDialog(1, nullptr));
  EXPECT_EQ(0, std::memcmp(&factory, &ModelState.ExportOptions, sizeof factory));

  kx::RegisterDialog(kx::kExportDialog, nullptr);  // no dialog at all
  seam.ExpectRealDialog("EXPORT");
  EXPECT_EQ(-1, RunExportDialog(1, nullptr));

  // The same choices as in the refused attempts, now accepted: this shows that the -1 results
  // above, not the values, kept the options from being stored.
  PlayDialog(1, choose(0));
  EXPECT_EQ(0, RunExportDialog(1, nullptr));
  EXPECT_EQ(3, ModelState.ExportOptions.ConvertMode);
  EXPECT_EQ(1, ModelState.ExportOptions.AnisoPreference);
  EXPECT_EQ(1, ModelState.ExportOptions.IsoPreference);
  EXPECT_EQ(1, ModelState.ExportOptions.RemoveMultipleOccupancies);
}

TEST_F(ExportFrameworkTest, APlaceholderSymbolBringsTheDeriveQuestionWhenTheFormatChecksIt) {
  const std::string question =
      "The H-M space-group symbol is '%s' - do you want to try to derive a valid symbol from the "
      "xyz operators?";
  auto asked = [&](const char* symbol) {
    std::string q = question;
    q.replace(q.find("%s"), 2, symbol);
    return q;
  };
  struct Case {
    const char* symbol;
    int code;
    bool asks;
  };
  // The match ignores case but needs the whole word: SHELX asks, shelxl does not, nor does an
  // empty symbol. In the four rows with shelx and false, it is the format that rules the question
  // out.
  const Case cases[] = {
      {"shelx", kExportCif, true},     {"SHELX", kExportCif, true},
      {"Custom", kExportShelx, true},  {"icsd", kExportGsas, true},
      {"ortep", kExportFreeForm, true}, {"CIF", kExportIcsdRetrieve, true},
      {"XtlView", kExportDbws, true},  {"rietan", kExportLhpm, true},
      {"shelx", kExportOrtep, false},  {"shelx", kExportRietan, false},
      {"shelx", kExportFullProf, false}, {"shelx", kExportKeywordAtoms, false},
      {"P 21/c", kExportCif, false},   {"shelxl", kExportCif, false},
      {"", kExportCif, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + " " + std::to_string(c.code));
    kx::CopyToField(Structures[0].HMSymbol, c.symbol);
    ProgramState.FormatCode = c.code;
    PlayDialog(1);
    if (c.asks)
      seam.ExpectQuestion(asked(c.symbol), "", kx::MessageStyle::YesNoCancel, kx::Answer::No);
    EXPECT_EQ(0, RunExportDialog(ExportChecksSymbol(c.code) ? 1 : 0, nullptr));
    // Checked in each round, so a question that never came is reported under its own row.
    seam.VerifyDone();
  }

  // Cancel ends the export; the options stay as they were.
  kx::CopyToField(Structures[0].HMSymbol, "shelx");
  // ConvertMode is set to 2 and the dialog ends with OK, but Cancel at the question must still
  // leave the 0 from the factory defaults; options may be stored only once the question is
  // answered.
  PlayDialog(1, [](kx::ExportDialogMembers& m) { m.ConvertMode = 2; });
  seam.ExpectQuestion(asked("shelx"), "", kx::MessageStyle::YesNoCancel, kx::Answer::Cancel);
  EXPECT_EQ(-1, RunExportDialog(1, nullptr));
  EXPECT_EQ(0, ModelState.ExportOptions.ConvertMode);
}

TEST_F(ExportFrameworkTest, YesDerivesTheSymbolOfTheChosenStructureFromItsOperators) {
  // A count above zero makes the dialog open on structure 1 and lets OK accept it.
  ModelState.TransformedAtomCount = 4;
  // Starts at 0 so that the 1 expected at the end can only come from the export call.
  ModelState.CurrentSet = 0;
  StructureRecord& s = Structures[1];
  kx::CopyToField(s.HMSymbol, "shelx");
  for (int i = 0; i < 3; ++i) {
    s.Cell[i] = 5.0 + i;
    s.Cell[i + 3] = 90.0 * 3.1415927 / 180.0;
  }
  // Angles are in radians. Index 4 is the second angle, so the cell is 5, 6, 7 with 90, 100, 90
  // degrees: monoclinic with b as the unique axis, matching the screw axis along y in the second
  // operator.
  s.Cell[4] = 100.0 * 3.1415927 / 180.0;
  kx::CopyToField(s.OperatorLines[0], "X,Y,Z; ");
  kx::CopyToField(s.OperatorLines[1], "-X,1/2+Y,1/2-Z; ");
  s.LineCount = 2;
  // The two operator lines alone would give P 21, number 4. The expected number 14, P 21/c, also
  // needs an inversion centre, which comes from this option and not from the lines.
  s.CentreOption = 0;
  s.LatticeCentring = 1;
  s.SymmetryOption = 4;
  kx::CopyToField(Structures[0].HMSymbol, "shelx");  // the other structure is not looked at
  ProgramState.FormatCode = kExportShelx;
  PlayDialog(1);
  seam.ExpectQuestion(
      "The H-M space-group symbol is 'shelx' - do you want to try to derive a valid symbol from "
      "the xyz operators?",
      "", kx::MessageStyle::YesNoCancel, kx::Answer::Yes);
  EXPECT_EQ(1, RunExportDialog(1, nullptr));
  EXPECT_EQ(1, ModelState.CurrentSet);
  EXPECT_EQ(14, Structures[1].ITNumber);
  EXPECT_STRNE("shelx", Structures[1].HMSymbol);
  EXPECT_STREQ("shelx", Structures[0].HMSymbol);
}

TEST_F(ExportFrameworkTest, TheRefinementNoteAndTheSymbolCheckBelongToTheirFormats) {
  // Runs past both ends of the codes in use, so negative and unknown codes must answer false.
  for (int code = -2; code <= 30; ++code) {
    SCOPED_TRACE(code);
    // Plain numbers instead of the named constants, so renumbering a format shows up here. The two
    // sets overlap without being equal: 2 is in both, 11 only in this one, 0 only in the next.
    const bool refinement = code == 2 || code == 4 || code == 5 || code == 11 || code == 12 || code == 14;
    const bool checks = code == 0 || code == 2 || code == 3 || code == 4 || code == 5 ||
                        code == 6 || code == 7 || code == 8 || code == 12;
    EXPECT_EQ(refinement, IsRefinementExport(code));
    EXPECT_EQ(checks, ExportChecksSymbol(code));
  }
  seam.ExpectMessage(
      "Note you are exporting to a refinement program format.  Generally, Kelvrix writes only "
      "symmetry, unit-cell and atomic-coordinate information.  Files, and even lines written by "
      "Kelvrix, may need editing.",
      "Message");
  ShowRefinementExportNote();
}

TEST_F(ExportFrameworkTest, TheSupportTextNamesTheFormsOfEachFormat) {
  struct Case {
    int code;
    const char* text;
  };
  // Codes without a format, 21 and -1, give an empty text.
  const Case cases[] = {
      {0, "FreeForm (.INP) files support U/B iso and U/beta aniso"},
      {1, "CCDC FDAT files support no iso and no aniso"},
      {2, "SHELX-93 files support U iso and U aniso"},
      {3, "CIF files support U iso and U aniso"},
      {4, "DBWS files support B iso and beta aniso"},
      {5, "LHPM files support B iso and beta aniso"},
      {7, "ICSD-CAN/SND files support U/B iso and U/beta aniso"},
      {9, "ORTEP files support U/B iso and U/beta aniso"},
      {10, "XTLVIEW files support U/B iso and U/B aniso"},
      {11, "RIETAN files support B iso and beta aniso"},
      {12, "GSAS files support U iso and U aniso"},
      {14, "FULLPROF files support B iso and beta aniso"},
      {16, "QUILM files support U/B iso and U/B aniso"},
      {19, "ICSD-FINDIT files support U/B iso and U/beta aniso"},
      {20, "Kestovarnik files support no iso and no aniso"},
      {21, ""},
      {-1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, ExportSupportText(c.code)) << c.code;
}

TEST_F(ExportFrameworkTest, StarIfBlankStandsInForEmptyTexts) {
  struct Case {
    const char* text;
    const char* result;
  };
  // Only spaces and newlines count as blank; a tab is text and is kept. Text that is not blank
  // comes back unchanged, with its leading spaces and final newline.
  const Case cases[] = {
      {"", "*"},       {"   ", "*"},         {" \n \n", "*"},     {"\n", "*"},
      {"Si1", "Si1"},  {"  Si1", "  Si1"},   {" \t ", " \t "},    {"a b\n", "a b\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.result, StarIfBlank(std::string(c.text)));
    // Filled beforehand so that a missing terminator would show as trailing z characters.
    char field[8] = "zzzzzzz";
    StarIfBlank(field, c.text);
    EXPECT_STREQ(c.result, field);
  }
  // Room for three characters and the terminator, hence abc from the eight letters.
  char small[4];
  StarIfBlank(small, "abcdefgh");  // cut to the field, never past it
  EXPECT_STREQ("abc", small);
  StarIfBlank(small, nullptr);
  EXPECT_STREQ("*", small);
}

}  // namespace
