/*
 * Connects the precession photograph to its window: painting hands DrawPrecessionPattern to the
 * base frame, and printing and PostScript go to shared routines. A press of either mouse button
 * follows one path, from the pointer position through PrecessionReflectionText to a message box.
 * Drawing and lookup are separate calls.
 */
#include "diffraction/gui/precession_window.h"

#include <string>

#include "app/base/user_seam.h"
#include "app/base/window_slots.h"
#include "diffraction/gui/pattern_print.h"
#include "diffraction/precession_drawing.h"
#include "model/structure.h"
#include "output/eps_writer.h"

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

void preframe::OnPaintPrecession(wxPaintEvent&) { PaintPattern(DrawPrecessionPattern); }

void preframe::OnPrintPrecession(wxCommandEvent&) { PrintPatternWindow(*this, set_, 2); }

void preframe::ShowReflectionData(int x, int y) {
  // The lookup uses the set this window belongs to; an empty text means no reflection to report,
  // and then no box appears.
  const std::string text = PrecessionReflectionText(set_, x, y);
  if (!text.empty()) kx::Message(text, "Reflection Data");
}

void preframe::OnMouseDown(wxMouseEvent& event) {
  ShowReflectionData(event.GetX(), event.GetY());
  // Skip passes the press on, so the default handling of a click, such as taking the focus, still
  // happens.
  event.Skip();
}

void preframe::OnPrecessionPostScript(wxCommandEvent&) { RunPostScriptItem(kEpsPrecessionPicture, "Precession Diffraction"); }
