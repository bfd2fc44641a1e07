/*
 * Computes the powder pattern of the current structure set and writes it as a table.
 * PreparePowderPattern runs the options dialog, which also settles the wavelengths, turns the
 * 2-theta maximum into a theta limit and has CalculatePowderPattern fill the set's reflection
 * list. The calculation works through shared global records: reflections, unit-cell atoms and
 * scattering factors are all in place before the first structure factor, and the last two are
 * freed at the end. The listing reads the finished list and the maximum intensity, so it has to
 * follow the calculation.
 */
#include "diffraction/powder_pattern.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/base/program_folder.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "diffraction/powder_options.h"
#include "diffraction/scattering_factors.h"
#include "model/cell_metric.h"
#include "model/reflections.h"
#include "model/pattern_settings.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "model/unit_cell_atoms.h"
#include "platform/file_type.h"

const double TubeKAlpha1[kTubeCount] = {2.28962, 1.93597, 1.78892, 1.65784, 1.54051, 0.70926, 0.559363};
const double TubeKAlpha2[kTubeCount] = {2.29351, 1.93991, 1.79278, 1.66169, 1.54433, 0.713543, 0.563775};
const double TubeKBeta[kTubeCount] = {0.0, 0.0, 0.0, 1.48861, 1.38102, 0.62099, 0.48701};

namespace {

// Falls back on a constant while the shared record holds no positive value, so divisions by the
// result stay defined.
double DegToRad() {
  const double r = ProgramState.MathConstants.DegToRad;
  return r > 0.0 ? r : 3.1415927 / 180.0;
}

// Any count other than 2 is taken as one line, so the loops over the wavelengths run at least
// once.
int WavelengthsInUse() { return PowderSettings.PowderWavelengthCount == 2 ? 2 : 1; }

// The label of wavelength `line` (0 or 1) in the listing's column header.
const char* LineLabel(int line) {
  switch (PowderSettings.PowderRadiationMode) {
    case 0: return "Ka";
    case 1: return line == 0 ? "Ka1" : "Ka2";
    case 2: return line == 0 ? "Ka" : "Kb";
    default: return " ";
  }
}

// Percentage of the strongest first-line intensity, rounded to the nearest whole number: 25
// against a maximum of 40 is 62.5 and gives 63. A pattern without intensity gives 0 instead of a
// division by zero.
int RelativeIntensity(double intensity) {
  const double maximum = PowderSettings.PowderMaxIntensity;
  if (!(maximum > 0.0)) return 0;
  return static_cast<int>(100.0 * intensity / maximum + 0.5);
}

// Releases the old-cell unit-cell array (the transformation's new-cell array
// is not touched).
void ReleaseOldCellAtoms() {
  std::free(UnitCellAtoms);
  UnitCellAtoms = nullptr;
  ModelState.UnitCellAtomCount = 0;
  ModelState.UnitCellAtomCapacity = 0;
}

}  // namespace

const char* PowderListingName(int32_t set) { return set == 1 ? "Powder2.kxd" : "Powder1.kxd"; }

void SetPowderWavelengths() {
  PowderSettingsRecord& p = PowderSettings;
  int tube = p.PowderRadiation;
  // An unknown tube number becomes 4, copper, which keeps the table lookups in range.
  if (tube < 0 || tube >= kTubeCount) tube = 4;
  // K-alpha1 counts twice because it is about twice as strong as K-alpha2. For copper this is (2 *
  // 1.54051 + 1.54433) / 3 = 1.54178.
  const double meanKAlpha = (2.0 * TubeKAlpha1[tube] + TubeKAlpha2[tube]) / 3.0;
  switch (p.PowderRadiationMode) {
    case 0:
      p.PowderWavelengths[0] = meanKAlpha;
      p.PowderWavelengthCount = 1;
      break;
    case 1:
      p.PowderWavelengths[0] = TubeKAlpha1[tube];
      p.PowderWavelengths[1] = TubeKAlpha2[tube];
      p.PowderWavelengthCount = 2;
      p.PowderSecondLineRatio = 0.5;
      break;
    case 2:
      p.PowderWavelengths[0] = meanKAlpha;
      p.PowderWavelengths[1] = TubeKBeta[tube];
      // Without a K-beta line the tube gives the one K-alpha wavelength.
      p.PowderWavelengthCount = TubeKBeta[tube] > 0.0 ? 2 : 1;
      p.PowderSecondLineRatio = p.PowderBetaIntensity;
      break;
    case 3:
      p.PowderWavelengths[0] = p.PowderXrayWavelength;
      p.PowderWavelengthCount = 1;
      break;
    case 4:
      p.PowderWavelengths[0] = p.PowderNeutronWavelength;
      p.PowderWavelengthCount = 1;
      break;
    default:
      break;
  }
}

bool CalculatePowderPattern() {
  ModelStateRecord& m = ModelState;
  const int set = CurrentSetIndex();
  StructureRecord& rec = Structures[set];
  const int lines = WavelengthsInUse();

  if (!AllocScatteringFactors(kPowderScatteringRoom)) {
    kx::Message("Scattering factor memory allocation failed", "Message");
    return false;
  }

  const double d100 = DSpacing(1, 0, 0);
  const double d010 = DSpacing(0, 1, 0);
  const double d001 = DSpacing(0, 0, 1);
  // The shorter wavelength reaches the higher indices, so it alone sets the size of the index scan
  // for both lines.
  double lambdaMin = PowderSettings.PowderWavelengths[0];
  if (lines == 2 && PowderSettings.PowderWavelengths[1] < lambdaMin) lambdaMin = PowderSettings.PowderWavelengths[1];

  const double c = lambdaMin > 0.0 ? std::sin(m.ReflectionThetaMax * DegToRad()) / lambdaMin : 0.0;
  // Bragg's law gives the highest order n = 2 d sin(theta) / lambda; the 0.5 and the 2 add a
  // margin. With d = 10, theta = 40 degrees and lambda = 1.54178, n is 8.84 and the limit 10. The
  // cut at 10000 is made before the cast, so a huge value cannot overflow the int.
  auto limit = [c](double d) {
    const double n = 2.0 * d * c + 0.5;
    // A cell too large to scan whole is cut: the list's 999 entries come long before.
    return static_cast<int>(n > 0.0 ? (n < 10000.0 ? n : 10000.0) : 0.0) + 2;
  };
  Simple_hklList(limit(d100), limit(d010), limit(d001));

  rec.ReciprocalCell[0] = d100 > 0.0 ? 1.0 / d100 : 0.0;
  rec.ReciprocalCell[1] = d010 > 0.0 ? 1.0 / d010 : 0.0;
  rec.ReciprocalCell[2] = d001 > 0.0 ? 1.0 / d001 : 0.0;

  // The flag is cleared just for the atom generation and put back afterwards, so the user's
  // setting survives.
  const int32_t listing = m.ListUnitCell;
  m.ListUnitCell = 0;
  AllocUnitCellAtoms();
  // GenerateUnitCellAtoms takes the count by pointer; the local copy keeps the model's own atom
  // count out of its reach.
  int32_t atomCount = set == 0 ? m.InputAtomCount : m.TransformedAtomCount;
  GenerateUnitCellAtoms(set, &atomCount, &m.UnitCellAtomCount);
  m.ListUnitCell = listing;

  // From this point the atoms and the table are both allocated, so the failure path must release
  // both.
  if (ReadScatteringFactors() == 0) {
    ReleaseOldCellAtoms();
    ReleaseScatteringFactors();
    return false;
  }

  const double toRad = DegToRad();
  const bool neutrons = PowderSettings.PowderRadiationMode == 4;
  const bool centred = rec.CentreOption == 0;
  ClearMissingScatteringType();
  PowderSettings.PowderMaxIntensity = 0.0;
  PowderReflection* list = PowderReflections[set];
  int32_t count = m.ReflectionCounts[set];
  if (count < 0) count = 0;
  if (count > kMaxReflections) count = kMaxReflections;
  for (int32_t n = 0; n < count; ++n) {
    PowderReflection& r = list[n];
    double A = 0.0, B = 0.0;
    const double f2 = StructureFactor(r.H, r.K, r.L, r.D, &A, &B);
    // The factor 10 for neutrons goes into the stored |F| alone; the intensities below are formed
    // from the unscaled f2.
    r.StructureFactor = std::sqrt(f2) * (neutrons ? 10.0 : 1.0);
    // All four slots are cleared because the list is reused: a line that is skipped below must not
    // keep values from an earlier run, and the listing tests the second 2-theta against 0.
    for (int i = 0; i < 4; ++i) r.TwoTheta[i] = r.Intensity[i] = 0.0;
    for (int i = 0; i < lines; ++i) {
      // This is sin(theta). A wavelength of 1.54 with d = 0.7 gives 1.1, which no angle satisfies,
      // so the slot stays 0.
      const double x = PowderSettings.PowderWavelengths[i] / (2.0 * r.D);
      if (!(x > 0.0 && x <= 1.0)) continue;  // the line does not reach this reflection
      const double theta = std::asin(x);
      const double twoTheta = 2.0 * theta;
      r.TwoTheta[i] = twoTheta / toRad;
      const double cos2 = std::cos(twoTheta);
      // |F|^2 times the Lorentz-polarisation factor and the multiplicity. At theta = 30 degrees
      // the factor is (1 + 0.25) / (0.5 * 0.866) = 2.89.
      double intensity = f2 * (1.0 + cos2 * cos2) / (std::sin(theta) * std::sin(twoTheta)) * r.Multiplicity;
      if (i == 1) intensity *= PowderSettings.PowderSecondLineRatio;
      r.Intensity[i] = intensity;
    }
    if (A == 0.0 && B == 0.0) {
      r.Phase = 0.0;
    } else if (centred) {
      // With a centre of symmetry the phase can be just 0 or pi, so the sign of A decides it.
      r.Phase = A > 0.0 ? 0.0 : 3.14159;
    } else {
      r.Phase = std::atan(B / A);
    }
    // The maximum comes from the first line alone, so the listing gives second-line intensities as
    // percentages of the strongest first line.
    if (r.Intensity[0] > PowderSettings.PowderMaxIntensity) PowderSettings.PowderMaxIntensity = r.Intensity[0];
  }

  ReleaseOldCellAtoms();
  ReleaseScatteringFactors();
  // A missing atom type is reported but does not fail the calculation; the pattern is kept.
  if (AnyScatteringTypeMissing()) {
    kx::Message("No scattering factor for atom type " + std::to_string(MissingScatteringType()),
                "Message");
  }
  return true;
}

void WritePowderListing(std::FILE* out) {
  const ModelStateRecord& m = ModelState;
  const int set = CurrentSetIndex();
  const StructureRecord& rec = Structures[set];
  const int lines = WavelengthsInUse();

  // strnlen bounds the copy to the field, so a title that fills it without a terminating null is
  // still printed correctly.
  std::fprintf(out, "%s%s\n", set == 1 ? "New atoms: " : "Old atoms: ",
               std::string(m.Title, strnlen(m.Title, sizeof m.Title)).c_str());
  if (PowderSettings.PowderRadiationMode == 4) {
    std::fprintf(out, "Neutron - lambda: %8.5f  Magnif: %5.1f  FWHM: %6.3f\n", PowderSettings.PowderWavelengths[0],
                 PowderSettings.PowderVerticalScale, PowderSettings.PowderFwhm);
  } else if (lines == 1) {
    std::fprintf(out, "Lambda: %8.5f  Magnif: %5.1f  FWHM: %6.3f\n", PowderSettings.PowderWavelengths[0],
                 PowderSettings.PowderVerticalScale, PowderSettings.PowderFwhm);
  } else {
    std::fprintf(out, "Lambda(1): %8.5f  Lambda(2): %8.5f  Magnif: %5.1f  FWHM: %6.3f\n",
                 PowderSettings.PowderWavelengths[0], PowderSettings.PowderWavelengths[1], PowderSettings.PowderVerticalScale, PowderSettings.PowderFwhm);
  }
  const double toRad = DegToRad();
  // The cell angles are held in radians and are divided by toRad to print degrees.
  std::fprintf(out, "Space grp: %s  Direct cell: %9.4f %9.4f %9.4f %7.2f %7.2f %7.2f\n\n",
               std::string(rec.HMSymbol, strnlen(rec.HMSymbol, sizeof rec.HMSymbol)).c_str(),
               rec.Cell[0], rec.Cell[1], rec.Cell[2], rec.Cell[3] / toRad, rec.Cell[4] / toRad,
               rec.Cell[5] / toRad);
  std::fprintf(out, " No.    h   k   l      d        |F|    Phi    Mult.  2th.(%s)  Int.(%s)",
               LineLabel(0), LineLabel(0));
  if (lines == 2) std::fprintf(out, "  2th.(%s)  Int.(%s)", LineLabel(1), LineLabel(1));
  std::fprintf(out, "\n\n");

  int32_t count = m.ReflectionCounts[set];
  if (count < 0) count = 0;
  if (count > kMaxReflections) count = kMaxReflections;
  const PowderReflection* list = PowderReflections[set];
  for (int32_t n = 0; n < count; ++n) {
    const PowderReflection& r = list[n];
    std::fprintf(out, "%4d  %3d %3d %3d  %8.4f  %7.1f %7.3f  %3d      %6.2f      %3d", n + 1, r.H, r.K,
                 r.L, r.D, r.StructureFactor, r.Phase, r.Multiplicity, r.TwoTheta[0],
                 RelativeIntensity(r.Intensity[0]));
    // A second line that cannot reach the reflection leaves its pair blank.
    if (lines == 2 && r.TwoTheta[1] > 0.0) {
      std::fprintf(out, "      %6.2f      %3d", r.TwoTheta[1], RelativeIntensity(r.Intensity[1]));
    }
    std::fprintf(out, "\n");
  }
}

int PreparePowderPattern(kx::WindowHandle parent) {
  if (RunPowderOptions(parent) != 1) return -1;

  ModelState.ReflectionCountLimit = kMaxReflections;
  // The dialog works in 2-theta and the calculation in theta, hence the half: a maximum of 80
  // becomes 40. It is set after the dialog so that the new maximum counts.
  ModelState.ReflectionThetaMax = 0.5 * PowderSettings.PowderTwoThetaMax;

  BusyCursorOn();
  const bool computed = CalculatePowderPattern();
  BusyCursorOff();
  if (!computed) return -1;

  // Output types 0 and 2 go on to the listing; any other value leaves the computed pattern for the
  // graph.
  if (PowderSettings.PowderOutputType != 0 && PowderSettings.PowderOutputType != 2) return 0;

  const std::string path = ProgramFilePath(PowderListingName(CurrentSetIndex()));
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) {
    kx::Message("File open for write failed", "Message");
    return -1;
  }
  WritePowderListing(out);
  std::fclose(out);
  SetFileTypeCreator(0, "TEXT", "KLVX", path.c_str());
  SetWorkingFolder(FieldText(ProgramState.DataFolder));
  return 1;
}
