/*
 * Carries the EPS settings into the dialog's values and back, and starts the output from what is
 * stored. Frame lengths are stored in inches but shown in dots, inches or centimetres, so loading
 * and storing convert them. LoadEpsDialogValues comes first, ChangeEpsUnits may follow any number
 * of times, and StoreEpsDialogValues must run before WriteStoredEpsOutput, which reads only the
 * settings.
 */
#include "output/eps_output.h"

#include "output/output_state.h"
#include "output/output_units.h"

namespace {

constexpr double kLowestResolution = 50.0;
constexpr double kResolutionInstead = 300.0;

// An inch length in the dialog's units `units`.
double Shown(double inches, int units, const GraphicsOutputSettings& o) {
  if (units == kUnitsDots) return inches * o.PostScriptResolution;
  if (units == kUnitsCentimetres) return inches * o.CentimetresPerInch;
  return inches;
}

// A length shown in `units`, in dots.
double Dots(double shown, int units, const GraphicsOutputSettings& o) {
  if (units == kUnitsInches) return shown * o.PostScriptResolution;
  if (units == kUnitsCentimetres) return shown / o.CentimetresPerInch * o.PostScriptResolution;
  return shown;
}

}  // namespace

EpsDialogValues LoadEpsDialogValues(GraphicsOutputSettings& o) {
  // Must precede the conversions: a length in dots is multiplied by this resolution, and storing
  // divides by it.
  if (o.PostScriptResolution < kLowestResolution) o.PostScriptResolution = kResolutionInstead;
  EpsDialogValues v;
  const int units = o.OutputUnits;
  v.OffsetAcross = Shown(o.EpsOffsetAcross, units, o);
  v.OffsetDown = Shown(o.EpsOffsetDown, units, o);
  v.SizeAcross = Shown(o.EpsSizeAcross, units, o);
  v.SizeDown = Shown(o.EpsSizeDown, units, o);
  v.Color = o.EpsBlackAndWhite == 0;
  v.ScreenPreview = o.EpsScreenPreview != 0;
  // The radio index counts from 0 and the unit codes from 1, so storing adds the 1 again.
  v.UnitsIndex = units - 1;
  v.CurrentUnits = units;
  v.Background = o.EpsBackground != 0;
  v.MaximumMemory = o.MaximumMemoryKB;
  v.OutputType = o.EpsArea;
  if (o.EpsDestination == 2) o.EpsDestination = kEpsToPrinter;
  v.Destination = o.EpsDestination;
  v.Orientation = o.EpsPortrait ? 0 : 1;
  return v;
}

void ChangeEpsUnits(EpsDialogValues& v, int selection, GraphicsOutputSettings& o) {
  OutputUnitsView view;
  view.lengths[0] = v.OffsetAcross;
  view.lengths[1] = v.OffsetDown;
  view.lengths[2] = v.SizeAcross;
  view.lengths[3] = v.SizeDown;
  view.lengthCount = 4;
  // Tells the conversion which units the four lengths are in now; the field is read back below as
  // the new current units.
  view.previousUnits = v.CurrentUnits;
  view.maximumMemoryField = v.MaximumMemory;
  ConvertOutputUnits(OutputUnitsDialog::PostScript, view, selection, o);
  v.OffsetAcross = view.lengths[0];
  v.OffsetDown = view.lengths[1];
  v.SizeAcross = view.lengths[2];
  v.SizeDown = view.lengths[3];
  v.MaximumMemory = view.maximumMemoryField;
  v.CurrentUnits = view.previousUnits;
  v.UnitsIndex = selection;
}

void StoreEpsDialogValues(const EpsDialogValues& v, GraphicsOutputSettings& o) {
  // The lengths are read in the units they are shown in, CurrentUnits, while the units remembered
  // for next time come from UnitsIndex. At 300 dots per inch, 600 shown dots are stored as 2
  // inches.
  const int units = v.CurrentUnits;
  const double r = o.PostScriptResolution;
  o.EpsSizeAcross = Dots(v.SizeAcross, units, o) / r;
  o.EpsSizeDown = Dots(v.SizeDown, units, o) / r;
  o.EpsOffsetAcross = Dots(v.OffsetAcross, units, o) / r;
  o.EpsOffsetDown = Dots(v.OffsetDown, units, o) / r;
  o.OutputUnits = v.UnitsIndex + 1;
  o.EpsBlackAndWhite = v.Color ? 0 : 1;
  o.EpsScreenPreview = v.ScreenPreview ? 1 : 0;
  o.MaximumMemoryKB = v.MaximumMemory;
  o.EpsArea = v.OutputType;
  o.EpsPortrait = v.Orientation == 0 ? 1 : 0;
  o.EpsDestination = v.Destination;
  o.EpsBackground = v.Background ? 1 : 0;
}

bool WriteStoredEpsOutput(int kind, const EpsPictureDrawer& draw) {
  GraphicsOutputSettings& o = OutputSettings;
  const EpsRectangle rect = EpsPictureRectangle(o);
  // Saved because WriteVectorEps leaves OutputPath on the PostScript path, also when it fails.
  const int path = o.OutputPath;
  o.OutputDevice = kDevicePostScript;
  o.OutputPath = kPathPostScript;
  o.OutputPortrait = o.EpsPortrait;
  o.MonochromeDrawing = o.EpsBlackAndWhite;
  // A preview is asked for only when the output goes to a file, whatever the check box says for
  // the printer.
  o.EpsPreviewWanted = (o.EpsScreenPreview && o.EpsDestination == kEpsToFile) ? 1 : 0;
  const double resolution = o.OutputResolution;
  // Set for the length of the call only; the other output fields set above, apart from OutputPath
  // and the device, are not put back here.
  o.OutputResolution = o.PostScriptResolution;
  const bool written = WriteVectorEps(rect.x, rect.y, rect.w, rect.h, kind, draw);
  o.OutputResolution = resolution;
  // The windows' repaints keep their plot geometry only on the screen path.
  o.OutputPath = path;
  return written;
}
