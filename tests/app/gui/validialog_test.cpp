/*
 * Checks the dialog base Validialog and its panel counterpart Valipanel, mostly through
 * SampleDialog, which binds controls to the members of its values. A dialog is created, built and
 * bound in that order; a valid OK then copies the controls into the members, while Cancel, the
 * close box and a refused OK leave them alone. Tests run a dialog in one of three ways: opened by
 * OpenDialog and worked on directly, run modally by RunModal with a second function acting as the
 * user, or answered by a script queued with ExpectDialog and not shown.
 */
#include "app/base/gui/validialog.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "tests/app/gui/sample_dialog.h"
#include "tests/support/dialog_harness.h"

namespace {

using namespace kxtest;

static_assert(wxID_OK == 5100 && wxID_CANCEL == 5101, "the dialogs' result codes");

class ValidialogTest : public DialogTest {
 protected:
  // The order matters: bindings find their controls by id, and one without a control does nothing,
  // so BindAll has to follow Build. A test that wants other starting values for choices, radio
  // boxes or check boxes has to set them before BindAll and cannot use this helper.
  std::unique_ptr<SampleDialog> Make(const std::string& resource = "STR_SAMPLE") {
    auto dialog = std::make_unique<SampleDialog>();
    // EXPECT because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(dialog->CreateValidialog(nullptr, "Sample settings", resource));
    dialog->Build();
    dialog->BindAll();
    return dialog;
  }
};

TEST_F(ValidialogTest, CreationNamesTheWindowAndItsHelpPage) {
  Validialog dialog;
  EXPECT_EQ("", dialog.HelpTopic());
  ASSERT_TRUE(dialog.CreateValidialog(nullptr, "", "STR_MACMARG"));
  EXPECT_EQ("dialog", dialog.GetName());
  EXPECT_EQ("", dialog.GetTitle());
  // The page name is derived from the resource name in lower case: the STR_ prefix becomes hidd_,
  // while a name without it, such as IMPLIST, gives implist.htm.
  EXPECT_EQ("hidd_macmarg.htm", dialog.HelpTopic());
  EXPECT_TRUE(dialog.HasFlag(wxCAPTION) && dialog.HasFlag(wxSYSTEM_MENU) &&
              dialog.HasFlag(wxCLOSE_BOX));
}

TEST_F(ValidialogTest, TheHelpButtonShowsThePageAndLeavesTheDialogOpen) {
  auto dialog = Make("IMPLIST");
  OpenDialog(*dialog);
  seam.ExpectHelpPage("implist.htm");
  PressButton(*dialog, kHelpButtonId);
  EXPECT_TRUE(dialog->IsShown());
  seam.VerifyDone();
  seam.ExpectHelpPage("implist.htm", false);  // a missing page changes nothing
  PressButton(*dialog, kHelpButtonId);
  EXPECT_TRUE(dialog->IsShown());
  seam.VerifyDone();

  // The help is shown from the program folder, wherever a command has left
  // the working folder.
  TempDir programFolder;
  TempDir elsewhere;
  // Pressing Help moves the process to the program folder, so the folder is noted here, read back
  // after the press and restored before the check.
  const std::filesystem::path before = std::filesystem::current_path();
  kx::CopyToField(ProgramState.ProgramFolder, programFolder.path());
  std::filesystem::current_path(elsewhere.path());
  seam.ExpectHelpPage("implist.htm");
  PressButton(*dialog, kHelpButtonId);
  const std::filesystem::path during = std::filesystem::current_path();
  std::filesystem::current_path(before);
  EXPECT_EQ(std::filesystem::path(programFolder.path()), during);
}

TEST_F(ValidialogTest, AModalRunEndsWithOkAfterAValidOkAndOkIsTheDefaultButton) {
  SampleSettings settings;
  // Passed on uncreated: RunSampleDialog creates, builds and binds it, and copies its values to
  // settings after OK.
  SampleDialog dialog;
  wxWindow* defaultItem = nullptr;
  seam.ExpectRealDialog("STR_SAMPLE");
  // The first function blocks until the dialog ends; the second plays the user while it is open,
  // so it must end the dialog, or the run would not return.
  int result = RunModal(
      dialog, [&] { return RunSampleDialog(dialog, nullptr, settings); },
      [&] {
        defaultItem = dialog.GetDefaultItem();
        SetFieldText(dialog, kCountField, "12");
        SetFieldText(dialog, kCellField, "7.25");
        SetFieldText(dialog, kScaleField, "0.5");
        SetFieldText(dialog, kBoxedField, "120");
        SetFieldText(dialog, kTitleField, wxString::FromUTF8("quartz \xc3\x85"));
        SelectChoice(dialog, kKindChoice, 2);
        SelectRadio(dialog, kSideRadio, 1);
        SetCheck(dialog, kShowCheck, true);
        PressButton(dialog, wxID_OK);
      });
  EXPECT_EQ(1, result);
  EXPECT_EQ(dialog.FindWindow(wxID_OK), defaultItem);
  EXPECT_EQ(wxID_OK, dialog.GetReturnCode());
  EXPECT_EQ(12, settings.count);
  // 7.25, 0.5 and 120 are exact in binary, so they can be compared for equality.
  EXPECT_EQ(7.25, settings.cell);
  EXPECT_EQ(0.5f, settings.scale);
  EXPECT_EQ(120.0, settings.boxed);
  EXPECT_EQ(wxString::FromUTF8("quartz \xc3\x85"), settings.title);
  EXPECT_EQ(2, settings.kind);
  EXPECT_EQ(1, settings.side);
  EXPECT_TRUE(settings.show);
}

TEST_F(ValidialogTest, ShowModalWithDefaultReturnsTheCodeTheDialogEndedWith) {
  struct Case { const char* what; int expected; std::function<void(wxDialog&)> user; };
  const Case cases[] = {
      {"OK", wxID_OK, [](wxDialog& d) { PressButton(d, wxID_OK); }},
      {"Cancel", wxID_CANCEL, [](wxDialog& d) { PressButton(d, wxID_CANCEL); }},
      {"close box", wxID_CANCEL, [](wxDialog& d) { d.Close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto dialog = Make();
    const SampleSettings before = dialog->values;
    seam.ExpectRealDialog("STR_SAMPLE");
    int result = RunModal(
        *dialog, [&] { return dialog->ShowModalWithDefault(); },
        [&] {
          // Typed in all three cases, but only OK may copy 33 into the member; after Cancel or the
          // close box it keeps its old count.
          SetFieldText(*dialog, kCountField, "33");
          c.user(*dialog);
        });
    EXPECT_EQ(c.expected, result);
    EXPECT_EQ(c.expected == wxID_OK ? 33 : before.count, dialog->values.count);
    seam.VerifyDone();
  }
}

TEST_F(ValidialogTest, ARefusedOkKeepsTheModalDialogOpen) {
  auto dialog = Make();
  seam.ExpectRealDialog("STR_SAMPLE");
  seam.ExpectMessage("'x12' is invalid", "Error retrieving number from input box");
  bool openAfterOk = false;
  int result = RunModal(
      *dialog, [&] { return dialog->ShowModalWithDefault(); },
      [&] {
        SetFieldText(*dialog, kCellField, "x12");
        // A valid entry beside the invalid one: the count must stay 4, as a refused OK copies none
        // of the fields.
        SetFieldText(*dialog, kCountField, "50");
        PressButton(*dialog, wxID_OK);
        // Read at once, because an accepted OK would already have ended the modal state here.
        openAfterOk = dialog->IsModal();
        PressButton(*dialog, wxID_CANCEL);
      });
  EXPECT_TRUE(openAfterOk);
  EXPECT_EQ(wxID_CANCEL, result);
  EXPECT_EQ(4, dialog->values.count);
}

TEST_F(ValidialogTest, AScriptedRunAnswersWithoutShowingTheDialog) {
  SampleSettings settings;
  SampleDialog dialog;
  // The script sets the member directly in place of a user's input, and RunSampleDialog hands it
  // to settings only for OK: 9 arrives, while the 10 of the cancelled run does not.
  seam.ExpectDialog("STR_SAMPLE", wxID_OK, [&] { dialog.values.count = 9; });
  EXPECT_EQ(1, RunSampleDialog(dialog, nullptr, settings));
  EXPECT_EQ(9, settings.count);
  EXPECT_FALSE(dialog.IsShown());

  SampleDialog cancelled;
  seam.ExpectDialog("STR_SAMPLE", wxID_CANCEL, [&] { cancelled.values.count = 10; });
  EXPECT_EQ(0, RunSampleDialog(cancelled, nullptr, settings));
  EXPECT_EQ(9, settings.count);
}

TEST_F(ValidialogTest, ADialogOpenedFromADialogIsAnsweredByTheScript) {
  SampleSettings outer;
  SampleSettings inner;
  SampleDialog dialog;
  seam.ExpectRealDialog("STR_SAMPLE");
  seam.ExpectDialog("STR_NESTED", wxID_OK, [&] { inner.count = 77; });
  int result = RunModal(
      dialog, [&] { return RunSampleDialog(dialog, nullptr, outer); },
      [&] {
        // A handler of the dialog runs another dialog with the dialog as parent.
        SampleDialog nested;
        SampleSettings copy = inner;
        nested.values = copy;
        ASSERT_TRUE(nested.CreateValidialog(&dialog, "Nested", "STR_NESTED"));
        nested.Build(false);
        nested.BindAll();
        // The nested dialog is answered by its script, which sets inner.count to 77. The number
        // goes into the member without touching the count field, and the following OK must not put
        // the field's old number back.
        if (nested.ShowModalWithDefault() == wxID_OK) dialog.values.count = inner.count;
        PressButton(dialog, wxID_OK);
      });
  EXPECT_EQ(1, result);
  EXPECT_EQ(77, outer.count);
}

TEST_F(ValidialogTest, ADialogThatWasNeverCreatedIsNotRun) {
  Validialog dialog;
  // Without CreateValidialog there is no window to show, so the run reports Cancel at once.
  EXPECT_EQ(wxID_CANCEL, dialog.ShowModalWithDefault());
}

TEST_F(ValidialogTest, ChoicesRadioBoxesAndCheckBoxesShowTheirMembersAtOnce) {
  auto dialog = std::make_unique<SampleDialog>();
  ASSERT_TRUE(dialog->CreateValidialog(nullptr, "Sample settings", "STR_SAMPLE"));
  dialog->Build();
  // Set before BindAll, because these kinds of control take their state while being bound; the
  // checks below come before the dialog is opened.
  dialog->values.kind = 2;
  dialog->values.side = 1;
  dialog->values.show = true;
  dialog->BindAll();
  EXPECT_EQ(2, Control<wxChoice>(*dialog, kKindChoice)->GetSelection());
  EXPECT_EQ(1, Control<wxRadioBox>(*dialog, kSideRadio)->GetSelection());
  EXPECT_TRUE(Control<wxCheckBox>(*dialog, kShowCheck)->GetValue());
  OpenDialog(*dialog);
  SelectChoice(*dialog, kKindChoice, 0);
  SelectRadio(*dialog, kSideRadio, 0);
  SetCheck(*dialog, kShowCheck, false);
  EXPECT_TRUE(PressOk(*dialog));
  EXPECT_EQ(0, dialog->values.kind);
  EXPECT_EQ(0, dialog->values.side);
  EXPECT_FALSE(dialog->values.show);
}

TEST_F(ValidialogTest, AnIndexTheControlDoesNotHaveShowsTheFirstEntry) {
  // The choice has entries 0 to 2, so 3 is the first index past its end. OK then stores the entry
  // shown, so the bad index in the member is replaced by 0.
  for (int bad : {3, -1, 1000}) {
    SCOPED_TRACE(bad);
    auto dialog = std::make_unique<SampleDialog>();
    ASSERT_TRUE(dialog->CreateValidialog(nullptr, "Sample settings", "STR_SAMPLE"));
    dialog->Build();
    dialog->values.kind = bad;
    dialog->values.side = bad;
    dialog->BindAll();  // a library assertion would fail the test
    OpenDialog(*dialog);
    EXPECT_EQ(0, Control<wxChoice>(*dialog, kKindChoice)->GetSelection());
    EXPECT_EQ(0, Control<wxRadioBox>(*dialog, kSideRadio)->GetSelection());
    EXPECT_TRUE(PressOk(*dialog));
    EXPECT_EQ(0, dialog->values.kind);
    EXPECT_EQ(0, dialog->values.side);
  }
}

TEST_F(ValidialogTest, BindingsAndLabelsWithAnIdNobodyHasDoNothing) {
  auto dialog = Make();
  int i = 1;
  float f = 1;
  double d = 1;
  wxString s = "s";
  bool b = true;
  dialog->BindInt(4711, &i, 1, 0, 2);
  dialog->BindFloat(4711, &f, 1, 0, 2);
  dialog->BindDouble(4711, &d, 1, 0, 2);
  dialog->BindString(4711, &s, 1, 80);
  BindChoice(dialog.get(), 4711, &i);
  BindRadioBox(dialog.get(), 4711, &i);
  BindCheckBox(dialog.get(), 4711, &b);
  // This id exists but belongs to a text field, so the kind of control has to be checked as well
  // as the id.
  BindChoice(dialog.get(), kCountField, &i);  // not a choice
  dialog->SetItemLabel(4711, "nothing");
  OpenDialog(*dialog);
  EXPECT_TRUE(PressOk(*dialog));
  EXPECT_EQ(1, i);
  EXPECT_EQ(wxString("s"), s);
}

TEST_F(ValidialogTest, SetItemLabelChangesAStaticText) {
  Validialog dialog;
  ASSERT_TRUE(dialog.CreateValidialog(nullptr, "t", "X"));
  auto* label = MakeStaticText(&dialog, 18462, "File format:");
  dialog.SetItemLabel(18462, "Data set:");
  EXPECT_EQ("Data set:", label->GetLabel());
  dialog.SetItemLabel(18462, wxString());
  EXPECT_EQ("", label->GetLabel());
}

TEST_F(ValidialogTest, TheLayoutPiecesCarryTheirNamesAndTheDialogFitsItsSizer) {
  auto dialog = Make();
  const std::vector<std::pair<int, const char*>> buttons = {
      {kHelpButtonId, "Help"}, {wxID_CANCEL, "Cancel"}, {wxID_OK, "OK"}};
  wxSizer* outer = dialog->GetSizer();
  ASSERT_NE(nullptr, outer);
  // The cast picks the overload that takes an index; a plain 0 could also mean a null window or
  // sizer.
  wxSizer* row = outer->GetItem(static_cast<size_t>(0))->GetSizer();
  ASSERT_NE(nullptr, row);
  ASSERT_EQ(3u, row->GetItemCount());
  for (size_t i = 0; i < buttons.size(); ++i) {
    wxWindow* button = row->GetItem(i)->GetWindow();
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(buttons[i].first, button->GetId());
    EXPECT_EQ(buttons[i].second, button->GetLabel());
    EXPECT_EQ("button", button->GetName());
  }
  EXPECT_TRUE(outer->GetItem(static_cast<size_t>(0))->GetFlag() & wxALIGN_RIGHT);
  EXPECT_EQ("text", dialog->FindWindow(kCountField)->GetName());
  EXPECT_EQ("text", dialog->FindWindow(kBoxedField)->GetName());
  EXPECT_EQ("choice", dialog->FindWindow(kKindChoice)->GetName());
  const wxSize minimum = outer->GetMinSize();
  const wxSize client = dialog->GetClientSize();
  // A client area smaller than the sizer's minimum would cut off controls.
  EXPECT_GE(client.x, minimum.x);
  EXPECT_GE(client.y, minimum.y);
}

TEST_F(ValidialogTest, ALabelledListIsAsWideAsItsLabelNeeds) {
  Validialog dialog;
  ASSERT_TRUE(dialog.CreateValidialog(nullptr, "Choose", "IMPLIST"));
  wxSizer* row = dialog.BuildLabelledList(&dialog, 18470, 18471, "Data sets in the file", 120);
  ASSERT_NE(nullptr, row);
  // The layout has to be finished before the sizes below are read.
  FinishDialogLayout(&dialog, row, true);
  EXPECT_TRUE(row->IsKindOf(CLASSINFO(wxBoxSizer)));
  EXPECT_EQ(wxHORIZONTAL, static_cast<wxBoxSizer*>(row)->GetOrientation());
  EXPECT_EQ("Data sets in the file", dialog.ListLabel());

  int width = 0;
  int height = 0;
  const wxFont font = DialogListFont();
  // The list's width is that of the label between an x and blanks on either side, in the list's
  // own font; the string has to match the one the dialog measures, blank for blank.
  dialog.GetTextExtent("x Data sets in the file    x", &width, &height, nullptr, nullptr, &font);
  EXPECT_EQ(width, dialog.ListWidth());
  EXPECT_GT(dialog.ListWidth(), 0);

  auto* label = Control<wxStaticText>(dialog, 18470);
  auto* list = Control<wxListBox>(dialog, 18471);
  ASSERT_TRUE(label && list);
  EXPECT_EQ("staticText", label->GetName());
  EXPECT_EQ("Data sets in the file", label->GetLabel());
  EXPECT_EQ("listBox", list->GetName());
  ASSERT_EQ(1u, list->GetCount());
  EXPECT_EQ("", list->GetString(0));
  EXPECT_FALSE(list->HasMultipleSelection());
  EXPECT_EQ(120, list->GetSize().y);
  EXPECT_EQ(dialog.ListWidth(), list->GetSize().x);
}

TEST_F(ValidialogTest, APanelBindsLikeADialogAndItsTextsTakeOnlyAscii) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "main");
  auto* panel = new Valipanel(frame, wxID_ANY);
  auto* title = MakeTextField(panel, 18600, "IDC_TITLE");
  auto* edge = MakeTextField(panel, 18601, "IDC_A");
  wxString text = "quartz";
  double a = 4.9134;
  panel->BindString(18600, &text, 1, 80);
  panel->BindDouble(18601, &a, 1, 0.1, 1000.0);
  EXPECT_TRUE(panel->TransferDataToWindow());
  EXPECT_EQ("quartz", title->GetValue());
  EXPECT_EQ("4.9134", edge->GetValue());

  // Sends a character event by hand. ProcessEvent returns true when a handler keeps the key and
  // false when it is passed on to the control.
  auto typed = [&](wxChar c) {
    wxKeyEvent key(wxEVT_CHAR);
    key.m_uniChar = c;
    // wxWidgets can report a character outside ASCII without a key code, so 0xC5 is sent as
    // WXK_NONE and can only be told from m_uniChar.
    key.m_keyCode = c < 128 ? static_cast<long>(c) : static_cast<long>(WXK_NONE);
    key.SetEventObject(title);
    return title->GetEventHandler()->ProcessEvent(key);
  };
  EXPECT_FALSE(typed('a')) << "an ASCII key goes on to the control";
  EXPECT_EQ(0, seam.beeps);
  EXPECT_TRUE(typed(0xC5)) << "a key outside ASCII is swallowed";
  EXPECT_EQ(1, seam.beeps);

  edge->SetValue("huge");
  seam.ExpectMessage("'huge' is invalid", "Error retrieving number from input box");
  EXPECT_FALSE(panel->Validate());
  ASSERT_EQ(1u, seam.messages.size());
  // The message belongs to the top-level frame, not to the panel that found the error.
  EXPECT_EQ(static_cast<kx::WindowHandle>(static_cast<wxWindow*>(frame)), seam.messages[0].parent);
  edge->SetValue("5.5");
  title->SetValue("opal");
  EXPECT_TRUE(panel->Validate());
  EXPECT_TRUE(panel->TransferDataFromWindow());
  EXPECT_EQ(5.5, a);
  EXPECT_EQ("opal", text);
  // Also destroys the panel and its fields, which are children of the frame.
  frame->Destroy();
}

}  // namespace
