/*
 * Edits the frame, orientation and area of a pen plot and passes the resulting rectangle to the
 * plot writer. The settings keep lengths in inches, while the dialog shows them in dots, inches or
 * centimetres, so RunPenPlotOutput converts on the way in and again on the way out. In between,
 * OnUnitsChanged converts the four lengths whenever another unit is picked. Nothing typed in the
 * dialog reaches the settings before OK.
 */
#include "output/gui/pen_plotter_dialog.h"

#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/gui/wx_strings.h"
#include "app/base/output_settings.h"
#include "app/base/text_utils.h"
#include "output/gui/plotter_settings_dialog.h"
#include "output/output_state.h"
#include "output/output_units.h"
#include "output/plotter_data.h"

namespace {

constexpr char kResourceName[] = "STR_OUTPUT_PENPLOT";

// A scale of zero or less is replaced by 250 units per inch. The result is therefore above zero
// for such settings, which matters because RunPenPlotOutput divides by it.
double UnitsPerInch(const GraphicsOutputSettings& o) {
  return o.PlotterUnitsPerInch > 0.0 ? o.PlotterUnitsPerInch : 250.0;
}

// A length in inches as the units `code` show it.
double Shown(double inches, int code, const GraphicsOutputSettings& o) {
  // At 250 units per inch, 2 inches are shown as 500 dots or as 5.08 centimetres. Any code other
  // than these two leaves the length in inches.
  if (code == kUnitsDots) return inches * UnitsPerInch(o);
  if (code == kUnitsCentimetres) return inches * 2.54;
  return inches;
}

// A length shown in the units `code`, in plotter units.
double PlotterUnits(double shown, int code, const GraphicsOutputSettings& o) {
  // Dots are plotter units already. At 250 units per inch, 5.08 centimetres give 5.08 / 2.54 * 250
  // = 500, and so do 2 inches.
  if (code == kUnitsDots) return shown;
  if (code == kUnitsCentimetres) return shown / 2.54 * UnitsPerInch(o);
  return shown * UnitsPerInch(o);
}

}  // namespace

wxBEGIN_EVENT_TABLE(Cpenplot, Validialog)
  EVT_BUTTON(kPenSettingsButtonId, Cpenplot::OnSettings)
  EVT_RADIOBOX(kPenUnitsRadioId, Cpenplot::OnUnitsChanged)
wxEND_EVENT_TABLE()

Cpenplot::~Cpenplot() = default;

void Cpenplot::CreateControls() {
  const int border = DialogBorder();
  const int cell = wxALL | wxALIGN_CENTER_VERTICAL;
  auto* outer = new wxBoxSizer(wxVERTICAL);

  auto* top = new wxBoxSizer(wxHORIZONTAL);
  auto* plotter = new wxBoxSizer(wxVERTICAL);
  plotter->Add(MakeStaticText(this, kPenLabelId, "Current pen plotter:"), 0, wxALL, border);
  // This text is only a start value; RunPenPlotOutput puts the plotter name from the settings here
  // before the dialog is shown.
  plotter->Add(MakeStaticText(this, kPenNameLabelId, "HPGL plotter"), 0, wxALL, border);
  plotter->Add(new wxButton(this, kPenSettingsButtonId, "Settings..."), 0, wxALL, border);
  top->Add(plotter, 0, wxALL, border);
  auto* buttons = BuildButtonColumn(this, {wxID_OK, wxID_CANCEL, kHelpButtonId}, border);
  // The stretching space pushes the button column to the right edge, which works because the row
  // is added with wxEXPAND.
  top->AddStretchSpacer();
  top->Add(buttons, 0, wxALL, border);
  outer->Add(top, 0, wxEXPAND | wxALL, border);

  auto* radios = new wxBoxSizer(wxHORIZONTAL);
  const wxString destinations[] = {"Plotter", "File"};
  radios->Add(new wxRadioBox(this, kPenDestinationRadioId, "Destination", wxDefaultPosition,
                             wxDefaultSize, 2, destinations, 1, wxRA_SPECIFY_COLS),
              0, wxALL, border);
  const wxString areas[] = {"Full page", "Frame"};
  radios->Add(new wxRadioBox(this, kPenAreaRadioId, "Output type", wxDefaultPosition,
                             wxDefaultSize, 2, areas, 1, wxRA_SPECIFY_COLS),
              0, wxALL, border);
  const wxString orientations[] = {"Portrait", "Landscape"};
  radios->Add(new wxRadioBox(this, kPenOrientationRadioId, "Orientation", wxDefaultPosition,
                             wxDefaultSize, 2, orientations, 1, wxRA_SPECIFY_COLS),
              0, wxALL, border);
  outer->Add(radios, 0, wxALL, border);

  auto* frameRow = new wxBoxSizer(wxHORIZONTAL);
  const wxString units[] = {"Dots", "Inches", "Centimeters"};
  frameRow->Add(new wxRadioBox(this, kPenUnitsRadioId, "Units for frame", wxDefaultPosition,
                               wxDefaultSize, 3, units, 1, wxRA_SPECIFY_COLS),
                0, wxALL, border);
  auto* frame = new wxStaticBoxSizer(wxVERTICAL, this, "Frame");
  wxWindow* box = frame->GetStaticBox();
  auto* grid = new wxFlexGridSizer(3, 0, 0);
  grid->Add(MakeStaticText(box, kPenLabelId, "Size:"), 0, cell, border);
  grid->Add(MakeTextField(box, kPenSizeAcrossId, "IDC_EDITSZACR", wxSize(70, -1)), 0, cell, border);
  grid->Add(MakeTextField(box, kPenSizeDownId, "IDC_EDITSZDWN", wxSize(70, -1)), 0, cell, border);
  grid->Add(MakeStaticText(box, kPenLabelId, "Offset:"), 0, cell, border);
  grid->Add(MakeTextField(box, kPenOffsetAcrossId, "IDC_EDITOFACR", wxSize(70, -1)), 0, cell,
            border);
  grid->Add(MakeTextField(box, kPenOffsetDownId, "IDC_EDITOFDWN", wxSize(70, -1)), 0, cell,
            border);
  // Fills the caption column of the last row, so that the two words stand under the across and
  // down fields.
  grid->Add(MakeStaticText(box, kPenEmptyLabelId, " "), 0, cell, border);
  grid->Add(MakeStaticText(box, kPenLabelId, "Across"), 0, cell, border);
  grid->Add(MakeStaticText(box, kPenLabelId, "Down"), 0, cell, border);
  frame->Add(grid, 0, wxALL, border);
  frameRow->Add(frame, 0, wxALL, border);
  outer->Add(frameRow, 0, wxALL, border);
  FinishDialogLayout(this, outer, true);
}

// The name is read again however the settings dialog ended. If nothing was changed there, the
// label simply gets the same text once more.
void Cpenplot::OnSettings(wxCommandEvent&) {
  Cppset settings;
  EditPlotterSettings(settings, this);
  SetItemLabel(kPenNameLabelId, ToWxString(FieldText(OutputSettings.PlotterName)));
}

void Cpenplot::OnUnitsChanged(wxCommandEvent& event) {
  TransferDataFromWindow();
  // Pointers to the members let the conversion change the lengths in place. The typed text has to
  // be transferred into the members first, and the new numbers shown afterwards.
  double* const lengths[] = {&SizeAcross, &SizeDown, &OffsetAcross, &OffsetDown};
  // PreviousUnits is a units code, while the selection counts the buttons from 0. The two scales
  // differ by one, as the start value of UnitsIndex shows.
  ConvertFrameLengths(OutputUnitsDialog::PenPlotter, lengths, PreviousUnits, event.GetSelection(),
                      OutputSettings);
  TransferDataToWindow();
  Refresh();
}

bool RunPenPlotOutput(Cpenplot& dialog, wxWindow* parent) {
  GraphicsOutputSettings& o = OutputSettings;
  // A stored code outside the known range is taken as inches, so the conversions and the radio
  // selection below work with a valid unit.
  const int units = (o.OutputUnits >= kUnitsDots && o.OutputUnits <= kUnitsCentimetres)
                        ? o.OutputUnits
                        : kUnitsInches;
  dialog.SizeAcross = Shown(o.PlotterSizeAcross, units, o);
  dialog.SizeDown = Shown(o.PlotterSizeDown, units, o);
  dialog.OffsetAcross = Shown(o.PlotterOffsetAcross, units, o);
  dialog.OffsetDown = Shown(o.PlotterOffsetDown, units, o);
  dialog.Destination = o.PlotterDestination;
  dialog.Orientation = o.PlotterOrientation;
  dialog.Area = o.PlotterArea;
  // Code 2 selects index 1, the button "Inches".
  dialog.UnitsIndex = units - 1;
  dialog.PreviousUnits = units;
  if (!dialog.CreateValidialog(parent, "Pen Plotter (Vector) File", kResourceName)) return false;
  dialog.SetName("Penplotter File");
  dialog.CreateControls();
  dialog.BindDouble(kPenSizeAcrossId, &dialog.SizeAcross, 0, 0.0, 0.0);
  dialog.BindDouble(kPenSizeDownId, &dialog.SizeDown, 0, 0.0, 0.0);
  dialog.BindDouble(kPenOffsetAcrossId, &dialog.OffsetAcross, 0, 0.0, 0.0);
  dialog.BindDouble(kPenOffsetDownId, &dialog.OffsetDown, 0, 0.0, 0.0);
  BindRadioBox(&dialog, kPenDestinationRadioId, &dialog.Destination);
  BindRadioBox(&dialog, kPenOrientationRadioId, &dialog.Orientation);
  BindRadioBox(&dialog, kPenAreaRadioId, &dialog.Area);
  dialog.SetItemLabel(kPenNameLabelId, ToWxString(FieldText(o.PlotterName)));
  // The destination is hidden only after it has been bound, so the dialog still carries the stored
  // choice and OK writes it back.
  if (wxWindow* destination = dialog.FindWindow(kPenDestinationRadioId)) destination->Hide();
  // The units box has no binding, so its selection is set by hand. Later changes arrive through
  // OnUnitsChanged.
  if (auto* radio = dynamic_cast<wxRadioBox*>(dialog.FindWindow(kPenUnitsRadioId)))
    radio->SetSelection(dialog.UnitsIndex);
  if (dialog.ShowModalWithDefault() != wxID_OK) return false;

  // The lengths are read back in the units of PreviousUnits, not by asking the radio box, so this
  // member has to agree with the numbers in the fields.
  const int shownUnits = dialog.PreviousUnits;
  const double perInch = UnitsPerInch(o);
  // Each length goes to plotter units and then back to inches for storage. A size of 500 dots at
  // 250 per inch is stored as 2, and 5.08 centimetres come out the same.
  o.PlotterSizeAcross = PlotterUnits(dialog.SizeAcross, shownUnits, o) / perInch;
  o.PlotterSizeDown = PlotterUnits(dialog.SizeDown, shownUnits, o) / perInch;
  o.PlotterOffsetAcross = PlotterUnits(dialog.OffsetAcross, shownUnits, o) / perInch;
  o.PlotterOffsetDown = PlotterUnits(dialog.OffsetDown, shownUnits, o) / perInch;
  o.PlotterDestination = dialog.Destination;
  o.PlotterOrientation = dialog.Orientation;
  o.PlotterArea = dialog.Area;
  o.OutputPortrait = dialog.Orientation;
  o.OutputPath = kPathPenPlotter;

  // The writer is given plotter units, so the stored inches are scaled up again with the same
  // factor.
  const double sa = o.PlotterSizeAcross * perInch, sd = o.PlotterSizeDown * perInch;
  const double oa = o.PlotterOffsetAcross * perInch, od = o.PlotterOffsetDown * perInch;
  // Area 1 is the frame. Landscape swaps the two offsets and the two sizes. With offsets 250
  // across and 0 down and sizes 1000 across and 1500 down, portrait passes 250, 0, 1500, 1000 and
  // landscape 0, 250, 1000, 1500.
  if (o.PlotterArea == 1) {
    if (o.PlotterOrientation == 0) WritePenPlot(oa, od, sd, sa);
    else WritePenPlot(od, oa, sa, sd);
  } else {
    // The full page starts at zero and reaches twice as far as its centre: a centre at X 2000 and
    // Y 1500 passes 3000 and 4000. Frame and orientation play no part here.
    WritePenPlot(0.0, 0.0, 2.0 * o.PlotterCentreY, 2.0 * o.PlotterCentreX);
  }
  return true;
}
