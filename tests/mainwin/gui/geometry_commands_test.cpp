// Bond Lengths/Angles and Expand Layers, given through the main window's
// panel and Input menu with the real dialogs.
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/base/gui/text_frame.h"
#include "app/factory_defaults.h"
#include "mainwin/gui/main_panel.h"
#include "tests/mainwin/gui/main_window_fixture.h"
#include "tests/transform/bonds_support.h"
#include "transform/bonds_options.h"
#include "transform/expand_layers.h"
#include "transform/gui/bonds_dialog.h"
#include "transform/gui/expand_dialog.h"

namespace {

using namespace kxtest;

// Each test starts from a rock salt model in record 0, gives a command in the main window and
// answers the real dialog with a lambda. RunBonds and RunExpand queue the expected dialog and its
// answer first, then press the button or choose the menu item, and settle. Results are read from
// the listing windows, whose slot is kBondsListingSlot plus the structure number, and from the
// globals Structures, inat, ModelState and ProgramState. The bonds tests look at windows, files
// and messages, the expansion test at the changed cell and the modified flag.
constexpr int kBondsMenuId = 18820;
constexpr int kOriginalBondsItem = 18808;
constexpr int kTransformedBondsItem = 18809;

class GeometryCommandsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
    ExpandSettings = ExpandSettingsRecord{};
    // The listings are written to the program folder, so it is turned to the test's temporary
    // folder before any command runs.
    std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s",
                  folder.path().c_str());
    std::strcpy(ModelState.Title, "Rock salt");
    BuildNaClBonds(0);
    ModelState.CurrentSet = 0;
    for (int r = 1; r <= 2; ++r) {
      // Gives the two child windows rectangles 40 apart: r = 1 starts at 100, r = 2 at 140, both
      // at 60 from the top.
      const int32_t rect[5] = {60 + 40 * r, 60, 500, 360, 0};
      std::memcpy(ModelState.ChildWindowRects[r], rect, sizeof rect);
    }
    // The frame opens only once the model is complete, so that its panel shows rock salt and its
    // buttons are enabled for it.
    frame = Open();
    // Cleared last, so that a flag raised during the preparation cannot be taken for the work of a
    // command.
    ProgramState.ModifiedFlag = 0;
  }
  void TearDown() override {
    // ExpandSettings is global, and what one test's dialog stored would otherwise be the starting
    // values of the next.
    ExpandSettings = ExpandSettingsRecord{};
    MainWindowTest::TearDown();
  }

  // The bonds command from the panel's button (or the Input menu), the
  // dialog answered by `user`.
  void RunBonds(const std::function<void(wxDialog&)>& user, bool fromMenu = false) {
    // The dialog runs inside the command, so both expectations have to be queued before the button
    // or menu item is used. `user` is called while the dialog is open.
    seam.ExpectRealDialog(kBondsDialogName);
    player.Expect("Bond Lengths and Angles", user);
    if (fromMenu) {
      Command(frame, kBondsMenuId);
    } else {
      PressButton(*frame->panel, kBondsButtonId);
    }
    Settle();
  }

  void RunExpand(const std::function<void(wxDialog&)>& user) {
    seam.ExpectRealDialog(kExpandDialogName);
    player.Expect("Expand Layers", user);
    PressButton(*frame->panel, kExpandLayersButtonId);
    Settle();
  }

  TextFrame* Listing(int set) {
    // Slot and open flag go together: the window pointer is read only while the flag is set. The
    // result is null for a closed slot and also for a child that is not a TextFrame.
    const int slot = kBondsListingSlot + set;
    return frame->ChildOpenFlags[slot] ? dynamic_cast<TextFrame*>(frame->ChildWindows[slot]) : nullptr;
  }

  bool WindowItemEnabled(int id) {
    // Menu states change only when update events are handled, so they are forced before the item
    // is read.
    frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return frame->GetMenuBar()->IsEnabled(id);
  }

  TempDir folder;
  MainFrame* frame = nullptr;
};

TEST_F(GeometryCommandsTest, TheOriginalListingOpensAndASecondRunReloadsIt) {
  EXPECT_TRUE(Control<wxButton>(*frame->panel, kBondsButtonId)->IsEnabled());
  EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(kBondsMenuId));
  EXPECT_FALSE(WindowItemEnabled(kOriginalBondsItem));

  RunBonds([](wxDialog& d) {
    // Sodium and chlorine are half a cell edge apart, 5.64 / 2 = 2.82, so a limit of 3.0 takes in
    // the nearest neighbours but not the next atoms at 3.99.
    SetFieldText(d, kBondsCentralField, "3.0");
    EXPECT_TRUE(PressOk(d));
  });
  TextFrame* window = Listing(0);
  ASSERT_NE(nullptr, window);
  EXPECT_EQ("Bonds and Angles - Original Atoms [Bonds1.kxd]", window->GetTitle());
  EXPECT_EQ(frame->panel, window->GetParent());
  EXPECT_EQ(folder.File("Bonds1.kxd"), window->FilePath());
  EXPECT_TRUE(window->Text()->GetValue().StartsWith("Old symmetry-unique atoms\n"));
  // Angles were not ticked in this run, so their table must be missing. The second run ticks them
  // and expects it.
  EXPECT_FALSE(window->Text()->GetValue().Contains("Outer atoms"));
  EXPECT_TRUE(WindowItemEnabled(kOriginalBondsItem));
  EXPECT_FALSE(WindowItemEnabled(kTransformedBondsItem));
  EXPECT_EQ(0, ProgramState.ModifiedFlag);  // a listing changes nothing

  RunBonds([](wxDialog& d) {
    SetCheck(d, kBondsAnglesCheck, true);
    // Two chlorines at right angles round a sodium are 2.82 x sqrt(2) = 3.98808 apart. The pair
    // limit of 4.0 just lets them in, which gives the row with 3.98808 and 90 degrees checked
    // below.
    SetFieldText(d, kBondsPairField, "4.0");
    SetFieldText(d, kBondsAnglesField, "3.0");
    EXPECT_TRUE(PressOk(d));
  }, true);
  // The same pointer as before: the second run loads the new text into the open window and does
  // not add another.
  EXPECT_EQ(window, Listing(0));
  EXPECT_TRUE(window->Text()->GetValue().Contains("Outer atoms - bonds and angles"));
  EXPECT_TRUE(window->Text()->GetValue().Contains("   3.98808     90.00000 \n"));
  EXPECT_EQ(0, ProgramState.ModifiedFlag);
}

TEST_F(GeometryCommandsTest, TheTransformedListingHasItsOwnWindowAndKeepsItsStructure) {
  // Record 1 as a transformation leaves it: a primitive cell of rock salt.
  StructureRecord& rec = Structures[1];
  for (int i = 0; i < 3; ++i) {
    // The primitive cell of the 5.64 cube has edges of 5.64 / sqrt(2) = 3.98808 and angles of 60
    // degrees. Lengths go into Cell[0] to Cell[2], angles in radians into Cell[3] to Cell[5].
    rec.Cell[i] = 3.98808;
    rec.Cell[i + 3] = 60.0 * ProgramState.MathConstants.DegToRad;
  }
  std::snprintf(rec.OperatorLines[0], sizeof rec.OperatorLines[0], "X,Y,Z");
  rec.LineCount = 1;
  rec.LatticeCentring = 1;
  rec.CentreOption = 1;
  // The cell and operator were just written by hand, so the record must not claim that its
  // matrices are already built.
  rec.MatricesBuilt = 0;
  SetAtomArray(1, kxtest::MakeAtoms({{"Na1", 0, 0, 0, 11}, {"Cl1", 0.5, 0.5, 0.5, 17}}));

  for (int run = 0; run < 2; ++run) {
    RunBonds([](wxDialog& d) {
      // The dialog comes up on the original structure in both runs, even though the first run
      // chose the transformed one. The second run goes through the Input menu.
      EXPECT_EQ(0, Control<wxRadioBox>(d, kBondsStructureRadio)->GetSelection());
      SelectRadio(d, kBondsStructureRadio, 1);
      SetFieldText(d, kBondsCentralField, "3.0");
      EXPECT_TRUE(PressOk(d));
    }, run == 1);
  }
  TextFrame* window = Listing(1);
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(nullptr, Listing(0));
  EXPECT_EQ("Bonds and Angles - Transformed Atoms [Bonds2.kxd]", window->GetTitle());
  EXPECT_TRUE(window->Text()->GetValue().StartsWith("New symmetry-unique atoms\n"));
  EXPECT_EQ(1, ModelState.CurrentSet);
  EXPECT_TRUE(WindowItemEnabled(kTransformedBondsItem));
  EXPECT_FALSE(WindowItemEnabled(kOriginalBondsItem));
}

TEST_F(GeometryCommandsTest, BondsTakeThePanelsEditsAndTheSelectedAtom) {
  // The title is only typed into the panel here. That the model holds it after Cancel shows that
  // the command takes in the panel's edits before the dialog is answered.
  SetFieldText(*frame->panel, kTitleFieldId, "Halite");
  frame->panel->atomList->SetSelection(1);
  RunBonds([](wxDialog& d) {
    // The list counts from 0 and the dialog from 1, so selected row 1 appears as atom 2.
    EXPECT_EQ("2", FieldText(d, kBondsAtomNumberField));
    PressCancel(d);
  });
  EXPECT_STREQ("Halite", ModelState.Title);
  EXPECT_EQ(1, ModelState.SelectedItem);
  EXPECT_EQ(nullptr, Listing(0));
  EXPECT_EQ(0, ProgramState.ModifiedFlag);
}

TEST_F(GeometryCommandsTest, NewInputAtomsWithoutATransformationOpenNoWindow) {
  RunBonds([this](wxDialog& d) {
    SelectRadio(d, kBondsStructureRadio, 1);
    // Queued inside the answer because the message appears while OK is being handled, with the
    // dialog still open.
    seam.ExpectMessage("No new input atoms - run Transformation", "Message");
    EXPECT_TRUE(PressOk(d));
  });
  EXPECT_EQ(nullptr, Listing(0));
  EXPECT_EQ(nullptr, Listing(1));
  // Choosing the transformed structure must not leave it current when there is none to list.
  EXPECT_EQ(0, ModelState.CurrentSet);
}

TEST_F(GeometryCommandsTest, AListingThatCannotBeWrittenOpensNoWindow) {
  // The subfolder "missing" is never created, so the listing file cannot be opened for writing.
  std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s",
                folder.File("missing").c_str());
  RunBonds([this](wxDialog& d) {
    seam.ExpectMessage("File open failed", "Error");
    EXPECT_TRUE(PressOk(d));
  });
  EXPECT_EQ(nullptr, Listing(0));
}

TEST_F(GeometryCommandsTest, ExpandMarksModifiedOnlyAfterOkAndTakesNoPanelEdits) {
  EXPECT_TRUE(Control<wxButton>(*frame->panel, kExpandLayersButtonId)->IsEnabled());
  SetFieldText(*frame->panel, kTitleFieldId, "Halite");
  // Cleared after the typing, so that a flag set later can come only from the expansion.
  ProgramState.ModifiedFlag = 0;
  RunExpand([](wxDialog& d) { PressCancel(d); });
  EXPECT_EQ(0, ProgramState.ModifiedFlag);
  // Unlike the bonds command, this one leaves the typed title in the panel, after Cancel and after
  // OK alike.
  EXPECT_STREQ("Rock salt", ModelState.Title);
  EXPECT_EQ(5.64, Structures[0].Cell[2]);

  RunExpand([](wxDialog& d) { EXPECT_TRUE(PressOk(d)); });
  EXPECT_EQ(1, ProgramState.ModifiedFlag);
  EXPECT_STREQ("Rock salt", ModelState.Title);
  // The default settings double the cell along c: 2 x 5.64 = 11.28.
  EXPECT_DOUBLE_EQ(11.28, Structures[0].Cell[2]);
  EXPECT_EQ(0.5, inat[0][1].Position[2]);  // Cl in the middle plane of the layer
  // The panel shows the expanded cell.
  EXPECT_TRUE(FieldText(*frame->panel, kCellFieldId + 2).StartsWith("11.28"));
}

}  // namespace
