// The panel's Transform command: the transformation dialog and the window
// of its listing.
#include <string>

#include "app/base/gui/text_frame.h"
#include "app/base/program_state.h"
#include "app/base/window_slots.h"
#include "mainwin/gui/main_frame.h"
#include "mainwin/gui/main_panel.h"
#include "model/structure.h"
#include "transform/gui/transform_dialog.h"
#include "transform/transform_run.h"

void MainFrame::OnTransform(wxCommandEvent&) {
  StorePanelEdits();
  ProgramState.ModifiedFlag = 1;
  CTransform dialog;
  if (ShowTransformDialog(dialog, panel) != 1) return;
  // The input structure is left as it was: the panel is not refreshed.
  const int slot = kTransformListingSlot;
  const std::string& path = TransformState.TransformListingPath;
  auto* open = dynamic_cast<TextFrame*>(ChildWindows[slot]);
  if (ChildOpenFlags[slot] && open != nullptr && !open->IsClosed()) {
    ReloadTextFrame(open, path);
    return;
  }
  ChildWindows[slot] = new TextFrame(ModelState.ChildWindowRects[0], &ChildOpenFlags[slot], path, this,
                                     wxID_ANY, "KELVRIX - Transformed Data");
  ChildWindows[slot]->Show();
}
