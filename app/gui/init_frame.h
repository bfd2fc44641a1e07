// The start window: the first window of the program, alive for the whole run,
// holder of the help controller and parent of the main window.
#pragma once

#include <wx/frame.h>
#include <wx/panel.h>

class InitPanel;
class wxChoice;
class wxHtmlHelpController;
class wxMenu;
class wxMenuBar;

// Ids of the start window's buttons, menu items and import list.
constexpr int kQuitButtonId = 18456;
constexpr int kNewButtonId = 18457;
constexpr int kOpenButtonId = 18458;
constexpr int kImportButtonId = 18459;
constexpr int kHelpButtonIdStart = 18460;
constexpr int kImportChoiceId = 18472;
constexpr int kNewItemId = 18436;
constexpr int kExitItemId = 18437;
constexpr int kOpenItemId = 18438;
constexpr int kHelpTopicsItemId = 18439;
constexpr int kImportFileItemId = 18440;
constexpr int kPageSetupItemId = 18441;
constexpr int kPageMarginsItemId = 18442;
constexpr int kOpenRecentItemId = 18443;
constexpr int kAboutItemId = 24561;
constexpr int kRecentFileFirstId = 5051;
constexpr int kRecentFileLastId = 5059;

class InitFrame : public wxFrame {
 public:
  InitFrame(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size);
  ~InitFrame() override;

  wxHtmlHelpController* Help = nullptr;
  wxMenu* FileMenu = nullptr;
  wxMenu* RecentMenu = nullptr;
  wxMenu* SettingsMenu = nullptr;
  wxMenu* HelpMenu = nullptr;
  wxMenuBar* MenuBar = nullptr;
  InitPanel* Panel = nullptr;

  // Shows a page of the help book; false when it cannot be shown.
  bool DisplayHelpPage(const wxString& page);

  void OnHelpButton(wxCommandEvent& event);
  void OnNew(wxCommandEvent& event);
  void OnQuit(wxCommandEvent& event);
  void OnOpen(wxCommandEvent& event);
  void OnAboutItem(wxCommandEvent& event);
  void OnHelpTopics(wxCommandEvent& event);
  void OnImportFileMenu(wxCommandEvent& event);
  void OnPageSetupItem(wxCommandEvent& event);
  void OnPageMarginsItem(wxCommandEvent& event);
  void OnRecentFile(wxCommandEvent& event);
  void OnArchiveMenu(wxCommandEvent& event);
  void OnImportButton(wxCommandEvent& event);

 private:
  void OnCloseStartWindow(wxCloseEvent& event);
  wxDECLARE_EVENT_TABLE();
};

class InitPanel : public wxPanel {
 public:
  InitPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
            long style, const wxString& name);
  ~InitPanel() override;

  wxChoice* ImportChoice = nullptr;
};

extern InitFrame* StartWindow;
