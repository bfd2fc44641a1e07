/*
 * Builds and runs the Z-matrix editor: a page of ten element rows over ZmatrixStore, with three
 * orientation vectors above it. RunZmatrixDialog creates the window and its controls, binds the
 * orientation fields and fills everything; from then on the event handlers call the editing
 * methods. Typed rows reach the store only through ReadZmatrixGrid, so the methods that shift or
 * scroll elements call it first, and Refresh then writes the store back over the fields. The index
 * of an element is PageOffset plus its grid row, from 0, while the user sees it from 1.
 */
#include "transform/gui/zmatrix_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>
#include <cstdio>
#include <utility>

#include "app/base/gui/wx_strings.h"
#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "transform/gui/zmatrix_report.h"
#include "transform/zmatrix.h"
#include "transform/zmatrix_file.h"

namespace {

constexpr char kResourceName[] = "ZMATRIX";
// Limit for the dot product of vector and plane normal, and for the y and z parts of the vector
// when a new normal is chosen.
constexpr double kTolerance = 0.0005;

// The width of `sample` in the list font.
int ListTextWidth(wxWindow* window, const wxString& sample) {
  wxClientDC dc(window);
  dc.SetFont(DialogListFont());
  return dc.GetTextExtent(sample).GetWidth();
}

// Text that gives no number counts as 0, so an empty field stores a zero instead of stopping the
// read.
int IntOf(const wxString& text) {
  int value = 0;
  return ScanString(ToStdString(text).c_str(), "%d", &value) == 1 ? value : 0;
}

double DoubleOf(const wxString& text) {
  double value = 0.0;
  return ScanString(ToStdString(text).c_str(), "%lf", &value) == 1 ? value : 0.0;
}

// With "%f" a value gets six decimals: 1.23456789 is shown as 1.234568, and that is what
// ReadZmatrixGrid later stores. Text beyond 63 characters is cut.
wxString Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

wxString Number(int value) { return wxString::Format("%d", value); }

// The empty braces zero the numbers, so only the label needs to be set; it is cut to the size of
// its field.
ZmatrixElement Blank(const char* label) {
  ZmatrixElement e{};
  std::snprintf(e.Label, sizeof e.Label, "%s", label);
  return e;
}

}  // namespace

// The ten row check boxes share one handler, which finds the row from the id; their ids must
// therefore stay consecutive from kZmFirstRowCheckId.
wxBEGIN_EVENT_TABLE(Czmatrix, Validialog)
  EVT_SPIN_UP(kZmSpinId, Czmatrix::OnSpinUp)
  EVT_SPIN_DOWN(kZmSpinId, Czmatrix::OnSpinDown)
  EVT_BUTTON(kZmMoveUpId, Czmatrix::OnMoveUp)
  EVT_BUTTON(kZmMoveDownId, Czmatrix::OnMoveDown)
  EVT_BUTTON(kZmInsertId, Czmatrix::OnInsert)
  EVT_BUTTON(kZmDeleteId, Czmatrix::OnDelete)
  EVT_BUTTON(kZmClearId, Czmatrix::OnClear)
  EVT_BUTTON(kZmReadId, Czmatrix::OnRead)
  EVT_BUTTON(kZmWriteId, Czmatrix::OnWrite)
  EVT_BUTTON(kZmShowId, Czmatrix::OnShow)
  EVT_BUTTON(kZmDefaultsId, Czmatrix::OnDefaults)
  EVT_BUTTON(kZmReplaceId, Czmatrix::OnReplace)
  EVT_BUTTON(kZmAddId, Czmatrix::OnAdd)
  EVT_COMMAND_RANGE(kZmFirstRowCheckId, kZmFirstRowCheckId + Czmatrix::kVisibleRows - 1,
                    wxEVT_CHECKBOX, Czmatrix::OnRowCheck)
wxEND_EVENT_TABLE()

Czmatrix::~Czmatrix() = default;

void Czmatrix::ReplaceAtoms() {}
void Czmatrix::AddAtoms() {}

// Creates the controls and sets checks_ and fields_, which are null until then; the window must
// already exist, as it is their parent.
void Czmatrix::LayoutZmatrixDialog() {
  const int border = DialogBorder();
  const int cell = wxALL | wxALIGN_CENTER_VERTICAL;
  auto* outer = new wxBoxSizer(wxVERTICAL);

  // The grid fills row by row with seven cells each, so the calls below must add up to seven per
  // row; the spaces pad the second and third rows. The third has one button, one label, four
  // spaces and Help.
  auto* top = new wxFlexGridSizer(7, 0, 0);
  const auto button = [&](int id, const char* label) {
    top->Add(new wxButton(this, id, label), 0, cell, border);
  };
  const auto label = [&](const char* text) {
    top->Add(MakeStaticText(this, wxID_STATIC, text), 0, cell, border);
  };
  const auto space = [&] { top->Add(20, 10); };
  button(kZmAddId, "Add");
  label("atoms to list");
  space();
  button(kZmReplaceId, "Replace");
  label("all atoms in list");
  space();
  button(wxID_CANCEL, "Done");
  button(kZmReadId, "Read");
  label("z-matrix file");
  space();
  button(kZmWriteId, "Write");
  label("z-matrix file");
  space();
  space();
  button(kZmShowId, "Show");
  label("results in window");
  for (int i = 0; i < 4; ++i) space();
  button(kHelpButtonId, "Help");
  outer->Add(top, 0, wxALL, border);

  auto* orientation = new wxStaticBoxSizer(wxHORIZONTAL, this, "Orientation");
  wxWindow* box = orientation->GetStaticBox();
  auto* grid = new wxFlexGridSizer(4, 0, 0);
  const char* rows[] = {"Atom 1 position", "Atoms 1-2 vector", "Atoms 1-2-3 plane normal   "};
  for (int r = 0; r < 3; ++r) {
    grid->Add(MakeStaticText(box, wxID_STATIC, rows[r]), 0, cell, border);
    // The ids run in the order of the Orientation array, which RunZmatrixDialog relies on when it
    // binds them: row 1, component 2 is offset 5, the z part of the vector.
    for (int k = 0; k < 3; ++k)
      grid->Add(MakeTextField(box, kZmOrientationFirstId + 3 * r + k, "IDC_EDIT", wxSize(70, -1)),
                0, cell, border);
  }
  orientation->Add(grid, 0, wxALL, border);
  orientation->Add(new wxButton(box, kZmDefaultsId, "Defaults"), 0, cell, border);
  outer->Add(orientation, 0, wxALL, border);

  auto* title = new wxBoxSizer(wxHORIZONTAL);
  title->Add(MakeStaticText(this, wxID_STATIC, "Z-Matrix"), 0, cell, border);
  title->Add(20, 10);
  title->Add(new wxButton(this, kZmClearId, "Clear"), 0, cell, border);
  outer->Add(title, 0, wxLEFT | wxRIGHT, border);

  auto* selection = new wxBoxSizer(wxHORIZONTAL);
  selection->Add(MakeStaticText(this, wxID_STATIC, "Selection:"), 0, cell, border);
  selection->Add(new wxButton(this, kZmMoveUpId, " Move Up "), 0, cell, border);
  selection->Add(new wxButton(this, kZmMoveDownId, " Move Down "), 0, cell, border);
  selection->Add(new wxButton(this, kZmInsertId, " Insert "), 0, cell, border);
  selection->Add(new wxButton(this, kZmDeleteId, " Delete "), 0, cell, border);
  outer->Add(selection, 0, wxLEFT | wxRIGHT, border);

  auto* tableRow = new wxBoxSizer(wxHORIZONTAL);
  // Nine columns: the check box with the row number, then the kZmColumns fields. Both heading
  // arrays need nine entries to stay in line with them.
  auto* table = new wxFlexGridSizer(9, 0, 0);
  // Widths are measured from sample texts in the list font, so they follow the font; the extra 20
  // leaves room for the box itself.
  const int checkWidth = ListTextWidth(this, "999xxx") + 20;
  const int widths[kZmColumns] = {
      ListTextWidth(this, "WWWWWWxx"), ListTextWidth(this, "9999xx"),
      ListTextWidth(this, "9999xx"),   ListTextWidth(this, "12.3456xx"),
      ListTextWidth(this, "9999xx"),   ListTextWidth(this, "12.3456xx"),
      ListTextWidth(this, "9999xx"),   ListTextWidth(this, "12.3456xx")};
  const char* upper[9] = {"", "", "", "Bond", "", "Angle", "", "Dihedral", ""};
  const char* lower[9] = {"No.", "Label", "Type", "Connect", "Distance", "Connect", "Angle",
                          "Connect", "Angle"};
  for (const char* text : upper)
    table->Add(MakeStaticText(this, wxID_STATIC, text), 0, wxLEFT | wxRIGHT | wxALIGN_BOTTOM, 2);
  for (const char* text : lower)
    table->Add(MakeStaticText(this, wxID_STATIC, text), 0, wxLEFT | wxRIGHT | wxALIGN_BOTTOM, 2);
  for (int r = 0; r < kVisibleRows; ++r) {
    checks_[r] = new wxCheckBox(this, kZmFirstRowCheckId + r, Number(r + 1), wxDefaultPosition,
                                wxSize(checkWidth, -1));
    table->Add(checks_[r], 0, wxALL | wxALIGN_CENTER_VERTICAL, 1);
    for (int k = 0; k < kZmColumns; ++k) {
      fields_[r][k] = MakeTextField(this, wxID_ANY, "", wxSize(widths[k] + 12, -1));
      fields_[r][k]->SetFont(DialogListFont());
      table->Add(fields_[r][k], 0, wxALL | wxALIGN_CENTER_VERTICAL, 1);
    }
  }
  tableRow->Add(table, 0, wxALL, border);
  auto* spinColumn = new wxBoxSizer(wxVERTICAL);
  spinColumn->Add(10, 60);
  auto* spin = new wxSpinButton(this, kZmSpinId, wxDefaultPosition, wxDefaultSize,
                                wxSP_VERTICAL, "wxSpinButton");
  // Only the direction of a press is used, not the position, so the range is wide and starts at
  // its middle to leave room for many presses either way.
  spin->SetRange(-1000000, 1000000);
  spin->SetValue(0);
  spinColumn->Add(spin, 0, wxALL, border);
  tableRow->Add(spinColumn, 0, wxALL, border);
  outer->Add(tableRow, 0, wxALL, border);
  FinishDialogLayout(this, outer, true);
}

// Copies the store into the Orientation member and the visible fields. The orientation fields on
// the screen change only when TransferDataToWindow follows. Text typed in the rows but not yet
// read is overwritten.
void Czmatrix::FillZmatrixGrid() {
  const ZmatrixStoreRecord& z = ZmatrixStore;
  for (int k = 0; k < 3; ++k) {
    Orientation[k] = z.Orientation.Position[k];
    Orientation[3 + k] = z.Orientation.Vector[k];
    Orientation[6 + k] = z.Orientation.Normal[k];
  }
  for (int r = 0; r < kVisibleRows; ++r) {
    if (!fields_[r][0]) continue;
    const int e = PageOffset + r;
    // Both limits are tested, so a Count larger than the array cannot lead to reading past its
    // end; rows after the last element are emptied.
    if (e < z.Count && e < static_cast<int>(z.Elements.size())) {
      const ZmatrixElement& el = z.Elements[e];
      fields_[r][kZmLabel]->ChangeValue(ToWxString(FieldText(el.Label)));
      fields_[r][kZmType]->ChangeValue(Number(el.Type));
      fields_[r][kZmBondAtom]->ChangeValue(Number(el.BondAtom));
      fields_[r][kZmDistance]->ChangeValue(Number("%f", el.Distance));
      fields_[r][kZmAngleAtom]->ChangeValue(Number(el.AngleAtom));
      fields_[r][kZmAngle]->ChangeValue(Number("%f", el.Angle));
      fields_[r][kZmDihedralAtom]->ChangeValue(Number(el.DihedralAtom));
      fields_[r][kZmDihedral]->ChangeValue(Number("%f", el.Dihedral));
    } else {
      for (wxTextCtrl* field : fields_[r]) field->ChangeValue("");
    }
  }
}

void Czmatrix::ShowZmatrixRowNumbers() {
  for (int r = 0; r < kVisibleRows; ++r) {
    if (!checks_[r]) continue;
    const int e = PageOffset + r;
    checks_[r]->SetLabel(Number(e + 1));
    // The boxes act like radio buttons: each is cleared here and only the selected row is checked
    // again after the loop.
    checks_[r]->SetValue(false);
    // Element 1 uses label and type, 2 also the bond, 3 also the angle.
    const int used = e == 0 ? 2 : e == 1 ? 4 : e == 2 ? 6 : kZmColumns;
    for (int k = 0; k < kZmColumns; ++k) fields_[r][k]->Show(k < used);
  }
  if (SelectedRow >= 0 && SelectedRow < kVisibleRows && checks_[SelectedRow])
    checks_[SelectedRow]->SetValue(true);
  Layout();
}

// Takes the orientation and the visible rows into the store. The orientation is put right first:
// the vector must lie in the plane, so its dot product with the plane normal has to be near zero,
// and both are then scaled to length 1.
bool Czmatrix::ReadZmatrixGrid() {
  ZmatrixStoreRecord& z = ZmatrixStore;
  TransferDataFromWindow();
  double* V = &Orientation[3];
  double* P = &Orientation[6];
  bool reset = false;
  if (std::fabs(V[0] * P[0] + V[1] * P[1] + V[2] * P[2]) > kTolerance) {
    kx::Message("Vector and plane not parallel - plane will be reset to default", "Warning");
    reset = true;
    // Swapping y and z with one sign changed gives a normal at right angles to the vector: (0, 1,
    // 0) gives (0, 0, 1). For a vector along x this would give almost zero, so the other branch
    // swaps x and z instead: (1, 0, 0) also gives (0, 0, 1).
    if (std::fabs(V[1]) > kTolerance || std::fabs(V[2]) > kTolerance) {
      P[0] = 0.0;
      P[1] = -V[2];
      P[2] = V[1];
    } else {
      P[0] = -V[2];
      P[1] = 0.0;
      P[2] = V[0];
    }
  }
  for (double* vector : {V, P}) {
    const double length =
        std::sqrt(vector[0] * vector[0] + vector[1] * vector[1] + vector[2] * vector[2]);
    // A zero vector has no direction and is left as it is, which avoids a division by zero.
    if (length > 0.0)
      for (int k = 0; k < 3; ++k) vector[k] /= length;
  }
  for (int k = 0; k < 3; ++k) {
    z.Orientation.Position[k] = Orientation[k];
    z.Orientation.Vector[k] = Orientation[3 + k];
    z.Orientation.Normal[k] = Orientation[6 + k];
  }
  bool complete = true;
  for (int r = 0; r < kVisibleRows && fields_[r][0]; ++r) {
    wxTextCtrl* const* f = fields_[r];
    // A row counts as unused when label, type and bond atom are all empty. It is passed over, not
    // deleted: a stored element whose three fields were emptied keeps its old values.
    if (f[kZmLabel]->GetValue().empty() && f[kZmType]->GetValue().empty() &&
        f[kZmBondAtom]->GetValue().empty())
      continue;
    const int e = PageOffset + r;
    // A row typed below the last element extends the store. With 2 elements and a row typed at
    // index 4, elements 2 and 3 become blank and Count becomes 5.
    if (e >= z.Count) {
      while (e >= z.Capacity) {
        if (!GrowZmatrixArrays()) {
          complete = false;
          break;
        }
      }
      if (!complete) break;
      // The rows passed over were never filled: they become empty elements.
      for (int skipped = z.Count; skipped < e; ++skipped) z.Elements[skipped] = Blank("");
      z.Count = e + 1;
    }
    ZmatrixElement& el = z.Elements[e];
    // The label keeps at most six characters, which leaves the seventh place of the field for the
    // end of the text.
    kx::CopyToField(el.Label, 7, ToStdString(f[kZmLabel]->GetValue()).substr(0, 6));
    el.Type = IntOf(f[kZmType]->GetValue());
    el.BondAtom = IntOf(f[kZmBondAtom]->GetValue());
    el.AngleAtom = IntOf(f[kZmAngleAtom]->GetValue());
    el.DihedralAtom = IntOf(f[kZmDihedralAtom]->GetValue());
    el.Distance = DoubleOf(f[kZmDistance]->GetValue());
    el.Angle = DoubleOf(f[kZmAngle]->GetValue());
    el.Dihedral = DoubleOf(f[kZmDihedral]->GetValue());
  }
  // Shows the replaced normal, since the fields still hold the rejected one and the next read
  // would take it again.
  if (reset) {
    TransferDataToWindow();
    ShowZmatrixRowNumbers();
  }
  return complete;
}

// Hides the wxWindow method of the same name, so the base version is called by its full name for
// the repaint.
void Czmatrix::Refresh() {
  FillZmatrixGrid();
  ShowZmatrixRowNumbers();
  wxDialog::Refresh();
}

// Keeps the selection on a stored element: with 3 elements on the first page, a click on row 7
// selects row 2, and an empty store gives row 0. The fields are not refilled here, so typed text
// that was not yet read survives.
void Czmatrix::SelectZmatrixRow(int row) {
  const int n = ZmatrixStore.Count;
  if (PageOffset + row > n - 1) row = n - 1 - PageOffset;
  SelectedRow = row < 0 ? 0 : row;
  ShowZmatrixRowNumbers();
  wxDialog::Refresh();
}

// Puts a blank element "XX" at the selection and moves the later ones one place on.
void Czmatrix::InsertZmatrixElement() {
  ZmatrixStoreRecord& z = ZmatrixStore;
  if (z.Count >= z.Capacity && !GrowZmatrixArrays()) return;
  ReadZmatrixGrid();
  // The grid may have filled the room it had.
  if (z.Count >= z.Capacity && !GrowZmatrixArrays()) return;
  const int n = z.Count;
  const int s = PageOffset + SelectedRow;
  // Runs from the end so that no element is overwritten before it is copied. With 3 elements and s
  // = 1, 2 goes to 3, then 1 to 2, and the blank takes place 1.
  for (int i = n - 1; i >= s; --i) z.Elements[i + 1] = z.Elements[i];
  // A selection beyond the end appends at n, so no gap arises.
  z.Elements[std::min(s, n)] = Blank("XX");
  z.Count = n + 1;
  Refresh();
}

void Czmatrix::DeleteZmatrixElement() {
  ZmatrixStoreRecord& z = ZmatrixStore;
  // Typed values are stored before the elements shift; otherwise the refill in Refresh would lose
  // them.
  ReadZmatrixGrid();
  const int s = PageOffset + SelectedRow;
  const std::string question = "Delete atom number " + std::to_string(s + 1) + "?";
  if (kx::Message(question, "", kx::MessageStyle::OkCancel) == kx::Answer::Cancel) return;
  // The selection can lie past the end, for instance after the last element was deleted; nothing
  // is removed then.
  if (s < z.Count) {
    for (int i = s; i + 1 < z.Count; ++i) z.Elements[i] = z.Elements[i + 1];
    --z.Count;
  }
  Refresh();
}

void Czmatrix::ClearZmatrix() {
  if (kx::Message("Delete ALL Z-matrix elements?", "", kx::MessageStyle::OkCancel) ==
      kx::Answer::Cancel)
    return;
  if (kx::Message("Are you absolutely sure you want to delete ALL Z-matrix elements?", "",
                  kx::MessageStyle::OkCancel) == kx::Answer::Cancel)
    return;
  // Only the count is reset; the array keeps its room and the orientation stays. Refresh must
  // follow to empty the fields, or the next ReadZmatrixGrid would store their rows again.
  ZmatrixStore.Count = 0;
  SelectedRow = 0;
  PageOffset = 0;
  Refresh();
}

void Czmatrix::MoveZmatrixElementDown() {
  ZmatrixStoreRecord& z = ZmatrixStore;
  ReadZmatrixGrid();
  const int s = PageOffset + SelectedRow;
  if (s < z.Count - 1) {
    std::swap(z.Elements[s], z.Elements[s + 1]);
    FillZmatrixGrid();  // so that scrolling reads the moved elements
    if (SelectedRow < kVisibleRows - 1) {
      ++SelectedRow;
    } else {
      // The page moves up under the selection, which stays with the element.
      const int before = PageOffset;
      // ScrollZmatrixDown moves the selection up to row 8 along with the page, but the moved
      // element is now on the last row, so it is set back to 9. If no scroll took place, the
      // selection stays unchanged.
      ScrollZmatrixDown();
      if (PageOffset != before) SelectedRow = kVisibleRows - 1;
    }
  }
  Refresh();
}

void Czmatrix::MoveZmatrixElementUp() {
  ZmatrixStoreRecord& z = ZmatrixStore;
  ReadZmatrixGrid();
  const int s = PageOffset + SelectedRow;
  // The first element has none above it, and a selection past the end has nothing to move.
  if (s >= 1 && s < z.Count) {
    std::swap(z.Elements[s - 1], z.Elements[s]);
    FillZmatrixGrid();
    if (SelectedRow > 0) {
      --SelectedRow;
    } else {
      const int before = PageOffset;
      // ScrollZmatrixUp puts the selection on row 1, while the moved element has become the first
      // of the new page, hence row 0.
      ScrollZmatrixUp();
      if (PageOffset != before) SelectedRow = 0;
    }
  }
  Refresh();
}

void Czmatrix::ScrollZmatrixDown() {
  ZmatrixStoreRecord& z = ZmatrixStore;
  // Stops with the last element in the top row: 12 elements allow a PageOffset of at most 11.
  if (PageOffset >= z.Count - 1) return;
  // The row that comes into view has index PageOffset + 10, and room for it is made beforehand so
  // that it can be typed into.
  if (PageOffset + kVisibleRows >= z.Capacity && !GrowZmatrixArrays()) return;
  ReadZmatrixGrid();
  ++PageOffset;
  // The selection follows its element until that leaves the page, then stays on the top row.
  if (SelectedRow > 0) --SelectedRow;
  Refresh();
}

void Czmatrix::ScrollZmatrixUp() {
  if (PageOffset <= 0) return;
  // Must run before PageOffset changes, because the offset decides which elements the typed rows
  // are stored in.
  ReadZmatrixGrid();
  --PageOffset;
  if (SelectedRow <= kVisibleRows - 2) ++SelectedRow;
  Refresh();
}

// Changes the fields only; the store takes the defaults at the next ReadZmatrixGrid.
void Czmatrix::SetDefaultOrientation() {
  const ZmatrixOrientation d = DefaultZmatrixOrientation();
  for (int k = 0; k < 3; ++k) {
    Orientation[k] = d.Position[k];
    Orientation[3 + k] = d.Vector[k];
    Orientation[6 + k] = d.Normal[k];
  }
  TransferDataToWindow();
}

void Czmatrix::OnSpinUp(wxSpinEvent&) { ScrollZmatrixUp(); }
void Czmatrix::OnSpinDown(wxSpinEvent&) { ScrollZmatrixDown(); }
void Czmatrix::OnMoveUp(wxCommandEvent&) { MoveZmatrixElementUp(); }
void Czmatrix::OnMoveDown(wxCommandEvent&) { MoveZmatrixElementDown(); }
void Czmatrix::OnInsert(wxCommandEvent&) { InsertZmatrixElement(); }
void Czmatrix::OnDelete(wxCommandEvent&) { DeleteZmatrixElement(); }
void Czmatrix::OnClear(wxCommandEvent&) { ClearZmatrix(); }

void Czmatrix::OnRead(wxCommandEvent&) {
  if (ReadZmatrixFile()) {
    PageOffset = 0;
    SelectedRow = 0;
  }
  // Refresh loads the orientation of the store into the Orientation member, so it has to come
  // before TransferDataToWindow, which displays it.
  Refresh();
  TransferDataToWindow();
}

void Czmatrix::OnWrite(wxCommandEvent&) {
  // The file is written from the store, so typed values have to be taken in first; OnShow does the
  // same for the report.
  ReadZmatrixGrid();
  WriteZmatrixFile();
  Refresh();
}

void Czmatrix::OnShow(wxCommandEvent&) {
  ReadZmatrixGrid();
  WriteZmatAtdReport(this);
  Refresh();
}

void Czmatrix::OnDefaults(wxCommandEvent&) { SetDefaultOrientation(); }
void Czmatrix::OnReplace(wxCommandEvent&) { ReplaceAtoms(); }
void Czmatrix::OnAdd(wxCommandEvent&) { AddAtoms(); }
void Czmatrix::OnRowCheck(wxCommandEvent& event) {
  SelectZmatrixRow(event.GetId() - kZmFirstRowCheckId);
}

// The order matters: the store is set up before it is read, the controls exist before they are
// bound or filled, and FillZmatrixGrid sets Orientation before TransferDataToWindow shows it.
bool RunZmatrixDialog(Czmatrix& dialog, wxWindow* parent) {
  dialog.RowCount = Czmatrix::kVisibleRows;
  dialog.PageOffset = 0;
  dialog.SelectedRow = 0;
  InitialiseZmatrixStore();
  if (!dialog.CreateValidialog(parent, "Construct Molecule from Z-matrix", kResourceName))
    return false;
  dialog.LayoutZmatrixDialog();
  for (int k = 0; k < 9; ++k)
    dialog.BindDouble(kZmOrientationFirstId + k, &dialog.Orientation[k], 0, 0.0, 0.0);
  dialog.FillZmatrixGrid();
  dialog.TransferDataToWindow();
  dialog.ShowZmatrixRowNumbers();
  return dialog.ShowModalWithDefault() == wxID_OK;
}
