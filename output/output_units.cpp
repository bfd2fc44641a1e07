/*
 * Converts frame lengths and resolutions between dots, inches and centimetres for the output
 * dialogs. ConvertOutputUnits does the work on an OutputUnitsView, going through inches;
 * ConvertFrameUnits and ConvertFrameLengths pack a dialog's values into such a view and unpack
 * them again. The resolution lives in the settings, so a change of unit can also update it there.
 * The remaining functions convert between stored inches, dialog fields and dots without touching
 * the settings.
 */
#include "output/output_units.h"

namespace {

// A PostScript resolution below this is replaced by 300, not raised to the limit: 40 becomes 300,
// while 50 stays.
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
      // The print dialog offers only inches and centimetres, so it needs no dots per inch.
      break;
  }
  return nullptr;
}

bool HasResolutionField(OutputUnitsDialog dialog) {
  return dialog == OutputUnitsDialog::Pict || dialog == OutputUnitsDialog::Raster;
}

// The print dialog's codes in the codes of the others.
int CommonUnits(OutputUnitsDialog dialog, int units) {
  // Only the print dialog numbers its units differently; the conversion below compares the common
  // codes.
  if (dialog != OutputUnitsDialog::Print) return units;
  return units == kPrintCentimetres ? kUnitsCentimetres : kUnitsInches;
}

}  // namespace

int UnitsOfSelection(OutputUnitsDialog dialog, int selection) {
  // The other dialogs list dots first and count units from 1, so selection 0 becomes 1.
  return dialog == OutputUnitsDialog::Print ? selection : selection + 1;
}

void ConvertOutputUnits(OutputUnitsDialog dialog, OutputUnitsView& view, int selection,
                        GraphicsOutputSettings& settings) {
  const int newUnits = UnitsOfSelection(dialog, selection);
  const int from = CommonUnits(dialog, view.previousUnits);
  const int to = CommonUnits(dialog, newUnits);
  const double cm = settings.CentimetresPerInch;

  // Replaced in the settings themselves, before the value is used as a divisor or factor below.
  if (dialog == OutputUnitsDialog::PostScript &&
      settings.PostScriptResolution < kLowestPostScriptResolution) {
    settings.PostScriptResolution = kPostScriptResolutionInstead;
  }
  double* stored = DotsPerInch(dialog, settings);
  // The resolution typed in the field, in dots per the previous unit, is
  // the resolution from now on; shown in dots it is 1 and says nothing.
  if (HasResolutionField(dialog)) {
    if (from == kUnitsInches) *stored = view.resolutionField;
    // Dots per centimetre times centimetres per inch: 100 becomes 254 dots per inch with 2.54.
    if (from == kUnitsCentimetres) *stored = view.resolutionField * cm;
  }
  // The 1.0 is a neutral value for the print dialog, whose units never reach the dots branches.
  const double resolution = stored ? *stored : 1.0;

  for (int i = 0; i < view.lengthCount && i < kMaxUnitLengths; ++i) {
    // Passing through inches needs one step in and one step out for any pair of units. At 72 dots
    // per inch, 720 dots are 10 inches, or 25.4 centimetres.
    double inches = view.lengths[i];
    if (from == kUnitsDots) inches /= resolution;
    if (from == kUnitsCentimetres) inches /= cm;
    double shown = inches;
    if (to == kUnitsDots) shown *= resolution;
    if (to == kUnitsCentimetres) shown *= cm;
    view.lengths[i] = shown;
  }

  if (dialog == OutputUnitsDialog::PostScript) view.maximumMemoryField = settings.MaximumMemoryKB;
  // Shows the resolution per new unit, so 254 dots per inch appears as 1, 254 or 100.
  if (HasResolutionField(dialog)) {
    if (to == kUnitsDots) view.resolutionField = 1.0;
    if (to == kUnitsInches) view.resolutionField = resolution;
    if (to == kUnitsCentimetres) view.resolutionField = resolution / cm;
  }
  // Kept in the dialog's own numbering, because the next call passes it through CommonUnits again.
  view.previousUnits = newUnits;
}

double CentimetresPerInchOf(const GraphicsOutputSettings& settings) {
  // Zero or a negative value gives the standard 2.54, so callers can divide by the result.
  return settings.CentimetresPerInch > 0.0 ? settings.CentimetresPerInch : 2.54;
}

int FrameUnitsOrDots(int units) {
  // Relies on the unit codes running without gaps from dots to centimetres.
  return (units < kUnitsDots || units > kUnitsCentimetres) ? kUnitsDots : units;
}

FrameFields FrameFieldsInUnits(double widthInches, double heightInches, double resolution,
                               int units, double cmPerInch) {
  FrameFields fields;
  // The resolution is given in dots per inch; a unit that is neither dots nor inches is treated as
  // centimetres.
  if (units == kUnitsDots) {
    fields.width = widthInches * resolution;
    fields.height = heightInches * resolution;
    fields.dotsPerUnit = 1.0;
  } else if (units == kUnitsInches) {
    fields.width = widthInches;
    fields.height = heightInches;
    fields.dotsPerUnit = resolution;
  } else {
    fields.width = widthInches * cmPerInch;
    fields.height = heightInches * cmPerInch;
    fields.dotsPerUnit = resolution / cmPerInch;
  }
  return fields;
}

FrameInDots FrameFieldsInDots(const FrameFields& fields, int units, double resolution,
                              double cmPerInch) {
  // For dots the sizes are already right and the passed resolution stands, as the field then holds
  // just 1.
  FrameInDots dots{resolution, fields.width, fields.height};
  if (units == kUnitsInches) {
    dots.resolution = fields.dotsPerUnit;
    dots.width = fields.width * dots.resolution;
    dots.height = fields.height * dots.resolution;
  } else if (units == kUnitsCentimetres) {
    // The field holds dots per centimetre: 10 centimetres at 100 give 1000 dots and a resolution
    // of 254.
    dots.resolution = fields.dotsPerUnit * cmPerInch;
    dots.width = fields.width * fields.dotsPerUnit;
    dots.height = fields.height * fields.dotsPerUnit;
  }
  return dots;
}

void ConvertFrameUnits(OutputUnitsDialog dialog, FrameFields& fields, int& previousUnits,
                       int selection, GraphicsOutputSettings& settings) {
  OutputUnitsView view;
  view.lengths[0] = fields.width;
  view.lengths[1] = fields.height;
  view.lengthCount = 2;
  view.previousUnits = previousUnits;
  // For dialogs without a resolution field the conversion leaves this value as it is.
  view.resolutionField = fields.dotsPerUnit;
  ConvertOutputUnits(dialog, view, selection, settings);
  fields.width = view.lengths[0];
  fields.height = view.lengths[1];
  fields.dotsPerUnit = view.resolutionField;
  previousUnits = view.previousUnits;
}

void ConvertFrameLengths(OutputUnitsDialog dialog, double* const lengths[4], int& previousUnits,
                         int selection, GraphicsOutputSettings& settings) {
  OutputUnitsView view;
  view.lengthCount = 4;
  // Works on copies and writes through the pointers only after the conversion.
  for (int i = 0; i < 4; ++i) view.lengths[i] = *lengths[i];
  view.previousUnits = previousUnits;
  ConvertOutputUnits(dialog, view, selection, settings);
  for (int i = 0; i < 4; ++i) *lengths[i] = view.lengths[i];
  previousUnits = view.previousUnits;
}
