/*
 * Moves the powder diffraction settings between the global records and the dialog's member struct,
 * and decides whether a calculation may follow. RunPowderOptions loads a copy, lets the dialog
 * edit it and stores it back after OK. Storing checks as it goes, so a refusal can come before or
 * after the settings have changed.
 */
#include "diffraction/powder_options.h"

#include "app/base/user_seam.h"
#include "diffraction/powder_pattern.h"
#include "model/pattern_settings.h"
#include "model/structure.h"

PowderDialogMembers LoadPowderMembers() {
  const ModelStateRecord& m = ModelState;
  PowderDialogMembers p;
  p.Fwhm = PowderSettings.PowderFwhm;
  p.VerticalScale = PowderSettings.PowderVerticalScale;
  p.TwoThetaMax = PowderSettings.PowderTwoThetaMax;
  p.TwoThetaMin = PowderSettings.PowderTwoThetaMin;
  p.OutputType = PowderSettings.PowderOutputType;
  p.GraphType = PowderSettings.PowderGraphType;
  p.Tube = PowderSettings.PowderRadiation;
  p.BetaIntensity = PowderSettings.PowderBetaIntensity;
  p.XrayWavelength = PowderSettings.PowderXrayWavelength;
  p.NeutronWavelength = PowderSettings.PowderNeutronWavelength;
  p.Radiation = PowderSettings.PowderRadiationMode;
  p.DefaultB = PatternSettings.DefaultTemperatureFactor;
  p.LineWidth = PowderSettings.PowderLineWidth;
  p.DegreesPerInch = PowderSettings.PowderDegreesPerInch;
  p.Scaling = PowderSettings.PowderScaling;
  p.IndexGraph = PowderSettings.PowderIndexGraph != 0;
  p.WhichAtoms = m.CurrentSet;
  return p;
}

int StorePowderMembers(const PowderDialogMembers& p) {
  ModelStateRecord& m = ModelState;
  m.CurrentSet = p.WhichAtoms;
  // Both the count and the array are tested, since either can show that the set has no atoms to
  // work on. The test stands before the settings are written, so its refusal leaves them as they
  // were.
  if (p.WhichAtoms == 1 && (m.TransformedAtomCount <= 0 || !inat[1])) {
    kx::Message("No transformed atoms - cannot do diffraction", "Message");
    return 0;
  }

  PowderSettings.PowderFwhm = p.Fwhm;
  PowderSettings.PowderVerticalScale = p.VerticalScale < 0.02 ? 0.02 : p.VerticalScale;
  PowderSettings.PowderTwoThetaMax = p.TwoThetaMax;
  PowderSettings.PowderTwoThetaMin = p.TwoThetaMin;
  PowderSettings.PowderOutputType = p.OutputType;
  PowderSettings.PowderGraphType = p.GraphType;
  PowderSettings.PowderRadiation = p.Tube;
  PowderSettings.PowderBetaIntensity = p.BetaIntensity;
  PowderSettings.PowderXrayWavelength = p.XrayWavelength;
  PowderSettings.PowderNeutronWavelength = p.NeutronWavelength;
  PowderSettings.PowderRadiationMode = p.Radiation;
  PatternSettings.DefaultTemperatureFactor = p.DefaultB;
  PowderSettings.PowderLineWidth = p.LineWidth;
  PowderSettings.PowderDegreesPerInch = p.DegreesPerInch;
  PowderSettings.PowderScaling = p.Scaling;
  PowderSettings.PowderIndexGraph = p.IndexGraph ? 1 : 0;

  // From here on a refusal keeps what the user entered, and the next load shows it again.
  if (m.InputAtomCount <= 0) {
    kx::Message("No input atoms", "Message");
    return 0;
  }

  // This reads the radiation, tube and wavelengths just stored, so it must come after them. The
  // negated test below also refuses a value that is not a number; a specified X-ray wavelength of
  // 0, for example, ends here.
  SetPowderWavelengths();
  if (!(PowderSettings.PowderWavelengths[0] > 0.0)) {
    kx::Message("The wavelength must be greater than 0", "Message");
    return 0;
  }
  return 1;
}

int RunPowderOptions(kx::WindowHandle parent) {
  PowderDialogMembers members = LoadPowderMembers();
  if (kx::RunDialog(kPowderDialog, members, parent, 0) != 1) return 0;
  return StorePowderMembers(members);
}
