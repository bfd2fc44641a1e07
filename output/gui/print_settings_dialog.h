// The print settings of a pattern picture (resource "HIDD_PRINTGRAPH"): full
// page or frame, colour, background, print mode, the frame in inches or
// centimetres, pattern series, bitmap memory and the printer resolution.
#pragma once

#include <wx/arrstr.h>

#include "app/base/gui/validialog.h"

constexpr int kPrintAreaRadioId = 18469;
constexpr int kPrintColourCheckId = 18485;
constexpr int kPrintBackgroundCheckId = 18481;
constexpr int kPrintModeRadioId = 18536;
constexpr int kPrintUnitsRadioId = 18512;
constexpr int kPrintSizeAcrossId = 18488;
constexpr int kPrintSizeDownId = 18489;
constexpr int kPrintOffsetAcrossId = 18486;
constexpr int kPrintOffsetDownId = 18487;
constexpr int kPrintSeriesRadioId = 18468;
constexpr int kPrintMemoryLabelId = 18513;
constexpr int kPrintMemoryFieldId = 18511;
constexpr int kPrintResolutionLabelId = 18553;
constexpr int kPrintResolutionChoiceId = 18461;
constexpr int kPrintShowDialogCheckId = 18509;

class Cgprint : public Validialog {
 public:
  ~Cgprint() override;

  double SizeAcross = 0, SizeDown = 0, OffsetAcross = 0, OffsetDown = 0;  // shown units
  double SizeAcrossInches = 0, SizeDownInches = 0, OffsetAcrossInches = 0, OffsetDownInches = 0;
  int UnitsIndex = 0;     // 0 inches, 1 centimetres
  int PreviousUnits = 0;
  int PrintArea = 0;      // 0 full page, 1 frame
  bool ShowPrintDialog = false;
  int PatternSeries = 0;  // 0 fine, 1 coarse
  bool Colour = false;
  bool Background = false;
  int MaximumMemory = 0;
  int ResolutionChoice = 0;
  int PrintMode = 0;      // 0 standard, 1 direct PostScript, 2 bitmap
  wxArrayString Resolutions;

  void CreateControls();

 private:
  void OnUnitsChanged(wxCommandEvent& event);

  wxDECLARE_EVENT_TABLE();
};

// Loads the print settings into the dialog, runs it and stores them: true
// after OK, false after Cancel or when the window cannot be created.
bool RunGraphicsPrintSettings(Cgprint& dialog, wxWindow* parent);
