#include "diffraction/powder_options.h"

#include "app/base/user_seam.h"
#include "diffraction/powder_pattern.h"
#include "model/structure.h"

PowderDialogMembers LoadPowderMembers() {
  const ModelStateRecord& m = ModelState;
  PowderDialogMembers p;
  p.Fwhm = m.PowderFwhm;
  p.VerticalScale = m.PowderVerticalScale;
  p.TwoThetaMax = m.PowderTwoThetaMax;
  p.TwoThetaMin = m.PowderTwoThetaMin;
  p.OutputType = m.PowderOutputType;
  p.GraphType = m.PowderGraphType;
  p.Tube = m.PowderRadiation;
  p.BetaIntensity = m.PowderBetaIntensity;
  p.XrayWavelength = m.PowderXrayWavelength;
  p.NeutronWavelength = m.PowderNeutronWavelength;
  p.Radiation = m.PowderRadiationMode;
  p.DefaultB = m.DefaultTemperatureFactor;
  p.LineWidth = m.PowderLineWidth;
  p.DegreesPerInch = m.PowderDegreesPerInch;
  p.Scaling = m.PowderScaling;
  p.IndexGraph = m.PowderIndexGraph != 0;
  p.WhichAtoms = m.CurrentSet;
  return p;
}

int StorePowderMembers(const PowderDialogMembers& p) {
  ModelStateRecord& m = ModelState;
  m.CurrentSet = p.WhichAtoms;
  if (p.WhichAtoms == 1 && (m.TransformedAtomCount <= 0 || !inat[1])) {
    kx::Message("No transformed atoms - cannot do diffraction", "Message");
    return 0;
  }

  m.PowderFwhm = p.Fwhm;
  m.PowderVerticalScale = p.VerticalScale < 0.02 ? 0.02 : p.VerticalScale;
  m.PowderTwoThetaMax = p.TwoThetaMax;
  m.PowderTwoThetaMin = p.TwoThetaMin;
  m.PowderOutputType = p.OutputType;
  m.PowderGraphType = p.GraphType;
  m.PowderRadiation = p.Tube;
  m.PowderBetaIntensity = p.BetaIntensity;
  m.PowderXrayWavelength = p.XrayWavelength;
  m.PowderNeutronWavelength = p.NeutronWavelength;
  m.PowderRadiationMode = p.Radiation;
  m.DefaultTemperatureFactor = p.DefaultB;
  m.PowderLineWidth = p.LineWidth;
  m.PowderDegreesPerInch = p.DegreesPerInch;
  m.PowderScaling = p.Scaling;
  m.PowderIndexGraph = p.IndexGraph ? 1 : 0;

  if (m.InputAtomCount <= 0) {
    kx::Message("No input atoms", "Message");
    return 0;
  }

  SetPowderWavelengths();
  if (!(m.PowderWavelengths[0] > 0.0)) {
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
