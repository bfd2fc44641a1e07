// The settings that the "Precession Pattern" options dialog edits, and what
// happens to them when the user presses OK. The dialog itself (resource
// "PRECESSION") lives in diffraction/gui and is run through kPrecessionDialog.
#pragma once

#include <string>

#include "app/base/dialog_registry.h"
#include "app/base/user_seam.h"

constexpr const char* kPrecessionDialogName = "PRECESSION";

struct PrecessionDialogMembers {
  int HorizontalAxis = 0;     // 0 a*, 1 b*, 2 c*
  int OtherAxis = 1;
  double Angle = 0.0;         // precession angle, degrees
  double FixedFactor = 0.0;
  double FilmDistance = 0.0;  // crystal-film distance, mm
  int Tube = 0;               // 0..6 Cr Fe Co Ni Cu Mo Ag
  int Level = 0;
  int Scaling = 0;            // 0 fit in window, 1 fixed factor
  double IntensityFactor = 0.0;
  bool ShowGrid = false;
  double DefaultB = 0.0;
  bool LorentzPolarization = false;
  bool ShowExtinctions = false;
  int WhichAtoms = 0;         // 0 original, 1 transformed
};

constexpr kx::DialogKey<PrecessionDialogMembers> kPrecessionDialog{kPrecessionDialogName};

// Mean K-alpha wavelengths (angstrom) of the tubes Cr, Fe, Co, Ni, Cu, Mo, Ag.
extern const double PrecessionTubeWavelengths[7];

// The axis that is neither of the two: 2 when their sum is 1, 1 when it is
// 2, 0 otherwise.
int LevelAxisOf(int horizontal, int other);

PrecessionDialogMembers LoadPrecessionMembers();

// What OK says when the members cannot give a photograph, "" when they can:
// "Axes must be different"; a precession angle not between 0 and 90
// degrees; a level too high to be recorded at the angle and the tube's
// wavelength with the chosen structure's cell.
std::string PrecessionOkRefusal(const PrecessionDialogMembers& members);

// After OK: CurrentSet takes the structure chosen; then "No transformed
// atoms - cannot do diffraction" (nothing stored), or the members are
// stored with the wavelength of the tube and the level axis, then "No input
// atoms". 1 when the photograph may be drawn.
int StorePrecessionMembers(const PrecessionDialogMembers& members);

// Runs the dialog on the settings over `parent`: 1 when a photograph may be
// drawn, 0 after Cancel, a refusal or a dialog that cannot be shown.
int RunPrecessionOptions(kx::WindowHandle parent);
