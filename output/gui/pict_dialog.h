// "Pict Files/Clipboard" (resource "STR_OUTPUT_PICT"): destination, kind of
// picture, colour, colour depth, frame, units, resolution and the memory
// limit of a PICT of a pattern picture, retitled "PICT File/Clipboard - " +
// the picture's name.
#pragma once

#include <wx/string.h>

#include "app/base/gui/validialog.h"
#include "output/band_drawing.h"
#include "output/output_units.h"

constexpr int kPictDestinationRadioId = 18468;
constexpr int kPictImageTypeRadioId = 18536;
constexpr int kPictBackgroundCheckId = 18481;
constexpr int kPictColourRadioId = 18469;
constexpr int kPictColourDepthRadioId = 18552;
constexpr int kPictUnitsRadioId = 18484;
constexpr int kPictAcrossFieldId = 18477;
constexpr int kPictDownFieldId = 18478;
constexpr int kPictLabelId = 18471;
constexpr int kPictDownLabelId = 18462;
constexpr int kPictDotsPerUnitFieldId = 18467;
constexpr int kPictPatternRadioId = 18498;
constexpr int kPictMemoryFieldId = 18551;

class Cpict : public Validialog {
 public:
  ~Cpict() override;

  FrameFields Frame;         // in the dialog's units
  int Destination = 0;       // 0 PICT file, 1 clipboard
  int ColourChoice = 1;      // 0 black and white, 1 colour
  int UnitsIndex = 0;        // 0 dots, 1 inches, 2 centimetres
  int ImageType = 0;         // 0 metafile, 1 bitmap
  int PatternChoice = 0;     // 0 fine, 1 coarse
  int ColourDepthChoice = 0; // 0 16-bit, 1 32-bit
  int MaximumMemory = 0;     // kilobytes
  bool Background = false;
  double WidthDots = 0.0;
  double HeightDots = 0.0;
  double WidthInches = 0.0;
  double HeightInches = 0.0;
  int PreviousUnits = 1;     // 1 dots, 2 inches, 3 centimetres
  int PixelDepth = 32;       // of a bitmap: 1, 16 or 32
  wxString Name;

  void CreateControls(wxWindow* parent, bool fit);
  void UpdateTitle();

 private:
  void OnPaintDialog(wxPaintEvent& event);
  void OnUnitsChanged(wxCommandEvent& event);

  wxDECLARE_EVENT_TABLE();
};

// Shows the dialog for picture `kind` named `name`, stores the settings on
// OK and writes the PICT file or the clipboard, drawing with `drawer`. 1
// after a writer ran; 0 after Cancel or when the dialog has no window.
int RunPictOutput(Cpict& dialog, int kind, wxWindow* parent, const wxString& name,
                  const PictureDrawer& drawer);
