#include "output/output_units.h"

namespace {

constexpr double kLowestPostScriptResolution = 50.0;
constexpr double kPostScriptResolutionInstead = 300.0;

// The resolution that stands for the dialog's dots; null where it has none.
double* DotsPerInch(OutputUnitsDialog dialog, GraphicsOutputSettings& settings) {
  switch (dialog) {
    case OutputUnitsDialog::PostScript:
      return &settings.PostScriptResolution;
    case OutputUnitsDialog::Pict:
      return &settings.PictResolution;
    case OutputUnitsDialog::Raster:
      return &settings.RasterResolution;
    case OutputUnitsDialog::PenPlotter:
      return &settings.PlotterUnitsPerInch;
    case OutputUnitsDialog::Print:
      break;
  }
  return nullptr;
}

bool HasResolutionField(OutputUnitsDialog dialog) {
  return dialog == OutputUnitsDialog::Pict || dialog == OutputUnitsDialog::Raster;
}

// The print dialog's codes in the codes of the others.
int CommonUnits(OutputUnitsDialog dialog, int units) {
  if (dialog != OutputUnitsDialog::Print) return units;
  return units == kPrintCentimetres ? kUnitsCentimetres : kUnitsInches;
}

}  // namespace

int UnitsOfSelection(OutputUnitsDialog dialog, int selection) {
  return dialog == OutputUnitsDialog::Print ? selection : selection + 1;
}

void ConvertOutputUnits(OutputUnitsDialog dialog, OutputUnitsView& view, int selection,
                        GraphicsOutputSettings& settings) {
  const int newUnits = UnitsOfSelection(dialog, selection);
  const int from = CommonUnits(dialog, view.previousUnits);
  const int to = CommonUnits(dialog, newUnits);
  const double cm = settings.CentimetresPerInch;

  if (dialog == OutputUnitsDialog::PostScript &&
      settings.PostScriptResolution < kLowestPostScriptResolution) {
    settings.PostScriptResolution = kPostScriptResolutionInstead;
  }
  double* stored = DotsPerInch(dialog, settings);
  // The resolution typed in the field, in dots per the previous unit, is
  // the resolution from now on; shown in dots it is 1 and says nothing.
  if (HasResolutionField(dialog)) {
    if (from == kUnitsInches) *stored = view.resolutionField;
    if (from == kUnitsCentimetres) *stored = view.resolutionField * cm;
  }
  const double resolution = stored ? *stored : 1.0;

  for (int i = 0; i < view.lengthCount && i < kMaxUnitLengths; ++i) {
    double inches = view.lengths[i];
    if (from == kUnitsDots) inches /= resolution;
    if (from == kUnitsCentimetres) inches /= cm;
    double shown = inches;
    if (to == kUnitsDots) shown *= resolution;
    if (to == kUnitsCentimetres) shown *= cm;
    view.lengths[i] = shown;
  }

  if (dialog == OutputUnitsDialog::PostScript) view.maximumMemoryField = settings.MaximumMemoryKB;
  if (HasResolutionField(dialog)) {
    if (to == kUnitsDots) view.resolutionField = 1.0;
    if (to == kUnitsInches) view.resolutionField = resolution;
    if (to == kUnitsCentimetres) view.resolutionField = resolution / cm;
  }
  view.previousUnits = newUnits;
}
