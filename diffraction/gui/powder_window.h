// The powder pattern window: the diagram of one structure (input or
// transformed), with 2-theta, d-spacing and intensity under the pointer in
// its status bar.
#pragma once

#include "diffraction/gui/pattern_frame.h"

class powframe : public PatternFrame {
 public:
  // The window of the structure CurrentSet names; its geometry is record 5
  // (input structure) or 6 (transformed) of ModelState.ChildWindowRects.
  powframe(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size,
           bool* openFlag = nullptr);

 private:
  void OnPowderPostScript(wxCommandEvent& event);
  void OnPaintPowder(wxPaintEvent& event);
  void OnPatternMotion(wxMouseEvent& event);
  void OnPrintPowder(wxCommandEvent& event);

  wxDECLARE_EVENT_TABLE();
};
