/*
 * Edits the print margins in whole millimetres while ProgramState keeps them in inches.
 * EditPageMargins converts the four margins into the dialog's integers, binds these to the fields
 * and converts them back after OK; Cancel or a failed creation leaves the stored margins alone.
 */
#include "app/base/gui/page_margins_dialog.h"

#include <cmath>

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/program_state.h"

namespace {

constexpr double kMillimetresPerInch = 25.4;

// PrintMargins holds right, left, top, bottom.
enum { kRight = 0, kLeft = 1, kTop = 2, kBottom = 3 };

// A margin in whole millimetres, half away from zero. A damaged setting
// (not finite, or beyond any page) shows as 0 rather than an undefined number.
int Millimetres(double inches) {
  // Half an inch is 12.7 mm and gives 13; minus half an inch gives -13.
  const double mm = std::round(inches * kMillimetresPerInch);
  // Tested before the cast, because converting a double that an int cannot hold is undefined; 1e9
  // still fits in 32 bits.
  if (!std::isfinite(mm) || std::fabs(mm) > 1e9) return 0;
  return static_cast<int>(mm);
}

void AddMarginField(wxWindow* dialog, wxSizer* grid, const wxString& label, int id) {
  grid->Add(MakeStaticText(dialog, kMarginLabelId, label), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
  grid->Add(MakeTextField(dialog, id, "", wxSize(60, -1)), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
}

}  // namespace

int EditPageMargins(Cmacmarg& dialog, wxWindow* parent) {
  const double* margins = ProgramState.PrintMargins;
  dialog.Left = Millimetres(margins[kLeft]);
  dialog.Right = Millimetres(margins[kRight]);
  dialog.Top = Millimetres(margins[kTop]);
  dialog.Bottom = Millimetres(margins[kBottom]);
  if (!dialog.CreateValidialog(parent, "Print Page Margins", "STR_MACMARG")) return 0;

  auto* outer = new wxBoxSizer(wxVERTICAL);
  auto* inner = new wxBoxSizer(wxVERTICAL);
  AddButtonRow(inner, BuildButtonRow(&dialog, {kHelpButtonId, wxID_CANCEL, wxID_OK}, 2), 2);
  // Four columns hold two label and field pairs per row: left and right above, top and bottom
  // below.
  auto* grid = new wxFlexGridSizer(4, 0, 0);
  AddMarginField(&dialog, grid, "Left margin (mm):", kLeftMarginId);
  AddMarginField(&dialog, grid, "Right margin (mm):", kRightMarginId);
  AddMarginField(&dialog, grid, "Top margin (mm):", kTopMarginId);
  AddMarginField(&dialog, grid, "Bottom margin (mm):", kBottomMarginId);
  inner->Add(grid, 0, wxALL, 5);
  outer->Add(inner, 0, wxALL, 5);
  FinishDialogLayout(&dialog, outer, true);

  dialog.BindInt(kLeftMarginId, &dialog.Left, 0, 0, 0);
  dialog.BindInt(kRightMarginId, &dialog.Right, 0, 0, 0);
  dialog.BindInt(kTopMarginId, &dialog.Top, 0, 0, 0);
  dialog.BindInt(kBottomMarginId, &dialog.Bottom, 0, 0, 0);
  if (dialog.ShowModalWithDefault() != wxID_OK) return 0;

  double* stored = ProgramState.PrintMargins;
  // Dividing by a double keeps the fraction. OK stores the rounded figure even for an unedited
  // field: 0.3 inch is shown as 8 mm and comes back as about 0.315.
  stored[kLeft] = dialog.Left / kMillimetresPerInch;
  stored[kRight] = dialog.Right / kMillimetresPerInch;
  stored[kTop] = dialog.Top / kMillimetresPerInch;
  stored[kBottom] = dialog.Bottom / kMillimetresPerInch;
  return 1;
}
