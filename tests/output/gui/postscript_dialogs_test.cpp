/*
 * Drives the PostScript settings dialog and the transfer function dialog as a user would and
 * checks what lands in the global OutputSettings. The fixture's run helpers build a dialog, script
 * its name on the seam and play a function inside the modal run. That function copies what it sees
 * into the test's variables, because the dialog is gone when the helper returns. A second seam
 * plays the transfer dialog when it is opened from within the settings dialog. The last test
 * reaches both dialogs through the registry instead.
 */
#include <wx/radiobox.h>
#include <wx/stattext.h>

#include <functional>
#include <string>

#include "app/base/dialog_registry.h"
#include "app/base/output_settings.h"
#include "app/factory_defaults.h"
#include "output/gui/postscript_settings_dialog.h"
#include "output/gui/register_output_dialogs.h"
#include "output/gui/transfer_function_dialog.h"
#include "tests/support/dialog_harness.h"

namespace {

using namespace kxtest;

constexpr char kSettingsName[] = "STR_OUTPUT_PSSET";
constexpr char kTransferName[] = "STR_TRANSFER";

// Plays `user` in the transfer dialog that the settings dialog's button
// opens: the dialog exists by the time its modal run reaches the seam.
class NestedTransferSeam : public ScriptedSeam {
 public:
  // While this is empty, a transfer dialog is handled by the ordinary script like any other.
  std::function<void(Ctransfer&)> transferUser;
  int transferRuns = 0;

  // The caller passes only a name and a function that runs the dialog, so the dialog object has to
  // be found among the open top-level windows. With more than one match the last in the list is
  // taken.
  int RunModalDialog(const std::string& name, const std::function<int()>& run) override {
    if (name != kTransferName || !transferUser) return ScriptedSeam::RunModalDialog(name, run);
    ++transferRuns;
    Ctransfer* open = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
      if (auto* transfer = dynamic_cast<Ctransfer*>(window)) open = transfer;
    }
    if (!open) {
      // Returning wxID_CANCEL after the failure lets the settings dialog carry on, so the test
      // ends with a report and does not dereference a null pointer.
      ADD_FAILURE() << "no transfer dialog";
      return wxID_CANCEL;
    }
    // `run` is the caller's own modal run, so the real dialog code decides the result while the
    // user function plays inside it.
    return RunModal(*open, run, [this, open] { transferUser(*open); });
  }
};

class PostScriptDialogsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    SetWindowAndOutputDefaults();
  }
  // Returns the editor's own result, 1 after OK and 0 after Cancel in the tests below. The dialog
  // is destroyed on return.
  int RunSettings(const std::function<void(Cpsset&)>& user) {
    Cpsset dialog;
    seam.ExpectRealDialog(kSettingsName);
    return RunModal(dialog, [&] { return EditPostScriptSettings(dialog, nullptr); },
                    [&] { user(dialog); });
  }
  int RunTransfer(const std::function<void(Ctransfer&)>& user) {
    Ctransfer dialog;
    seam.ExpectRealDialog(kTransferName);
    return RunModal(dialog, [&] { return EditTransferFunction(dialog, nullptr); },
                    [&] { user(dialog); });
  }
  static wxString Label(wxWindow& window, int id) {
    auto* label = Control<wxStaticText>(window, id);
    return label ? label->GetLabel() : wxString();
  }
  // The label in front of a field in its grid row.
  static wxString RowLabel(wxWindow& window, int fieldId) {
    // Walks the sizer's items in order and remembers the window before the field, so it relies on
    // each label being added directly ahead of its field. A field that comes first, or one
    // preceded by something other than a static text, gives an empty string.
    wxWindow* field = window.FindWindow(fieldId);
    wxSizer* grid = field ? field->GetContainingSizer() : nullptr;
    if (!grid) return wxString();
    const wxSizerItemList& items = grid->GetChildren();
    wxWindow* before = nullptr;
    for (wxSizerItem* item : items) {
      if (item->GetWindow() == field) break;
      before = item->GetWindow();
    }
    auto* label = dynamic_cast<wxStaticText*>(before);
    return label ? label->GetLabel() : wxString();
  }
  // -1 stands for a missing control, which keeps it apart from entry 0, a valid selection.
  static int Radio(wxWindow& window, int id) {
    auto* radio = Control<wxRadioBox>(window, id);
    return radio ? radio->GetSelection() : -1;
  }
  // A reference to the global settings, not a copy: what a dialog stores is visible through it at
  // once.
  GraphicsOutputSettings& o = OutputSettings;
};

TEST_F(PostScriptDialogsTest, AFreshStartShowsLinear300DotsPerInch) {
  wxString title, label, resolution, page[4];
  // Both start at -1 because 0 is the expected answer; a user function that did not run could not
  // pass by accident.
  int mode = -1, preview = -1;
  EXPECT_EQ(0, RunSettings([&](Cpsset& d) {
    title = d.GetTitle();
    label = Label(d, kPsResolutionLabelId);
    resolution = FieldText(d, kPsResolutionFieldId);
    page[0] = FieldText(d, kPsPageWidthFieldId);
    page[1] = FieldText(d, kPsPageHeightFieldId);
    page[2] = FieldText(d, kPsMarginAcrossFieldId);
    page[3] = FieldText(d, kPsMarginDownFieldId);
    mode = Radio(d, kPsTransferModeRadioId);
    preview = Radio(d, kPsPreviewColourRadioId);
    // Typed only to be thrown away: after Cancel the stored resolution must still be 300.
    SetFieldText(d, kPsResolutionFieldId, "600");
    PressCancel(d);
  }));
  EXPECT_EQ("PostScript Settings", title);
  EXPECT_EQ("Dots per in.", label);
  EXPECT_EQ("300", resolution);
  EXPECT_EQ("8.5", page[0]);
  EXPECT_EQ("11", page[1]);
  EXPECT_EQ("0.25", page[2]);
  EXPECT_EQ("0.5", page[3]);
  EXPECT_EQ(0, mode);     // Linear
  EXPECT_EQ(0, preview);  // Screen
  EXPECT_EQ(300.0, o.PostScriptResolution);  // Cancel stores nothing
}

// The typed numbers are stored without conversion, hence the exact comparisons. Neither the low
// resolution of 20 nor the negative margin is refused.
TEST_F(PostScriptDialogsTest, OkStoresEveryValueInInches) {
  EXPECT_EQ(1, RunSettings([](Cpsset& d) {
    SetFieldText(d, kPsResolutionFieldId, "20");  // accepted as it is
    SetFieldText(d, kPsPageWidthFieldId, "8.25");
    SetFieldText(d, kPsPageHeightFieldId, "11.75");
    SetFieldText(d, kPsMarginAcrossFieldId, "0.4");
    SetFieldText(d, kPsMarginDownFieldId, "-1");
    SelectRadio(d, kPsTransferModeRadioId, 1);
    SelectRadio(d, kPsPreviewColourRadioId, 1);
    PressOk(d);
  }));
  EXPECT_EQ(20.0, o.PostScriptResolution);
  EXPECT_EQ(8.25, o.PostScriptPageWidth);
  EXPECT_EQ(11.75, o.PostScriptPageHeight);
  EXPECT_EQ(0.4, o.PostScriptMarginAcross);
  EXPECT_EQ(-1.0, o.PostScriptMarginDown);
  EXPECT_EQ(1, o.PostScriptTransferMode);
  EXPECT_EQ(1, o.EpsPreviewColour);
}

// Lengths and resolution convert in opposite directions. A width of 10 inches shows as 10 x 2.54 =
// 25.4, while 254 dots per inch show as 254 / 2.54 = 100 per centimetre. On the way back 12.7 /
// 2.54 = 5 and 50 x 2.54 = 127.
TEST_F(PostScriptDialogsTest, LengthsShowInTheUserUnitAndComeBackInInches) {
  o.LengthUnitFactor = 2.54;
  o.LengthUnitIndex = 1;
  o.PostScriptResolution = 254.0;
  o.PostScriptPageWidth = 10.0;
  wxString label, resolution, width;
  EXPECT_EQ(1, RunSettings([&](Cpsset& d) {
    label = Label(d, kPsResolutionLabelId);
    resolution = FieldText(d, kPsResolutionFieldId);
    width = FieldText(d, kPsPageWidthFieldId);
    SetFieldText(d, kPsResolutionFieldId, "50");
    SetFieldText(d, kPsPageWidthFieldId, "12.7");
    PressOk(d);
  }));
  EXPECT_EQ("Dots per cm.", label);
  EXPECT_EQ("100", resolution);
  EXPECT_EQ("25.4", width);
  EXPECT_DOUBLE_EQ(127.0, o.PostScriptResolution);
  EXPECT_DOUBLE_EQ(5.0, o.PostScriptPageWidth);
}

TEST_F(PostScriptDialogsTest, TransferDialogShowsTheIdentityInItsRows) {
  // Two tables are needed because the fields drop trailing zeros and the labels keep them: the
  // ends read "0" and "1" in the fields but "0.0" and "1.0" in the labels.
  const char* const nominal[11] = {"0", "0.1", "0.2", "0.3", "0.4", "0.5",
                                   "0.6", "0.7", "0.8", "0.9", "1"};
  const char* const rows[11] = {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5",
                                "0.6", "0.7", "0.8", "0.9", "1.0"};
  wxString shown[11], labels[11], title;
  EXPECT_EQ(0, RunTransfer([&](Ctransfer& d) {
    title = d.GetTitle();
    for (int k = 0; k < 11; ++k) {
      shown[k] = FieldText(d, kTransferFieldIds[k]);
      labels[k] = RowLabel(d, kTransferFieldIds[k]);
    }
    PressCancel(d);
  }));
  EXPECT_EQ("PostScript Transfer Function", title);
  for (int k = 0; k < 11; ++k) {
    EXPECT_EQ(nominal[k], shown[k]) << "row " << k;
    EXPECT_EQ(rows[k], labels[k]) << "row " << k;
  }
}

// The control ids do not follow the row order: 18542 belongs to entry 1 and 18541 to entry 2.
// Literal ids are used so that the check does not lean on kTransferFieldIds; swapping the two
// would store 0.25 in entry 1.
TEST_F(PostScriptDialogsTest, EachFieldStoresTheEntryOfItsRow) {
  o.PostScriptTransfer[1] = 0.1;
  o.PostScriptTransfer[2] = 0.2;
  EXPECT_EQ(1, RunTransfer([](Ctransfer& d) {
    SetFieldText(d, 18542, "0.15");  // the 0.1 row
    SetFieldText(d, 18541, "0.25");  // the 0.2 row
    SetFieldText(d, 18550, "0.8");
    PressOk(d);
  }));
  EXPECT_EQ(0.15, o.PostScriptTransfer[1]);
  EXPECT_EQ(0.25, o.PostScriptTransfer[2]);
  EXPECT_EQ(0.8, o.PostScriptTransfer[10]);
  // An entry whose field was not touched keeps its value through OK.
  EXPECT_EQ(0.3, o.PostScriptTransfer[3]);
}

// Tries both ends of the range from 0 to 1 in one run. Each message is scripted just before the OK
// that raises it, and the dialog stays open for the next try.
TEST_F(PostScriptDialogsTest, AValueAbove1RefusesOk) {
  bool refused = false;
  EXPECT_EQ(0, RunTransfer([&](Ctransfer& d) {
    SetFieldText(d, kTransferFieldIds[4], "1.5");
    seam.ExpectMessage("Value of 1.5 is higher than limit of 1",
                       "Error retrieving number from input box");
    refused = !PressOk(d);
    SetFieldText(d, kTransferFieldIds[4], "-0.5");
    seam.ExpectMessage("Value of -0.5 is lower than limit of 0",
                       "Error retrieving number from input box");
    // Combined with the first result, so that one accepted value is enough to fail the test.
    refused = refused && !PressOk(d);
    PressCancel(d);
  }));
  EXPECT_TRUE(refused);
  EXPECT_EQ(0.4, o.PostScriptTransfer[4]);
}

// The transfer dialog stores its values on its own OK, so cancelling the settings dialog around it
// does not take them back.
TEST_F(PostScriptDialogsTest, TransferValuesStayWhenTheSettingsAreCancelled) {
  NestedTransferSeam nested;
  // The nested seam replaces the fixture's for this run, so the settings dialog is scripted on it.
  // The transfer dialog needs no script, since the override catches it by name.
  kx::SetUserSeam(&nested);
  nested.transferUser = [](Ctransfer& d) {
    SetFieldText(d, kTransferFieldIds[10], "0.8");
    PressOk(d);
  };
  Cpsset dialog;
  nested.ExpectRealDialog(kSettingsName);
  const int result = RunModal(dialog, [&] { return EditPostScriptSettings(dialog, nullptr); },
                              [&] {
                                SelectRadio(dialog, kPsTransferModeRadioId, 1);
                                // The transfer dialog runs modally inside this press, so it is
                                // opened, filled in and closed before Cancel is pressed on the
                                // settings dialog.
                                PressButton(dialog, kPsSetCustomFunctionId);
                                PressCancel(dialog);
                              });
  // The nested seam is a local object; the fixture's seam has to be back in place before it goes
  // out of scope.
  kx::SetUserSeam(&seam);
  EXPECT_EQ(0, result);
  EXPECT_EQ(1, nested.transferRuns);
  EXPECT_EQ(0.8, o.PostScriptTransfer[10]);
  EXPECT_EQ(0, o.PostScriptTransferMode);  // the settings' own values were cancelled
  nested.VerifyDone();
}

TEST_F(PostScriptDialogsTest, BothRunnersAreRegisteredByResourceName) {
  // Here the seam answers for the dialogs, so no user function is played. What is tested is that
  // each name finds its runner and that OK becomes 1 and Cancel 0.
  RegisterOutputDialogs();
  seam.ExpectDialog(kSettingsName, wxID_OK);
  EXPECT_EQ(1, kx::RunDialog(kSettingsName, nullptr, 0));
  seam.ExpectDialog(kSettingsName, wxID_CANCEL);
  EXPECT_EQ(0, kx::RunDialog(kSettingsName, nullptr, 0));
  seam.ExpectDialog(kTransferName, wxID_OK);
  EXPECT_EQ(1, kx::RunDialog(kTransferName, nullptr, 0));
  // The registry is shared beyond this test, so the entries are removed again for the tests that
  // follow.
  kx::ClearDialogRegistry();
}

}  // namespace
