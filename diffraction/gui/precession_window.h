// The precession pattern window: the photograph of one structure (input or
// transformed); a click on a spot shows the reflection's data.
#pragma once

#include <wx/frame.h>

class wxMenu;
class wxMenuBar;

class preframe : public wxFrame {
 public:
  // The window of the structure CurrentSet names. `openFlag` (the main
  // window's flag of the window's slot, may be null) is set while the
  // window exists; its geometry goes back into ModelState.ChildWindowRects
  // (record 7 for the input structure, 8 for the transformed) when it goes.
  preframe(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size,
           bool* openFlag = nullptr);
  ~preframe() override;

  int Set() const { return set_; }

  // The "Reflection Data" box of the reflection at (x, y), if there is one.
  void ShowReflectionData(int x, int y);

 private:
  void OnCloseItem(wxCommandEvent& event);
  void OnPageSetupItem(wxCommandEvent& event);
  void OnPageMarginsItem(wxCommandEvent& event);
  void OnAboutItem(wxCommandEvent& event);
  void OnPassToMainWindow(wxCommandEvent& event);
  void OnUpdatePassToMainWindow(wxUpdateUIEvent& event);
  void OnPaintPrecession(wxPaintEvent& event);
  void OnSizePrecession(wxSizeEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnMouseDown(wxMouseEvent& event);

  wxMenu* fileMenu_ = nullptr;
  wxMenu* windowMenu_ = nullptr;
  wxMenu* helpMenu_ = nullptr;
  wxMenuBar* menuBar_ = nullptr;
  int set_ = 0;
  bool* openFlag_ = nullptr;

  wxDECLARE_EVENT_TABLE();
};
