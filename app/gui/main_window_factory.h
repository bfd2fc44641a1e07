// How the shell reaches the main window without knowing its class: the
// main-window library registers these at start-up (RegisterMainWindow()).
#pragma once

#include <functional>

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxFrame;
class wxWindow;

struct MainWindowFactory {
  // The main window when it exists, else null.
  std::function<wxFrame*()> find;
  // Makes the main window.
  std::function<wxFrame*(wxWindow* parent, const wxString& title, const wxPoint& pos,
                         const wxSize& size)>
      create;
  // Shows record 0 anew in the main window's panel.
  std::function<void()> refresh;
  // Saves the input structure to its data file (the main window's Save);
  // false when it was not saved.
  std::function<bool()> save;
};

void RegisterMainWindowFactory(MainWindowFactory factory);
const MainWindowFactory& RegisteredMainWindowFactory();
