/*
 * Lets the user set up the EPS output of one picture and starts the writing on OK.
 * RunPostScriptOutput loads the stored settings into the dialog's Values, builds the controls,
 * ties them to those values and runs the dialog modally. While it is open, a change of units
 * converts the frame lengths in place. On OK the values go back into the global OutputSettings
 * first, and the writer is started after that. Cancel leaves before either step.
 */
#include "output/gui/eps_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/dialog_registry.h"
#include "app/base/output_settings.h"

namespace {

constexpr char kResourceName[] = "STR_OUTPUT_POSTSCRIPT";
constexpr char kSettingsResourceName[] = "STR_OUTPUT_PSSET";

// One row of two buttons side by side. The first label has index 0 and the second index 1, so the
// order of the arguments decides which number stands for which choice.
wxRadioBox* RowRadio(wxWindow* parent, int id, const wxString& label, const wxString& first,
                     const wxString& second) {
  const wxString choices[] = {first, second};
  return new wxRadioBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 2, choices, 1,
                        wxRA_SPECIFY_ROWS);
}

}  // namespace

wxBEGIN_EVENT_TABLE(Cpostsc, Validialog)
  EVT_BUTTON(kEpsSettingsButtonId, Cpostsc::OnPostScriptSettings)
  EVT_RADIOBOX(kEpsUnitsRadioId, Cpostsc::OnUnitsChanged)
wxEND_EVENT_TABLE()

Cpostsc::~Cpostsc() = default;

// Builds and lays out the controls only, without filling them. RunPostScriptOutput binds them
// afterwards by their ids, so it must call this first, and a control given another id here would
// no longer be the one bound there.
void Cpostsc::CreateControls() {
  const int border = DialogBorder();
  const int cell = wxALL | wxALIGN_CENTER_VERTICAL;
  auto* outer = new wxBoxSizer(wxVERTICAL);

  auto* top = new wxBoxSizer(wxHORIZONTAL);
  auto* options = new wxBoxSizer(wxVERTICAL);
  auto* checks = new wxBoxSizer(wxHORIZONTAL);
  checks->Add(new wxCheckBox(this, kEpsPreviewCheckId, "Screen Preview"), 0, cell, border);
  checks->Add(20, 10);
  checks->Add(new wxCheckBox(this, kEpsColorCheckId, "Color"), 0, cell, border);
  options->Add(checks, 0, wxALL, border);
  options->Add(new wxCheckBox(this, kEpsBackgroundCheckId, "Background (color only)"), 0, wxALL,
               border);
  options->Add(RowRadio(this, kEpsDestinationRadioId, "Destination", "Printer", "File"), 0, wxALL,
               border);
  options->Add(RowRadio(this, kEpsOutputTypeRadioId, "Output type", "Full page", "Frame"), 0,
               wxALL, border);
  options->Add(RowRadio(this, kEpsOrientationRadioId, "Orientation", "Portrait", "Landscape"), 0,
               wxALL, border);
  top->Add(options, 0, wxALL, border);
  auto* buttons = BuildButtonColumn(this, {wxID_OK, wxID_CANCEL, kHelpButtonId}, border);
  buttons->Add(new wxButton(this, kEpsSettingsButtonId, "Settings..."), 0, wxALL, border);
  top->Add(buttons, 0, wxALL, border);
  outer->Add(top, 0, wxALL, border);

  auto* frameRow = new wxBoxSizer(wxHORIZONTAL);
  // The position in this list is the selection handed to OnUnitsChanged: 0 dots, 1 inches, 2
  // centimetres. Reordering the labels would change the meaning of the index.
  const wxString units[] = {"Dots", "Inches", "Centimeters"};
  frameRow->Add(new wxRadioBox(this, kEpsUnitsRadioId, "Units for frame", wxDefaultPosition,
                               wxDefaultSize, 3, units, 1, wxRA_SPECIFY_ROWS),
                0, cell, border);
  auto* frame = new wxStaticBoxSizer(wxVERTICAL, this, "Frame");
  // The fields are children of the static box, not of the dialog. They can still be reached by id
  // from the dialog, because the search for a window goes down through nested children.
  wxWindow* box = frame->GetStaticBox();
  // Three columns, with as many rows as the items need: a caption, the across value and the down
  // value. The items fill the grid row by row, so the order of the Add calls fixes their places.
  auto* grid = new wxFlexGridSizer(3, 0, 0);
  grid->Add(MakeStaticText(box, wxID_STATIC, "Size:"), 0, cell, border);
  grid->Add(MakeTextField(box, kEpsSizeAcrossFieldId, "IDC_EDITSZACR", wxSize(70, -1)), 0, cell,
            border);
  grid->Add(MakeTextField(box, kEpsSizeDownFieldId, "IDC_EDITSZDWN", wxSize(70, -1)), 0, cell,
            border);
  grid->Add(MakeStaticText(box, wxID_STATIC, "Offset:"), 0, cell, border);
  grid->Add(MakeTextField(box, kEpsOffsetAcrossFieldId, "IDC_EDITOFACR", wxSize(70, -1)), 0, cell,
            border);
  grid->Add(MakeTextField(box, kEpsOffsetDownFieldId, "IDC_EDITOFDWN", wxSize(70, -1)), 0, cell,
            border);
  // An empty text takes the caption column, so that "Across" and "Down" stand under their fields.
  grid->Add(MakeStaticText(box, wxID_STATIC, ""), 0, cell, border);
  grid->Add(MakeStaticText(box, wxID_STATIC, "Across"), 0, cell, border);
  grid->Add(MakeStaticText(box, wxID_STATIC, "Down"), 0, cell, border);
  frame->Add(grid, 0, wxALL, border);
  frameRow->Add(frame, 0, wxALL, border);
  outer->Add(frameRow, 0, wxALL, border);

  auto* memory = new wxBoxSizer(wxHORIZONTAL);
  memory->Add(MakeStaticText(this, kEpsMemoryLabelId, "Maximum memory (kb) - 0 to use all:"), 0,
              cell, border);
  memory->Add(MakeTextField(this, kEpsMemoryFieldId, "IDC_EDITMAX", wxSize(70, -1)), 0, cell,
              border);
  outer->Add(memory, 0, wxALL, border);
  outer->Add(MakeStaticText(this, kEpsBitmapNoteId,
                            "3D Mode - file will be a bitmap - background always included"),
             0, wxALL, border);
  FinishDialogLayout(this, outer, true);
}

// The settings dialog is opened by its registered resource name, with this dialog as its parent.
// Its result is not used here, and Values is not loaded again afterwards.
void Cpostsc::OnPostScriptSettings(wxCommandEvent&) {
  kx::RunDialog(kSettingsResourceName, this, 0);
}

// The frame values shown again in the units just chosen.
void Cpostsc::OnUnitsChanged(wxCommandEvent& event) {
  // What has been typed is read first, since the conversion works on Values and not on the fields.
  // Converting before this call would start from older numbers, and the transfer back would
  // overwrite the typing.
  TransferDataFromWindow();
  ChangeEpsUnits(Values, event.GetSelection(), OutputSettings);
  TransferDataToWindow();
  Refresh();
}

int RunPostScriptOutput(Cpostsc& dialog, int flag, int kind, wxWindow* parent,
                        const wxString& name, const EpsPictureDrawer& draw) {
  GraphicsOutputSettings& o = OutputSettings;
  dialog.PictureName = name;
  dialog.Flag = flag;
  dialog.Values = LoadEpsDialogValues(o);
  // The controls are bound to addresses inside dialog.Values, so Values must not be moved or
  // replaced by another object while the dialog runs. It belongs to the caller's dialog and
  // outlives this function.
  EpsDialogValues& v = dialog.Values;
  if (!dialog.CreateValidialog(parent, "PostScript Output", kResourceName)) return 0;
  dialog.CreateControls();
  BindCheckBox(&dialog, kEpsColorCheckId, &v.Color);
  BindCheckBox(&dialog, kEpsBackgroundCheckId, &v.Background);
  BindCheckBox(&dialog, kEpsPreviewCheckId, &v.ScreenPreview);
  dialog.BindDouble(kEpsSizeAcrossFieldId, &v.SizeAcross, 0, 0.0, 0.0);
  dialog.BindDouble(kEpsSizeDownFieldId, &v.SizeDown, 0, 0.0, 0.0);
  dialog.BindDouble(kEpsOffsetAcrossFieldId, &v.OffsetAcross, 0, 0.0, 0.0);
  dialog.BindDouble(kEpsOffsetDownFieldId, &v.OffsetDown, 0, 0.0, 0.0);
  BindRadioBox(&dialog, kEpsDestinationRadioId, &v.Destination);
  BindRadioBox(&dialog, kEpsOrientationRadioId, &v.Orientation);
  BindRadioBox(&dialog, kEpsOutputTypeRadioId, &v.OutputType);
  dialog.BindInt(kEpsMemoryFieldId, &v.MaximumMemory, 0, 0, 0);
  BindRadioBox(&dialog, kEpsUnitsRadioId, &v.UnitsIndex);
  dialog.SetTitle("EPS File Output - " + name);
  // The memory controls are hidden but the field has been bound above, so it keeps its place in
  // the data transfer. Each lookup is checked, and an id that is not found is skipped. Layout and
  // Fit follow so that the dialog closes up over the hidden rows.
  for (int id : {kEpsMemoryLabelId, kEpsBitmapNoteId, kEpsMemoryFieldId}) {
    if (wxWindow* control = dialog.FindWindow(id)) control->Hide();
  }
  dialog.Layout();
  dialog.Fit();
  if (dialog.ShowModalWithDefault() != wxID_OK) return 0;

  // The writer is given only the kind and the drawing function, not the dialog's values, so these
  // have to be in the settings before it starts.
  StoreEpsDialogValues(v, o);
  WriteStoredEpsOutput(kind, draw);
  return 1;
}
