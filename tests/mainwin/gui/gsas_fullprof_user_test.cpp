// GSAS and FullProf files as a user meets them: the drawxtl GSAS example
// imported from the start window with Stishovite picked in the phase list,
// a three-phase FullProf file with its second phase picked, and rock salt
// exported from the main window to both formats and imported back. With
// KX_SCREENSHOT_DIR set the phase list and the main window after each
// import are saved there as pictures.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/utils.h>

#include "app/base/gui/program_gui_state.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/window_handles.h"
#include "app/gui/init_frame.h"
#include "app/gui/my_app.h"
#include "formats/export_framework.h"
#include "formats/gui/register_file_dialogs.h"
#include "formats/import_framework.h"
#include "mainwin/gui/main_frame.h"
#include "mainwin/gui/main_panel.h"
#include "model/structure.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/gui_testing.h"
#include "tests/support/shell_windows.h"

namespace {

constexpr int kExportGsasItemId = 18875;
constexpr int kExportFullprofItemId = 18881;
constexpr int kCloseItemId = 18817;

void ScreenshotOf(wxWindow* window, const std::string& name) {
  const char* folder = std::getenv("KX_SCREENSHOT_DIR");
  if (!folder || !window) return;
  window->Refresh();
  window->Update();
  for (int k = 0; k < 40; ++k) {
    wxTheApp->ProcessIdle();
    wxYield();
    wxMilliSleep(10);
  }
  const wxRect r = window->GetScreenRect();
  const std::string command = "import -window root -crop " + std::to_string(r.width) + "x" +
                              std::to_string(r.height) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y) +
                              " +repage '" + folder + "/" + name + ".png'";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "no picture: %s\n", command.c_str());
}

// The user: OK to every message, No to saving, the next file of a list in
// each file dialog.
class UserSeam : public kx::UserSeam {
 public:
  kx::Answer ShowMessage(const kx::MessageRequest& request) override {
    shown.push_back(request.text);
    if (request.style == kx::MessageStyle::Ok) return kx::Answer::Ok;
    if (request.caption == "Save changes to file:") return kx::Answer::No;
    return kx::Answer::Yes;
  }
  void Beep() override {}
  void SetBusyCursor(bool) override {}
  kx::FileAnswer ChooseFile(const kx::FileRequest& request) override {
    fileTitles.push_back(request.title);
    kx::FileAnswer answer;
    if (files.empty()) return answer;
    answer.chosen = true;
    answer.path = files.front();
    files.pop_front();
    return answer;
  }
  bool ShowHelpPage(const std::string&) override { return true; }
  int RunModalDialog(const std::string& name, const std::function<int()>& run) override {
    dialogs.push_back(name);
    return run();
  }

  std::deque<std::string> files;
  std::vector<std::string> shown, fileTitles, dialogs;
};

// Once a modal dialog is up, the user picks line `pick` of its list (when
// it has one), looks at it and presses OK, through the event system.
class OkPresser : public wxModalDialogHook {
 public:
  int pick = -1;
  std::vector<std::string> listed;

 protected:
  int Enter(wxDialog* dialog) override {
    played_.push_back(std::make_unique<kxtest::PlayedDialog>(dialog));
    wxTheApp->CallAfter([this, dialog] {
      if (auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow("listBox"))) {
        listed.clear();
        for (unsigned i = 0; i < list->GetCount(); ++i) listed.push_back(list->GetString(i).utf8_string());
        if (pick >= 0) {
          list->SetSelection(pick);
          wxCommandEvent select(wxEVT_LISTBOX, list->GetId());
          select.SetEventObject(list);
          select.SetInt(pick);
          list->GetEventHandler()->ProcessEvent(select);
        }
        ScreenshotOf(dialog, "phase-chooser");
      }
      wxWindow* ok = dialog->FindWindow(wxID_OK);
      if (!ok) return;
      wxCommandEvent press(wxEVT_BUTTON, wxID_OK);
      press.SetEventObject(ok);
      ok->GetEventHandler()->ProcessEvent(press);
    });
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}

 private:
  std::vector<std::unique_ptr<kxtest::PlayedDialog>> played_;
};

class GsasFullprofUserTest : public kxtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    kx::SetUserSeam(&user);
    ResetProgramGuiState();
    oldFolder_ = std::filesystem::current_path();
    kxtest::SetUpStartupDefaults(dir.path());
    RegisterMainWindow();
    RegisterStructureFileDialogs();
    presser.Register();
    CreateStartWindow();
    kxtest::SettleDisplay();
  }

  void TearDown() override {
    kxtest::DestroyShellWindows();
    ResetProgramGuiState();
    std::filesystem::current_path(oldFolder_);
    presser.Unregister();
    kx::SetUserSeam(&seam);
    DialogTest::TearDown();
  }

  void ImportFromStartWindow(int32_t code, const std::string& path) {
    ASSERT_TRUE(StartWindow->IsShown());
    int position = -1;
    for (int i = 0; i < ProgramState.ImportMenuCount; ++i)
      if (ProgramState.ImportMenuCodes[i] == code) position = i;
    ASSERT_GE(position, 0);
    StartWindow->Panel->ImportChoice->SetSelection(position);
    user.files.push_back(path);
    wxCommandEvent press(wxEVT_BUTTON, kImportButtonId);
    StartWindow->ProcessWindowEvent(press);
    kxtest::SettleDisplay();
  }

  static void Screenshot(const std::string& name) {
    MainFrame* frame = TheMainFrame();
    if (!frame) return;
    frame->Raise();
    kxtest::SettleDisplay();
    ScreenshotOf(frame, name);
  }

  static std::vector<std::string> AtomList() {
    std::vector<std::string> out;
    MainFrame* frame = TheMainFrame();
    if (!frame) return out;
    auto* list = dynamic_cast<wxListBox*>(frame->panel->FindWindow(kAtomListId));
    if (!list) return out;
    for (unsigned i = 0; i < list->GetCount(); ++i) out.push_back(list->GetString(i).utf8_string());
    return out;
  }

  static void CloseMainWindow() {
    wxCommandEvent close(wxEVT_MENU, kCloseItemId);
    TheMainFrame()->ProcessWindowEvent(close);
    kxtest::SettleDisplay();
  }

  std::string Seen() const {
    std::string out;
    for (const std::string& d : user.dialogs) out += "dialog " + d + "\n";
    for (const std::string& f : user.fileTitles) out += "file dialog " + f + "\n";
    for (const std::string& m : user.shown) out += "message " + m + "\n";
    return out;
  }

  UserSeam user;
  OkPresser presser;
  kxtest::TempDir dir;
  std::filesystem::path oldFolder_;
};

TEST_F(GsasFullprofUserTest, StishoviteFromTheGsasExampleAndTheSecondFullprofPhase) {
  presser.pick = 2;
  ImportFromStartWindow(kImportGsas, kxtest::Fixture("gsas/gsas_test.exp"));
  ASSERT_NE(nullptr, TheMainFrame()) << Seen();
  EXPECT_EQ("Import GSAS File", user.fileTitles.back());
  EXPECT_EQ((std::vector<std::string>{"  1   Diaspore", "  2   Phase Egg AlSiO3(OH)", "  3   Stishovite"}),
            presser.listed);
  Screenshot("gsas-stishovite");
  EXPECT_EQ("Stishovite", FieldText(ModelState.Title, sizeof ModelState.Title));
  const std::vector<std::string> atoms = AtomList();
  ASSERT_EQ(2u, atoms.size()) << Seen();
  EXPECT_EQ(0u, atoms[1].find("     2 O        8   0.30610   0.30610   0.00000")) << atoms[1];
  CloseMainWindow();

  presser.pick = 1;
  ImportFromStartWindow(kImportFullProf, kxtest::Fixture("fullprof/three_phases.pcr"));
  ASSERT_NE(nullptr, TheMainFrame()) << Seen();
  EXPECT_EQ((std::vector<std::string>{"  1   Phase_1", "  2   Phase_2", "  3   Phase_3"}), presser.listed);
  Screenshot("fullprof-quartz");
  EXPECT_EQ("P 32 2 1", FieldText(Structures[0].HMSymbol, sizeof Structures[0].HMSymbol));
  ASSERT_EQ(2u, AtomList().size());
  EXPECT_EQ(0u, AtomList()[0].find("     1 SI1     14   0.46970   0.00000   0.00000")) << AtomList()[0];
  CloseMainWindow();
}

TEST_F(GsasFullprofUserTest, RockSaltExportedToBothFormatsAndImportedBack) {
  presser.pick = -1;
  struct Case {
    int item;
    int32_t code;
    const char* name;
    const char* title;
  } cases[] = {{kExportGsasItemId, kImportGsas, "rocksalt.exp", "Write a GSAS File"},
               {kExportFullprofItemId, kImportFullProf, "rocksalt.pcr", "Write a FULLPROF File"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportFromStartWindow(kImportCif, std::string(KX_SOURCE_DIR) + "/data/samples/rocksalt.cif");
    ASSERT_NE(nullptr, TheMainFrame()) << Seen();
    const std::vector<std::string> atoms = AtomList();
    const std::string path = dir.File(c.name);
    std::string written;
    if (c.code == kImportFullProf) {
      // The block goes into a control file after its head.
      user.files.push_back(dir.File("block.pcr"));
    } else {
      user.files.push_back(path);
    }
    user.shown.clear();
    wxCommandEvent exportItem(wxEVT_MENU, c.item);
    TheMainFrame()->ProcessWindowEvent(exportItem);
    kxtest::SettleDisplay();
    EXPECT_EQ(c.title, user.fileTitles.back()) << Seen();
    ASSERT_FALSE(user.shown.empty());
    EXPECT_EQ(kRefinementExportNote, user.shown.front());
    if (c.code == kImportFullProf) {
      const std::string head =
          "COMM rock salt\n   0   0   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n"
          "0 0 1 1 1 0 0 0 1 1 0 0 1 4 2 0 0\n1.5406 1.5444 0.5 60.0 5.0 0.0 0.0 50.0 0.0\n"
          "20 0.01 1.00 1.00 1.00 1.00 10.0 0.1 100.0 0 0\n0\n0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0\n"
          "0.0 0.0 0.0 0.0 0.0 0.0\n0.0 0.0 0.0 0.0 0.0 0.0\n";
      dir.Write(c.name, head + kxtest::ReadWholeFile(dir.File("block.pcr")));
    }
    ASSERT_TRUE(std::filesystem::exists(path));
    CloseMainWindow();

    ImportFromStartWindow(c.code, path);
    ASSERT_NE(nullptr, TheMainFrame()) << Seen();
    Screenshot(std::string("rocksalt-back-") + (c.code == kImportGsas ? "gsas" : "fullprof"));
    const std::vector<std::string> back = AtomList();
    ASSERT_EQ(atoms.size(), back.size());
    for (std::size_t i = 0; i < atoms.size(); ++i) EXPECT_EQ(atoms[i].substr(0, 47), back[i].substr(0, 47));
    EXPECT_EQ("F m -3 m", FieldText(Structures[0].HMSymbol, sizeof Structures[0].HMSymbol));
    EXPECT_NEAR(1.0, inat[0][0].Occupants[0].Occupancy, 1e-4);
    CloseMainWindow();
  }
}

}  // namespace
