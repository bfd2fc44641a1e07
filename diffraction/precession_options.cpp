/*
 * Moves the precession settings between the global records and a dialog's working copy. Loading
 * fills the copy, the dialog edits it, and storing writes it back together with the two values
 * derived from it, the wavelength and the level axis. The refusal check only reads the copy and
 * the chosen structure's cell, so it can run before anything is stored.
 */
#include "diffraction/precession_options.h"

#include <cmath>
#include <cstdio>

#include "app/base/program_state.h"
#include "model/cell_metric.h"
#include "model/pattern_settings.h"
#include "model/structure.h"

const double PrecessionTubeWavelengths[7] = {2.2909, 1.9373, 1.7902, 1.6591, 1.5418, 0.7107, 0.5598};

int LevelAxisOf(int horizontal, int other) {
  // Axes 0 and 2 sum to 2 and give 1; axes 1 and 2 sum to 3 and give 0. The rule holds only for
  // two different axes: 1 and 1 also sum to 2 and would give 1 itself.
  const int sum = horizontal + other;
  return sum == 1 ? 2 : sum == 2 ? 1 : 0;
}

PrecessionDialogMembers LoadPrecessionMembers() {
  const PrecessionSettingsRecord& r = PrecessionSettings;
  PrecessionDialogMembers p;
  p.HorizontalAxis = r.PrecessionHorizontalAxis;
  p.OtherAxis = r.PrecessionOtherAxis;
  p.Angle = r.PrecessionAngle;
  p.FixedFactor = r.PrecessionFixedFactor;
  p.FilmDistance = r.PrecessionFilmDistance;
  p.Tube = r.PrecessionRadiation;
  p.Level = r.PrecessionLevel;
  // The two flags run opposite ways: fit in window 1 becomes scaling 0. Storing applies the same
  // subtraction to turn it back.
  p.Scaling = 1 - r.PrecessionFitInWindow;
  p.IntensityFactor = r.PrecessionIntensityFactor;
  p.ShowGrid = r.PrecessionShowGrid != 0;
  p.DefaultB = PatternSettings.DefaultTemperatureFactor;
  p.LorentzPolarization = r.PrecessionLorentzPolarization != 0;
  p.ShowExtinctions = r.PrecessionShowExtinctions != 0;
  p.WhichAtoms = ModelState.CurrentSet;
  return p;
}

namespace {

// A tube number outside 0..6 takes entry 5, 0.7107, so the table is never read out of bounds.
double TubeWavelength(int tube) { return PrecessionTubeWavelengths[tube >= 0 && tube < 7 ? tube : 5]; }

bool HasTransformedAtoms() { return ModelState.TransformedAtomCount > 0 && inat[1] != nullptr; }

}  // namespace

std::string PrecessionOkRefusal(const PrecessionDialogMembers& p) {
  if (p.HorizontalAxis == p.OtherAxis) return "Axes must be different";
  // Written as a negated range so that a NaN angle is refused too.
  if (!(p.Angle > 0.0 && p.Angle < 90.0)) return "Precession angle must be between 0 and 90 degrees";
  // The level's height in the sphere of reflection must stay below
  // 2 cos(mu): higher, the recorded circle has no real radius.
  const int set = p.WhichAtoms == 1 ? 1 : 0;
  // Level 0 has height 0 and passes at any angle accepted above. A transformed set without atoms
  // is skipped here, since storing reports it with its own message.
  if (p.Level != 0 && (set == 0 || HasTransformedAtoms())) {
    const ReciprocalCellResult reciprocal = ReciprocalCell(Structures[set].Cell);
    const int axis = LevelAxisOf(p.HorizontalAxis, p.OtherAxis);
    const double zeta = TubeWavelength(p.Tube) * reciprocal.cell[axis] * p.Level;
    const double mu = p.Angle * 3.14159265358979 / 180.0;
    // With wavelength 1.5418, reciprocal length 0.2 and 30 degrees, the limit is 1.732: level 5
    // gives 1.542 and passes, level 6 gives 1.850 and is refused. Negative levels count by size.
    if (!(std::abs(zeta) < 2.0 * std::cos(mu))) {
      char text[96];
      std::snprintf(text, sizeof text, "Level %d cannot be recorded at this angle and wavelength", p.Level);
      return text;
    }
  }
  return std::string();
}

int StorePrecessionMembers(const PrecessionDialogMembers& p) {
  ModelState.CurrentSet = p.WhichAtoms == 1 ? 1 : 0;
  if (ModelState.CurrentSet == 1 && !HasTransformedAtoms()) {
    kx::Message("No transformed atoms - cannot do diffraction", "Message");
    return 0;
  }
  PrecessionSettingsRecord& r = PrecessionSettings;
  r.PrecessionHorizontalAxis = p.HorizontalAxis;
  r.PrecessionOtherAxis = p.OtherAxis;
  r.PrecessionAngle = p.Angle;
  r.PrecessionFixedFactor = p.FixedFactor;
  r.PrecessionFilmDistance = p.FilmDistance;
  r.PrecessionRadiation = p.Tube;
  r.PrecessionLevel = p.Level;
  r.PrecessionFitInWindow = 1 - p.Scaling;
  r.PrecessionIntensityFactor = p.IntensityFactor;
  r.PrecessionShowGrid = p.ShowGrid ? 1 : 0;
  // This B lives in the shared pattern settings, where the structure factors use it for atoms
  // without a temperature factor of their own.
  PatternSettings.DefaultTemperatureFactor = p.DefaultB;
  r.PrecessionLorentzPolarization = p.LorentzPolarization ? 1 : 0;
  r.PrecessionShowExtinctions = p.ShowExtinctions ? 1 : 0;
  r.PrecessionWavelength = TubeWavelength(p.Tube);
  r.PrecessionThirdAxis = LevelAxisOf(p.HorizontalAxis, p.OtherAxis);
  // Tested last, so the settings above stay stored even when this returns 0.
  if (ModelState.InputAtomCount <= 0) {
    kx::Message("No input atoms", "Message");
    return 0;
  }
  return 1;
}

int RunPrecessionOptions(kx::WindowHandle parent) {
  PrecessionDialogMembers members = LoadPrecessionMembers();
  // The dialog works on the local copy, so any result but 1 leaves the settings untouched.
  if (kx::RunDialog(kPrecessionDialog, members, parent, 0) != 1) return 0;
  return StorePrecessionMembers(members);
}
