// The output state of the pattern pictures: what an output path sets before
// it asks the pattern drawing to draw, and the busy cursor of the writers.
#pragma once

#include "app/base/output_settings.h"

// Devices of GraphicsOutputSettings.OutputDevice.
enum OutputDeviceCode { kDeviceScreen = 0, kDevicePrinter = 1, kDevicePostScript = 2 };

// Targets of GraphicsOutputSettings.OutputPath.
enum OutputPathCode {
  kPathScreen = 0,
  kPathPrinterPage = 1,
  kPathPostScript = 2,
  kPathPenPlotter = 3,
  kPathRasterBands = 4,
  kPathPictPicture = 5,
};

// Dots per inch of the screen drawing.
constexpr double kScreenDotsPerInch = 72.0;

// Non-zero switches the busy cursor on, zero switches it off.
void SetBusyCursor(int on);

// The state an output path sets for its device before it draws.
struct OutputStateRequest {
  int device = kDeviceScreen;
  int path = kPathScreen;
  int monochrome = 0;
  double outputResolution = 0.0;
  double drawingResolution = kScreenDotsPerInch;
};
void SetOutputState(GraphicsOutputSettings& settings, const OutputStateRequest& request);

// What a pattern window sets before each repaint: colour drawing at the
// screen's 72 dots per inch, and the depth of the main screen.
void SetScreenDrawingState(GraphicsOutputSettings& settings, int screenDepth);
