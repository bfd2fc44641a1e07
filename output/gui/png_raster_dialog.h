// "PNG Raster Files" (resource "STR_OUTPUT_RASTER"): the pixel size, frame,
// units, nominal resolution and memory limit of a PNG file of a pattern
// picture, retitled "PNG Raster (Bitmap) File - " + the picture's name.
#pragma once

#include <wx/string.h>

#include "app/base/gui/validialog.h"
#include "output/band_drawing.h"
#include "output/output_units.h"

constexpr int kRasterPixelSizeRadioId = 18496;
constexpr int kRasterUnitsRadioId = 18484;
constexpr int kRasterAcrossFieldId = 18477;
constexpr int kRasterDownFieldId = 18478;
constexpr int kRasterCompressCheckId = 18483;
constexpr int kRasterScreenLineId = 18465;
constexpr int kRasterLabelId = 18471;
constexpr int kRasterDpiFieldId = 18497;
constexpr int kRasterPatternRadioId = 18498;
constexpr int kRasterMemoryFieldId = 18491;

class Craster : public Validialog {
 public:
  ~Craster() override;

  int PixelSizeIndex = 3;   // 0 1-bit, 1 8-bit, 2 16-bit, 3 24-bit
  FrameFields Frame;        // in the dialog's units
  int UnitsIndex = 0;       // 0 dots, 1 inches, 2 centimetres
  int PatternChoice = 0;    // 0 fine, 1 coarse
  int MaximumMemory = 0;    // kilobytes
  bool Compress = false;
  double WidthDots = 0.0;
  double HeightDots = 0.0;
  double WidthInches = 0.0;
  double HeightInches = 0.0;
  double SavedResolution = 0.0;
  int PreviousUnits = 1;    // 1 dots, 2 inches, 3 centimetres
  wxString Name;

  void CreateControls(wxWindow* parent, bool fit);
  void UpdateTitle();

 private:
  void OnUnitsChanged(wxCommandEvent& event);

  wxDECLARE_EVENT_TABLE();
};

// Shows the dialog for picture `kind` named `name`, stores the settings on
// OK and writes the PNG file, drawing with `drawer`. 1 after the writer ran;
// 0 after Cancel or when the dialog cannot be created.
int RunRasterOutput(Craster& dialog, int kind, wxWindow* parent, const wxString& name,
                    const PictureDrawer& drawer);
