/*
 * Plays scripted users in the Z-matrix editor and checks the shared ZmatrixStore and the widgets
 * afterwards. A test hands Run a lambda; Run shows the editor modally, lets the lambda type and
 * press buttons, and leaves with Cancel. Widget values are copied to locals inside the lambda
 * because the dialog dies with Run, while the store outlives it and can be checked later. Tests
 * that queue questions in `seam` call ExpectEditor first, so that the editor heads the script.
 */
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <functional>
#include <string>

#include "app/base/gui/text_frame.h"
#include "app/base/program_state.h"
#include "app/factory_defaults.h"
#include "tests/support/dialog_harness.h"
#include "transform/gui/zmatrix_dialog.h"
#include "transform/zmatrix.h"

namespace {

using namespace kxtest;

constexpr char kName[] = "ZMATRIX";
constexpr char kReportTitle[] = "Z-matrix and Converted Atoms (File: ZMAT.atd)";

class ZmatrixDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    InitImportFormats();
    // Points the program folder at this test's temporary directory; snprintf cuts a path that is
    // too long and still terminates it.
    std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s",
                  dir.path().c_str());
  }
  void TearDown() override {
    // Destroy only queues a wxWidgets frame for deletion, so the list is not changed while it is
    // walked.
    for (wxWindow* w : wxTopLevelWindows)
      if (dynamic_cast<TextFrame*>(w)) w->Destroy();
    // Processing the pending events deletes the queued frames, before the base class tears down
    // its own part.
    wxTheApp->ProcessPendingEvents();
    DialogTest::TearDown();
  }
  // Runs the editor and plays `user` in it; Done ends it.
  bool Run(const std::function<void(Czmatrix&)>& user) {
    Czmatrix dialog;
    ExpectEditor();
    // Starts as true, so a caller expecting false also learns that RunZmatrixDialog ran and
    // returned.
    bool result = true;
    const int code = RunModal(
        dialog, [&] { result = RunZmatrixDialog(dialog, nullptr); return 0; },
        [&] {
          user(dialog);
          // Cancel takes nothing back: what earlier buttons put into the store is still there when
          // Run returns.
          PressButton(dialog, wxID_CANCEL);
        });
    (void)code;
    return result;
  }
  // The editor's own run comes first in the script, before its questions.
  void ExpectEditor() {
    // The flag makes a second call do nothing, so a test may call this early and Run may call it
    // again.
    if (!expected_) seam.ExpectRealDialog(kName);
    expected_ = true;
  }
  // Fills the store with labels A1, A2 and so on and types 1, 2 and so on, keeping room for at
  // least one element more than count.
  static void Fill(int count) {
    InitialiseZmatrixStore();
    while (ZmatrixStore.Capacity < count + 1) GrowZmatrixArrays();
    for (int i = 0; i < count; ++i) {
      ZmatrixElement& e = ZmatrixStore.Elements[i];
      // Clears whatever an earlier use left in the element before the label and type are set.
      e = ZmatrixElement{};
      std::snprintf(e.Label, sizeof e.Label, "A%d", i + 1);
      e.Type = i + 1;
    }
    ZmatrixStore.Count = count;
  }
  static std::string Label(int i) { return ZmatrixStore.Elements[i].Label; }
  // IsShown gives the control's own flag, so this counts the fields the editor has enabled for a
  // row, whether or not they are visible on the screen.
  static int Shown(Czmatrix& d, int row) {
    int shown = 0;
    for (int k = 0; k < kZmColumns; ++k) shown += d.Field(row, k)->IsShown() ? 1 : 0;
    return shown;
  }
  TempDir dir;

 private:
  bool expected_ = false;
};

TEST_F(ZmatrixDialogTest, ANewEditorShowsTenNumberedEmptyRows) {
  wxString title, labels, texts;
  int shown[4] = {};
  bool firstTicked = false;
  EXPECT_FALSE(Run([&](Czmatrix& d) {
    title = d.GetTitle();
    for (int r = 0; r < 10; ++r) {
      labels += d.RowCheck(r)->GetLabel() + " ";
      for (int k = 0; k < kZmColumns; ++k) texts += d.Field(r, k)->GetValue();
    }
    // An atom can refer only to atoms above it, so each row gains one reference atom and one
    // value, until the fourth has three references: 2, 4, 6, 8 fields.
    for (int r = 0; r < 4; ++r) shown[r] = Shown(d, r);
    firstTicked = d.RowCheck(0)->GetValue();
  }));
  EXPECT_EQ("Construct Molecule from Z-matrix", title);
  EXPECT_EQ("1 2 3 4 5 6 7 8 9 10 ", labels);
  EXPECT_EQ("", texts);
  EXPECT_EQ(2, shown[0]);  // label and type
  EXPECT_EQ(4, shown[1]);  // and bond atom and distance
  EXPECT_EQ(6, shown[2]);  // and angle atom and angle
  EXPECT_EQ(8, shown[3]);
  EXPECT_TRUE(firstTicked);
  EXPECT_EQ(20, ZmatrixStore.Capacity);
}

TEST_F(ZmatrixDialogTest, InsertPutsXXBeforeTheTypedElement) {
  wxString row0, row1;
  Run([&](Czmatrix& d) {
    d.Field(0, kZmLabel)->SetValue("CA");
    d.Field(0, kZmType)->SetValue("6");
    // The button first reads the typed row into the store; then XX with type 0 takes the selected
    // first row and CA moves from index 0 to 1.
    PressButton(d, kZmInsertId);
    row0 = d.Field(0, kZmLabel)->GetValue();
    row1 = d.Field(1, kZmLabel)->GetValue() + "/" + d.Field(1, kZmType)->GetValue();
  });
  ASSERT_EQ(2, ZmatrixStore.Count);
  EXPECT_EQ("XX", Label(0));
  EXPECT_EQ(0, ZmatrixStore.Elements[0].Type);
  EXPECT_EQ("CA", Label(1));
  EXPECT_EQ(6, ZmatrixStore.Elements[1].Type);
  EXPECT_EQ("XX", row0);
  EXPECT_EQ("CA/6", row1);
}

TEST_F(ZmatrixDialogTest, ARowBelowEmptyRowsClearsTheElementsItPasses) {
  Fill(0);
  ZmatrixStore.Elements[0].Type = 77;  // left over in the room
  Run([&](Czmatrix& d) {
    // With nothing in the store, text in row 2 makes the count 3; elements 0 and 1 are passed over
    // and blanked, and the nine-letter label is cut to six.
    d.Field(2, kZmLabel)->SetValue("LONGLABEL");
    d.Field(2, kZmDistance)->SetValue("x1.5");  // not a number: 0
    d.Field(2, kZmAngle)->SetValue("104.5");
    // Pressed only to make the editor read its fields; with the first row selected the move
    // concerns two blank elements.
    PressButton(d, kZmMoveDownId);
  });
  ASSERT_EQ(3, ZmatrixStore.Count);
  EXPECT_EQ(0, ZmatrixStore.Elements[0].Type);
  EXPECT_EQ("", Label(1));
  EXPECT_EQ("LONGLA", Label(2));
  EXPECT_EQ(0.0, ZmatrixStore.Elements[2].Distance);
  EXPECT_EQ(104.5, ZmatrixStore.Elements[2].Angle);
}

TEST_F(ZmatrixDialogTest, DeletePastTheEndRemovesNothingAndDeleteAsksFirst) {
  Fill(2);
  // Puts the editor ahead of the three questions in the script.
  ExpectEditor();
  // The question gives SelectedRow + 1, so row 5 asks for atom 6; even Ok then removes nothing, as
  // only two elements exist.
  seam.ExpectQuestion("Delete atom number 6?", "", kx::MessageStyle::OkCancel, kx::Answer::Ok);
  seam.ExpectQuestion("Delete atom number 1?", "", kx::MessageStyle::OkCancel, kx::Answer::Cancel);
  seam.ExpectQuestion("Delete atom number 1?", "", kx::MessageStyle::OkCancel, kx::Answer::Ok);
  Run([&](Czmatrix& d) {
    d.SelectedRow = 5;
    PressButton(d, kZmDeleteId);
    EXPECT_EQ(2, ZmatrixStore.Count);
    d.SelectedRow = 0;
    PressButton(d, kZmDeleteId);
    EXPECT_EQ(2, ZmatrixStore.Count);
    // The third question is answered Ok, so A1 goes and A2 moves up to index 0.
    PressButton(d, kZmDeleteId);
  });
  ASSERT_EQ(1, ZmatrixStore.Count);
  EXPECT_EQ("A2", Label(0));
}

TEST_F(ZmatrixDialogTest, TheCheckBoxPastTheLastElementSelectsTheLast) {
  Fill(3);
  int selected = -1;
  bool ticked = false, untouched = true;
  Run([&](Czmatrix& d) {
    wxCheckBox* box = d.RowCheck(6);
    // SetValue sends no event in wxWidgets, so the tick and the click are made separately, in the
    // order a real click has them.
    box->SetValue(true);
    wxCommandEvent click(wxEVT_CHECKBOX, kZmFirstRowCheckId + 6);
    click.SetEventObject(box);
    // A command event travels up to the parent windows, so a handler in the dialog gets it too.
    box->ProcessWindowEvent(click);
    selected = d.SelectedRow;
    ticked = d.RowCheck(2)->GetValue();
    // Box 6 must lose the tick it was just given, and the first box its initial one, leaving row 2
    // alone of those checked.
    untouched = !d.RowCheck(6)->GetValue() && !d.RowCheck(0)->GetValue();
  });
  EXPECT_EQ(2, selected);
  EXPECT_TRUE(ticked);
  EXPECT_TRUE(untouched);
}

TEST_F(ZmatrixDialogTest, MoveDownOnTheLastRowScrollsThePage) {
  Fill(12);
  int offset = -1, selected = -1;
  wxString firstLabel, lastRow;
  Run([&](Czmatrix& d) {
    // Row 9 at offset 0 is A10. It changes places with A11 and the page scrolls by one, so offset
    // 1 + row 9 is index 10, where A10 now stands.
    d.SelectedRow = 9;
    PressButton(d, kZmMoveDownId);
    offset = d.PageOffset;
    selected = d.SelectedRow;
    firstLabel = d.RowCheck(0)->GetLabel();
    lastRow = d.Field(9, kZmLabel)->GetValue();
  });
  EXPECT_EQ(1, offset);
  EXPECT_EQ("2", firstLabel);
  EXPECT_EQ("A11", Label(9));
  EXPECT_EQ("A10", Label(10));
  EXPECT_EQ(9, selected);   // still on the moved element
  EXPECT_EQ("A10", lastRow);
}

TEST_F(ZmatrixDialogTest, MovesAndTheSpinButtonPage) {
  Fill(12);
  int offset = -1;
  Run([&](Czmatrix& d) {
    d.SelectedRow = 1;
    // A1 and A2 change places and the selection goes with A2 to row 0.
    PressButton(d, kZmMoveUpId);
    EXPECT_EQ(0, d.SelectedRow);
    // The spin events are built by hand and given straight to the dialog under the button's id;
    // one event object serves for both downs.
    wxSpinEvent down(wxEVT_SPIN_DOWN, kZmSpinId);
    d.ProcessWindowEvent(down);
    d.ProcessWindowEvent(down);
    wxSpinEvent up(wxEVT_SPIN_UP, kZmSpinId);
    d.ProcessWindowEvent(up);
    offset = d.PageOffset;
  });
  EXPECT_EQ("A2", Label(0));
  EXPECT_EQ("A1", Label(1));
  EXPECT_EQ(1, offset);
}

TEST_F(ZmatrixDialogTest, AVectorAlongZResetsTheDefaultPlane) {
  ExpectEditor();
  seam.ExpectMessage("Vector and plane not parallel - plane will be reset to default", "Warning");
  wxString shown[3];
  Run([&](Czmatrix& d) {
    // The vector fields start at +3 and the plane normal at +6. The default vector has x = 1, so x
    // must be cleared to leave it along z, where it is parallel to the default normal.
    SetFieldText(d, kZmOrientationFirstId + 3, "0");
    SetFieldText(d, kZmOrientationFirstId + 5, "2");  // normalised to 1
    PressButton(d, kZmMoveDownId);
    for (int k = 0; k < 3; ++k) shown[k] = FieldText(d, kZmOrientationFirstId + 6 + k);
  });
  const ZmatrixOrientation& o = ZmatrixStore.Orientation;
  EXPECT_EQ(1.0, o.Vector[2]);
  EXPECT_EQ(0.0, o.Normal[0]);
  EXPECT_EQ(-1.0, o.Normal[1]);
  EXPECT_EQ(0.0, o.Normal[2]);
  EXPECT_EQ("-1", shown[1]);
}

TEST_F(ZmatrixDialogTest, DefaultsPutBackTheOrientation) {
  InitialiseZmatrixStore();
  // Set after the store is initialised and before the editor opens; the "2" read first shows that
  // opening keeps it.
  ZmatrixStore.Orientation = {{1, 2, 3}, {0, 1, 0}, {0, 0, 1}};
  wxString before, after;
  Run([&](Czmatrix& d) {
    before = FieldText(d, kZmOrientationFirstId + 1);
    PressButton(d, kZmDefaultsId);
    // Takes one number from each group of three: origin, vector and plane normal.
    after = FieldText(d, kZmOrientationFirstId + 1) + " " + FieldText(d, kZmOrientationFirstId + 3) +
            " " + FieldText(d, kZmOrientationFirstId + 8);
  });
  EXPECT_EQ("2", before);
  EXPECT_EQ("0 1 -1", after);
}

TEST_F(ZmatrixDialogTest, ClearAsksTwiceAndReturnsToTheTop) {
  Fill(15);
  ExpectEditor();
  seam.ExpectQuestion("Delete ALL Z-matrix elements?", "", kx::MessageStyle::OkCancel, kx::Answer::Cancel);
  seam.ExpectQuestion("Delete ALL Z-matrix elements?", "", kx::MessageStyle::OkCancel, kx::Answer::Ok);
  seam.ExpectQuestion("Are you absolutely sure you want to delete ALL Z-matrix elements?", "",
                      kx::MessageStyle::OkCancel, kx::Answer::Cancel);
  seam.ExpectQuestion("Delete ALL Z-matrix elements?", "", kx::MessageStyle::OkCancel, kx::Answer::Ok);
  seam.ExpectQuestion("Are you absolutely sure you want to delete ALL Z-matrix elements?", "",
                      kx::MessageStyle::OkCancel, kx::Answer::Ok);
  int offset = -1;
  Run([&](Czmatrix& d) {
    // Moves the page off the top, so the final 0 can only come from the clearing.
    d.PageOffset = 4;
    PressButton(d, kZmClearId);
    // The first press stops at the first question and this one at the second, so all 15 elements
    // remain until the third press.
    PressButton(d, kZmClearId);
    EXPECT_EQ(15, ZmatrixStore.Count);
    PressButton(d, kZmClearId);
    offset = d.PageOffset;
  });
  EXPECT_EQ(0, ZmatrixStore.Count);
  EXPECT_EQ(0, offset);
}

TEST_F(ZmatrixDialogTest, ReadShowsTheFileFromTheTop) {
  const std::string path = dir.Write("two.zmt", " O 0 0 0 0 0 0 8\n H 1 0.96 0 0 0 0 1\n");
  Fill(15);
  ExpectEditor();
  seam.ExpectOpenFile(path);
  int offset = -1;
  wxString first;
  Run([&](Czmatrix& d) {
    d.PageOffset = 5;
    d.SelectedRow = 3;
    PressButton(d, kZmReadId);
    offset = d.PageOffset;
    // Row 1 shows the second atom of the file only if the page is back at offset 0.
    first = d.Field(1, kZmLabel)->GetValue() + " " + d.Field(1, kZmDistance)->GetValue();
  });
  EXPECT_EQ(2, ZmatrixStore.Count);
  EXPECT_EQ(0, offset);
  EXPECT_EQ("H 0.960000", first);
}

TEST_F(ZmatrixDialogTest, ShowOpensTheReportWindowAndASecondShowReloadsIt) {
  wxString text1, text2;
  int windows = 0;
  Run([&](Czmatrix& d) {
    const char* water[3][6] = {{"O", "8", "", "", "", ""}, {"H1", "1", "1", "0.96", "", ""},
                               {"H2", "1", "1", "0.96", "2", "104.5"}};
    for (int r = 0; r < 3; ++r)
      for (int k = 0; k < 6; ++k) d.Field(r, k)->SetValue(water[r][k]);
    PressButton(d, kZmShowId);
    TextFrame* frame = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* t = dynamic_cast<TextFrame*>(w)) frame = t;
    // A failed ASSERT returns from this lambda only, so Run still presses Cancel and the dialog
    // closes.
    ASSERT_NE(nullptr, frame);
    EXPECT_EQ(kReportTitle, frame->GetTitle());
    EXPECT_EQ(&d, frame->GetParent());
    text1 = frame->Text()->GetValue();
    // H2 lies at 0.96 times the cosine and sine of the angle: 104.5 degrees gives -0.24036 and
    // 0.92942, 120 gives -0.48000 and 0.83138.
    d.Field(2, kZmAngle)->SetValue("120");
    PressButton(d, kZmShowId);
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* t = dynamic_cast<TextFrame*>(w)) {
        ++windows;
        text2 = t->Text()->GetValue();
      }
  });
  EXPECT_NE(wxString::npos, text1.find(" H2       -0.24036    0.92942    0.00000  1"));
  EXPECT_EQ(1, windows);
  EXPECT_NE(wxString::npos, text2.find(" H2       -0.48000    0.83138    0.00000  1"));
}

}  // namespace
