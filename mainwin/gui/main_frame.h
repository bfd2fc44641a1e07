// The main window: it exists while a structure is loaded, carries the menu
// bar of every command on the structure, shows the structure in its panel
// and keeps the register of the result windows that its commands open.
#pragma once

#include <wx/frame.h>
#include <wx/menu.h>

#include "app/base/window_slots.h"

class MainPanel;

class MainFrame : public wxFrame {
 public:
  // Hides the start window while the frame exists; the frame becomes the
  // program's MainWindow.
  MainFrame(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size);
  // Shows the start window again and clears MainWindow.
  ~MainFrame() override;

  MainPanel* panel = nullptr;
  // The result window of each slot; meaningful only while its flag is set.
  wxWindow* ChildWindows[kResultWindowSlots] = {};
  bool ChildOpenFlags[kResultWindowSlots] = {};

  wxMenu* fileMenu = nullptr;
  wxMenu* helpMenu = nullptr;
  wxMenu* importMenu = nullptr;
  wxMenu* windowMenu = nullptr;
  wxMenu* recentMenu = nullptr;
  wxMenu* diffractionMenu = nullptr;
  wxMenu* inputMenu = nullptr;
  wxMenu* exportMenu = nullptr;
  wxMenu* settingsMenu = nullptr;
  wxMenuBar* menuBar = nullptr;

 private:
  void OnNew(wxCommandEvent& event);
  void OnOpen(wxCommandEvent& event);
  void OnSave(wxCommandEvent& event);
  void OnSaveAs(wxCommandEvent& event);
  void OnCloseFile(wxCommandEvent& event);
  void OnRecentFile(wxCommandEvent& event);
  void OnImportFormat(wxCommandEvent& event);
  void OnExportFormat(wxCommandEvent& event);
  void OnPageSetup(wxCommandEvent& event);
  void OnPageMargins(wxCommandEvent& event);
  void OnQuit(wxCommandEvent& event);
  void OnArchiveMenu(wxCommandEvent& event);
  void OnMainWindowItem(wxCommandEvent& event);
  void OnWindowMenu(wxCommandEvent& event);
  void OnUpdateWindowMenu(wxUpdateUIEvent& event);
  void OnMainHelpTopics(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnCloseMainFrame(wxCloseEvent& event);
  void OnCharHook(wxKeyEvent& event);
  // Input menu and panel (input_commands.cpp).
  void OnTitleAxes(wxCommandEvent& event);
  void OnSymmetryMenu(wxCommandEvent& event);
  void OnSymmetryButton(wxCommandEvent& event);
  void OnNewToOld(wxCommandEvent& event);
  // Input > Bond Lengths and Angles runs the panel's command.
  void OnBondsMenu(wxCommandEvent& event);
  void OnIdleShowModified(wxIdleEvent& event);
  // Diffraction menu (diffraction_commands.cpp).
  void OnPowderPattern(wxCommandEvent& event);
  void OnDiffractionFont(wxCommandEvent& event);
  void OnPrecessionPattern(wxCommandEvent& event);
  // The panel's Transform button (transform_commands.cpp).
  void OnTransform(wxCommandEvent& event);

  bool historyAttached_ = false;
  void DetachFileHistory();

  wxDECLARE_EVENT_TABLE();
};

// The dialogs of the main window that the shell runs by name ("TITLEAXES",
// "INPUTAT") and the symmetry driver runs ("SYMMETRY", "SPACEGROUP",
// "SYMCUSTOM"); RegisterMainWindow registers them too.
void RegisterMainWindowDialogs();

// The main window, or null while there is none.
MainFrame* TheMainFrame();

// Lets the shell make, find and refresh the main window.
void RegisterMainWindow();

// The panel operations on the main window's panel; nothing while there is
// no main window.
void RefreshMainPanel();
void StorePanelEdits();

// Saves the input structure to ProgramState.DataFilePath after taking the
// panel's edits, and clears the modified flag when the file was written.
// False when it was not; the writer has told the user why.
bool SaveDataFile();

// Save As: asks for a new data file name, retitles the main window and saves
// under the new name. False when cancelled or not written.
bool SaveDataFileAs();

// Brings a window to the front and activates it.
void SelectWindow(wxWindow* window);
