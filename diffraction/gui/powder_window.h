// The powder pattern window: the diagram of one structure (input or
// transformed), with 2-theta, d-spacing and intensity under the pointer in
// its status bar.
#pragma once

#include <wx/frame.h>

class wxMenu;
class wxMenuBar;

// Menu ids of the pattern windows' File menus.
enum PatternWindowMenuId {
  kPatternCloseId = 18817,
  kPatternPrintId = 18795,
  kPatternPageSetupId = 18853,
  kPatternPageMarginsId = 18854,
  kPatternPictId = 18862,
  kPatternRasterId = 18863,
  kPatternPostScriptId = 18864,
  kPatternHelpTopicsId = 18823,
  kPatternAboutId = 24561,
};

class powframe : public wxFrame {
 public:
  // The window of the structure CurrentSet names. `openFlag` (the main
  // window's flag of the window's slot, may be null) is set while the
  // window exists; its geometry goes back into ModelState.ChildWindowRects
  // (record 5 for the input structure, 6 for the transformed) when it goes.
  powframe(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size,
           bool* openFlag = nullptr);
  ~powframe() override;

  int Set() const { return set_; }

 private:
  void OnCloseItem(wxCommandEvent& event);
  void OnPageSetupItem(wxCommandEvent& event);
  void OnPageMarginsItem(wxCommandEvent& event);
  void OnAboutItem(wxCommandEvent& event);
  void OnPassToMainWindow(wxCommandEvent& event);
  void OnUpdatePassToMainWindow(wxUpdateUIEvent& event);
  void OnPaintPowder(wxPaintEvent& event);
  void OnSizePowder(wxSizeEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnPatternMotion(wxMouseEvent& event);

  wxMenu* fileMenu_ = nullptr;
  wxMenu* windowMenu_ = nullptr;
  wxMenu* helpMenu_ = nullptr;
  wxMenuBar* menuBar_ = nullptr;
  int set_ = 0;
  bool* openFlag_ = nullptr;

  wxDECLARE_EVENT_TABLE();
};
