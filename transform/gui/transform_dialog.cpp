/*
 * Shows the stored transformation for editing and runs it on OK. The controls work on `values`, a
 * copy that LoadTransformValues fills and StoreTransformValues writes back, while the matrix and
 * clear buttons change the stored transformation itself and then call ShowStored to reload the
 * copy and the screen. What those buttons store stays stored even if the dialog is cancelled. The
 * symmetry of the new cell goes through ModelState instead, with set 1 made current for as long as
 * it is being chosen.
 */
#include "transform/gui/transform_dialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/gui/wx_strings.h"
#include "app/base/user_seam.h"
#include "model/structure.h"
#include "model/structure_symmetry.h"
#include "transform/hkl_transform.h"
#include "transform/transform_run.h"

namespace {

wxButton* Button(wxWindow* parent, int id, const wxString& label) {
  return new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                      "button");
}

wxWindow* Field(wxWindow* parent, int id, int width = 52) {
  return MakeTextField(parent, id, wxString(), wxSize(width, -1));
}

wxWindow* Label(wxWindow* parent, const wxString& text) {
  return MakeStaticText(parent, 6001, text);
}

// Any answer other than OK counts as a refusal, so the callers change nothing.
bool Confirmed(const std::string& question) {
  return kx::Message(question, "", kx::MessageStyle::OkCancel) == kx::Answer::Ok;
}

}  // namespace

// OK has no entry here: it takes the path of the base class, and the transformation runs in
// ShowTransformDialog once the modal loop has ended.
wxBEGIN_EVENT_TABLE(CTransform, Validialog)
  EVT_CHOICE(kTransformStandardChoice, CTransform::OnStandardMatrix)
  EVT_BUTTON(kTransformInvertButton, CTransform::OnInvertMatrix)
  EVT_BUTTON(kTransformSymmetryButton, CTransform::OnNewCellSymmetry)
  EVT_BUTTON(kTransformClearButton, CTransform::OnClearTransformation)
  EVT_BUTTON(kTransformHklButton, CTransform::OnTransformHklFile)
wxEND_EVENT_TABLE()

void CTransform::BuildControls() {
  const int border = DialogBorder();
  const int centre = wxALL | wxALIGN_CENTER_VERTICAL;
  auto* outer = new wxBoxSizer(wxVERTICAL);

  // `row` is used again for later rows; each one is handed to its parent sizer before the pointer
  // is given a new row.
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(Button(this, kTransformSymmetryButton, " Transformed Cell Symmetry "), 0, centre, border);
  row->AddStretchSpacer();
  row->Add(BuildButtonRow(this, {kHelpButtonId, wxID_CANCEL, wxID_OK}, border), 0,
           wxALIGN_CENTER_VERTICAL);
  // Only the caption changes. The id stays wxID_OK, which is what ShowTransformDialog compares the
  // result with. The button must exist by now, so this follows BuildButtonRow.
  if (wxWindow* ok = FindWindow(wxID_OK)) ok->SetLabel("Transform");
  outer->Add(row, 0, wxALL | wxEXPAND, border);
  outer->Add(new wxStaticText(this, kTransformSymmetryLine, "Static0", wxDefaultPosition,
                              wxSize(400, -1), wxST_NO_AUTORESIZE, "staticText"),
             0, wxALL, border + 2);

  auto* middle = new wxBoxSizer(wxHORIZONTAL);
  // Four columns: a label and three fields. The decimals row fills only two cells, which works
  // because it is the last.
  auto* shifts = new wxFlexGridSizer(4, 4, 4);
  shifts->Add(Label(this, "Pre-symmetry translation"), 0, wxALIGN_CENTER_VERTICAL);
  for (int k = 0; k < 3; ++k) shifts->Add(Field(this, kTransformFirstPreSymmetryField + k));
  shifts->Add(Label(this, "Pre-matrix translation"), 0, wxALIGN_CENTER_VERTICAL);
  for (int k = 0; k < 3; ++k) shifts->Add(Field(this, kTransformFirstPreMatrixField + k));
  shifts->Add(Label(this, "Numbers after decimal: "), 0, wxALIGN_CENTER_VERTICAL);
  shifts->Add(Field(this, kTransformDecimalsField));
  middle->Add(shifts, 0, wxALL, border);
  // The order gives the selection index bound to ApplyTo: 0 translation only, 1 input atoms, 2
  // full unit cells.
  const wxString modes[] = {"Translation only", "Input atoms only", "Full unit cells"};
  auto* right = new wxBoxSizer(wxVERTICAL);
  right->Add(new wxRadioBox(this, kTransformApplyRadio, "Apply to", wxDefaultPosition,
                            wxDefaultSize, 3, modes, 1, wxRA_SPECIFY_COLS),
             0, wxALL, border);
  auto* vectors = new wxBoxSizer(wxHORIZONTAL);
  vectors->Add(new wxCheckBox(this, kTransformVectorsCheck, "Use symmetry "), 0, centre, border);
  vectors->Add(MakeStaticText(this, 6056, "on vectors"), 0, centre, 0);
  right->Add(vectors);
  auto* tolerance = new wxBoxSizer(wxHORIZONTAL);
  tolerance->Add(Label(this, "Tolerance (A): "), 0, centre, border);
  tolerance->Add(Field(this, kTransformToleranceField, 48), 0, centre, border);
  right->Add(tolerance);
  middle->Add(right, 0, wxALL, border);
  outer->Add(middle, 0, wxALL, border);

  auto* matrixBox = new wxStaticBoxSizer(wxVERTICAL, this, "Transformation Matrix");
  // Seven columns, one for each of the four labels and three fields in a line of the matrix.
  auto* grid = new wxFlexGridSizer(7, 4, 2);
  const char* const rowLabels[3] = {"a (new) = ", "b (new) = ", "c (new) = "};
  const char* const lastLabels[3] = {" c (old) ", " c (old)", " c (old) "};
  for (int r = 0; r < 3; ++r) {
    grid->Add(Label(this, rowLabels[r]), 0, wxALIGN_CENTER_VERTICAL);
    // Field ids run along the rows: row r, column j has the first id plus 3r + j, so the b (old)
    // term of c (new) is the first id plus 7. Bind computes the same ids, and the two must stay in
    // step.
    grid->Add(Field(this, kTransformFirstMatrixField + 3 * r));
    grid->Add(Label(this, " a (old) + "), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(Field(this, kTransformFirstMatrixField + 3 * r + 1));
    grid->Add(Label(this, " b (old) + "), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(Field(this, kTransformFirstMatrixField + 3 * r + 2));
    grid->Add(Label(this, lastLabels[r]), 0, wxALIGN_CENTER_VERTICAL);
  }
  matrixBox->Add(grid, 0, wxALL, border);
  row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(Label(this, "Standard Matrices:"), 0, centre, border);
  wxArrayString entries;
  // Entries go in table order, because the selected index is later passed to ApplyStandardMatrix
  // as the index of the matrix.
  for (const StandardMatrix& m : StandardMatrixTable) entries.Add(m.Label);
  wxChoice* choice = MakeChoice(this, kTransformStandardChoice, entries);
  // At least 98 wide, and wider when the longest label needs it; as a minimum size it also holds
  // when the sizers do the layout.
  choice->SetMinSize(wxSize(std::max(98, choice->GetBestSize().x), -1));
  row->Add(choice, 0, centre, border);
  row->Add(Button(this, kTransformClearButton, "Clear"), 0, centre, border);
  row->Add(Button(this, kTransformInvertButton, "Invert Matrix"), 0, centre, border);
  matrixBox->Add(row);
  row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(Label(this, "Post-matrix translation:  "), 0, centre, border);
  for (int k = 0; k < 3; ++k) row->Add(Field(this, kTransformFirstPostField + k), 0, centre, border);
  matrixBox->Add(row);
  outer->Add(matrixBox, 0, wxALL | wxEXPAND, border);

  auto* hklBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "Transform face or reflection indices");
  hklBox->Add(Label(this, "Columns with h, k and l indices: "), 0, centre, border);
  for (int id : {kTransformFirstColumnField, kTransformSecondColumnField, kTransformThirdColumnField})
    hklBox->Add(Field(this, id, 40), 0, centre, border);
  hklBox->Add(Button(this, kTransformHklButton, "Transform HKL File"), 0, centre, border);
  outer->Add(hklBox, 0, wxALL | wxEXPAND, border);

  FinishDialogLayout(this, outer, true);
}

// The bindings keep addresses inside `values`. ShowStored can therefore assign a whole new set of
// values to it, but the object itself must stay in place while the dialog lives.
void CTransform::Bind() {
  TransformValues& v = values;
  for (int k = 0; k < 3; ++k) {
    // The 0 after the address turns the range check off, so the two zero bounds are not a range.
    // Only the post-matrix translation is checked: it must stay below one whole cell either way,
    // so 0.5 is in range and 1 is not.
    BindDouble(kTransformFirstPreSymmetryField + k, &v.PreSymmetryShift[k], 0, 0, 0);
    BindDouble(kTransformFirstPreMatrixField + k, &v.PreMatrixShift[k], 0, 0, 0);
    BindDouble(kTransformFirstPostField + k, &v.PostMatrixShift[k], 1, -0.99999, 0.99999);
    for (int j = 0; j < 3; ++j) BindDouble(kTransformFirstMatrixField + 3 * k + j, &v.Matrix[k][j], 0, 0, 0);
  }
  BindDouble(kTransformToleranceField, &v.Tolerance, 0, 0, 0);
  BindInt(kTransformDecimalsField, &v.Decimals, 0, 0, 0);
  BindInt(kTransformFirstColumnField, &v.HklColumns[0], 0, 0, 0);
  BindInt(kTransformSecondColumnField, &v.HklColumns[1], 0, 0, 0);
  BindInt(kTransformThirdColumnField, &v.HklColumns[2], 0, 0, 0);
  BindChoice(this, kTransformStandardChoice, &v.StandardMatrixIndex);
  BindRadioBox(this, kTransformApplyRadio, &v.ApplyTo);
  BindCheckBox(this, kTransformVectorsCheck, &v.SymmetryOnVectors);
  // The new-cell choice and the FINDSYM tolerance have no controls here:
  // they pass through unchanged.
  BindRadioBox(this, 6054, &v.NewCellSymmetry);
  BindDouble(6010, &v.FindsymTolerance, 0, 0, 0);
}

void CTransform::ShowNewCellSymmetry() {
  if (wxWindow* line = FindWindow(kTransformSymmetryLine)) {
    // SetLabelText shows an ampersand as it stands, where SetLabel would take it for a shortcut
    // mark.
    if (auto* text = dynamic_cast<wxStaticText*>(line)) text->SetLabelText(ToWxString(NewCellSymmetryLine()));
  }
}

bool CTransform::TransferDataToWindow() {
  // The base class goes first because it fills the choice from the index; clearing the selection
  // earlier could be undone by it. Its result is returned unchanged, so a choice that is not found
  // is no failure.
  const bool shown = Validialog::TransferDataToWindow();
  // The choice shows no entry until one is picked.
  if (values.StandardMatrixIndex < 0) {
    if (auto* choice = dynamic_cast<wxChoice*>(FindWindow(kTransformStandardChoice)))
      choice->SetSelection(wxNOT_FOUND);
  }
  return shown;
}

void CTransform::ShowStored() {
  // Every field is replaced, so whatever was typed but not stored is gone after this call. The
  // symmetry line is not a bound field and has to be written separately.
  values = LoadTransformValues();
  TransferDataToWindow();
  ShowNewCellSymmetry();
  Refresh();
}

void CTransform::OnNewCellSymmetry(wxCommandEvent&) {
  // ChooseSymmetryOption takes no argument, so the structure is picked through CurrentSet.
  // Afterwards it goes back to 0, not to its earlier value, which relies on set 0 being current
  // while the dialog is open.
  ModelState.CurrentSet = 1;
  ChooseSymmetryOption();
  ModelState.CurrentSet = 0;
  ShowNewCellSymmetry();
}

void CTransform::OnStandardMatrix(wxCommandEvent&) {
  // Brings the entry just picked into `values`; until then the index there is the one from the
  // last transfer.
  TransferDataFromWindow();
  const int index = values.StandardMatrixIndex;
  // No selection comes through as a negative index; the upper bound keeps the index inside the
  // table.
  if (index < 0 || index >= kStandardMatrixCount) return;
  if (!Confirmed(StandardMatrixQuestion(index))) return;
  ApplyStandardMatrix(index);
  ShowStored();
}

void CTransform::OnClearTransformation(wxCommandEvent&) {
  // The fields are not read first, since ShowStored is about to fill them from the cleared
  // transformation.
  if (!Confirmed(kClearTransformQuestion)) return;
  ClearTransformation();
  ShowStored();
}

void CTransform::OnInvertMatrix(wxCommandEvent&) {
  if (!Confirmed(kInvertMatrixQuestion)) return;
  TransferDataFromWindow();
  InvertStoredMatrix();
  ShowStored();
}

void CTransform::OnTransformHklFile(wxCommandEvent&) {
  TransferDataFromWindow();
  // TransformHklFile takes no arguments and works from what is stored, so the typed columns and
  // matrix have to be stored before the call. They stay stored if the dialog is then cancelled.
  StoreTransformValues(values);
  TransformHklFile();
}

// Returns 1 only when OK was pressed and RunTransformation succeeded; Cancel, a window that cannot
// be created and a failed run all give 0. The controls are built before the first transfer, and
// the values loaded before it, so that the fields open with the stored numbers.
int ShowTransformDialog(CTransform& dialog, wxWindow* parent) {
  if (!dialog.CreateValidialog(parent, "Transform", kTransformDialogName)) return 0;
  // Set at each opening, before the values are loaded and the symmetry line is written, so that a
  // choice from an earlier run does not carry over.
  ModelState.NewCellSymmetry = -1;
  dialog.BuildControls();
  dialog.values = LoadTransformValues();
  dialog.Bind();
  dialog.TransferDataToWindow();
  dialog.ShowNewCellSymmetry();
  if (dialog.ShowModalWithDefault() != wxID_OK) return 0;
  StoreTransformValues(dialog.values);
  // Applied after storing, because storing would overwrite it. A typed tolerance of 0 or a
  // negative one thus becomes 1e-5 before the run starts.
  if (ModelState.TransformTolerance < 1e-5) ModelState.TransformTolerance = 1e-5;
  return RunTransformation() ? 1 : 0;
}
