// A user of the shell in the GUI tests: a seam that answers messages, takes
// files from a list and runs the real dialogs, a hook that presses OK in
// each dialog once it is up, pictures of windows for a person to look at, and
// a fixture that starts from the start window with all of it in place.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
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
#include "app/base/user_seam.h"
#include "app/gui/init_frame.h"
#include "app/gui/my_app.h"
#include "formats/gui/register_file_dialogs.h"
#include "mainwin/gui/main_frame.h"
#include "mainwin/gui/main_panel.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/shell_windows.h"

namespace kxtest {

// Sends a command event of `type` and `id` to `window`, as from itself.
inline void SendCommand(wxWindow* window, wxEventType type, int id) {
  wxCommandEvent event(type, id);
  event.SetEventObject(window);
  window->ProcessWindowEvent(event);
}

// Saves what the screen shows of `window` as KX_SCREENSHOT_DIR/name.png,
// through ImageMagick's import (the picture is for a person to look at).
inline void ScreenshotOf(wxWindow* window, const std::string& name) {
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

// The user: answers a notice with OK, "Save changes to file:" with No and
// every other question with `questionAnswer`, takes the next file of a list
// in each file dialog and runs the real dialogs (OK is pressed in them by
// OkPresser).
class ShellUser : public kx::UserSeam {
 public:
  kx::Answer ShowMessage(const kx::MessageRequest& request) override {
    shown.push_back(request.text);
    if (request.style == kx::MessageStyle::Ok) return kx::Answer::Ok;
    if (request.caption == "Save changes to file:") return kx::Answer::No;
    return questionAnswer;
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

  kx::Answer questionAnswer = kx::Answer::No;
  std::deque<std::string> files;
  std::vector<std::string> shown, fileTitles, dialogs;
};

// Once a modal dialog is up, the user reads its list of data sets (kept in
// `listed`), looks at it (a picture, see ScreenshotOf), picks `listLine` in
// the list and presses OK, through the event system as a click would.
class OkPresser : public wxModalDialogHook {
 protected:
  int Enter(wxDialog* dialog) override {
    played_.push_back(std::make_unique<PlayedDialog>(dialog));
    const int line = listLine;
    wxTheApp->CallAfter([this, dialog, line] {
      if (auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow("listBox"))) {
        listed.clear();
        for (unsigned i = 0; i < list->GetCount(); ++i) listed.push_back(list->GetString(i).utf8_string());
        if (line >= 0 && line < static_cast<int>(list->GetCount())) {
          list->SetSelection(line);
          wxCommandEvent select(wxEVT_LISTBOX, list->GetId());
          select.SetEventObject(list);
          select.SetInt(line);
          list->GetEventHandler()->ProcessEvent(select);
        }
      }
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
  int listLine = -1;                // the line chosen in a list of data sets
  std::vector<std::string> listed;  // the lines of the last such list shown

 private:
  std::vector<std::unique_ptr<PlayedDialog>> played_;
};

// The start window shown with the program's defaults, the user of
// ShellUser and OkPresser in place, the main window and the structure file
// dialogs registered; a temporary data folder.
class ShellUserTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    kx::SetUserSeam(&user);
    ResetProgramGuiState();
    oldFolder_ = std::filesystem::current_path();
    SetUpStartupDefaults(dir.path());
    SetUpMoreDefaults();
    RegisterMainWindow();
    RegisterStructureFileDialogs();
    presser.Register();
    CreateStartWindow();
    Settle();
  }

  void TearDown() override {
    DestroyShellWindows();
    ResetProgramGuiState();
    std::filesystem::current_path(oldFolder_);
    presser.Unregister();
    kx::SetUserSeam(&seam);
    DialogTest::TearDown();
  }

  // Settings a test changes from the defaults before the start window shows.
  virtual void SetUpMoreDefaults() {}

  static void Settle() { SettleDisplay(); }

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

  // A picture of the main window, raised.
  static void Screenshot(const std::string& name) {
    MainFrame* frame = TheMainFrame();
    if (!frame) return;
    frame->Raise();
    Settle();
    ScreenshotOf(frame, name);
  }

  // The lines of the main window's atom list.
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

  ShellUser user;
  OkPresser presser;
  TempDir dir;
  std::filesystem::path oldFolder_;
};

}  // namespace kxtest
