// "Pen Plotter Settings" (resource "STR_PPSETTINGS"): the plotter, read
// from PPLOT with "Get Data...", the pen-change mode, border and speed.
// Opened by the "Settings..." button of the pen-plotter dialog.
#pragma once

#include <wx/string.h>

#include "app/base/gui/validialog.h"

constexpr int kPpsKindRadioId = 18468;
constexpr int kPpsGetDataId = 18535;
constexpr int kPpsNameFieldId = 18515;
constexpr int kPpsCommandsId = 18519;
constexpr int kPpsPenChangeRadioId = 18480;
constexpr int kPpsPenNumberFieldId = 18516;
constexpr int kPpsBorderFieldId = 18514;
constexpr int kPpsSpeedFieldId = 18517;
constexpr int kPpsLabelId = 18471;

class Cppset : public Validialog {
 public:
  ~Cppset() override;

  double Border = 0.0;
  wxString Name;
  int PenNumber = 0;
  int Speed = 0;
  int Kind = 0;           // 0 HPGL, 1 Apple 410, 2 Comrex, 3 other, 4 none
  int PenChangeMode = 0;

  void CreateControls();

 private:
  void OnGetData(wxCommandEvent& event);
  void OnCommands(wxCommandEvent& event);

  wxDECLARE_EVENT_TABLE();
};

// True after OK, with the settings stored.
bool EditPlotterSettings(Cppset& dialog, wxWindow* parent);
