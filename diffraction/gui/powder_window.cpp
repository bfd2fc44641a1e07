/*
 * Connects the powder diagram to its window: a paint request hands DrawPowderPattern to the base
 * frame, and the print and PostScript menu items go to routines shared with other patterns. The
 * pointer readout relies on the geometry that a screen drawing has stored, so it has nothing to
 * show until a paint has run.
 */
#include "diffraction/gui/powder_window.h"

#include <string>

#include <wx/statusbr.h>

#include "app/base/gui/wx_strings.h"
#include "app/base/window_slots.h"
#include "diffraction/gui/pattern_print.h"
#include "diffraction/powder_drawing.h"
#include "model/structure.h"
#include "output/eps_writer.h"

wxBEGIN_EVENT_TABLE(powframe, PatternFrame)
  EVT_MENU(kPatternPostScriptId, powframe::OnPowderPostScript)
  EVT_PAINT(powframe::OnPaintPowder)
  EVT_MOTION(powframe::OnPatternMotion)
  EVT_MENU(kPatternPrintId, powframe::OnPrintPowder)
wxEND_EVENT_TABLE()

powframe::powframe(wxWindow* parent, const wxString& title, const wxPoint& position,
                   const wxSize& size, bool* openFlag)
    : PatternFrame(parent, title, position, size, openFlag, kPowderPatternSlot,
                   {"&Close\tAlt-W", "&Print\tAlt-P", false}) {
  wxStatusBar* status = CreateStatusBar(1, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
  status->SetStatusText("Status bar text", 0);
}

void powframe::OnPaintPowder(wxPaintEvent&) { PaintPattern(DrawPowderPattern); }

void powframe::OnPrintPowder(wxCommandEvent&) { PrintPatternWindow(*this, set_, 1); }

void powframe::OnPatternMotion(wxMouseEvent& event) {
  const std::string readout = PowderPointerReadout(set_, event.GetX(), event.GetY());
  // An empty readout means no usable plot geometry, and the status bar then keeps its previous
  // text. Skip lets other handlers see the motion too.
  if (!readout.empty()) SetStatusText(ToWxString(readout), 0);
  event.Skip();
}

void powframe::OnPowderPostScript(wxCommandEvent&) { RunPostScriptItem(kEpsPowderPicture, "Powder Diffraction"); }
