// The precession pattern window: the photograph of one structure (input or
// transformed); a click on a spot shows the reflection's data.
#pragma once

#include "diffraction/gui/pattern_frame.h"

class preframe : public PatternFrame {
 public:
  // The window of the structure CurrentSet names; its geometry is record 7
  // (input structure) or 8 (transformed) of ModelState.ChildWindowRects.
  preframe(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size,
           bool* openFlag = nullptr);

  // The "Reflection Data" box of the reflection at (x, y), if there is one.
  void ShowReflectionData(int x, int y);

 private:
  void OnPrecessionPostScript(wxCommandEvent& event);
  void OnPaintPrecession(wxPaintEvent& event);
  void OnMouseDown(wxMouseEvent& event);
  void OnPrintPrecession(wxCommandEvent& event);

  wxDECLARE_EVENT_TABLE();
};
