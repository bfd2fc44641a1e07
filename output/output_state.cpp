/*
 * Writes the drawing state into the settings passed in, either from an output request or for the
 * screen. The screen variant leaves device, path and output resolution untouched.
 */
#include "output/output_state.h"

#include "model/structure_ops.h"

void SetBusyCursor(int on) {
  // Any non-zero value counts as on.
  if (on) {
    BusyCursorOn();
  } else {
    BusyCursorOff();
  }
}

void SetOutputState(GraphicsOutputSettings& settings, const OutputStateRequest& request) {
  settings.OutputDevice = request.device;
  settings.OutputPath = request.path;
  settings.MonochromeDrawing = request.monochrome;
  settings.OutputResolution = request.outputResolution;
  settings.DrawingResolution = request.drawingResolution;
}

void SetScreenDrawingState(GraphicsOutputSettings& settings, int screenDepth) {
  settings.MonochromeDrawing = 0;
  settings.DrawingResolution = kScreenDotsPerInch;
  settings.ScreenDepth = screenDepth;
}
