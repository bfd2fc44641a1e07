// "Powder Diffraction": the structure, the kind of output, the 2-theta
// range, the profile width, the radiation and the drawing options of the
// powder pattern.
#pragma once

#include "app/base/gui/validialog.h"
#include "diffraction/powder_options.h"

enum PowderDialogIds {
  kPowderLabel = 6001,
  kPowderDegreesLabel = 6008,
  kPowderLineWidthLabel = 6022,
  kPowderScalingRadio = 6025,
  kPowderGraphTypeRadio = 6026,
  kPowderOutputRadio = 6053,
  kPowderWhichAtomsRadio = 6054,
  kPowderTwoThetaMinField = 6108,
  kPowderTwoThetaMaxField = 6109,
  kPowderScaleField = 6110,
  kPowderFwhmField = 6111,
  kPowderTubeChoice = 6115,
  kPowderBetaField = 6116,
  kPowderXrayField = 6117,
  kPowderDefaultBField = 6118,
  kPowderLineWidthField = 6119,
  kPowderDegreesField = 6120,
  kPowderIndexGraphCheck = 6121,
  kPowderBlankLabel = 6156,
  kPowderNeutronField = 6157,
  kPowderFirstRadiation = 6158,   // 6158..6162: Ka average .. Neutrons
  kPowderLastRadiation = 6162,
};

class Cpowder : public Validialog {
 public:
  PowderDialogMembers Members;

  // Builds the controls and binds them to Members (the window must exist).
  void BuildControls();
  // The labels of the line-width and degrees-per-inch texts.
  void UpdateLineWidthLabel();

 private:
  void OnRadiationButton(wxCommandEvent& event);

  wxDECLARE_EVENT_TABLE();
};

// Runs the dialog on `members` over `parent`: 1 after OK (the members
// written back), 0 after Cancel or when the window cannot be created.
int ShowPowderDialog(Cpowder& dialog, PowderDialogMembers& members, wxWindow* parent);

// Registers ShowPowderDialog as the runner of kPowderDialog ("POWDER");
// called once at start-up.
void RegisterPowderDialog();
