// The Input menu's Title/Axes and Transformed to Input (with the panel's
// "New to Old") of the main window.
#include "app/base/gui/wx_strings.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "mainwin/gui/main_frame.h"
#include "mainwin/gui/main_panel.h"
#include "mainwin/gui/title_axes_dialog.h"
#include "mainwin/new_to_old.h"
#include "model/structure.h"
#include "model/structure_symmetry.h"

void MainFrame::OnTitleAxes(wxCommandEvent&) {
  StorePanelEdits();
  {
    Ctlxdlg dialog;
    ShowTitleAxesDialog(dialog, this);
  }
  RefreshMainPanel();
  ProgramState.ModifiedFlag = 1;
}

void MainFrame::OnSymmetryMenu(wxCommandEvent&) {
  // The structure CurrentSet names: the transformed one after a command
  // that chose it, until the panel is refreshed.
  StorePanelEdits();
  ChooseSymmetryOption();
  RefreshMainPanel();
  ProgramState.ModifiedFlag = 1;
}

void MainFrame::OnSymmetryButton(wxCommandEvent&) {
  StorePanelEdits();
  ModelState.CurrentSet = 0;
  ChooseSymmetryOption();
  RefreshMainPanel();
  ProgramState.ModifiedFlag = 1;
}

void MainFrame::OnNewToOld(wxCommandEvent&) {
  if (!ConvertNewToOld([] { return SaveDataFile(); })) return;
  SetTitle(ToWxString("KELVRIX [" + FieldText(ProgramState.DataFileName) + "]"));
  RefreshMainPanel();
  Refresh();
}
