// DORMEK and keyword atom-list files, zeolite data sheets, American
// Mineralogist entries and XTLVIEW files as a user meets them: each imported from the start window (the zeolite sheet is offered
// only there), the keyword-list structure exported from the main window's
// File > Export File > Kestovarnik, the main window closed, and the file
// imported back from the start window. With KX_SCREENSHOT_DIR set the
// dialogs and the main window after each import are saved there as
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

namespace {

constexpr int kExportKeywordListItemId = 18882;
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
    return kx::Answer::No;  // "Save changes to file:"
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

  std::deque<std::string> files;
  std::vector<std::string> shown, fileTitles, dialogs;
};

// Once a modal dialog is up, the user looks at it and presses OK, through
// the event system as a click would.
class OkPresser : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* dialog) override {
    played_.push_back(std::make_unique<kxtest::PlayedDialog>(dialog));
    const int line = listLine;
    wxTheApp->CallAfter([dialog, line] {
      // In a list of data sets the user picks the line asked for.
      if (auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow("listBox")))
        if (line >= 0 && line < static_cast<int>(list->GetCount())) list->SetSelection(line);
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

 public:
  int listLine = -1;  // the line chosen in a list of data sets

 private:
  std::vector<std::unique_ptr<kxtest::PlayedDialog>> played_;
};

class DormekKeywordUserTest : public kxtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    kx::SetUserSeam(&user);
    ResetProgramGuiState();
    InitImportFormats();
    SetFactoryDefaults();
    SetWindowAndOutputDefaults();
    ProgramState.ControlSize[1][0] = -1;
    ProgramState.ControlSize[1][1] = 20;
    ProgramState.ControlHeight = 20;
    ProgramState.DialogBorder = 2;
    oldFolder_ = std::filesystem::current_path();
    std::strcpy(ProgramState.ProgramFolder, KX_SOURCE_DIR "/data");
    SetProductIdentity();
    RegisterMainWindow();
    RegisterStructureFileDialogs();
    presser.Register();
    CreateStartWindow();
    Settle();
  }

  void TearDown() override {
    if (MainFrame* frame = TheMainFrame()) frame->Destroy();
    if (StartWindow) StartWindow->Destroy();
    wxTheApp->ProcessIdle();
    StartWindow = nullptr;
    ResetProgramGuiState();
    std::filesystem::current_path(oldFolder_);
    presser.Unregister();
    kx::SetUserSeam(&seam);
    DialogTest::TearDown();
  }

  static void Settle() {
    for (int k = 0; k < 10; ++k) {
      wxTheApp->ProcessIdle();
      wxYield();
      wxMilliSleep(5);
    }
  }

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

  void CloseMainWindow() {
    MainFrame* frame = TheMainFrame();
    ASSERT_NE(nullptr, frame);
    wxCommandEvent close(wxEVT_MENU, kCloseItemId);
    frame->ProcessWindowEvent(close);
    Settle();
    ASSERT_EQ(nullptr, TheMainFrame());
  }
};

TEST_F(DormekKeywordUserTest, ImportADormekFileFromTheStartWindow) {
  ImportFromStartWindow(kImportDormekDmk, kxtest::Fixture("dormek/rock_salt.dmk"));
  ASSERT_NE(nullptr, TheMainFrame()) << Seen();
  EXPECT_EQ("Import DORMEKZ (.DMK) File", user.fileTitles.back());
  EXPECT_TRUE(user.shown.empty()) << Seen();
  const std::vector<std::string> atoms = AtomList();
  ASSERT_EQ(2u, atoms.size());
  EXPECT_NE(std::string::npos, atoms[0].find(" Na1     11 ")) << atoms[0];
  EXPECT_NE(std::string::npos, atoms[1].find(" Cl1     17 ")) << atoms[1];
  EXPECT_STREQ("F m -3 m", Structures[0].HMSymbol);
  EXPECT_EQ("Rock salt", std::string(ModelState.Title));
  Screenshot("dormek-rock-salt");
  CloseMainWindow();
}

TEST_F(DormekKeywordUserTest, ImportAZeoliteSheetFromTheStartWindow) {
  ImportFromStartWindow(kImportZeolite, kxtest::Fixture("zeolite/fau.txt"));
  ASSERT_NE(nullptr, TheMainFrame()) << Seen();
  EXPECT_TRUE(user.shown.empty()) << Seen();
  EXPECT_EQ("FAU-Faujasite", std::string(ModelState.Title));
  EXPECT_STREQ("Fd-3m", Structures[0].HMSymbol);
  EXPECT_EQ(5, Structures[0].LatticeCentring);
  const std::vector<std::string> atoms = AtomList();
  ASSERT_EQ(5u, atoms.size());
  EXPECT_NE(std::string::npos, atoms[0].find(" T1      14 ")) << atoms[0];
  Screenshot("zeolite-faujasite");
  CloseMainWindow();
}

TEST_F(DormekKeywordUserTest, ImportAnAmericanMineralogistEntryFromTheStartWindow) {
  ImportFromStartWindow(kImportAmMineral, kxtest::Fixture("am_mineral/quartz.txt"));
  ASSERT_NE(nullptr, TheMainFrame()) << Seen();
  EXPECT_TRUE(user.shown.empty()) << Seen();
  EXPECT_STREQ("P3221", Structures[0].HMSymbol);
  const std::vector<std::string> atoms = AtomList();
  ASSERT_EQ(2u, atoms.size());
  EXPECT_NE(std::string::npos, atoms[0].find(" Si      14 ")) << atoms[0];
  Screenshot("am-mineral-quartz");
  CloseMainWindow();
}

TEST_F(DormekKeywordUserTest, ChooseTheSecondEntryOfAnXtlviewFile) {
  presser.listLine = 1;
  ImportFromStartWindow(kImportXtlview, kxtest::Fixture("xtlview/two_entries.xtl"));
  ASSERT_NE(nullptr, TheMainFrame()) << Seen();
  ASSERT_FALSE(user.dialogs.empty());
  EXPECT_EQ("CIF_LIST", user.dialogs.back());
  EXPECT_EQ("Second entry, transposed axes", std::string(ModelState.Title));
  const std::vector<std::string> atoms = AtomList();
  ASSERT_EQ(2u, atoms.size());
  EXPECT_NE(std::string::npos, atoms[0].find(" O1 ")) << atoms[0];
  EXPECT_NE(std::string::npos, atoms[1].find(" Fe1 ")) << atoms[1];
  Screenshot("xtlview-second-entry");
  CloseMainWindow();
}

TEST_F(DormekKeywordUserTest, ExportToTheKeywordListAndImportItBack) {
  const char* const samples[] = {"keyword_list/quartz.inp", "keyword_list/rock_salt.inp"};
  for (const char* sample : samples) {
    SCOPED_TRACE(sample);
    user.shown.clear();
    ImportFromStartWindow(kImportKeywordAtoms, kxtest::Fixture(sample));
    MainFrame* frame = TheMainFrame();
    ASSERT_NE(nullptr, frame) << Seen();
    EXPECT_TRUE(user.shown.empty()) << Seen();
    const std::vector<std::string> atoms = AtomList();
    ASSERT_EQ(2u, atoms.size());
    const std::string symbol = Structures[0].HMSymbol;
    Screenshot(std::string("keyword-") + (sample[13] == 'q' ? "quartz" : "rock-salt"));

    // File > Export File > Kestovarnik: the export options (OK), then the file.
    const std::string path = dir.File("back.inp");
    std::remove(path.c_str());
    user.files.push_back(path);
    wxCommandEvent exportItem(wxEVT_MENU, kExportKeywordListItemId);
    frame->ProcessWindowEvent(exportItem);
    Settle();
    ASSERT_TRUE(std::filesystem::exists(path)) << Seen();
    EXPECT_EQ("Write a Kestovarnik File", user.fileTitles.back());

    CloseMainWindow();
    user.shown.clear();
    ImportFromStartWindow(kImportKeywordAtoms, path);
    ASSERT_NE(nullptr, TheMainFrame()) << Seen();
    EXPECT_TRUE(user.shown.empty()) << Seen();
    EXPECT_EQ("Import Kestovarnik File", user.fileTitles.back());
    EXPECT_EQ(atoms, AtomList());
    EXPECT_EQ(symbol, Structures[0].HMSymbol);
    CloseMainWindow();
  }
}

}  // namespace
