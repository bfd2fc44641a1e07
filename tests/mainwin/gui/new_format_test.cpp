// A format added as one row of the format table and its reader and writer:
// the start window's list, the main window's Import and Export submenus and
// both dispatchers offer it on a (virtual) display.
#include <cstring>
#include <string>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "app/base/gui/program_gui_state.h"
#include "app/base/program_state.h"
#include "app/base/window_handles.h"
#include "app/factory_defaults.h"
#include "app/gui/init_frame.h"
#include "app/gui/my_app.h"
#include "formats/export_framework.h"
#include "formats/format_table.h"
#include "mainwin/gui/main_frame.h"
#include "model/structure.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/shell_windows.h"
#include "tests/support/test_format.h"

namespace {

class NewFormatTest : public kxtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ResetProgramGuiState();
    kxtest::NewFormatImports = 0;
    kxtest::NewFormatWrites = 0;
    AddFormatRow(kxtest::NewFormatRow());
    kxtest::SetUpStartupDefaults(dir_.path());
    CreateStartWindow();
    Settle();
  }

  void TearDown() override {
    kxtest::DestroyShellWindows();
    ResetFormatTable();
    ResetProgramGuiState();
    DialogTest::TearDown();
  }


  static void Settle() { kxtest::SettleDisplay(); }

  static void Send(wxWindow* window, wxEventType type, int id) {
    wxCommandEvent event(type, id);
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
  }

  // The user's side of an import of the new format: OK in the options, the
  // file chosen.
  void ExpectImport(const std::string& path) {
    seam.ExpectDialog("IMPGEN", 1);
    seam.ExpectOpenFile(path);
  }

  kxtest::TempDir dir_;
};

TEST_F(NewFormatTest, TheStartWindowsListAndTheMainWindowsSubmenusOfferIt) {
  const std::string path =
      dir_.Write("salt.tfz", "cell 5.64 5.64 5.64 90 90 90\natom Na1 0 0 0\natom Cl1 .5 .5 .5\n");

  // The start window's list ends with it; choosing it and pressing Import
  // runs its reader, and the imported structure opens the main window.
  wxChoice* list = StartWindow->Panel->ImportChoice;
  ASSERT_EQ(static_cast<unsigned>(kImportMenuEntries + 1), list->GetCount());
  EXPECT_EQ("Test format", list->GetString(kImportMenuEntries));
  list->SetSelection(kImportMenuEntries);
  ExpectImport(path);
  Send(StartWindow->FindWindow(kImportButtonId), wxEVT_BUTTON, kImportButtonId);
  EXPECT_EQ(1, kxtest::NewFormatImports);
  EXPECT_EQ(kImportMenuEntries, ProgramState.ImportMenuPosition);
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_STREQ("Cl1", inat[0][1].Label);
  MainFrame* frame = TheMainFrame();
  ASSERT_NE(nullptr, frame);
  seam.VerifyDone();

  // The Import submenu ends with it, and its item runs the reader.
  wxMenuItem* item = frame->importMenu->FindItemByPosition(frame->importMenu->GetMenuItemCount() - 1);
  EXPECT_EQ(kxtest::kNewImportItemId, item->GetId());
  EXPECT_EQ("TEST FORMAT", item->GetItemLabel());
  EXPECT_EQ(22u, frame->importMenu->GetMenuItemCount());
  ProgramState.ModifiedFlag = 0;  // no save question before the next import
  ExpectImport(path);
  Send(frame, wxEVT_MENU, kxtest::kNewImportItemId);
  EXPECT_EQ(2, kxtest::NewFormatImports);
  seam.VerifyDone();

  // The Export submenu ends with it, live since it has a writer; its item
  // runs the export command with the row's note and then the writer.
  frame = TheMainFrame();
  ASSERT_NE(nullptr, frame);
  item = frame->exportMenu->FindItemByPosition(frame->exportMenu->GetMenuItemCount() - 1);
  EXPECT_EQ(kxtest::kNewExportItemId, item->GetId());
  EXPECT_EQ("TEST FORMAT", item->GetItemLabel());
  EXPECT_TRUE(item->IsEnabled());
  EXPECT_EQ(15u, frame->exportMenu->GetMenuItemCount());
  seam.ExpectDialog("EXPORT", 1);
  seam.ExpectMessage(kRefinementExportNote, "Message");
  ModelState.TransformedAtomCount = 0;
  Send(frame, wxEVT_MENU, kxtest::kNewExportItemId);
  EXPECT_EQ(1, kxtest::NewFormatWrites);
  EXPECT_EQ(kxtest::kNewFormatCode, ProgramState.FormatCode);
  seam.VerifyDone();
}

TEST_F(NewFormatTest, AFormatWithoutAWriterIsGreyedAndItsItemDoesNothing) {
  FormatRow row = kxtest::NewFormatRow();
  row.writer = nullptr;
  AddFormatRow(row);
  auto* frame = new MainFrame(StartWindow, "KELVRIX [Untitled.kxo]", wxPoint(10, 20),
                              wxSize(840, 640));
  frame->Show();
  EXPECT_FALSE(frame->exportMenu->FindItem(kxtest::kNewExportItemId)->IsEnabled());
  EXPECT_TRUE(frame->exportMenu->FindItem(18869)->IsEnabled());   // free-form has its writer
  EXPECT_FALSE(frame->exportMenu->FindItem(18877)->IsEnabled());  // CCDC FDAT has none
  Send(frame, wxEVT_MENU, kxtest::kNewExportItemId);
  Send(frame, wxEVT_MENU, 18877);
  EXPECT_TRUE(seam.dialogs.empty());
  EXPECT_TRUE(seam.messages.empty());
  EXPECT_EQ(0, kxtest::NewFormatWrites);
}

}  // namespace
