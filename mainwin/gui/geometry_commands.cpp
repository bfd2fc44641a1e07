// The main panel's Bond Lengths/Angles and Expand Layers commands.
#include <string>

#include "app/base/gui/text_frame.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/window_slots.h"
#include "mainwin/gui/main_frame.h"
#include "mainwin/gui/main_panel.h"
#include "model/structure.h"
#include "transform/bonds_listing.h"
#include "transform/bonds_options.h"
#include "transform/expand_layers.h"

void MainPanel::OnBondLengthsAngles(wxCommandEvent&) {
  StorePanelEdits(this);
  // The dialog's one-atom choice starts at the atom selected in the list.
  ModelState.SelectedItem = CommandAtom();
  // The dialog chooses the structure: CurrentSet stays at it.
  if (!RunBondsListing(this)) return;
  MainFrame* frame = TheMainFrame();
  if (!frame) return;

  const int set = ModelState.CurrentSet == 1 ? 1 : 0;
  const int slot = kBondsListingSlot + set;
  const std::string path = ProgramFilePath(BondsListingName(set));
  auto* open = dynamic_cast<TextFrame*>(frame->ChildWindows[slot]);
  if (frame->ChildOpenFlags[slot] && open != nullptr && !open->IsClosed()) {
    ReloadTextFrame(open, path);
    return;
  }
  const wxString title = set == 0 ? "Bonds and Angles - Original Atoms [Bonds1.kxd]"
                                  : "Bonds and Angles - Transformed Atoms [Bonds2.kxd]";
  frame->ChildWindows[slot] = new TextFrame(ModelState.ChildWindowRects[GeometryRecordOfSlot(slot)],
                                            &frame->ChildOpenFlags[slot], path, this, wxID_ANY, title);
  frame->ChildWindows[slot]->Show();
}

// Works on record 0 as it is: the panel's edits are not taken first.
void MainPanel::OnExpandLayers(wxCommandEvent&) {
  if (!RunExpandLayers(this)) return;
  RefreshMainPanel(this);
  ProgramState.ModifiedFlag = 1;
}

void MainFrame::OnBondsMenu(wxCommandEvent& event) {
  if (panel) panel->OnBondLengthsAngles(event);
}
