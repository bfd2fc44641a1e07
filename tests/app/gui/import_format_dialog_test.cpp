/*
 * Drives the import format chooser through a modal loop and compares the code it returns, and the
 * position it leaves in ProgramState, with what was chosen. The fixture sets the window and output
 * defaults; Run then announces the dialog to the seam, opens it and lets a callback play the user.
 * The result is a code looked up by position, or -1 after Cancel or with an empty menu.
 */
#include "app/base/gui/import_format_dialog.h"

#include <wx/choice.h>

#include "app/base/dialog_registry.h"
#include "app/factory_defaults.h"
#include "app/base/gui/shared_dialogs.h"
#include "app/base/program_state.h"
#include "tests/support/dialog_harness.h"

namespace {

using namespace kxtest;

class ImportFormatTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    SetWindowAndOutputDefaults();
  }
  int Run(const std::function<void(Cbutimport&)>& user) {
    Cbutimport dialog;
    seam.ExpectRealDialog("IMPLIST");
    // The callback runs while the dialog is open, so it has to end in a press that closes it.
    return RunModal(dialog, [&] { return ChooseImportFormat(dialog, nullptr); },
                    [&] { user(dialog); });
  }
};

TEST_F(ImportFormatTest, TheChooserOffersTheImportMenuOnTheLastPosition) {
  ProgramState.ImportMenuPosition = 5;
  wxArrayString names;
  // Stays -1 if the control is not found, so the check for 5 fails instead of a null pointer being
  // used.
  int shown = -1;
  wxString title;
  EXPECT_EQ(-1, Run([&](Cbutimport& d) {
    auto* choice = Control<wxChoice>(d, kImportFormatChoiceId);
    if (choice) {
      names = choice->GetStrings();
      shown = choice->GetSelection();
    }
    title = d.GetTitle();
    PressCancel(d);
  }));
  EXPECT_EQ("Import a File", title);
  ASSERT_EQ(static_cast<size_t>(kImportMenuEntries), names.size());
  for (int i = 0; i < kImportMenuEntries; ++i) {
    EXPECT_EQ(ProgramState.ImportMenuNames[i], names[i].utf8_string());
  }
  EXPECT_EQ(5, shown);
  EXPECT_EQ(5, ProgramState.ImportMenuPosition);  // Cancel keeps it
}

TEST_F(ImportFormatTest, OkReturnsTheCodeAtTheChosenPosition) {
  struct Case { int position; int32_t code; };
  // Codes and positions differ from the ninth entry on.
  const Case cases[] = {{2, 2}, {0, 0}, {9, 19}, {10, 9}, {21, 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    // Set back for each case, so the position checked below comes from this OK and not from the
    // case before.
    ProgramState.ImportMenuPosition = 5;
    EXPECT_EQ(c.code, Run([&](Cbutimport& d) {
      SelectChoice(d, kImportFormatChoiceId, c.position);
      PressOk(d);
    }));
    EXPECT_EQ(c.code, ProgramState.ImportMenuCodes[c.position]);
    EXPECT_EQ(c.position, ProgramState.ImportMenuPosition);
    seam.VerifyDone();
  }
}

TEST_F(ImportFormatTest, ADamagedPositionOpensOnTheFirstEntry) {
  // 40 is no position of the menu: the dialog selects entry 0, and OK stores that 0 over the 40.
  ProgramState.ImportMenuPosition = 40;
  EXPECT_EQ(0, Run([](Cbutimport& d) { PressOk(d); }));
  EXPECT_EQ(0, ProgramState.ImportMenuPosition);
}

TEST_F(ImportFormatTest, AnEmptyMenuGivesNoCode) {
  // With nothing to choose, OK gives -1 like Cancel and leaves the stored 3 alone.
  ProgramState.ImportMenuCount = 0;
  ProgramState.ImportMenuPosition = 3;
  EXPECT_EQ(-1, Run([](Cbutimport& d) { PressOk(d); }));
  EXPECT_EQ(3, ProgramState.ImportMenuPosition);
}

TEST_F(ImportFormatTest, HeadlessCodeOpensTheRegisteredChooserByName) {
  // Registration comes first, since RunDialog knows the dialog only by its name. The scripted OK
  // takes the preset position 9, hence code 19.
  RegisterSharedDialogs();
  ProgramState.ImportMenuPosition = 9;
  seam.ExpectDialog("IMPLIST", wxID_OK);
  EXPECT_EQ(19, kx::RunDialog("IMPLIST", nullptr, -1));
  seam.ExpectDialog("IMPLIST", wxID_CANCEL);
  EXPECT_EQ(-1, kx::RunDialog("IMPLIST", nullptr, -1));
}

}  // namespace
