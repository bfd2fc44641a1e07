// A main window on the (virtual) display for the command tests, and the
// player of modal dialogs that a command builds itself.
#pragma once

#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/utils.h>

#include "app/factory_defaults.h"
#include "app/gui/init_frame.h"
#include "app/base/dialog_registry.h"
#include "app/base/gui/program_gui_state.h"
#include "app/base/program_state.h"
#include "app/base/window_handles.h"
#include "mainwin/gui/main_frame.h"
#include "mainwin/gui/main_panel.h"
#include "model/structure.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/shell_windows.h"

namespace kxtest {

// Plays the user's part in modal dialogs that the code under test builds:
// each expected dialog (by title, in order) gets its actions once its modal
// loop runs. A dialog the player does not expect goes on to the guard.
class ModalPlayer : public wxModalDialogHook {
 public:
  ModalPlayer() { Register(); }
  ~ModalPlayer() override {
    Unregister();
    for (const Expected& e : queue_) ADD_FAILURE() << "dialog never came: " << e.title;
  }
  void Expect(const wxString& title, std::function<void(wxDialog&)> user) {
    queue_.push_back({title, std::move(user)});
  }
  int played = 0;

 protected:
  int Enter(wxDialog* dialog) override {
    if (queue_.empty() || queue_.front().title != dialog->GetTitle()) return wxID_NONE;
    std::function<void(wxDialog&)> user = queue_.front().user;
    queue_.pop_front();
    registrations_.push_back(std::make_unique<PlayedDialog>(dialog));
    ++played;
    PlayWhenModal(*dialog, [dialog, user] {
      if (user) user(*dialog);
    });
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}

 private:
  struct Expected {
    wxString title;
    std::function<void(wxDialog&)> user;
  };
  std::deque<Expected> queue_;
  std::vector<std::unique_ptr<PlayedDialog>> registrations_;
};

class MainWindowTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ResetProgramGuiState();
    SetFactoryDefaults();
    ProgramState.MathConstants.DegToRad = 3.1415927 / 180.0;
    ProgramState.ControlSize[1][0] = -1;
    ProgramState.ControlSize[1][1] = 20;
    ProgramState.ControlHeight = 20;
    ProgramState.DialogBorder = 2;
    std::strcpy(ProgramState.DataFileName, "quartz.kxo");
    std::strcpy(ProgramState.DataFilePath, "/data/quartz.kxo");
    oldFolder_ = std::filesystem::current_path();
    std::strcpy(ProgramState.ProgramFolder, KX_SOURCE_DIR "/data");
    SetProductIdentity();
    RegisterMainWindowDialogs();
    StartWindow = new InitFrame(nullptr, "KELVRIX", wxPoint(0, 0), wxSize(300, 200));
    StartWindow->Show();
    Settle();
  }

  void TearDown() override {
    kxtest::DestroyShellWindows();
    ResetProgramGuiState();
    std::filesystem::current_path(oldFolder_);
    DialogTest::TearDown();
  }


  static void Settle() { kxtest::SettleDisplay(); }

  // The symmetry driver's dialogs answered by the seam's script (their
  // runner's results) instead of shown: for tests about other dialogs.
  static void ScriptSymmetryDialogs() {
    for (const char* name : {"SYMMETRY", "SPACEGROUP", "SYMCUSTOM"})
      kx::RegisterDialog(name, kx::DialogRunner());
  }

  // `count` input atoms O1, O2, ... at x = 0.1 i in an array of `capacity`.
  static void MakeAtoms(int count, int capacity) {
    std::free(inat[0]);
    inat[0] = static_cast<InputAtom*>(std::calloc(capacity, sizeof(InputAtom)));
    ModelState.InputAtomCapacity = capacity;
    ModelState.InputAtomCount = count;
    for (int i = 0; i < count; ++i) {
      InputAtom& a = inat[0][i];
      std::snprintf(a.Label, sizeof a.Label, "O%d", (i + 1) % 100000);
      a.TypeNumber = 8;
      a.Position[0] = 0.1 * (i % 10);
      a.OrtepType = 6;
      a.IsoValue = 1.5;
      a.OccupantCount = 1;
      a.Occupants[0].Occupancy = 1.0;
      a.Occupants[0].AtomNumber = i + 1;
      a.Occupants[0].TypeNumber = 8;
      std::strcpy(a.Occupants[0].Label, a.Label);
      std::strcpy(a.Occupants[0].Element, "O");
    }
  }

  MainFrame* Open() {
    auto* frame = new MainFrame(StartWindow, "KELVRIX [quartz.kxo]", wxPoint(10, 20),
                                wxSize(840, 640));
    frame->Show();
    Settle();
    return frame;
  }

  // A menu command or button as the user gives it.
  static void Command(wxWindow* target, int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(target);
    target->ProcessWindowEvent(event);
  }

  ModalPlayer player;
  std::filesystem::path oldFolder_;
};

}  // namespace kxtest
