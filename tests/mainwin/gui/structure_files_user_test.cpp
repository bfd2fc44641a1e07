// Structure files as a user meets them. RIETAN: a CIF structure imported
// from the start window, exported from the main window's File > Export File >
// RIETAN, the main window closed, and the file imported back from the start
// window, with the centring and inversion questions answered. QUILM: a
// numeric and a keyword file imported from the start window. With KX_SCREENSHOT_DIR
// set the dialogs and the main window after each import are saved there as
// pictures.
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "app/base/window_handles.h"
#include "app/factory_defaults.h"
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

constexpr int kExportRietanItemId = 18880;
constexpr int kCloseItemId = 18817;

// Saves what the screen shows of `window` as KX_SCREENSHOT_DIR/name.png,
// through ImageMagick's import (the picture is for a person to look at).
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
  std::string file = name;
  for (char& c : file)
    if (c == ' ') c = '-';
  const std::string command = "import -window root -crop " + std::to_string(r.width) + "x" +
                              std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
                              std::to_string(r.y) + " +repage '" + folder + "/" + file + ".png'";
  if (std::system(command.c_str()) != 0) std::fprintf(stderr, "no picture: %s\n", command.c_str());
}

// The user: answers every question by its text, takes the next file of a
// list in each file dialog and presses OK in the option dialogs.
class UserSeam : public kx::UserSeam {
 public:
  kx::Answer ShowMessage(const kx::MessageRequest& request) override {
    shown.push_back(request.text);
    if (request.style == kx::MessageStyle::Ok) return kx::Answer::Ok;
    if (request.caption == "Save changes to file:") return kx::Answer::No;
    return centringAnswer;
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
  // The real dialog, shown modally (the user presses OK in it, see OkPresser).
  int RunModalDialog(const std::string& name, const std::function<int()>& run) override {
    dialogs.push_back(name);
    return run();
  }

  kx::Answer centringAnswer = kx::Answer::Yes;
  std::deque<std::string> files;
  std::vector<std::string> shown, fileTitles, dialogs;
};

// Once a modal dialog is up, the user looks at it and presses OK, through
// the event system as a click would.
class OkPresser : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* dialog) override {
    played_.push_back(std::make_unique<kxtest::PlayedDialog>(dialog));
    wxTheApp->CallAfter([dialog] {
      ScreenshotOf(dialog, "dialog-" + dialog->GetTitle().utf8_string());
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

class StructureFilesUserTest : public kxtest::DialogTest {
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
    Settle();
  }

  void TearDown() override {
    kxtest::DestroyShellWindows();
    ResetProgramGuiState();
    std::filesystem::current_path(oldFolder_);
    presser.Unregister();
    kx::SetUserSeam(&seam);
    DialogTest::TearDown();
  }

  static void Settle() { kxtest::SettleDisplay(); }

  // Picks the format in the start window's list and presses Import.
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
    Settle();
  }

  static void Screenshot(const std::string& name) {
    MainFrame* frame = TheMainFrame();
    if (!frame) return;
    frame->Raise();
    Settle();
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

  // What the user has seen, for a failure's message.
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

TEST_F(StructureFilesUserTest, ExportToRietanAndImportItBackFromTheStartWindow) {
  struct Case {
    const char* sample;
    kx::Answer answer;
    int32_t lines;  // operator lines after the questions
    int32_t atoms;
  } cases[] = {{"rocksalt", kx::Answer::Yes, 24, 2}, {"quartz", kx::Answer::Yes, 6, 2},
               {"rocksalt", kx::Answer::No, 192, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sample) + (c.answer == kx::Answer::Yes ? " Yes" : " No"));
    user.centringAnswer = c.answer;
    ImportFromStartWindow(kImportCif, std::string(KX_SOURCE_DIR "/data/samples/") + c.sample + ".cif");
    MainFrame* frame = TheMainFrame();
    ASSERT_NE(nullptr, frame) << Seen();
    const std::vector<std::string> atoms = AtomList();
    ASSERT_EQ(static_cast<std::size_t>(c.atoms), atoms.size());
    Screenshot(std::string(c.sample) + "-cif");

    // File > Export File > RIETAN.
    const std::string path = dir.File(std::string(c.sample) + ".xyz");
    user.files.push_back(path);
    user.shown.clear();
    wxCommandEvent exportItem(wxEVT_MENU, kExportRietanItemId);
    frame->ProcessWindowEvent(exportItem);
    Settle();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ("Write a RIETAN File", user.fileTitles.back());
    ASSERT_FALSE(user.shown.empty());
    EXPECT_EQ(kRefinementExportNote, user.shown.front());

    // Close the main window (not saved) and import the file from the start window.
    wxCommandEvent close(wxEVT_MENU, kCloseItemId);
    frame->ProcessWindowEvent(close);
    Settle();
    ASSERT_EQ(nullptr, TheMainFrame());
    user.shown.clear();
    ImportFromStartWindow(kImportRietan, path);
    ASSERT_NE(nullptr, TheMainFrame());
    Screenshot(std::string(c.sample) + "-rietan-" + (c.answer == kx::Answer::Yes ? "yes" : "no"));
    // The same atoms; the samples give no temperature factor, which the
    // file holds as B 1.
    const std::vector<std::string> back = AtomList();
    ASSERT_EQ(atoms.size(), back.size());
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      EXPECT_EQ(atoms[i].substr(0, 47), back[i].substr(0, 47));
      EXPECT_EQ("   1.00   1.00    1", back[i].substr(47));
    }
    EXPECT_EQ(c.lines, Structures[0].LineCount);
    EXPECT_EQ(4, Structures[0].SymmetryOption);
    EXPECT_NEAR(1.0, inat[0][0].Occupants[0].Occupancy, 1e-5);
    EXPECT_EQ("Import RIETAN File", user.fileTitles.back());

    wxCommandEvent closeAgain(wxEVT_MENU, kCloseItemId);
    TheMainFrame()->ProcessWindowEvent(closeAgain);
    Settle();
  }
}

TEST_F(StructureFilesUserTest, QuilmFilesFromTheStartWindow) {
  // A numeric file drawn as a molecule, then the keyword sample.
  ImportFromStartWindow(kImportQuilm, kxtest::Fixture("quilm/numeric_4.95_kind6.str"));
  ASSERT_NE(nullptr, TheMainFrame()) << Seen();
  Screenshot("quilm-numeric");
  // Na1 has six U terms, Chlori (of Chlorine) a B of 1.75.
  const std::vector<std::string> atoms = AtomList();
  ASSERT_EQ(2u, atoms.size());
  EXPECT_EQ("     1 Na1     11   0.10000   0.20000   0.30000", atoms[0].substr(0, 47));
  EXPECT_EQ("     2 Chlori  17   0.60000   0.45000   0.05000   1.75   1.00    1", atoms[1]);
  bool warned = false;
  for (const std::string& m : user.shown)
    warned = warned || m.find("drawn by QUILM as a polymer or molecule") != std::string::npos;
  EXPECT_TRUE(warned) << Seen();
  EXPECT_EQ("Import QUILM File", user.fileTitles.back());

  wxCommandEvent close(wxEVT_MENU, kCloseItemId);
  TheMainFrame()->ProcessWindowEvent(close);
  Settle();
  ImportFromStartWindow(kImportQuilm, kxtest::Fixture("quilm/keyword_sample.str"));
  ASSERT_NE(nullptr, TheMainFrame()) << Seen();
  Screenshot("quilm-keyword");
  ASSERT_EQ(1u, AtomList().size());
  EXPECT_EQ(0u, AtomList()[0].find("     1 Na1     11   0.00000   0.00000   0.00000")) << AtomList()[0];
}

}  // namespace
