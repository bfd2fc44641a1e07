// "Pen Plotter (Vector) File" (resource "STR_OUTPUT_PENPLOT"): the frame,
// orientation and units of a pen plot. No command opens it; its plot goes
// to the pen-plot writer, which writes nothing.
#pragma once

#include "app/base/gui/validialog.h"

constexpr int kPenNameLabelId = 18466;
constexpr int kPenSettingsButtonId = 18493;
constexpr int kPenDestinationRadioId = 18468;
constexpr int kPenAreaRadioId = 18469;
constexpr int kPenOrientationRadioId = 18490;
constexpr int kPenUnitsRadioId = 18484;
constexpr int kPenSizeAcrossId = 18488;
constexpr int kPenSizeDownId = 18489;
constexpr int kPenOffsetAcrossId = 18486;
constexpr int kPenOffsetDownId = 18487;
constexpr int kPenLabelId = 18471;
constexpr int kPenEmptyLabelId = 18462;

class Cpenplot : public Validialog {
 public:
  ~Cpenplot() override;

  double SizeAcross = 0.0;  // in the dialog's units
  double SizeDown = 0.0;
  double OffsetAcross = 0.0;
  double OffsetDown = 0.0;
  int Destination = 0;
  int Orientation = 0;
  int Area = 0;
  int UnitsIndex = 0;       // 0 dots (plotter units), 1 inches, 2 centimetres
  int PreviousUnits = 1;    // units code of the lengths shown

  void CreateControls();

 private:
  void OnSettings(wxCommandEvent& event);
  void OnUnitsChanged(wxCommandEvent& event);

  wxDECLARE_EVENT_TABLE();
};

// Shows the pen-plot frame in the output units, stores it on OK and hands
// the plot to the pen-plot writer. True after OK.
bool RunPenPlotOutput(Cpenplot& dialog, wxWindow* parent);
