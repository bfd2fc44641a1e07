// The settings that the "Powder Diffraction" options dialog edits, and what
// happens to them when the user presses OK. The dialog itself (resource
// "POWDER") lives in diffraction/gui and is run through kPowderDialog.
#pragma once

#include <cstdint>

#include "app/base/dialog_registry.h"
#include "app/base/user_seam.h"

constexpr const char* kPowderDialogName = "POWDER";

struct PowderDialogMembers {
  double Fwhm = 0.0;
  double VerticalScale = 0.0;
  double TwoThetaMax = 0.0;
  double TwoThetaMin = 0.0;
  int OutputType = 0;       // 0 listing, 1 graph
  int GraphType = 0;        // 0 bars, 1 curve
  int Tube = 0;             // 0..6 Cr Fe Co Ni Cu Mo Ag
  double BetaIntensity = 0.0;
  double XrayWavelength = 0.0;
  double NeutronWavelength = 0.0;
  int Radiation = 0;        // 0 Ka average, 1 Ka1/Ka2, 2 Ka/Kb, 3 specified X-ray, 4 neutrons
  double DefaultB = 0.0;
  double LineWidth = 0.0;
  double DegreesPerInch = 0.0;
  int Scaling = 0;          // 0 fit in window, 1 fixed scale
  bool IndexGraph = false;
  int WhichAtoms = 0;       // 0 original, 1 transformed
};

// The dialog edits the members and writes them back on OK only; its runner
// returns 1 after OK and 0 otherwise.
constexpr kx::DialogKey<PowderDialogMembers> kPowderDialog{kPowderDialogName};

// The members as the settings (and CurrentSet) hold them.
PowderDialogMembers LoadPowderMembers();

// After OK: CurrentSet takes the structure chosen; then "No transformed atoms
// - cannot do diffraction" (nothing stored), or the members are stored (a
// vertical scale below 0.02 as 0.02), then "No input atoms", then the
// wavelengths in use are set and a first wavelength of 0 or less refused
// with "The wavelength must be greater than 0". 1 when the calculation may
// follow, 0 after a refusal.
int StorePowderMembers(const PowderDialogMembers& members);

// Runs the dialog on the settings over `parent`: 1 when a calculation may
// follow, 0 after Cancel, a refusal or a dialog that cannot be shown. The
// settings change only after OK.
int RunPowderOptions(kx::WindowHandle parent);
