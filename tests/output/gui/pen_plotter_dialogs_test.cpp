/*
 * Drives the pen plotter output, settings and commands dialogs as a user would, and checks both
 * what their controls show and what lands in the global OutputSettings. Each run creates a dialog,
 * tells the harness which dialog to expect, then hands RunModal two callbacks: one that runs the
 * dialog and one that plays the user up to OK or Cancel. Values read while a dialog is open are
 * mostly copied to locals and compared after it has ended. Since the settings are global, both
 * fixtures put the defaults back before a test starts.
 */
#include <wx/radiobox.h>
#include <wx/stattext.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/base/output_settings.h"
#include "app/base/program_state.h"
#include "app/factory_defaults.h"
#include "output/gui/pen_plotter_dialog.h"
#include "output/gui/plotter_commands_dialog.h"
#include "output/gui/plotter_settings_dialog.h"
#include "output/output_state.h"
#include "output/output_units.h"
#include "output/plotter_data.h"
#include "tests/support/dialog_harness.h"

namespace {

using namespace kxtest;

// The three Run helpers share one shape and return the bool of the dialog's own function, which
// these tests expect to be true after OK and false after Cancel.
class PenPlotterDialogsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    SetWindowAndOutputDefaults();
    FinishDefaultsAfterArchive();
    // The program folder becomes this test's temporary folder, where Get Data looks for PPLOT: a
    // test decides whether the file is found by writing it there or not.
    std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s",
                  dir.path().c_str());
  }
  bool RunOutput(const std::function<void(Cpenplot&)>& user) {
    Cpenplot dialog;
    seam.ExpectRealDialog("STR_OUTPUT_PENPLOT");
    bool result = false;
    // The number RunModal gives back is not used; the answer comes out through the captured
    // result, so the callback just returns 0.
    RunModal(dialog, [&] { result = RunPenPlotOutput(dialog, nullptr); return 0; },
             [&] { user(dialog); });
    return result;
  }
  bool RunSettings(const std::function<void(Cppset&)>& user) {
    Cppset dialog;
    seam.ExpectRealDialog("STR_PPSETTINGS");
    bool result = false;
    RunModal(dialog, [&] { result = EditPlotterSettings(dialog, nullptr); return 0; },
             [&] { user(dialog); });
    return result;
  }
  bool RunCommands(const std::function<void(Cppcomm&)>& user) {
    Cppcomm dialog;
    seam.ExpectRealDialog("STR_PPCOMMAND");
    bool result = false;
    RunModal(dialog, [&] { result = EditPlotterCommands(dialog, nullptr); return 0; },
             [&] { user(dialog); });
    return result;
  }
  static wxString Label(wxWindow& window, int id) {
    auto* label = Control<wxStaticText>(window, id);
    // A missing control gives an empty label instead of a null dereference, so the comparison in
    // the test fails and the run goes on.
    return label ? label->GetLabel() : wxString();
  }
  static int Radio(wxWindow& window, int id) {
    auto* radio = Control<wxRadioBox>(window, id);
    return radio ? radio->GetSelection() : -1;
  }
  // Picks a radio entry as the user does: the selection event follows.
  static void PickRadio(wxWindow& window, int id, int index) {
    auto* radio = Control<wxRadioBox>(window, id);
    if (!radio) return;
    // wxRadioBox::SetSelection sends no event, so the dialog's handler would not hear of the
    // change; the event is built by hand with the new index and sent from the box itself.
    radio->SetSelection(index);
    wxCommandEvent picked(wxEVT_RADIOBOX, id);
    picked.SetInt(index);
    picked.SetEventObject(radio);
    radio->ProcessWindowEvent(picked);
  }
  // A reference to the global settings, not a copy: what a dialog stores can be read here at once,
  // and what a test sets here is what the next dialog opens with.
  GraphicsOutputSettings& o = OutputSettings;
  TempDir dir;
};

// The settings hold inches while the dialog shows output units. At 250 dots an inch, 2.0 in shows
// as 500 and 0.5 in as 125.
TEST_F(PenPlotterDialogsTest, TheOutputDialogShowsTheFrameInTheOutputUnits) {
  o.OutputUnits = kUnitsDots;
  o.PlotterSizeAcross = 2.0;
  o.PlotterOffsetDown = 0.5;
  std::snprintf(o.PlotterName, sizeof o.PlotterName, "HP7475A");
  wxString title, name, size, offset;
  bool destinationShown = true;
  int units = -1;
  EXPECT_FALSE(RunOutput([&](Cpenplot& d) {
    title = d.GetTitle();
    name = Label(d, kPenNameLabelId);
    size = FieldText(d, kPenSizeAcrossId);
    offset = FieldText(d, kPenOffsetDownId);
    destinationShown = d.FindWindow(kPenDestinationRadioId)->IsShown();
    units = Radio(d, kPenUnitsRadioId);
    EXPECT_EQ("Penplotter File", d.GetName());
    PressCancel(d);
  }));
  EXPECT_EQ("Pen Plotter (Vector) File", title);
  EXPECT_EQ("HP7475A", name);
  EXPECT_EQ("500", size);
  EXPECT_EQ("125", offset);
  EXPECT_FALSE(destinationShown);
  EXPECT_EQ(0, units);
}

TEST_F(PenPlotterDialogsTest, TheUnitsBoxConvertsTheFourLengthsAndOkStoresInches) {
  o.OutputUnits = kUnitsInches;
  o.PlotterSizeAcross = 2.0;
  o.PlotterSizeDown = 3.0;
  o.PlotterOffsetAcross = 0.5;
  o.PlotterOffsetDown = 1.0;
  wxString dots[4], cm;
  EXPECT_TRUE(RunOutput([&](Cpenplot& d) {
    // Entry 0 is dots, so 2, 3, 0.5 and 1 in turn into 500, 750, 125 and 250. Entry 2, picked
    // next, is centimetres, where the same 2 in reads 5.08.
    PickRadio(d, kPenUnitsRadioId, 0);
    const int ids[4] = {kPenSizeAcrossId, kPenSizeDownId, kPenOffsetAcrossId, kPenOffsetDownId};
    for (int i = 0; i < 4; ++i) dots[i] = FieldText(d, ids[i]);
    PickRadio(d, kPenUnitsRadioId, 2);
    cm = FieldText(d, kPenSizeAcrossId);
    // Typed while centimetres are chosen, so OK stores 25.4 / 2.54 = 10 in. The across lengths,
    // converted twice but not edited, must come back as 2.0 and 0.5.
    SetFieldText(d, kPenSizeDownId, "25.4");
    SelectRadio(d, kPenAreaRadioId, 1);
    SelectRadio(d, kPenOrientationRadioId, 1);
    PressOk(d);
  }));
  EXPECT_EQ("500", dots[0]);
  EXPECT_EQ("750", dots[1]);
  EXPECT_EQ("125", dots[2]);
  EXPECT_EQ("250", dots[3]);
  EXPECT_EQ("5.08", cm);
  EXPECT_DOUBLE_EQ(2.0, o.PlotterSizeAcross);
  EXPECT_DOUBLE_EQ(10.0, o.PlotterSizeDown);
  EXPECT_DOUBLE_EQ(0.5, o.PlotterOffsetAcross);
  EXPECT_EQ(1, o.PlotterArea);
  EXPECT_EQ(1, o.PlotterOrientation);
  EXPECT_EQ(1, o.OutputPortrait);
  EXPECT_EQ(kPathPenPlotter, o.OutputPath);
}

TEST_F(PenPlotterDialogsTest, GetDataForTheCurrentKindReadsNothing) {
  o.PlotterType = 0;  // kind 4, "No plotter"
  int kind = -1;
  EXPECT_FALSE(RunSettings([&](Cppset& d) {
    EXPECT_EQ("Pen Plotter Settings", d.GetTitle());
    kind = Radio(d, kPpsKindRadioId);
    // A missing PPLOT raises a message, as a later test shows; with none expected here, the button
    // must stop before it tries to open the file.
    PressButton(d, kPpsGetDataId);  // no PPLOT and no message
    PressCancel(d);
  }));
  EXPECT_EQ(kPlotterNone, kind);
}

// Type 2 with the name HPGL opens on the HPGL entry. OK on "No plotter" resets type and name
// together, and the second run shows that this pair selects "No plotter" again.
TEST_F(PenPlotterDialogsTest, NoPlotterAndOkSetsNoneAndReopensOnNoPlotter) {
  o.PlotterType = 2;
  std::snprintf(o.PlotterName, sizeof o.PlotterName, "HPGL");
  int first = -1, second = -1;
  EXPECT_TRUE(RunSettings([&](Cppset& d) {
    first = Radio(d, kPpsKindRadioId);
    SelectRadio(d, kPpsKindRadioId, kPlotterNone);
    SetFieldText(d, kPpsBorderFieldId, "0.25");
    SetFieldText(d, kPpsSpeedFieldId, "7");
    SelectRadio(d, kPpsPenChangeRadioId, 2);
    PressOk(d);
  }));
  EXPECT_STREQ("None", o.PlotterName);
  EXPECT_EQ(0, o.PlotterType);
  EXPECT_EQ(0.25, o.PlotterBorder);
  EXPECT_EQ(7, o.PlotterSpeed);
  EXPECT_EQ(2, o.PlotterPenChangeMode);
  RunSettings([&](Cppset& d) {
    second = Radio(d, kPpsKindRadioId);
    PressCancel(d);
  });
  EXPECT_EQ(kPlotterHpgl, first);
  EXPECT_EQ(kPlotterNone, second);
}

TEST_F(PenPlotterDialogsTest, GetDataReadsPplotAndKeepsItAfterCancel) {
  dir.Write("PPLOT", ReadWholeFile(Fixture("output/pplot/PPLOT")));
  o.PlotterType = 0;
  EXPECT_FALSE(RunSettings([&](Cppset& d) {
    SelectRadio(d, kPpsKindRadioId, kPlotterComrex);
    PressButton(d, kPpsGetDataId);
    // Get Data has already written name, type and kind to the settings by now, so Cancel makes the
    // run return false without undoing them.
    PressCancel(d);
  }));
  EXPECT_STREQ("COMREX", o.PlotterName);
  EXPECT_EQ(2, o.PlotterType);
  EXPECT_EQ(kPlotterComrex, o.PlotterKind);
}

// Two failures in turn: first the folder has no PPLOT and opening fails, then the file is there
// but the typed name leads to a reading error, after which OK still stores that name.
TEST_F(PenPlotterDialogsTest, GetDataTellsAMissingPplotAndOtherName) {
  o.PlotterType = 0;
  seam.ExpectRealDialog("STR_PPSETTINGS");
  seam.ExpectMessage("Error opening PPLOT", "Error");
  Cppset dialog;
  RunModal(dialog, [&] { return EditPlotterSettings(dialog, nullptr) ? 1 : 0; }, [&] {
    SelectRadio(dialog, kPpsKindRadioId, kPlotterHpgl);
    PressButton(dialog, kPpsGetDataId);
    PressCancel(dialog);
  });
  // Settles the first dialog and its message before new expectations are added, so the two halves
  // cannot cover for each other.
  seam.VerifyDone();
  dir.Write("PPLOT", ReadWholeFile(Fixture("output/pplot/PPLOT")));
  o.PlotterType = 0;
  // Cleared so that the name checked at the end can only come from the typed field.
  o.PlotterName[0] = '\0';
  seam.ExpectRealDialog("STR_PPSETTINGS");
  seam.ExpectMessage("Error reading PPLOT", "Error");
  Cppset other;
  bool ok = false;
  RunModal(other, [&] { ok = EditPlotterSettings(other, nullptr); return 0; }, [&] {
    SelectRadio(other, kPpsKindRadioId, kPlotterOther);
    SetFieldText(other, kPpsNameFieldId, "MY PLOTTER WITH A VERY LONG NAME");
    PressButton(other, kPpsGetDataId);
    PressOk(other);
  });
  EXPECT_TRUE(ok);
  EXPECT_STREQ("MY PLOTTER WITH A VE", o.PlotterName);  // cut to 20
}

// The settings keep the plotter's centre while the dialog edits its maximum: 250 shows as 500, and
// a typed 300 is stored as 150. The type is shifted as well, stored as the radio entry plus one: 2
// opens on entry 1, and entry 0 is stored as 1.
TEST_F(PenPlotterDialogsTest, CommandsShowTwiceTheCentreAndStoreItsHalf) {
  o.PlotterCentreX = 250.0;
  o.PlotterCentreY = 100.0;
  o.PlotterType = 2;
  std::snprintf(o.PlotterName, sizeof o.PlotterName, "APPLE410");
  std::snprintf(o.PlotterMovePenUp, sizeof o.PlotterMovePenUp, "PU");
  wxString maxX, name, units, unitsValue, moveUp;
  int type = -1;
  EXPECT_TRUE(RunCommands([&](Cppcomm& d) {
    EXPECT_EQ("Pen Plotter Commands", d.GetTitle());
    maxX = FieldText(d, kPpcMaximumXId);
    name = Label(d, kPpcNameLabelId);
    units = Label(d, kPpcUnitsLabelId);
    unitsValue = FieldText(d, kPpcUnitsFieldId);
    moveUp = FieldText(d, kPpcMovePenUpId);
    type = Radio(d, kPpcTypeRadioId);
    SetFieldText(d, kPpcMaximumYId, "300");
    SetFieldText(d, kPpcStartPlotId, "IN;SP1;PA0,0;");  // 13: cut to 12
    // Three characters typed, two kept.
    SetFieldText(d, kPpcTerminatorId, ";;;");
    SetFieldText(d, kPpcUnitsFieldId, "1016");
    SelectRadio(d, kPpcTypeRadioId, 0);
    PressOk(d);
  }));
  EXPECT_EQ("500", maxX);
  EXPECT_EQ("APPLE410", name);
  EXPECT_EQ("Units/in.", units);
  EXPECT_EQ("250", unitsValue);
  EXPECT_EQ("PU", moveUp);
  EXPECT_EQ(1, type);
  // X was not edited, so doubling it for display and halving it on OK must give 250 back.
  EXPECT_EQ(250.0, o.PlotterCentreX);
  EXPECT_EQ(150.0, o.PlotterCentreY);
  EXPECT_STREQ("IN;SP1;PA0,0", o.PlotterStartPlot);
  EXPECT_STREQ(";;", o.PlotterTerminator);
  EXPECT_EQ(1, o.PlotterType);
  EXPECT_EQ(1016.0, o.PlotterUnitsPerInch);
}

}  // namespace

namespace {

using namespace kxtest;

// Sets no temporary program folder, because its test never presses Get Data and so needs no PPLOT.
class PenPlotterButtonsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    SetWindowAndOutputDefaults();
    FinishDefaultsAfterArchive();
  }
};

TEST_F(PenPlotterButtonsTest, SettingsAndCommandsOpenTheirDialogs) {
  GraphicsOutputSettings& o = OutputSettings;
  std::snprintf(o.PlotterName, sizeof o.PlotterName, "HP7475A");
  o.PlotterType = 0;  // "No plotter": OK in the settings makes the name "None"
  seam.ExpectRealDialog("STR_OUTPUT_PENPLOT");
  // This dialog is answered with wxID_OK by the script instead of being shown, yet its OK is still
  // applied: that is what turns the name into "None".
  seam.ExpectDialog("STR_PPSETTINGS", wxID_OK);
  wxString before, after;
  Cpenplot dialog;
  RunModal(dialog, [&] { return RunPenPlotOutput(dialog, nullptr) ? 1 : 0; }, [&] {
    // The same label is read before and after the button, so a new text means the open output
    // dialog refreshed its plotter name once the settings returned.
    auto* label = Control<wxStaticText>(dialog, kPenNameLabelId);
    before = label->GetLabel();
    PressButton(dialog, kPenSettingsButtonId);
    after = label->GetLabel();
    PressCancel(dialog);
  });
  EXPECT_EQ("HP7475A", before);
  EXPECT_EQ("None", after);

  seam.ExpectRealDialog("STR_PPSETTINGS");
  seam.ExpectDialog("STR_PPCOMMAND", wxID_CANCEL);
  Cppset settings;
  RunModal(settings, [&] { return EditPlotterSettings(settings, nullptr) ? 1 : 0; }, [&] {
    PressButton(settings, kPpsCommandsId);
    PressCancel(settings);
  });
  // The list runs across both halves in order of opening: the settings appear twice, first
  // scripted from the output dialog, then real as the parent of the commands.
  EXPECT_EQ((std::vector<std::string>{"STR_OUTPUT_PENPLOT", "STR_PPSETTINGS", "STR_PPSETTINGS",
                                      "STR_PPCOMMAND"}),
            seam.dialogs);
}

}  // namespace
