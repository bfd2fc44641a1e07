/*
 * Edits the print part of the global OutputSettings through a Cgprint object.
 * RunGraphicsPrintSettings loads the fields, creates the window and its controls, binds them and
 * writes the settings back only after OK. The frame is stored in inches but shown in inches or
 * centimetres, and PreviousUnits records which unit the four shown lengths are in at the moment.
 * OnUnitsChanged converts those lengths and PreviousUnits together, and the storing step relies on
 * that pair being in agreement.
 */
#include "output/gui/print_settings_dialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/gui/wx_strings.h"
#include "app/base/output_settings.h"
#include "output/output_units.h"
#include "output/print_frame.h"

namespace {

constexpr char kResourceName[] = "HIDD_PRINTGRAPH";
// Upper limit of the memory field in kilobytes. The lower limit is 0, which the label offers as
// "use all".
constexpr int kMaximumMemoryKB = 32000;
// The stored number for the coarse series. The dialog works with 0 and 1 instead, and loading
// takes a non-zero stored value as coarse.
constexpr int kCoarseSeries = 32;

}  // namespace

// The units choice is the one control that must act at once, because the lengths on screen have to
// be converted when it changes.
wxBEGIN_EVENT_TABLE(Cgprint, Validialog)
  EVT_RADIOBOX(kPrintUnitsRadioId, Cgprint::OnUnitsChanged)
wxEND_EVENT_TABLE()

Cgprint::~Cgprint() = default;

// Lays the controls out in five rows. Resolutions must be filled before this runs, because the
// choice control takes its entries from it here.
void Cgprint::CreateControls() {
  const int border = DialogBorder();
  const int cell = wxALL | wxALIGN_CENTER_VERTICAL;
  auto* outer = new wxBoxSizer(wxVERTICAL);

  auto* row1 = new wxBoxSizer(wxHORIZONTAL);
  const wxString areas[] = {"Full page", "Frame"};
  row1->Add(new wxRadioBox(this, kPrintAreaRadioId, "Output type", wxDefaultPosition,
                           wxDefaultSize, 2, areas, 1, wxRA_SPECIFY_COLS),
            0, wxALL, border);
  auto* checks = new wxBoxSizer(wxVERTICAL);
  checks->Add(new wxCheckBox(this, kPrintColourCheckId, "Color "), 0, wxALL, border);
  checks->Add(new wxCheckBox(this, kPrintBackgroundCheckId, "Background"), 0, wxALL, border);
  row1->Add(checks, 0, wxALL, border);
  // The order matters: 1 and 2 are turned into the direct PostScript and bitmap flags when the
  // dialog is stored, and 0 into neither.
  const wxString modes[] = {"Standard", "Direct PostScript", "Bitmap"};
  row1->Add(new wxRadioBox(this, kPrintModeRadioId, "Print Mode", wxDefaultPosition,
                           wxDefaultSize, 3, modes, 1, wxRA_SPECIFY_COLS),
            0, wxALL, border);
  auto* buttons = BuildButtonColumn(this, {wxID_OK, wxID_CANCEL, kHelpButtonId}, border);
  row1->Add(buttons, 0, wxALL, border);
  outer->Add(row1, 0, wxALL, border);

  auto* row2 = new wxBoxSizer(wxHORIZONTAL);
  const wxString units[] = {"Inches", "Centimeters"};
  row2->Add(new wxRadioBox(this, kPrintUnitsRadioId, "Units for frame", wxDefaultPosition,
                           wxDefaultSize, 2, units, 1, wxRA_SPECIFY_COLS),
            0, wxALL, border);
  auto* frame = new wxStaticBoxSizer(wxVERTICAL, this, "Frame");
  wxWindow* box = frame->GetStaticBox();
  // Filled row by row in three columns: heading, across, down. The blank label keeps the last
  // row's headings under the fields.
  auto* grid = new wxFlexGridSizer(3, 0, 0);
  grid->Add(MakeStaticText(box, 18471, "Size:"), 0, cell, border);
  grid->Add(MakeTextField(box, kPrintSizeAcrossId, "IDC_EDITSZACR", wxSize(84, -1)), 0, cell, border);
  grid->Add(MakeTextField(box, kPrintSizeDownId, "IDC_EDITSZDWN", wxSize(81, -1)), 0, cell, border);
  grid->Add(MakeStaticText(box, 18471, "Offset:"), 0, cell, border);
  grid->Add(MakeTextField(box, kPrintOffsetAcrossId, "IDC_EDITOFACR", wxSize(84, -1)), 0, cell, border);
  grid->Add(MakeTextField(box, kPrintOffsetDownId, "IDC_EDITOFDWN", wxSize(81, -1)), 0, cell, border);
  grid->Add(MakeStaticText(box, 18462, "  ", wxSize(-1, 10)), 0, cell, border);
  grid->Add(MakeStaticText(box, 18471, "Across"), 0, cell, border);
  grid->Add(MakeStaticText(box, 18471, "Down"), 0, cell, border);
  frame->Add(grid, 0, wxALL, border);
  row2->Add(frame, 0, wxALL, border);
  outer->Add(row2, 0, wxALL, border);

  auto* row3 = new wxBoxSizer(wxHORIZONTAL);
  row3->Add(MakeStaticText(this, 18471, "    "), 0, cell, border);
  const wxString series[] = {"Fine", "Coarse"};
  row3->Add(new wxRadioBox(this, kPrintSeriesRadioId, "Pattern series", wxDefaultPosition,
                           wxDefaultSize, 2, series, 1, wxRA_SPECIFY_ROWS),
            0, wxALL, border);
  outer->Add(row3, 0, wxALL, border);

  auto* row4 = new wxBoxSizer(wxHORIZONTAL);
  row4->Add(MakeStaticText(this, kPrintMemoryLabelId,
                           "Maximum memory for bitmap mode (kb) - 0 to use all:"),
            0, cell, border);
  row4->Add(MakeTextField(this, kPrintMemoryFieldId, "IDC_EDITMEM", wxSize(60, -1)), 0, cell, border);
  outer->Add(row4, 0, wxALL, border);

  auto* row5 = new wxBoxSizer(wxHORIZONTAL);
  row5->Add(MakeStaticText(this, kPrintResolutionLabelId, "Printer resolution in dpi (x, y): "), 0,
            cell, border);
  row5->Add(MakeChoice(this, kPrintResolutionChoiceId, Resolutions, wxSize(120, -1)), 0, cell, border);
  outer->Add(row5, 0, wxALL, border);
  FinishDialogLayout(this, outer, true);
}

// Converts the shown frame when the user picks the other unit. An across size of 5 inches becomes
// 12.7 with 2.54 centimetres per inch, and PreviousUnits goes from inches to centimetres.
void Cgprint::OnUnitsChanged(wxCommandEvent& event) {
  // Fetches the typed texts first; otherwise the conversion would work on the older field values
  // and the transfer back would overwrite what the user typed.
  TransferDataFromWindow();
  double* const lengths[] = {&SizeAcross, &SizeDown, &OffsetAcross, &OffsetDown};
  // Changes the four lengths through the pointers and sets PreviousUnits to the new unit.
  ConvertFrameLengths(OutputUnitsDialog::Print, lengths, PreviousUnits, event.GetSelection(),
                      OutputSettings);
  UnitsIndex = PreviousUnits;
  TransferDataToWindow();
  Refresh();
}

bool RunGraphicsPrintSettings(Cgprint& dialog, wxWindow* parent) {
  GraphicsOutputSettings& o = OutputSettings;
  // A stored unit other than centimetres is shown as inches, and OK then stores inches.
  const bool centimetres = o.OutputUnits == kUnitsCentimetres;
  const double factor = centimetres ? o.CentimetresPerInch : 1.0;
  dialog.UnitsIndex = centimetres ? kPrintCentimetres : kPrintInches;
  // Must match the unit of the lengths loaded below, since the first conversion starts from it.
  dialog.PreviousUnits = dialog.UnitsIndex;
  dialog.SizeAcrossInches = o.FrameSizeAcross;
  dialog.SizeDownInches = o.FrameSizeDown;
  dialog.OffsetAcrossInches = o.FrameOffsetAcross;
  dialog.OffsetDownInches = o.FrameOffsetDown;
  dialog.SizeAcross = o.FrameSizeAcross * factor;
  dialog.SizeDown = o.FrameSizeDown * factor;
  dialog.OffsetAcross = o.FrameOffsetAcross * factor;
  dialog.OffsetDown = o.FrameOffsetDown * factor;
  dialog.PrintArea = o.PrintArea == 1 ? 1 : 0;
  dialog.ShowPrintDialog = o.ShowPrintDialog != 0;
  dialog.PatternSeries = o.PatternSeries != 0 ? 1 : 0;
  dialog.Background = o.PrintBackground != 0;
  dialog.Colour = o.PrintInColour != 0;
  dialog.MaximumMemory = o.MaximumMemoryKB;
  dialog.ResolutionChoice = ResolutionChoiceShown(o);
  // Two stored flags become one choice; if both are 1, direct PostScript wins over bitmap.
  dialog.PrintMode = o.DirectPostScriptPrint == 1 ? 1 : (o.BitmapPrint == 1 ? 2 : 0);
  // Emptied first so that running the same dialog object again does not list the resolutions
  // twice.
  dialog.Resolutions.clear();
  for (const std::string& label : ResolutionChoiceLabels(o)) dialog.Resolutions.Add(ToWxString(label));

  const char* title = o.PictureKind == 1   ? "Print Powder Diffraction Pattern"
                      : o.PictureKind == 2 ? "Print Precession Pattern"
                                           : "";
  if (!dialog.CreateValidialog(parent, title, kResourceName)) return false;
  dialog.CreateControls();
  BindRadioBox(&dialog, kPrintAreaRadioId, &dialog.PrintArea);
  BindCheckBox(&dialog, kPrintColourCheckId, &dialog.Colour);
  BindCheckBox(&dialog, kPrintBackgroundCheckId, &dialog.Background);
  BindRadioBox(&dialog, kPrintModeRadioId, &dialog.PrintMode);
  BindCheckBox(&dialog, kPrintShowDialogCheckId, &dialog.ShowPrintDialog);
  dialog.BindDouble(kPrintSizeAcrossId, &dialog.SizeAcross, 0, 0.0, 0.0);
  dialog.BindDouble(kPrintSizeDownId, &dialog.SizeDown, 0, 0.0, 0.0);
  dialog.BindDouble(kPrintOffsetAcrossId, &dialog.OffsetAcross, 0, 0.0, 0.0);
  dialog.BindDouble(kPrintOffsetDownId, &dialog.OffsetDown, 0, 0.0, 0.0);
  BindRadioBox(&dialog, kPrintSeriesRadioId, &dialog.PatternSeries);
  dialog.BindInt(kPrintMemoryFieldId, &dialog.MaximumMemory, 1, 0, kMaximumMemoryKB);
  BindChoice(&dialog, kPrintResolutionChoiceId, &dialog.ResolutionChoice);
  // The units box is set by hand rather than bound: its value is handled by OnUnitsChanged. In
  // wxWidgets SetSelection sends no event, so this does not start a conversion.
  if (auto* radio = dynamic_cast<wxRadioBox*>(dialog.FindWindow(kPrintUnitsRadioId))) {
    radio->SetSelection(dialog.UnitsIndex);
  }
  if (dialog.ShowModalWithDefault() != wxID_OK) return false;

  // Taken from PreviousUnits, the unit the lengths are really in now, not from the unit at
  // opening. After a switch to centimetres, 12.7 is divided by 2.54 and 5 inches are stored.
  const double back = dialog.PreviousUnits == kPrintCentimetres ? o.CentimetresPerInch : 1.0;
  o.FrameSizeAcross = dialog.SizeAcross / back;
  o.FrameSizeDown = dialog.SizeDown / back;
  o.FrameOffsetAcross = dialog.OffsetAcross / back;
  o.FrameOffsetDown = dialog.OffsetDown / back;
  o.ShowPrintDialog = dialog.ShowPrintDialog ? 1 : 0;
  o.PatternSeries = dialog.PatternSeries ? kCoarseSeries : 0;
  o.PrintArea = dialog.PrintArea;
  o.OutputUnits = dialog.PreviousUnits == kPrintCentimetres ? kUnitsCentimetres : kUnitsInches;
  o.PrintBackground = dialog.Background ? 1 : 0;
  o.PrintInColour = dialog.Colour ? 1 : 0;
  // Both flags are written from the single mode, so at most one of them is 1 afterwards.
  o.BitmapPrint = dialog.PrintMode == 2 ? 1 : 0;
  o.DirectPostScriptPrint = dialog.PrintMode == 1 ? 1 : 0;
  o.PrinterResolutionChoice = dialog.ResolutionChoice;
  o.MaximumMemoryKB = dialog.MaximumMemory;
  return true;
}
