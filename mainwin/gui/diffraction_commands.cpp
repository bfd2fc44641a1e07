// The Diffraction menu's powder pattern, precession and font commands.
#include <string>

#include "app/base/gui/window_geometry.h"
#include "app/base/gui/font_dialog.h"
#include "app/base/gui/text_frame.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/window_clamps.h"
#include "app/base/window_slots.h"
#include "diffraction/gui/powder_window.h"
#include "diffraction/gui/precession_window.h"
#include "diffraction/powder_pattern.h"
#include "diffraction/precession_options.h"
#include "mainwin/gui/main_frame.h"
#include "model/pattern_settings.h"
#include "model/structure.h"

// The result of PreparePowderPattern picks one of three ways: a negative value returns before this
// method changes anything, 1 shows the text listing, and any other value shows the drawn pattern.
void MainFrame::OnPowderPattern(wxCommandEvent&) {
  // The options dialog chooses the structure: CurrentSet stays at it.
  const int result = PreparePowderPattern(this);
  if (result < 0) return;
  // 0 records powder as the last pattern, for the listing as well as the drawing;
  // OnPrecessionPattern records 1.
  PatternSettings.LastPatternType = 0;
  // Any CurrentSet other than 1 counts as 0, so the offset added to a base slot is 0 for the
  // original atoms or 1 for the transformed ones.
  const int set = ModelState.CurrentSet == 1 ? 1 : 0;

  if (result == 1) {  // the listing was written
    const int slot = kPowderListingSlot + set;
    const std::string path = ProgramFilePath(PowderListingName(set));
    // The cast gives null for an empty slot and for a window of another type. A frame that is
    // still in the slot but already closed is not reloaded either; a new one replaces it.
    auto* open = dynamic_cast<TextFrame*>(ChildWindows[slot]);
    if (ChildOpenFlags[slot] && open != nullptr && !open->IsClosed()) {
      ReloadTextFrame(open, path);
    } else {
      const wxString title = set == 0 ? "Powder Diffraction Data - Original Atoms [Powder1.kxd]"
                                      : "Powder Diffraction Data - Transformed Atoms [Powder2.kxd]";
      // The frame gets the address of its slot's open flag, so ChildOpenFlags must stay in place
      // as long as the frame exists.
      ChildWindows[slot] = new TextFrame(ModelState.ChildWindowRects[GeometryRecordOfSlot(slot)],
                                         &ChildOpenFlags[slot], path, this, wxID_ANY, title);
      ChildWindows[slot]->Show();
    }
  } else {
    const int slot = kPowderPatternSlot + set;
    // A pattern window that is already open is only repainted, so it keeps the place and size the
    // user gave it.
    if (ChildOpenFlags[slot] && ChildWindows[slot] != nullptr) {
      ChildWindows[slot]->Refresh();
    } else {
      // The same saved rectangle and the same 600 and 400 go to RestoreWindowRect below; change
      // both calls together.
      const WindowGeometry place =
          ClampWindowRect(ModelState.ChildWindowRects[GeometryRecordOfSlot(slot)], 600, 400);
      const wxString title = set == 0 ? "Powder Diffraction Pattern - Original Atoms"
                                      : "Powder Diffraction Pattern - Transformed Atoms";
      ChildWindows[slot] = new powframe(this, title, wxPoint(place.x, place.y),
                                        wxSize(place.width, place.height), &ChildOpenFlags[slot]);
      // The saved size is the client size, as the window keeps it.
      RestoreWindowRect(*ChildWindows[slot], ModelState.ChildWindowRects[GeometryRecordOfSlot(slot)],
                        600, 400);
      ChildWindows[slot]->Show();
    }
  }
  ProgramState.ModifiedFlag = 1;
}

// Open pattern windows take the font at their next drawing.
void MainFrame::OnDiffractionFont(wxCommandEvent&) {
  RunFontDialog("diffraction", PatternSettings.DiffractionFont, this);
}

void MainFrame::OnPrecessionPattern(wxCommandEvent&) {
  // The options dialog chooses the structure: CurrentSet stays at it.
  if (RunPrecessionOptions(this) == 1) {
    // Only result 1 opens or repaints a window here; there is no listing as for powder.
    PatternSettings.LastPatternType = 1;
    const int set = ModelState.CurrentSet == 1 ? 1 : 0;
    // With CurrentSet 1 this is the base slot plus 1, and the title below names the transformed
    // atoms.
    const int slot = kPrecessionPatternSlot + set;
    if (ChildOpenFlags[slot] && ChildWindows[slot] != nullptr) {
      ChildWindows[slot]->Refresh();
    } else {
      const WindowGeometry place =
          ClampWindowRect(ModelState.ChildWindowRects[GeometryRecordOfSlot(slot)], 600, 400);
      const wxString title = set == 0 ? "Precession Pattern - Original Atoms"
                                      : "Precession Pattern - Transformed Atoms";
      ChildWindows[slot] = new preframe(this, title, wxPoint(place.x, place.y),
                                        wxSize(place.width, place.height), &ChildOpenFlags[slot]);
      RestoreWindowRect(*ChildWindows[slot], ModelState.ChildWindowRects[GeometryRecordOfSlot(slot)],
                        600, 400);
      ChildWindows[slot]->Show();
    }
  }
  // Marked modified also after Cancel.
  ProgramState.ModifiedFlag = 1;
}
