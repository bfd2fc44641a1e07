// "Precession Pattern": the structure, the camera, the reciprocal-lattice
// plane, the drawing options and the scaling of the precession photograph.
#pragma once

#include "app/base/gui/validialog.h"
#include "diffraction/precession_options.h"

enum PrecessionDialogIds {
  kPrecessionLabel = 6001,
  kPrecessionLevelField = 6011,
  kPrecessionHorizontalChoice = 6051,
  kPrecessionScalingRadio = 6053,
  kPrecessionWhichAtomsRadio = 6054,
  kPrecessionTubeChoice = 6115,
  kPrecessionDefaultBField = 6118,
  kPrecessionAngleField = 6122,
  kPrecessionFilmField = 6123,
  kPrecessionFactorField = 6124,
  kPrecessionOtherChoice = 6125,
  kPrecessionIntensityField = 6126,
  kPrecessionGridCheck = 6127,
  kPrecessionLorentzCheck = 6128,
  kPrecessionExtinctionsCheck = 6129,
};

class Cprecess : public Validialog {
 public:
  PrecessionDialogMembers Members;

  // Builds the controls and binds them to Members (the window must exist).
  void BuildControls();

 private:
  // OK: the fields checked and taken, then the photograph's own checks; a
  // refusal keeps the dialog open.
  void OnPrecessionOk(wxCommandEvent& event);

  wxDECLARE_EVENT_TABLE();
};

// Runs the dialog on `members` over `parent`: 1 after OK (the members
// written back), 0 after Cancel or when the window cannot be created.
int ShowPrecessionDialog(Cprecess& dialog, PrecessionDialogMembers& members, wxWindow* parent);

// Registers ShowPrecessionDialog as the runner of kPrecessionDialog
// ("PRECESSION"); called once at start-up.
void RegisterPrecessionDialog();
