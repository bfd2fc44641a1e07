/*
 * Asks for the depth, frame, resolution and memory limit of a PNG and then writes it.
 * RunRasterOutput loads the dialog from OutputSettings, shows it, and after OK turns the frame
 * into dots, stores the choices and calls WritePngRaster. While the dialog is open, a change of
 * units converts the frame fields in place. The settings also carry the state the drawing code
 * works from, so they are set before the writer is called, and the two drawing resolutions are put
 * back afterwards.
 */
#include "output/gui/png_raster_dialog.h"

#include <cmath>

#include <wx/checkbox.h>
#include <wx/gdicmn.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/gui/wx_strings.h"
#include "app/base/output_settings.h"
#include "app/base/text_utils.h"
#include "output/gui/band_world.h"
#include "output/output_units.h"
#include "output/png_raster_output.h"

namespace {

constexpr char kResourceName[] = "STR_OUTPUT_RASTER";

// Maps a stored depth to its radio entry. A depth without an entry, such as 4, selects the last
// one, 24-bit.
int IndexOfBits(int bits) {
  switch (bits) {
    case 1: return 0;
    case 8: return 1;
    case 16: return 2;
    default: return 3;
  }
}

// The inverse of IndexOfBits for the four listed depths: 16 gives index 2, and index 2 gives 16.
// An index outside the table, such as -1 for no selection, gives 24.
int BitsOfIndex(int index) {
  static const int bits[] = {1, 8, 16, 24};
  return (index >= 0 && index < 4) ? bits[index] : 24;
}

}  // namespace

wxBEGIN_EVENT_TABLE(Craster, Validialog)
  EVT_RADIOBOX(kRasterUnitsRadioId, Craster::OnUnitsChanged)
wxEND_EVENT_TABLE()

Craster::~Craster() = default;

void Craster::CreateControls(wxWindow*, bool fit) {
  const int border = DialogBorder();
  auto* outer = new wxBoxSizer(wxVERTICAL);

  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(10, 10);
  // The order has to match IndexOfBits and BitsOfIndex. UpdateTitle hides entries instead of
  // removing them, so the indices stay the same whichever are visible.
  const wxString sizes[] = {"Black and White (1-bit)", "Color - 8-bit",
                            "Color - 16-bit (durir.bmp only)", "Color - 24-bit"};
  top->Add(new wxRadioBox(this, kRasterPixelSizeRadioId, "Pixel size", wxDefaultPosition,
                          wxDefaultSize, 4, sizes, 1, wxRA_SPECIFY_COLS),
           0, wxALL, border);
  top->Add(20, 10, 1);
  auto* buttons = BuildButtonColumn(this, {wxID_OK, wxID_CANCEL, kHelpButtonId}, border);
  top->Add(buttons, 0, wxALL, border);
  outer->Add(top, 0, wxALL | wxEXPAND, border);

  auto* frameRow = new wxBoxSizer(wxHORIZONTAL);
  const wxString units[] = {"Dots", "Inches", "Centimeters"};
  // This box is not bound to a member like the others. RunRasterOutput sets its selection, and
  // OnUnitsChanged copies each change to UnitsIndex.
  frameRow->Add(new wxRadioBox(this, kRasterUnitsRadioId, "Units for frame", wxDefaultPosition,
                               wxDefaultSize, 3, units, 1, wxRA_SPECIFY_COLS),
                0, wxALL, border);
  auto* frame = new wxStaticBoxSizer(wxHORIZONTAL, this, "Frame size");
  wxWindow* box = frame->GetStaticBox();
  auto* across = new wxBoxSizer(wxVERTICAL);
  across->Add(MakeTextField(box, kRasterAcrossFieldId, "IDC_EDITACROSS", wxSize(90, -1)), 0,
              wxALL, border);
  across->Add(MakeStaticText(box, kRasterLabelId, "Across"), 0, wxALL | wxALIGN_CENTER, border);
  auto* down = new wxBoxSizer(wxVERTICAL);
  down->Add(MakeTextField(box, kRasterDownFieldId, "IDC_EDITDOWN", wxSize(90, -1)), 0, wxALL,
            border);
  down->Add(MakeStaticText(box, kRasterLabelId, "Down"), 0, wxALL | wxALIGN_CENTER, border);
  frame->Add(across, 0, wxALL, border);
  frame->Add(down, 0, wxALL, border);
  frameRow->Add(frame, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  outer->Add(frameRow, 0, wxALL, border);

  outer->Add(new wxCheckBox(this, kRasterCompressCheckId, "Compress (.TIF, .BMP 4- and 8-bit only)"),
             0, wxALL, border);
  // The text is a placeholder that UpdateTitle replaces with the screen resolution; the fixed
  // width leaves room for the longer line.
  outer->Add(MakeStaticText(this, kRasterScreenLineId, "Static0", wxSize(350, -1)), 0, wxALL,
             border);

  auto* dpiRow = new wxBoxSizer(wxHORIZONTAL);
  dpiRow->Add(MakeStaticText(this, kRasterLabelId, "Nominal dots per unit:"), 0,
              wxALL | wxALIGN_CENTER_VERTICAL, border);
  dpiRow->Add(MakeTextField(this, kRasterDpiFieldId, "IDC_EDITDPI", wxSize(80, -1)), 0,
              wxALL | wxALIGN_CENTER_VERTICAL, border);
  dpiRow->Add(20, 10);
  const wxString patterns[] = {"Fine", "Coarse"};
  dpiRow->Add(new wxRadioBox(this, kRasterPatternRadioId, "Patterns (b/w only)", wxDefaultPosition,
                             wxDefaultSize, 2, patterns, 1, wxRA_SPECIFY_ROWS),
              0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  outer->Add(dpiRow, 0, wxALL, border);

  auto* memoryRow = new wxBoxSizer(wxHORIZONTAL);
  memoryRow->Add(MakeStaticText(this, kRasterLabelId, "Maximum memory (kb) - 0 to use all:"), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, border);
  memoryRow->Add(MakeTextField(this, kRasterMemoryFieldId, "IDC_EDITMAX", wxSize(92, -1)), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, border);
  outer->Add(memoryRow, 0, wxALL, border);
  FinishDialogLayout(this, outer, fit);
}

// Besides the title this refreshes everything that depends on the settings: the resolution line
// and which controls are visible. It looks the controls up by id, so CreateControls must have run.
void Craster::UpdateTitle() {
  const GraphicsOutputSettings& o = OutputSettings;
  SetTitle("PNG Raster (Bitmap) File - " + Name);
  const int unit = (o.LengthUnitIndex == 1) ? 1 : 0;
  // Dots per inch times the unit's length in inches: 72 with a factor of 1 / 2.54 is 28.35, shown
  // as 28.
  const long dots = std::lround(o.DrawingResolution * o.LengthUnitFactor);
  SetItemLabel(kRasterScreenLineId,
               wxString::Format("Current screen resolution (dots per %s): %ld",
                                ToWxString(FieldText(o.LengthUnitNames[unit])), dots));
  // The check box is hidden but stays bound, so Compress keeps the value loaded from the settings.
  if (auto* compress = FindWindow(kRasterCompressCheckId)) compress->Hide();
  if (auto* sizes = dynamic_cast<wxRadioBox*>(FindWindow(kRasterPixelSizeRadioId))) {
    sizes->Show(2, false);
    // The 8-bit entry is offered only on an 8-bit screen; RunRasterOutput sets ScreenDepth before
    // this is called.
    sizes->Show(1, o.ScreenDepth == 8);
  }
  Layout();
}

// The order matters: the typed numbers are fetched first, then converted, then shown again.
// Without the first transfer, the last one would overwrite what the user had just typed.
void Craster::OnUnitsChanged(wxCommandEvent& event) {
  TransferDataFromWindow();
  ConvertFrameUnits(OutputUnitsDialog::Raster, Frame, PreviousUnits, event.GetSelection(),
                    OutputSettings);
  UnitsIndex = event.GetSelection();
  TransferDataToWindow();
  UpdateTitle();
  Refresh(true);
}

int RunRasterOutput(Craster& dialog, int kind, wxWindow* parent, const wxString& name,
                    const PictureDrawer& drawer) {
  GraphicsOutputSettings& o = OutputSettings;
  const int screenDepth = wxDisplayDepth();
  // Depths below 15 are kept and all others count as 32, so 8 stays 8 while 16 and 24 both become
  // 32.
  o.ScreenDepth = screenDepth < 15 ? screenDepth : 32;

  const double cm = CentimetresPerInchOf(o);
  const double R = o.RasterResolution;
  // Units count from 1 in the settings and from 0 in the radio box: inches are 2 here and index 1
  // in the dialog.
  const int u = FrameUnitsOrDots(o.OutputUnits);
  dialog.WidthInches = o.RasterSizeAcross;
  dialog.HeightInches = o.RasterSizeDown;
  dialog.Frame = FrameFieldsInUnits(o.RasterSizeAcross, o.RasterSizeDown, R, u, cm);
  dialog.UnitsIndex = u - 1;
  dialog.PreviousUnits = u;
  dialog.PixelSizeIndex = IndexOfBits(o.RasterBitsPerPixel);
  // Any series other than 0 shows as Coarse; OK stores it as 32, and Fine as 0.
  dialog.PatternChoice = o.PatternSeries != 0 ? 1 : 0;
  dialog.Compress = o.RasterCompress != 0;
  dialog.MaximumMemory = o.MaximumMemoryKB;
  dialog.SavedResolution = R;
  dialog.Name = name;

  if (!dialog.CreateValidialog(parent, "PNG Raster Files", kResourceName)) return 0;
  dialog.CreateControls(parent, true);
  dialog.BindDouble(kRasterAcrossFieldId, &dialog.Frame.width, 0, 0.0, 0.0);
  dialog.BindDouble(kRasterDownFieldId, &dialog.Frame.height, 0, 0.0, 0.0);
  dialog.BindDouble(kRasterDpiFieldId, &dialog.Frame.dotsPerUnit, 0, 0.0, 0.0);
  dialog.BindInt(kRasterMemoryFieldId, &dialog.MaximumMemory, 0, 0, 0);
  BindRadioBox(&dialog, kRasterPixelSizeRadioId, &dialog.PixelSizeIndex);
  BindRadioBox(&dialog, kRasterPatternRadioId, &dialog.PatternChoice);
  BindCheckBox(&dialog, kRasterCompressCheckId, &dialog.Compress);
  // SetSelection sends no event in wxWidgets, so OnUnitsChanged does not run and convert a frame
  // that is already in these units.
  if (auto* units = dynamic_cast<wxRadioBox*>(dialog.FindWindow(kRasterUnitsRadioId))) {
    units->SetSelection(dialog.UnitsIndex);
  }
  dialog.UpdateTitle();
  if (dialog.ShowModalWithDefault() != wxID_OK) return 0;

  o.RasterCompress = dialog.Compress ? 1 : 0;
  o.MaximumMemoryKB = dialog.MaximumMemory;
  o.RasterFormat = 4;
  o.RasterBitsPerPixel = BitsOfIndex(dialog.PixelSizeIndex);
  o.OutputUnits = dialog.UnitsIndex + 1;
  o.PatternSeries = dialog.PatternChoice != 0 ? 32 : 0;

  // Takes the resolution from before the dialog along with the edited fields, so this has to come
  // before RasterResolution is overwritten below.
  const FrameInDots dots = FrameFieldsInDots(dialog.Frame, o.OutputUnits, o.RasterResolution, cm);
  const double resolution = dots.resolution;
  const double widthDots = dots.width;
  const double heightDots = dots.height;
  dialog.WidthDots = widthDots;
  dialog.HeightDots = heightDots;
  o.RasterResolution = resolution;
  // The size is kept in inches: 1200 dots at 300 per inch are stored as 4. With a resolution of 0
  // the former size stays, and the division is avoided.
  if (resolution > 0.0) {
    o.RasterSizeAcross = widthDots / resolution;
    o.RasterSizeDown = heightDots / resolution;
  }

  o.OutputPortrait = 1;
  o.EpsPreviewColour = 0;
  // Both resolutions are replaced by that of the file for the time of the writing, so they are
  // saved here and restored after it.
  const double savedDrawing = o.DrawingResolution;
  const double savedOutput = o.OutputResolution;
  o.DrawingResolution = resolution;
  o.OutputResolution = resolution;
  o.MonochromeDrawing = o.RasterBitsPerPixel == 1 ? 1 : 0;
  o.OutputInProgress = 1;
  WritePngRaster(kind, widthDots, heightDots, o.RasterBitsPerPixel,
                 PngRasterSources{MakeBitmapBandWorld, drawer});
  o.OutputInProgress = 0;
  o.DrawingResolution = savedDrawing;
  o.OutputResolution = savedOutput;
  // Returns 1 once the writer has run, whatever its outcome; 0 is left for Cancel and for a dialog
  // that could not be created.
  return 1;
}
