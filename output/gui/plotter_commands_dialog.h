// "Pen Plotter Commands" (resource "STR_PPCOMMAND"): the plotter's command
// strings, type and dimensions. Opened by "Commands..." of the plotter
// settings dialog.
#pragma once

#include <wx/string.h>

#include "app/base/gui/validialog.h"

constexpr int kPpcNameLabelId = 18466;
constexpr int kPpcMovePenUpId = 18524;
constexpr int kPpcMovePenDownId = 18522;
constexpr int kPpcRaisePenId = 18525;
constexpr int kPpcPenSpeedId = 18528;
constexpr int kPpcChangePenId = 18521;
constexpr int kPpcStartPlotId = 18523;
constexpr int kPpcEndPlotId = 18526;
constexpr int kPpcTerminatorId = 18527;
constexpr int kPpcTypeRadioId = 18468;
constexpr int kPpcMaximumXId = 18529;
constexpr int kPpcMaximumYId = 18531;
constexpr int kPpcFinishXId = 18530;
constexpr int kPpcFinishYId = 18532;
constexpr int kPpcUnitsLabelId = 18534;
constexpr int kPpcUnitsFieldId = 18533;

class Cppcomm : public Validialog {
 public:
  ~Cppcomm() override;

  wxString MovePenUp, MovePenDown, RaisePen, PenSpeed, ChangePen, StartPlot, EndPlot, Terminator;
  double MaximumX = 0.0;
  double MaximumY = 0.0;
  double FinishX = 0.0;
  double FinishY = 0.0;
  int TypeIndex = 0;           // 0 single-pen, 1 multiple-pen
  double UnitsPerLength = 0.0; // plotter units per user length unit

  void CreateControls();

  wxDECLARE_EVENT_TABLE();
};

// True after OK, with the commands and dimensions stored.
bool EditPlotterCommands(Cppcomm& dialog, wxWindow* parent);
