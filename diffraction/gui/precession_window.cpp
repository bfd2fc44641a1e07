#include "diffraction/gui/precession_window.h"

#include <string>

#include <wx/dcclient.h>
#include <wx/gdicmn.h>

#include "app/base/output_settings.h"
#include "app/base/user_seam.h"
#include "app/base/window_slots.h"
#include "diffraction/gui/pattern_print.h"
#include "diffraction/precession_drawing.h"
#include "model/structure.h"
#include "output/eps_writer.h"
#include "output/output_state.h"
#include "platform/gui/wx_drawing_port.h"

wxBEGIN_EVENT_TABLE(preframe, PatternFrame)
  EVT_MENU(kPatternPostScriptId, preframe::OnPrecessionPostScript)
  EVT_PAINT(preframe::OnPaintPrecession)
  EVT_LEFT_DOWN(preframe::OnMouseDown)
  EVT_RIGHT_DOWN(preframe::OnMouseDown)
  EVT_MENU(kPatternPrintId, preframe::OnPrintPrecession)
wxEND_EVENT_TABLE()

preframe::preframe(wxWindow* parent, const wxString& title, const wxPoint& position,
                   const wxSize& size, bool* openFlag)
    : PatternFrame(parent, title, position, size, openFlag, kPrecessionPatternSlot,
                   {"&Close\tCtrl+W", "&Print\tCtrl+P", true}) {}

void preframe::OnPaintPrecession(wxPaintEvent&) {
  wxPaintDC dc(this);
  // An output of a pattern window is using the model state.
  if (OutputSettings.OutputInProgress) return;
  ModelState.CurrentSet = set_;
  const wxSize client = GetClientSize();
  SetScreenDrawingState(OutputSettings, wxDisplayDepth());
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  WxDrawingPort port(dc);
  DrawPrecessionPattern(&port, nullptr, client.x, client.y, 0, kScreenDotsPerInch, 0);
}

void preframe::OnPrintPrecession(wxCommandEvent&) { PrintPatternWindow(*this, set_, 2); }

void preframe::ShowReflectionData(int x, int y) {
  const std::string text = PrecessionReflectionText(set_, x, y);
  if (!text.empty()) kx::Message(text, "Reflection Data");
}

void preframe::OnMouseDown(wxMouseEvent& event) {
  ShowReflectionData(event.GetX(), event.GetY());
  event.Skip();
}

void preframe::OnPrecessionPostScript(wxCommandEvent&) { RunPostScriptItem(kEpsPrecessionPicture, "Precession Diffraction"); }
