// What the "EPS File Output" dialog shows and stores, and the output it
// starts on OK. The dialog (output/gui/eps_dialog.h) only moves these values
// between its controls and this record.
#pragma once

#include "app/base/output_settings.h"
#include "output/eps_writer.h"

struct EpsDialogValues {
  bool Color = true;
  bool ScreenPreview = false;
  bool Background = false;
  // The frame in the dialog's units.
  double OffsetAcross = 0.0;
  double OffsetDown = 0.0;
  double SizeAcross = 0.0;
  double SizeDown = 0.0;
  int Destination = 0;  // 0 Printer, 1 File
  int Orientation = 0;  // 0 Portrait, 1 Landscape
  int OutputType = 0;   // 0 Full page, 1 Frame
  int UnitsIndex = 0;   // 0 dots, 1 inches, 2 centimetres
  int MaximumMemory = 0;
  int CurrentUnits = 1;  // units of the shown frame values (1-based)
};

// The values shown when the dialog opens. A resolution below 50 becomes 300
// first (and stays so); a stored destination of 2 opens as the printer.
EpsDialogValues LoadEpsDialogValues(GraphicsOutputSettings& o);

// The frame values shown in the units of radio entry `selection`.
void ChangeEpsUnits(EpsDialogValues& values, int selection, GraphicsOutputSettings& o);

// Stores the values after OK: the frame through dots of the current
// resolution into inches.
void StoreEpsDialogValues(const EpsDialogValues& values, GraphicsOutputSettings& o);

// Sets the output state of the stored settings and writes picture `kind`
// through `draw`; OutputResolution is the same afterwards as before.
bool WriteStoredEpsOutput(int kind, const EpsPictureDrawer& draw);
