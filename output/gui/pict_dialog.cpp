/*
 * Asks how a picture is to go out as PICT, to a file or the clipboard, and runs the matching
 * writer. RunPictOutput copies the settings into the dialog, binds the controls to its members
 * and, after OK, stores the choices and works out the frame in dots. It then sets the drawing
 * state that other code reads from the global settings, and starts either the raster or the vector
 * writer. OnUnitsChanged keeps the frame fields and the units index in step while the dialog is
 * open.
 */
#include "output/gui/pict_dialog.h"

#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/output_settings.h"
#include "app/base/user_seam.h"
#include "output/gui/band_world.h"
#include "output/gui/pict_clipboard.h"
#include "output/gui/pict_text_source.h"
#include "output/output_units.h"
#include "output/pict_output.h"

namespace {

constexpr char kResourceName[] = "STR_OUTPUT_PICT";

// Two choices in a single row. The index of the first is 0, and RunPictOutput relies on that order
// when it turns settings into selections and back.
wxRadioBox* OneRowBox(wxWindow* parent, int id, const wxString& label, const wxString& first,
                      const wxString& second) {
  const wxString choices[] = {first, second};
  return new wxRadioBox(parent, id, label, wxDefaultPosition, wxDefaultSize, 2, choices, 1,
                        wxRA_SPECIFY_ROWS);
}

}  // namespace

wxBEGIN_EVENT_TABLE(Cpict, Validialog)
  EVT_PAINT(Cpict::OnPaintDialog)
  EVT_RADIOBOX(kPictUnitsRadioId, Cpict::OnUnitsChanged)
wxEND_EVENT_TABLE()

Cpict::~Cpict() = default;

// The controls become children of this dialog, whatever parent is passed, and `fit` is handed on
// to the final layout step. The bindings in RunPictOutput look for these ids, so this has to run
// before them.
void Cpict::CreateControls(wxWindow*, bool fit) {
  const int border = DialogBorder();
  auto* outer = new wxBoxSizer(wxVERTICAL);

  auto* top = new wxBoxSizer(wxHORIZONTAL);
  auto* kindColumn = new wxBoxSizer(wxVERTICAL);
  kindColumn->Add(OneRowBox(this, kPictDestinationRadioId, "Destination", "PICT File", "Clipboard"),
                  0, wxALL | wxEXPAND, border);
  kindColumn->Add(OneRowBox(this, kPictImageTypeRadioId, "Type of image", "Metafile", "Bitmap"), 0,
                  wxALL | wxEXPAND, border);
  kindColumn->Add(new wxCheckBox(this, kPictBackgroundCheckId, "Background (color only)"), 0,
                  wxALL, border);
  top->Add(kindColumn, 0, wxALL, border);
  auto* colourColumn = new wxBoxSizer(wxVERTICAL);
  colourColumn->Add(OneRowBox(this, kPictColourRadioId, "Color", "B/w", "Color"), 0,
                    wxALL | wxEXPAND, border);
  colourColumn->Add(OneRowBox(this, kPictColourDepthRadioId, "Color depth", "16-bit", "32-bit"), 0,
                    wxALL | wxEXPAND, border);
  top->Add(colourColumn, 0, wxALL, border);
  auto* buttons = BuildButtonColumn(this, {wxID_OK, wxID_CANCEL, kHelpButtonId}, border);
  top->Add(buttons, 0, wxALL, border);
  outer->Add(top, 0, wxALL, border);

  auto* frameRow = new wxBoxSizer(wxHORIZONTAL);
  const wxString units[] = {"Dots", "Inches", "Centimeters"};
  frameRow->Add(new wxRadioBox(this, kPictUnitsRadioId, "Units for frame", wxDefaultPosition,
                               wxDefaultSize, 3, units, 1, wxRA_SPECIFY_COLS),
                0, wxALL, border);
  frameRow->Add(20, 10);
  auto* frame = new wxStaticBoxSizer(wxVERTICAL, this, "Frame size");
  wxWindow* box = frame->GetStaticBox();
  // Two columns: the fields fill the first row and their captions the second, in the order of the
  // Add calls.
  auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
  grid->Add(MakeTextField(box, kPictAcrossFieldId, "IDC_EDITACROSS", wxSize(78, -1)), 0, wxALL,
            border);
  grid->Add(MakeTextField(box, kPictDownFieldId, "IDC_EDITDOWN", wxSize(78, -1)), 0, wxALL,
            border);
  grid->Add(MakeStaticText(box, kPictLabelId, "Across"), 0, wxALL | wxALIGN_CENTER, border);
  grid->Add(MakeStaticText(box, kPictDownLabelId, "Down"), 0, wxALL | wxALIGN_CENTER, border);
  frame->Add(grid, 0, wxALL, border);
  frameRow->Add(frame, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  outer->Add(frameRow, 0, wxALL, border);

  auto* dpiRow = new wxBoxSizer(wxHORIZONTAL);
  dpiRow->Add(MakeStaticText(this, kPictLabelId, "Dots/unit: "), 0,
              wxALL | wxALIGN_CENTER_VERTICAL, border);
  dpiRow->Add(MakeTextField(this, kPictDotsPerUnitFieldId, "IDC_EDIT1", wxSize(60, -1)), 0,
              wxALL | wxALIGN_CENTER_VERTICAL, border);
  dpiRow->Add(20, 10);
  dpiRow->Add(OneRowBox(this, kPictPatternRadioId, "Patterns (b/w) only", "Fine", "Coarse"), 0,
              wxALL | wxALIGN_CENTER_VERTICAL, border);
  outer->Add(dpiRow, 0, wxALL, border);

  auto* memoryRow = new wxBoxSizer(wxHORIZONTAL);
  memoryRow->Add(MakeStaticText(this, kPictLabelId, "Maximum memory for bitmaps (KB) - 0 to use all:"),
                 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  memoryRow->Add(MakeTextField(this, kPictMemoryFieldId, "IDC_EDITMM", wxSize(70, -1)), 0,
                 wxALL | wxALIGN_CENTER_VERTICAL, border);
  outer->Add(memoryRow, 0, wxALL, border);
  FinishDialogLayout(this, outer, fit);
}

// Uses the current Name, which must be set before the call.
void Cpict::UpdateTitle() { SetTitle("PICT File/Clipboard - " + Name); }

// Nothing is drawn, but the device context has to be created: a paint handler that makes none
// leaves the area marked as needing a repaint on some platforms, and paint events keep coming.
void Cpict::OnPaintDialog(wxPaintEvent&) { wxPaintDC dc(this); }

void Cpict::OnUnitsChanged(wxCommandEvent& event) {
  // The typed numbers are fetched before the conversion and shown again after it. In another order
  // the conversion would miss the latest typing.
  TransferDataFromWindow();
  ConvertFrameUnits(OutputUnitsDialog::Pict, Frame, PreviousUnits, event.GetSelection(),
                    OutputSettings);
  // The units box is not bound to a member, so the index is kept here by hand. RunPictOutput takes
  // the final units from it after OK.
  UnitsIndex = event.GetSelection();
  TransferDataToWindow();
  UpdateTitle();
  Refresh(true);
}

int RunPictOutput(Cpict& dialog, int kind, wxWindow* parent, const wxString& name,
                  const PictureDrawer& drawer) {
  GraphicsOutputSettings& o = OutputSettings;
  const double cm = CentimetresPerInchOf(o);
  const double R = o.PictResolution;
  const int u = FrameUnitsOrDots(o.OutputUnits);
  dialog.WidthInches = o.PictSizeAcross;
  dialog.HeightInches = o.PictSizeDown;
  // The stored size in inches is turned into the fields for the unit `u`, and the same unit is
  // noted in PreviousUnits as the start point of the next conversion.
  dialog.Frame = FrameFieldsInUnits(o.PictSizeAcross, o.PictSizeDown, R, u, cm);
  dialog.PreviousUnits = u;
  dialog.UnitsIndex = u - 1;
  // The settings are reduced to the indexes 0 and 1 that a two-button box can show. Any
  // destination other than the clipboard appears as "PICT File".
  dialog.Destination = o.PictDestination == kPictToClipboard ? 1 : 0;
  // The sense is turned round, because "B/w" is the first button: a setting of 1 selects index 0.
  // The line that stores it after OK turns it back.
  dialog.ColourChoice = o.PictBlackAndWhite != 0 ? 0 : 1;
  dialog.ImageType = o.PictImageType == 1 ? 1 : 0;
  dialog.PatternChoice = o.PatternSeries != 0 ? 1 : 0;
  dialog.ColourDepthChoice = o.PictColourDepth == 1 ? 1 : 0;
  dialog.MaximumMemory = o.MaximumMemoryKB;
  dialog.Background = o.PictBackground != 0;
  dialog.Name = name;

  if (!dialog.CreateValidialog(parent, "Pict Files/Clipboard", kResourceName)) return 0;
  dialog.CreateControls(parent, true);
  dialog.BindDouble(kPictAcrossFieldId, &dialog.Frame.width, 0, 0.0, 0.0);
  dialog.BindDouble(kPictDownFieldId, &dialog.Frame.height, 0, 0.0, 0.0);
  dialog.BindDouble(kPictDotsPerUnitFieldId, &dialog.Frame.dotsPerUnit, 0, 0.0, 0.0);
  dialog.BindInt(kPictMemoryFieldId, &dialog.MaximumMemory, 0, 0, 0);
  BindRadioBox(&dialog, kPictDestinationRadioId, &dialog.Destination);
  BindRadioBox(&dialog, kPictImageTypeRadioId, &dialog.ImageType);
  BindRadioBox(&dialog, kPictColourRadioId, &dialog.ColourChoice);
  BindRadioBox(&dialog, kPictColourDepthRadioId, &dialog.ColourDepthChoice);
  BindRadioBox(&dialog, kPictPatternRadioId, &dialog.PatternChoice);
  BindCheckBox(&dialog, kPictBackgroundCheckId, &dialog.Background);
  // Selects the starting unit directly, as this box has no binding.
  if (auto* units = dynamic_cast<wxRadioBox*>(dialog.FindWindow(kPictUnitsRadioId))) {
    units->SetSelection(dialog.UnitsIndex);
  }
  dialog.UpdateTitle();
  // Cancel returns here, before the global settings are touched.
  if (dialog.ShowModalWithDefault() != wxID_OK) return 0;

  o.PictDestination = dialog.Destination;
  o.PictBlackAndWhite = dialog.ColourChoice == 0 ? 1 : 0;
  o.OutputUnits = dialog.UnitsIndex + 1;
  o.PictBackground = dialog.Background ? 1 : 0;
  o.PictImageType = dialog.ImageType;
  // The dialog knows only fine and coarse. Any stored value other than 0 is shown as coarse, and
  // OK then stores it as 32.
  o.PatternSeries = dialog.PatternChoice != 0 ? 32 : 0;
  o.PictColourDepth = dialog.ColourDepthChoice;
  o.MaximumMemoryKB = dialog.MaximumMemory;

  // The order matters: OutputUnits is already the unit chosen in the dialog, while PictResolution
  // still holds the value from before it. That value is replaced a few lines below.
  const FrameInDots dots = FrameFieldsInDots(dialog.Frame, o.OutputUnits, o.PictResolution, cm);
  const double resolution = dots.resolution;
  const double widthDots = dots.width;
  const double heightDots = dots.height;
  dialog.WidthDots = widthDots;
  dialog.HeightDots = heightDots;
  o.PictResolution = resolution;
  // The size is stored in inches: 1200 dots at a resolution of 300 give 4. With a resolution of
  // zero or less there is no division, and the earlier size stays.
  if (resolution > 0.0) {
    o.PictSizeAcross = widthDots / resolution;
    o.PictSizeDown = heightDots / resolution;
  }

  // These two are read from the global settings while drawing. The clipboard bitmap, for one,
  // follows MonochromeDrawing, so they must be set before a writer starts.
  o.DrawingResolution = resolution;
  o.MonochromeDrawing = o.PictBlackAndWhite;
  // Black and white takes 1 bit per pixel whatever the colour depth says. Otherwise depth choice 1
  // means 32 bits and choice 0 means 16.
  dialog.PixelDepth = o.PictBlackAndWhite ? 1 : (o.PictColourDepth == 1 ? 32 : 16);

  // Without a native window the output stops with a message. The choices stored above stay in the
  // settings.
  if (dialog.GetHandle() == nullptr) {
    kx::Message("MacGetTopLevelWindowRef failed", "Error", kx::MessageStyle::Ok,
                kx::MessageIcon::Error);
    return 0;
  }
  WxPictTextSource texts;
  // Holds the address of the local `texts`, so the sources must not be used after this function
  // returns.
  const PictSources sources{MakeBitmapBandWorld, drawer, &texts, MakePictClipboard(kind, drawer)};
  // The pattern windows keep from repainting while the output runs, so
  // that their screen state does not replace the one set here.
  o.OutputInProgress = 1;
  // Type 1 is "Bitmap", drawn in bands at the chosen pixel depth. The other, "Metafile", takes the
  // size in dots but no depth.
  if (o.PictImageType == 1) {
    WriteRasterPict(kind, o.PictDestination, static_cast<float>(widthDots),
                    static_cast<float>(heightDots), dialog.PixelDepth, sources);
  } else {
    WriteVectorPict(kind, o.PictDestination, widthDots, heightDots, sources);
  }
  // Has to be reached after either writer. A return added between setting the mark and this line
  // would leave it on after the output has ended.
  o.OutputInProgress = 0;
  // The result tells that the output was started after OK; it does not carry any outcome of the
  // writers.
  return 1;
}
