// The units of the lengths that the output dialogs show.
//
// Each output dialog shows its lengths in dots, inches or centimetres and
// converts them when the user picks other units in its units radio box. The
// conversion is written once here, without GUI; the dialogs read their
// controls into an OutputUnitsView, call ConvertOutputUnits and show the view
// again.
#pragma once

#include "app/base/output_settings.h"

// The output dialogs, each with its own rules for the conversion.
enum class OutputUnitsDialog {
  Print,       // Cgprint: inches and centimetres only
  PostScript,  // Cpostsc: dots of PostScriptResolution
  Pict,        // Cpict: dots of the dialog's resolution field (PictResolution)
  Raster,      // Craster: the same with RasterResolution
  PenPlotter,  // Cpenplot: dots are plotter units
};

// Units codes of the dialogs. The print dialog counts 0 inches, 1 centimetres
// (its radio box index); the others 1 dots, 2 inches, 3 centimetres (their
// radio box index + 1).
enum OutputUnitsCode { kUnitsDots = 1, kUnitsInches = 2, kUnitsCentimetres = 3 };
enum PrintUnitsCode { kPrintInches = 0, kPrintCentimetres = 1 };

constexpr int kMaxUnitLengths = 4;

// The members of a dialog that the conversion touches.
struct OutputUnitsView {
  double lengths[kMaxUnitLengths] = {};  // as shown, in the previous units
  int lengthCount = 0;
  int previousUnits = kUnitsDots;        // the dialog's own code (above)
  double resolutionField = 0.0;          // Pict, Raster: dots per current unit
  int maximumMemoryField = 0;            // PostScript: the "Maximum memory" field
};

// The units code of the radio box entry `selection` in `dialog`.
int UnitsOfSelection(OutputUnitsDialog dialog, int selection);

// Converts the view from its previous units to those of the radio box entry
// `selection`, and makes them the previous units. Settings the dialog's rules
// store at once (a PostScript resolution below 50 becomes 300; the PICT and
// PNG resolution typed in the field) are written into `settings`, and stay
// whatever the dialog does later.
void ConvertOutputUnits(OutputUnitsDialog dialog, OutputUnitsView& view, int selection,
                        GraphicsOutputSettings& settings);

// The frame of a dialog with a dots-per-unit field (Pict, Raster) as the
// dialog shows it: width and height in the units shown and the field.
struct FrameFields {
  double width = 0.0;
  double height = 0.0;
  double dotsPerUnit = 1.0;
};

// The frame in dots and the resolution (dots per inch) that the fields
// stand for.
struct FrameInDots {
  double resolution = 0.0;
  double width = 0.0;
  double height = 0.0;
};

// The settings' centimetres per inch, 2.54 where they hold none.
double CentimetresPerInchOf(const GraphicsOutputSettings& settings);

// `units` where it is one of the codes above, else dots.
int FrameUnitsOrDots(int units);

// A frame of `widthInches` by `heightInches` at `resolution` dots per inch
// shown in `units` (dots, inches or centimetres of `cmPerInch`).
FrameFields FrameFieldsInUnits(double widthInches, double heightInches, double resolution,
                               int units, double cmPerInch);

// The frame `fields` shown in `units` in dots, with the resolution they
// stand for: in dots the fields say nothing of it and `resolution` stays.
FrameInDots FrameFieldsInDots(const FrameFields& fields, int units, double resolution,
                              double cmPerInch);

// ConvertOutputUnits for a dialog with two lengths and a dots-per-unit field.
void ConvertFrameUnits(OutputUnitsDialog dialog, FrameFields& fields, int& previousUnits,
                       int selection, GraphicsOutputSettings& settings);

// ConvertOutputUnits for a dialog whose view is four lengths and nothing
// else (size across and down, offset across and down), converted in place.
void ConvertFrameLengths(OutputUnitsDialog dialog, double* const lengths[4], int& previousUnits,
                         int selection, GraphicsOutputSettings& settings);
