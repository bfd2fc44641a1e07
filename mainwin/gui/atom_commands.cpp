// The main panel's Edit, Add and Delete of input atoms.
#include <string>

#include "app/base/program_state.h"
#include "app/base/user_seam.h"
#include "mainwin/gui/input_atom_dialog.h"
#include "mainwin/gui/main_panel.h"
#include "mainwin/input_atoms.h"
#include "model/structure.h"

void MainPanel::OnEditAtom(wxCommandEvent&) {
  StorePanelEdits(this);
  const int n = inat[0] ? ModelState.InputAtomCount : 0;
  // With no atom there is nothing to show.
  if (n <= 0) return;
  int atom = CommandAtom();
  if (atom < 0) atom = 0;
  if (atom > n - 1) atom = n - 1;
  ModelState.SelectedItem = atom;
  {
    Cinputat dialog;
    ShowInputAtomDialog(dialog, atom, 0, this);
  }
  RefreshMainPanel(this);
  ProgramState.ModifiedFlag = 1;
}

void MainPanel::OnAddAtom(wxCommandEvent&) {
  StorePanelEdits(this);
  const int selected = ModelState.SelectedItem;
  if (!AppendInputAtom()) return;
  const int atom = ModelState.InputAtomCount - 1;
  ModelState.SelectedItem = atom;
  int confirmed = 0;
  {
    Cinputat dialog;
    confirmed = ShowInputAtomDialog(dialog, atom, 1, this);
  }
  if (!confirmed) {
    // The appended atom is gone again: the selection is the one before.
    ModelState.SelectedItem = selected;
    return;
  }
  RefreshMainPanel(this);
  ProgramState.ModifiedFlag = 1;
}

void MainPanel::OnDeleteAtom(wxCommandEvent&) {
  StorePanelEdits(this);
  const int atom = CommandAtom();
  // Without a selection there is no atom to offer.
  if (atom < 0) return;
  ModelState.SelectedItem = atom;
  const int n = inat[0] ? ModelState.InputAtomCount : 0;
  if (atom < n) {
    const std::string question = "Delete input atom (site) number " + std::to_string(atom + 1) + " ?";
    if (kx::Message(question, "", kx::MessageStyle::YesNo, kx::MessageIcon::None, true) ==
        kx::Answer::Yes) {
      TransferDataFromWindow();
      DeleteInputAtom(atom);
      RefreshMainPanel(this);
      TransferDataToWindow();
      ProgramState.ModifiedFlag = 1;
    }
  }
  if (ModelState.SelectedItem >= ModelState.InputAtomCount) {
    ModelState.SelectedItem = ModelState.InputAtomCount - 1;
  }
}
