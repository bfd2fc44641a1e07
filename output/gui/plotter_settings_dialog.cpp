/*
 * Lets the user choose the plotter, its pens, border and speed. EditPlotterSettings fills the
 * dialog from OutputSettings, binds the controls and stores the members after OK. Two buttons act
 * while the dialog is open: one calls ReadPlotterData for the selected kind, the other opens the
 * commands dialog on the same shared settings.
 */
#include "output/gui/plotter_settings_dialog.h"

#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/gui/wx_strings.h"
#include "app/base/output_settings.h"
#include "app/base/text_utils.h"
#include "output/gui/plotter_commands_dialog.h"
#include "output/plotter_data.h"

namespace {

constexpr char kResourceName[] = "STR_PPSETTINGS";

}  // namespace

wxBEGIN_EVENT_TABLE(Cppset, Validialog)
  EVT_BUTTON(kPpsGetDataId, Cppset::OnGetData)
  EVT_BUTTON(kPpsCommandsId, Cppset::OnCommands)
wxEND_EVENT_TABLE()

Cppset::~Cppset() = default;

void Cppset::CreateControls() {
  const int border = DialogBorder();
  const int cell = wxALL | wxALIGN_CENTER_VERTICAL;
  auto* outer = new wxBoxSizer(wxVERTICAL);

  auto* top = new wxBoxSizer(wxHORIZONTAL);
  auto* plotter = new wxBoxSizer(wxVERTICAL);
  // The entries stand in the order of the Kind values: index 3 is a plotter with a typed name,
  // index 4 is none. Reordering them would change what EditPlotterSettings stores.
  const wxString kinds[] = {"HPGL plotter", "Apple 410", "Comrex", "Other - name:", "No plotter"};
  plotter->Add(new wxRadioBox(this, kPpsKindRadioId, "Current plotter", wxDefaultPosition,
                              wxDefaultSize, 5, kinds, 1, wxRA_SPECIFY_COLS),
               0, wxALL, border);
  auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
  nameRow->Add(new wxButton(this, kPpsGetDataId, "Get Data..."), 0, cell, border);
  nameRow->Add(MakeTextField(this, kPpsNameFieldId, "IDC_EDITNAME", wxSize(150, -1)), 0, cell,
               border);
  plotter->Add(nameRow, 0, wxALL, border);
  top->Add(plotter, 0, wxALL, border);
  auto* buttons = BuildButtonColumn(this, {wxID_OK, wxID_CANCEL, kHelpButtonId}, border);
  buttons->AddSpacer(10);
  buttons->Add(new wxButton(this, kPpsCommandsId, "Commands..."), 0, wxALL, border);
  top->Add(buttons, 0, wxALL, border);
  outer->Add(top, 0, wxALL, border);

  auto* pens = new wxBoxSizer(wxHORIZONTAL);
  // The index of the entry is stored directly as PlotterPenChangeMode, 0 to 2.
  const wxString modes[] = {"Use single pen - number:", "Change pens manually",
                            "Change pens automatically"};
  pens->Add(new wxRadioBox(this, kPpsPenChangeRadioId, "Pen-change mode", wxDefaultPosition,
                           wxDefaultSize, 3, modes, 1, wxRA_SPECIFY_COLS),
            0, wxALL, border);
  // The larger border moves the number field down from the top of the row, towards the first radio
  // entry, which it belongs to.
  pens->Add(MakeTextField(this, kPpsPenNumberFieldId, "IDC_EDITPNUM", wxSize(50, -1)), 0,
            wxALL | wxALIGN_TOP, border + 18);
  outer->Add(pens, 0, wxALL, border);

  auto* grid = new wxFlexGridSizer(2, 0, 0);
  grid->Add(MakeStaticText(this, kPpsLabelId, "Blank border:"), 0, cell, border);
  grid->Add(MakeTextField(this, kPpsBorderFieldId, "IDC_EDITBBOR", wxSize(70, -1)), 0, cell,
            border);
  grid->Add(MakeStaticText(this, kPpsLabelId, "Speed number:"), 0, cell, border);
  grid->Add(MakeTextField(this, kPpsSpeedFieldId, "IDC_EDITSPEED", wxSize(70, -1)), 0, cell,
            border);
  outer->Add(grid, 0, wxALL, border);
  FinishDialogLayout(this, outer, true);
}

// The transfer comes first so that Kind holds the entry selected now, not the one the dialog
// opened with.
void Cppset::OnGetData(wxCommandEvent&) {
  TransferDataFromWindow();
  ReadPlotterData(Kind);
  Refresh();
}

// The nested dialog stores its values in OutputSettings on its own OK, so they stay even if this
// dialog is then cancelled.
void Cppset::OnCommands(wxCommandEvent&) {
  Cppcomm commands;
  EditPlotterCommands(commands, this);
}

bool EditPlotterSettings(Cppset& dialog, wxWindow* parent) {
  GraphicsOutputSettings& o = OutputSettings;
  // The kind is worked out afresh from the settings before it is copied to the dialog, and this
  // update remains after Cancel.
  o.PlotterKind = PlotterKindOfSettings(o);
  dialog.Border = o.PlotterBorder;
  dialog.Name = ToWxString(FieldText(o.PlotterName));
  dialog.PenNumber = o.PlotterPenNumber;
  dialog.Speed = o.PlotterSpeed;
  dialog.Kind = o.PlotterKind;
  dialog.PenChangeMode = o.PlotterPenChangeMode;
  if (!dialog.CreateValidialog(parent, "Pen Plotter Settings", kResourceName)) return false;
  dialog.CreateControls();
  BindRadioBox(&dialog, kPpsKindRadioId, &dialog.Kind);
  dialog.BindString(kPpsNameFieldId, &dialog.Name, 0, 0);
  BindRadioBox(&dialog, kPpsPenChangeRadioId, &dialog.PenChangeMode);
  dialog.BindInt(kPpsPenNumberFieldId, &dialog.PenNumber, 0, 0, 0);
  dialog.BindDouble(kPpsBorderFieldId, &dialog.Border, 0, 0.0, 0.0);
  dialog.BindInt(kPpsSpeedFieldId, &dialog.Speed, 0, 0, 0);
  if (dialog.ShowModalWithDefault() != wxID_OK) return false;

  o.PlotterBorder = dialog.Border;
  o.PlotterPenNumber = dialog.PenNumber;
  o.PlotterSpeed = dialog.Speed;
  o.PlotterPenChangeMode = dialog.PenChangeMode;
  // Only the last two entries change the name here, and only "No plotter" resets the type. For the
  // first three, both stay as the settings hold them.
  if (dialog.Kind == kPlotterNone) {
    o.PlotterType = 0;
    kx::CopyToField(o.PlotterName, "None");
  } else if (dialog.Kind == kPlotterOther) {
    // One byte is kept for the terminating zero: a field of 32 bytes would take 31 characters.
    kx::CopyToField(o.PlotterName, ToStdString(dialog.Name).substr(0, sizeof o.PlotterName - 1));
  }
  return true;
}
