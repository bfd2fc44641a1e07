// The application object: start-up, shut-down and files handed over by the
// desktop.
#pragma once

#include <wx/app.h>
#include <wx/string.h>

class MyApp : public wxApp {
 public:
  MyApp();
  ~MyApp() override;
  bool OnInit() override;
  int OnExit() override;
  // A file handed over by the desktop: remembered, and opened when the start
  // window exists. The program takes no file names from its command line.
  void MacOpenFile(const wxString& fileName);

  wxString FinderFileName;  // the last file handed over
};

// The object the program creates.
class RealApp : public MyApp {
 public:
  ~RealApp() override;
};

// Checks the library's build options (the library stops the process when
// they do not match) and makes the application object.
wxAppConsole* CreateApplication();

// The application object; null when it is not a MyApp.
MyApp* GetApplication();

// The program defaults, the settings archive over them and the repairs
// after it.
void InitProgramDefaults();

// Makes the start window at the saved geometry (through the window clamps)
// with its panel, shows it and keeps it in StartWindow.
void CreateStartWindow();

// Opens the file named by FinderFileName when it is a listing; other files
// are not loaded.
void OpenFinderFile();

class TextFrame;
// True while that window is open (it keeps the flag).
extern bool TextWindowOpen;
