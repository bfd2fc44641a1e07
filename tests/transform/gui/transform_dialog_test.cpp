// "Transform" on the display, driven inside its modal loop: the stored
// settings, the standard matrices, Clear, Invert Matrix, the checks on
// "Transform" and the symmetry of the new cell through the real dialogs.
#include "transform/gui/transform_dialog.h"

#include <cstring>

#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>

#include "tests/mainwin/gui/main_window_fixture.h"
#include "transform/transform_run.h"

namespace {

using kx::Answer;
using kx::MessageStyle;

wxString SymmetryLine(wxWindow& d) {
  return kxtest::Control<wxStaticText>(d, kTransformSymmetryLine)->GetLabelText();
}

// SetSelection changes the control without sending an event, so the choice event is built and sent
// by hand. ProcessWindowEvent returns after the handler has finished, including any question it
// asks, so that question must be expected before this call.
void PickStandard(wxWindow& d, int index) {
  auto* choice = kxtest::Control<wxChoice>(d, kTransformStandardChoice);
  choice->SetSelection(index);
  wxCommandEvent event(wxEVT_CHOICE, kTransformStandardChoice);
  event.SetEventObject(choice);
  event.SetInt(index);
  choice->ProcessWindowEvent(event);
}

// Comparing numbers instead of text keeps the tests independent of how a field formats its value.
// ToCDouble reads a decimal point whatever the locale.
double FieldValue(wxWindow& d, int id) {
  double v = 0;
  kxtest::FieldText(d, id).ToCDouble(&v);
  return v;
}

// Unlike a registry-driven test, this fixture builds the dialog itself and plays the callback
// inside its modal loop. Choosing a standard matrix, Invert and Clear change ModelState at once,
// while typed fields are stored when "Transform" is accepted, so the tests look at both the
// controls and the global state, during the run and after it.
class TransformDialogTest : public kxtest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The listing takes its name from this path: t.kxo leads to the t.kxd that the first test
    // reads.
    std::strcpy(ProgramState.DataFilePath, dir.File("t.kxo").c_str());
    ApplyStandardMatrix(0);
    ModelState.ApplyTo = 1;
    const double d = ProgramState.MathConstants.DegToRad;
    // The cell record holds its angles in radians, hence the factor on the last three values.
    const double cell[6] = {4, 4, 4, 90 * d, 90 * d, 90 * d};
    std::memcpy(Structures[0].Cell, cell, sizeof cell);
    MakeAtoms(1, 2);
  }
  // Returns the dialog's result, which is 1 after an accepted "Transform" and 0 after Cancel. The
  // dialog is a local object, so nothing of it may be used once Run returns; checks on its
  // controls belong in the callback.
  int Run(const std::function<void(CTransform&)>& user) {
    CTransform dialog;
    seam.ExpectRealDialog(kTransformDialogName);
    return kxtest::RunModal(
        dialog, [&] { return ShowTransformDialog(dialog, StartWindow); }, [&] { user(dialog); });
  }
  kxtest::TempDir dir;
};

TEST_F(TransformDialogTest, TransformStoresTheFieldsWithTheirChecks) {
  // A value other than -1 is set first so that the change made by opening the dialog can be seen.
  ModelState.NewCellSymmetry = 0;
  EXPECT_EQ(1, Run([this](CTransform& d) {
    EXPECT_EQ("Transform", d.GetTitle());
    EXPECT_EQ(-1, ModelState.NewCellSymmetry) << "opening stores -1";
    EXPECT_EQ("6", kxtest::FieldText(d, kTransformDecimalsField));
    EXPECT_EQ(wxNOT_FOUND, kxtest::Control<wxChoice>(d, kTransformStandardChoice)->GetSelection());
    kxtest::SetFieldText(d, kTransformDecimalsField, "3");
    // Column 0 is invalid, but it only brings a message and a reset to 1 2 3; the dialog still
    // closes. The tolerance of 0 is replaced by 1e-5 with no message at all.
    kxtest::SetFieldText(d, kTransformFirstColumnField, "0");
    kxtest::SetFieldText(d, kTransformToleranceField, "0");
    seam.ExpectMessage("Invalid column(s) for indices - reset to 1 2 3", "Message");
    EXPECT_TRUE(kxtest::PressOk(d));
  }));
  seam.VerifyDone();
  // The 3 typed as the number of decimals ends up as the precision in both format strings.
  EXPECT_STREQ("%7.3f", ModelState.NumberFormat);
  EXPECT_STREQ(" %7.3f", ModelState.SpacedNumberFormat);
  EXPECT_EQ(1, ModelState.HklColumns[0]);
  EXPECT_EQ(1e-5, ModelState.TransformTolerance);
  EXPECT_NE(std::string::npos, kxtest::ReadWholeFile(dir.File("t.kxd")).find("Transforming input atoms only"));
}

TEST_F(TransformDialogTest, AStandardMatrixRevertsTypedValuesAndCancelKeepsThem) {
  // The stored 0.4 and the typed 0.9 differ, so the field shows whether it was left alone or
  // reloaded.
  ModelState.TransformTolerance = 0.4;
  EXPECT_EQ(0, Run([this](CTransform& d) {
    kxtest::SetFieldText(d, kTransformToleranceField, "0.9");
    seam.ExpectQuestion("Do you want to replace the current matrix with F -> P          ?", "",
                        MessageStyle::OkCancel, Answer::Cancel);
    // Answering Cancel leaves both the matrix and the typed tolerance as they were.
    PickStandard(d, 7);
    EXPECT_EQ(1.0, FieldValue(d, kTransformFirstMatrixField));
    EXPECT_EQ(0.9, FieldValue(d, kTransformToleranceField));
    seam.ExpectQuestion("Do you want to replace the current matrix with F -> P          ?", "",
                        MessageStyle::OkCancel, Answer::Ok);
    // Answering Ok stores the matrix and refills the fields from the stored values, which discards
    // the typed 0.9. The choice then returns to no selection.
    PickStandard(d, 7);
    const double fp[9] = {0, 0.5, 0.5, 0.5, 0, 0.5, 0.5, 0.5, 0};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(fp[k], FieldValue(d, kTransformFirstMatrixField + k)) << k;
    EXPECT_EQ(0.4, FieldValue(d, kTransformToleranceField)) << "the typed tolerance reverts";
    EXPECT_EQ(wxNOT_FOUND, kxtest::Control<wxChoice>(d, kTransformStandardChoice)->GetSelection());
    kxtest::PressCancel(d);
  }));
  // Cancel closes the dialog without undoing the matrix, because it was stored when the question
  // was answered.
  EXPECT_EQ(0.5, ModelState.TransformMatrix[0][1]) << "what the choice stored stays";
}

TEST_F(TransformDialogTest, ClearInvertAndAPostTranslationOutOfRange) {
  Structures[0].SymmetryOption = 1;
  std::strcpy(Structures[0].HMSymbol, "F m -3 m");
  // Standard matrices 1 and 2 are inverses of each other, so inverting this one must give table
  // entry 2, within rounding.
  ApplyStandardMatrix(1);
  Run([this](CTransform& d) {
    seam.ExpectQuestion(kInvertMatrixQuestion, "", MessageStyle::OkCancel, Answer::Ok);
    kxtest::PressButton(d, kTransformInvertButton);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(StandardMatrixTable[2].Rows[i][j], ModelState.TransformMatrix[i][j], 1e-9);
    // The symmetry line is blank with the inverted matrix in place and shows the space group again
    // once Clear has restored the matrix.
    EXPECT_EQ("", SymmetryLine(d));
    seam.ExpectQuestion(kClearTransformQuestion, "", MessageStyle::OkCancel, Answer::Ok);
    kxtest::PressButton(d, kTransformClearButton);
    EXPECT_EQ("Symmetry - Space group: F m -3 m", SymmetryLine(d));
    EXPECT_EQ(1.0, FieldValue(d, kTransformFirstMatrixField));
    kxtest::SetFieldText(d, kTransformFirstPostField, "1.2");
    seam.ExpectMessage("Value of 1.2 is higher than limit of 0.99999",
                       "Error retrieving number from input box");
    // A post-translation above the limit keeps the dialog open, so Cancel is needed to end the
    // modal run.
    EXPECT_FALSE(kxtest::PressOk(d));
    kxtest::PressCancel(d);
  });
}

// The symmetry of the new cell belongs to Structures[1], while Structures[0] keeps the original.
// Different symbols in the two records reveal an edit that lands in the wrong one.
TEST_F(TransformDialogTest, TransformedCellSymmetryRunsTheRealDialogsOnRecordOne) {
  Structures[1].SymmetryOption = 0;
  std::memcpy(Structures[1].Cell, Structures[0].Cell, sizeof Structures[1].Cell);
  Structures[1].CrystalSystem = 7;
  std::strcpy(Structures[0].HMSymbol, "P 1");
  Run([this](CTransform& d) {
    // Both nested dialogs run inside the button press, so their players are queued beforehand in
    // the order they open: OK on the option dialog leads to the space group dialog.
    seam.ExpectRealDialog("SYMMETRY");
    player.Expect("Symmetry Option", [](wxDialog& o) { EXPECT_TRUE(kxtest::PressOk(o)); });
    seam.ExpectRealDialog("SPACEGROUP");
    player.Expect("Space Group Symmetry", [](wxDialog& s) {
      kxtest::SetFieldText(s, 6010, "F m -3 m");
      EXPECT_TRUE(kxtest::PressOk(s));
    });
    kxtest::PressButton(d, kTransformSymmetryButton);
    // By the time the button press returns, the current set is 0, even though the symmetry was
    // entered for record 1.
    EXPECT_EQ(0, ModelState.CurrentSet);
    EXPECT_EQ("Symmetry - Space group: F m -3 m", SymmetryLine(d));
    kxtest::PressCancel(d);
  });
  seam.VerifyDone();
  // 225 is the International Tables number of F m -3 m, so the typed symbol was looked up and not
  // merely copied.
  EXPECT_EQ(225, Structures[1].ITNumber);
  EXPECT_STREQ("P 1", Structures[0].HMSymbol);
}

}  // namespace
