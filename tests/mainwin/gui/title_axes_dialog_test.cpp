// "Title - Crystal Axes" on the display: the controls, the fields each kind
// of axes leaves free, the range checks, and the Title/Axes command.
#include "mainwin/gui/title_axes_dialog.h"

#include <cmath>
#include <cstring>
#include <string>

#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "mainwin/title_axes.h"
#include "tests/mainwin/gui/main_window_fixture.h"

namespace {

// Drives the real title and axes dialog and checks what it leaves in Structures[0] and
// ModelState.Title. Run covers one showing: the test's callback works the controls inside the
// modal loop and closes it with OK or Cancel, and the globals are checked once the loop has
// returned 1 or 0. SetUp gives the cell six different values, so a value forced equal to another
// can be told from one left alone. The last test goes through the main window's menu command
// instead, with the answer to the dialog queued before the command is sent.
constexpr double kDegToRad = 3.1415927 / 180.0;
constexpr int kTitleAxesMenuId = 18818;

class TitleAxesDialogTest : public kxtest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    StructureRecord& s = Structures[0];
    s.CrystalSystem = 1;
    s.Cell[0] = 5;
    s.Cell[1] = 6;
    s.Cell[2] = 7;
    // Angles are stored in radians and shown in degrees. The stored angles are compared with
    // EXPECT_DOUBLE_EQ, so this rounded pi has to match the one used when storing: a
    // full-precision pi differs by about 1.5e-8 relative, far more than the comparison allows.
    s.Cell[3] = 80 * kDegToRad;
    s.Cell[4] = 85 * kDegToRad;
    s.Cell[5] = 95 * kDegToRad;
    std::strcpy(ModelState.Title, "old title");
  }

  // Runs the dialog over the start window with `user` inside its modal loop.
  int Run(const std::function<void(Ctlxdlg&)>& user) {
    Ctlxdlg dialog;
    // Announced before the showing, so that the real dialog runs instead of a prepared answer.
    seam.ExpectRealDialog(kTitleAxesDialogName);
    return kxtest::RunModal(
        dialog, [&] { return ShowTitleAxesDialog(dialog, StartWindow); },
        [&] { user(dialog); });
  }

  static bool FieldEnabled(wxWindow& dialog, int k) {
    // Field and label ids run in step: k 0 to 2 are the edges, 3 to 5 the angles.
    wxWindow* field = dialog.FindWindow(kTitleAxesFirstCellField + k);
    wxWindow* label = dialog.FindWindow(kTitleAxesFirstCellLabel + k);
    EXPECT_TRUE(field && label);
    // EXPECT_TRUE only records the failure and goes on, so a missing control has to be turned away
    // here before it is dereferenced.
    if (!field || !label) return false;
    EXPECT_EQ(field->IsEnabled(), label->IsEnabled()) << "field and label go together";
    return field->IsEnabled();
  }
  // One digit for each field in cell order, so "101000" means that only a and c can be edited.
  static std::string Enabled(wxWindow& dialog) {
    std::string s;
    for (int k = 0; k < 6; ++k) s += FieldEnabled(dialog, k) ? '1' : '0';
    return s;
  }
};

TEST_F(TitleAxesDialogTest, ShowsTheRecordAndItsControls) {
  EXPECT_EQ(0, Run([](Ctlxdlg& d) {
    EXPECT_EQ("Title - Crystal Axes", d.GetTitle());
    EXPECT_EQ("old title", kxtest::FieldText(d, kTitleAxesTitleField));
    auto* title = kxtest::Control<wxTextCtrl>(d, kTitleAxesTitleField);
    ASSERT_NE(nullptr, title);
    EXPECT_TRUE(title->IsMultiLine());
    auto* choice = kxtest::Control<wxChoice>(d, kTitleAxesChoice);
    ASSERT_NE(nullptr, choice);
    ASSERT_EQ(9u, choice->GetCount());
    EXPECT_EQ("unit Cartesian", choice->GetString(0));
    EXPECT_EQ("cubic", choice->GetString(8));
    EXPECT_EQ(1, choice->GetSelection());
    // Only the first character is compared, which leaves the number of decimals shown open.
    EXPECT_EQ("5", kxtest::FieldText(d, kTitleAxesFirstCellField).Left(1));
    // 95 degrees went to radians in SetUp and back for display, hence a tolerance rather than
    // equality.
    EXPECT_NEAR(95.0, std::stod(kxtest::FieldText(d, kTitleAxesFirstCellField + 5).ToStdString()),
                1e-9);
    EXPECT_EQ("111111", Enabled(d));
    // The braces turn the wx enumerators into int, since a braced list in a range-for needs one
    // common type.
    for (int id : {int{wxID_OK}, int{wxID_CANCEL}, kHelpButtonId}) EXPECT_NE(nullptr, d.FindWindow(id));
    EXPECT_EQ("alpha:", kxtest::Control<wxStaticText>(d, kTitleAxesFirstCellLabel + 3)->GetLabel());
    kxtest::PressCancel(d);
  }));
}

TEST_F(TitleAxesDialogTest, UnsetSystemOpensAsUnitCartesianWithNoFieldFree) {
  Structures[0].CrystalSystem = 0;
  Run([](Ctlxdlg& d) {
    EXPECT_EQ(0, kxtest::Control<wxChoice>(d, kTitleAxesChoice)->GetSelection());
    // The record still holds 5, 6, 7 and three angles; the kind of axes alone decides that no
    // field is free.
    EXPECT_EQ("000000", Enabled(d));
    kxtest::PressCancel(d);
  });
}

// Choosing an entry sends the choice event that enables the fields.
void Choose(Ctlxdlg& d, int index) {
  auto* choice = kxtest::Control<wxChoice>(d, kTitleAxesChoice);
  choice->SetSelection(index);
  // SetSelection sends no event of its own in wxWidgets, so without this one the dialog would not
  // learn of the new choice and the fields would stay as they were.
  wxCommandEvent event(wxEVT_CHOICE, kTitleAxesChoice);
  event.SetEventObject(choice);
  event.SetInt(index);
  choice->ProcessWindowEvent(event);
}

TEST_F(TitleAxesDialogTest, RhombohedralStoresEqualEdgesAndAnglesAndReopensThere) {
  EXPECT_EQ(1, Run([](Ctlxdlg& d) {
    Choose(d, kAxesTrigonalRhombohedral);
    EXPECT_EQ("100100", Enabled(d));
    kxtest::SetFieldText(d, kTitleAxesFirstCellField, "5");
    kxtest::SetFieldText(d, kTitleAxesFirstCellField + 3, "80");
    EXPECT_TRUE(kxtest::PressOk(d));
  }));
  const StructureRecord& s = Structures[0];
  EXPECT_EQ(4, s.CrystalSystem);
  // Both trigonal entries are stored as system 4; this flag is what tells them apart when the
  // dialog opens again, as the two showings below check.
  EXPECT_EQ(1, s.RhombohedralAxes);
  // Only a and alpha were typed. The record held 6 and 7 for b and c and 85 and 95 for the other
  // angles, so equal values here mean that the store step copied a and alpha over them.
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(5.0, s.Cell[k]);
  for (int k = 3; k < 6; ++k) EXPECT_DOUBLE_EQ(80 * kDegToRad, s.Cell[k]);
  Run([](Ctlxdlg& d) {
    EXPECT_EQ(kAxesTrigonalRhombohedral, kxtest::Control<wxChoice>(d, kTitleAxesChoice)->GetSelection());
    kxtest::PressCancel(d);
  });
  Structures[0].RhombohedralAxes = 0;
  Run([](Ctlxdlg& d) {
    EXPECT_EQ(kAxesTrigonalHexagonal, kxtest::Control<wxChoice>(d, kTitleAxesChoice)->GetSelection());
    kxtest::PressCancel(d);
  });
}

TEST_F(TitleAxesDialogTest, HexagonalIgnoresWhatTheDisabledFieldsHold) {
  EXPECT_EQ(1, Run([](Ctlxdlg& d) {
    // Typed while b is still free under system 1; the choice on the next line then disables the
    // field with 9 in it.
    kxtest::SetFieldText(d, kTitleAxesFirstCellField + 1, "9");
    Choose(d, kAxesHexagonal);
    EXPECT_EQ("101000", Enabled(d));
    EXPECT_TRUE(kxtest::PressOk(d));
  }));
  const StructureRecord& s = Structures[0];
  EXPECT_EQ(6, s.CrystalSystem);
  // b is taken from a: neither the 9 left in the disabled field nor the 6 of the record survives.
  EXPECT_DOUBLE_EQ(5.0, s.Cell[1]);
  EXPECT_DOUBLE_EQ(7.0, s.Cell[2]);
  // Gamma was 95 degrees and is set to 120 by the kind of axes.
  EXPECT_DOUBLE_EQ(120 * kDegToRad, s.Cell[5]);
}

TEST_F(TitleAxesDialogTest, MonoclinicNotesComeAfterOkAndTheDialogIsAccepted) {
  EXPECT_EQ(1, Run([this](Ctlxdlg& d) {
    Choose(d, kAxesMonoclinic);
    // The angles are 80, 85 and 95, so more than one is off ninety. The message is only a note: OK
    // still succeeds and the system is stored as 2.
    seam.ExpectMessage("Error - more than one angle non-ninety in monoclinic", "Message");
    EXPECT_TRUE(kxtest::PressOk(d));
  }));
  EXPECT_EQ(2, Structures[0].CrystalSystem);
  EXPECT_EQ(0, Structures[0].UniqueAxis);
}

TEST_F(TitleAxesDialogTest, OutOfRangeValueKeepsTheDialogOpen) {
  EXPECT_EQ(1, Run([this](Ctlxdlg& d) {
    // One message for each refused OK, queued in the order in which they must appear.
    seam.ExpectMessage("Value of 0.05 is lower than limit of 0.1", "Error retrieving number from input box");
    seam.ExpectMessage("Value of 181 is higher than limit of 180", "Error retrieving number from input box");
    kxtest::SetFieldText(d, kTitleAxesFirstCellField, "0.05");
    EXPECT_FALSE(kxtest::PressOk(d));
    // The edge goes back into range first, so that the angle is the only value left to refuse at
    // the second OK.
    kxtest::SetFieldText(d, kTitleAxesFirstCellField, "4");
    kxtest::SetFieldText(d, kTitleAxesFirstCellField + 4, "181");
    EXPECT_FALSE(kxtest::PressOk(d));
    kxtest::SetFieldText(d, kTitleAxesFirstCellField + 4, "85");
    EXPECT_TRUE(kxtest::PressOk(d));
  }));
  EXPECT_DOUBLE_EQ(4.0, Structures[0].Cell[0]);
}

TEST_F(TitleAxesDialogTest, CancelAfterATitleEditChangesNothing) {
  const StructureRecord before = Structures[0];
  EXPECT_EQ(0, Run([](Ctlxdlg& d) {
    kxtest::SetFieldText(d, kTitleAxesTitleField, "new title");
    Choose(d, kAxesCubic);
    kxtest::PressCancel(d);
  }));
  EXPECT_STREQ("old title", ModelState.Title);
  // Comparing all bytes also covers the crystal system, which the cubic choice would have changed
  // on OK.
  EXPECT_EQ(0, std::memcmp(&before, &Structures[0], sizeof before));
}

TEST_F(TitleAxesDialogTest, LongTitleWithALineEndIsStoredAsOneLineOf79) {
  // 40 + 1 + 44 makes 85 characters. The line end becomes a blank and the text is cut to 79, which
  // leaves 40 a, the blank and 38 b.
  const std::string typed = std::string(40, 'a') + "\n" + std::string(44, 'b');
  Run([&](Ctlxdlg& d) {
    kxtest::SetFieldText(d, kTitleAxesTitleField, typed);
    EXPECT_TRUE(kxtest::PressOk(d));
  });
  EXPECT_EQ(std::string(40, 'a') + " " + std::string(38, 'b'), std::string(ModelState.Title));
}

// The Title/Axes command: panel edits first, the dialog on record 0 whatever
// CurrentSet holds, then the panel shows the result and the structure is
// modified, also after Cancel.
TEST_F(TitleAxesDialogTest, TheCommandWorksOnRecordZeroAndMarksModifiedAfterCancel) {
  MakeAtoms(2, 20);
  MainFrame* frame = Open();
  // Typed into the panel only; the record still holds 5 until the command takes the edit over.
  kxtest::SetFieldText(*frame->panel, kCellFieldId, "5.5");
  ModelState.CurrentSet = 1;
  ProgramState.ModifiedFlag = 0;
  seam.ExpectRealDialog(kTitleAxesDialogName);
  player.Expect("Title - Crystal Axes", [](wxDialog& d) {
    EXPECT_EQ("5.5", kxtest::FieldText(d, kTitleAxesFirstCellField).Left(3)) << "the panel's edit";
    kxtest::SetFieldText(d, kTitleAxesTitleField, "not kept");
    kxtest::PressCancel(d);
  });
  Command(frame, kTitleAxesMenuId);
  // The checks inside the callback count only if it ran, so the number of dialogs played is
  // checked too.
  EXPECT_EQ(1, player.played);
  EXPECT_EQ(1, ProgramState.ModifiedFlag);
  EXPECT_EQ(0, ModelState.CurrentSet);
  EXPECT_STREQ("old title", ModelState.Title);
  // Cancel drops the edits made in the dialog, not the panel edit taken over before it opened.
  EXPECT_DOUBLE_EQ(5.5, Structures[0].Cell[0]);

  seam.ExpectRealDialog(kTitleAxesDialogName);
  player.Expect("Title - Crystal Axes", [](wxDialog& d) {
    Choose(static_cast<Ctlxdlg&>(d), kAxesCubic);
    kxtest::SetFieldText(d, kTitleAxesTitleField, "cubic now");
    EXPECT_TRUE(kxtest::PressOk(d));
  });
  Command(frame, kTitleAxesMenuId);
  EXPECT_EQ("cubic now", kxtest::FieldText(*frame->panel, kTitleFieldId));
  double b = 0;
  EXPECT_TRUE(kxtest::FieldText(*frame->panel, kCellFieldId + 1).ToCDouble(&b));
  // b was 6 in the record; cubic axes make it equal to a, and the panel must have been refreshed
  // to show it.
  EXPECT_DOUBLE_EQ(5.5, b) << "b = a shown";
  EXPECT_EQ(7, Structures[0].CrystalSystem);
}

}  // namespace
