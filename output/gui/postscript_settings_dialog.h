// "PostScript Settings" (resource "STR_OUTPUT_PSSET"): the resolution, page
// size and margins of the PostScript output, the grey transfer mode and the
// preview colour. Opened by the "Settings..." button of the EPS dialog.
#pragma once

#include <wx/string.h>

#include "app/base/gui/validialog.h"

constexpr int kPsResolutionLabelId = 18466;
constexpr int kPsResolutionFieldId = 18497;
constexpr int kPsTransferModeRadioId = 18468;
constexpr int kPsSetCustomFunctionId = 18539;
constexpr int kPsPageWidthFieldId = 18488;
constexpr int kPsPageHeightFieldId = 18489;
constexpr int kPsMarginAcrossFieldId = 18486;
constexpr int kPsMarginDownFieldId = 18487;
constexpr int kPsEmptyLabelId = 18462;
constexpr int kPsPreviewColourRadioId = 18536;

class Cpsset : public Validialog {
 public:
  ~Cpsset() override;

  // Lengths and the resolution in the user length unit.
  wxString UnitLabel;
  double Resolution = 0.0;
  double MarginAcross = 0.0;
  double MarginDown = 0.0;
  double PageWidth = 0.0;
  double PageHeight = 0.0;
  int TransferMode = 0;   // 0 Linear, 1 Custom
  int PreviewColour = 0;  // 0 Screen, 1 b/w

  void CreateControls();

 private:
  // Runs the transfer-function dialog, which stores on its own OK.
  void OnSetCustomFunction(wxCommandEvent& event);

  wxDECLARE_EVENT_TABLE();
};

// Shows the PostScript settings in the user length unit and stores them on
// OK. 1 after OK; 0 after Cancel or when the dialog cannot be created. No
// value is range-checked: the EPS output replaces what it cannot use.
int EditPostScriptSettings(Cpsset& dialog, wxWindow* parent);
