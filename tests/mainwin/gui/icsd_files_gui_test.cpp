// ICSD files as a user meets them on a (virtual) display: a two-entry file
// of each layout imported from the start window and from the main window's
// Import submenu through the real entry chooser, and rock salt exported to
// the three layouts from the Export submenu and imported back. The chooser
// is drawn to a PNG file for a look (KX_SCREENSHOT, default
// /tmp/kx-icsd-chooser.png).
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/utils.h>

#include "app/base/dialog_registry.h"
#include "app/base/gui/program_gui_state.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/factory_defaults.h"
#include "app/gui/init_frame.h"
#include "app/gui/my_app.h"
#include "formats/format_table.h"
#include "formats/gui/data_set_dialog.h"
#include "formats/import_framework.h"
#include "mainwin/gui/main_frame.h"
#include "model/structure.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/shell_user.h"
#include "tests/support/shell_windows.h"

namespace {

void Screenshot(wxWindow& window, const std::string& path) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  window.Update();
  wxTheApp->ProcessIdle();
  wxYield();
  wxMilliSleep(50);
  const wxRect r = window.GetScreenRect();
  wxBitmap bitmap(r.width, r.height);
  wxMemoryDC memory(bitmap);
  wxScreenDC screen;
  memory.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
  memory.SelectObject(wxNullBitmap);
  bitmap.SaveFile(path, wxBITMAP_TYPE_PNG);
}

class IcsdFilesGuiTest : public kxtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The file dialogs enter the data folder, which goes with the test.
    oldFolder_ = std::filesystem::current_path();
    ResetProgramGuiState();
    kxtest::SetUpStartupDefaults(dir_.path());
    // The real chooser, played as the user plays it: the entries are read,
    // the chosen line selected and OK pressed.
    kx::RegisterDialog(kx::kDataSetDialog, [this](kx::DataSetChooserMembers& m, kx::WindowHandle parent) {
      Cciflst dialog;
      return kxtest::RunModal(
          dialog, [&] { return dialog.ChooseDataSet(m, static_cast<wxWindow*>(parent)); },
          [&] {
            title_ = dialog.GetTitle().utf8_string();
            lines_.clear();
            auto* list = kxtest::Control<wxListBox>(dialog, kDataSetList);
            for (unsigned i = 0; list && i < list->GetCount(); ++i) lines_.push_back(list->GetString(i).utf8_string());
            if (!shot_) {
              const char* path = std::getenv("KX_SCREENSHOT");
              Screenshot(dialog, path && *path ? path : "/tmp/kx-icsd-chooser.png");
              shot_ = true;
            }
            if (list) list->SetSelection(choose_ - 1);
            kxtest::PressOk(dialog);
          });
    });
    CreateStartWindow();
    Settle();
  }

  void TearDown() override {
    kxtest::DestroyShellWindows();
    kx::ClearDialogRegistry();
    ResetProgramGuiState();
    std::filesystem::current_path(oldFolder_);
    DialogTest::TearDown();
  }

  static void Settle() { kxtest::SettleDisplay(); }

  static void Send(wxWindow* window, wxEventType type, int id) { kxtest::SendCommand(window, type, id); }

  static std::string Title() { return FieldText(ModelState.Title, sizeof ModelState.Title); }

  std::filesystem::path oldFolder_;
  kxtest::TempDir dir_;
  int choose_ = 2;
  bool shot_ = false;
  std::string title_;
  std::vector<std::string> lines_;
};

struct LayoutFile {
  const char* file;
  int32_t code;
  int importItem;
  const char* first;   // titles of the entries
  const char* second;
  std::vector<std::string> lines;
};

TEST_F(IcsdFilesGuiTest, TwoEntryFilesFromTheStartWindowAndTheImportSubmenu) {
  const LayoutFile files[] = {
      {"two_entries.ret", kImportIcsdRetrieve, 18831, "Halite", "Quartz", {"  1   100 Halite", "  2   200 Quartz"}},
      {"two_entries.cry", kImportIcsdCansnd, 18832, "Rutile", "Corundum", {"  1   300 Rutile", "  2   400 Corundum"}},
      {"two_entries_original.cry", kImportIcsdOriginal, 18833, "Barium titanate", "Periclase",
       {"  1   500 Barium titanate", "  2   600 Periclase"}},
      {"two_entries_dated.ret", kImportIcsdRetrieve, 18831, "Halite", "Sylvite", {"  1   12345 Halite", "  2   23456 Sylvite"}},
      // The list takes a FINDIT entry's chemical name when it comes first; the
      // title is the mineral name.
      {"two_entries.fnd", kImportIcsdFindit, 18843, "Halite", "Quartz",
       {"  1   9853 Sodium chloride", "  2   200 Silicon oxide"}},
  };
  wxChoice* list = StartWindow->Panel->ImportChoice;
  for (const LayoutFile& f : files) {
    SCOPED_TRACE(f.file);
    const std::string path = kxtest::Fixture(std::string("icsd/") + f.file);
    if (MainFrame* frame = TheMainFrame()) {
      frame->Destroy();
      Settle();
    }
    StartWindow->Show();
    ProgramState.ModifiedFlag = 0;
    // The start window: the layout's entry of the list, then Import.
    int index = -1;
    for (unsigned i = 0; i < list->GetCount(); ++i)
      if (ImportListEntries()[i].code == f.code) index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    list->SetSelection(index);
    seam.ExpectDialog("IMPGEN", 1);
    seam.ExpectOpenFile(path);
    seam.ExpectRealDialog("CIF_LIST");
    choose_ = 2;
    Send(StartWindow->FindWindow(kImportButtonId), wxEVT_BUTTON, kImportButtonId);
    seam.VerifyDone();
    EXPECT_EQ("Data Sets in Import File", title_);
    EXPECT_EQ(f.lines, lines_);
    EXPECT_EQ(f.second, Title());
    MainFrame* frame = TheMainFrame();
    ASSERT_NE(nullptr, frame);

    // The main window's Import submenu, every one of the ICSD items reading
    // any layout: the first entry this time.
    ProgramState.ModifiedFlag = 0;
    seam.ExpectDialog("IMPGEN", 1);
    seam.ExpectOpenFile(path);
    seam.ExpectRealDialog("CIF_LIST");
    choose_ = 1;
    Send(frame, wxEVT_MENU, f.importItem == 18843 ? 18831 : 18831 + (f.importItem - 18831 + 1) % 3);
    seam.VerifyDone();
    EXPECT_EQ(f.first, Title());
  }
}

TEST_F(IcsdFilesGuiTest, RockSaltExportedToEachLayoutAndImportedBack) {
  ProgramState.DataSets.SymmetrySource = 1;  // the space group from the symbol
  wxChoice* list = StartWindow->Panel->ImportChoice;
  list->SetSelection(3);  // CIF
  seam.ExpectDialog("IMPGEN", 1);
  seam.ExpectOpenFile(KX_SOURCE_DIR "/data/samples/rocksalt.cif");
  Send(StartWindow->FindWindow(kImportButtonId), wxEVT_BUTTON, kImportButtonId);
  seam.VerifyDone();
  ASSERT_EQ(2, ModelState.InputAtomCount);

  struct Export {
    int exportItem;
    int importItem;
    const char* name;
  } const exports[] = {{18870, 18831, "salt.ret"}, {18876, 18832, "salt.cry"}, {18878, 18833, "salt.org"}};
  for (const Export& e : exports) {
    SCOPED_TRACE(e.name);
    MainFrame* frame = TheMainFrame();
    ASSERT_NE(nullptr, frame);
    EXPECT_TRUE(frame->exportMenu->FindItem(e.exportItem)->IsEnabled());
    seam.ExpectDialog("EXPORT", 1);
    seam.ExpectSaveFile(dir_.File(e.name));
    ModelState.TransformedAtomCount = 0;
    Send(frame, wxEVT_MENU, e.exportItem);
    seam.VerifyDone();

    ProgramState.ModifiedFlag = 0;
    seam.ExpectDialog("IMPGEN", 1);
    seam.ExpectOpenFile(dir_.File(e.name));
    Send(frame, wxEVT_MENU, e.importItem);
    seam.VerifyDone();
    ASSERT_EQ(2, ModelState.InputAtomCount);
    EXPECT_STREQ("Na1", inat[0][0].Label);
    EXPECT_STREQ("Cl1", inat[0][1].Label);
    EXPECT_DOUBLE_EQ(0.5, inat[0][1].Position[2]);
    EXPECT_NEAR(5.6402, Structures[0].Cell[0], 1e-9);
    EXPECT_EQ(225, Structures[0].ITNumber);
  }
}

}  // namespace
