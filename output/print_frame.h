// The arithmetic of printing a pattern picture: the printer resolutions the
// print dialog offers, the resolution a page is drawn at, and the frame of
// the picture on the page. No GUI: the printer page applies the result.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/base/output_settings.h"

// Most resolutions the print settings dialog offers.
constexpr int kShownPrinterResolutions = 10;

// Stores the printer's resolutions (across, down, dots per inch): at most
// kMaxPrinterResolutions, truncated, a value outside 72..1200 stored as 300.
void StorePrinterResolutions(GraphicsOutputSettings& settings,
                             const std::vector<std::pair<double, double>>& resolutions);

// The entries of the resolution choice (" %dx%d"), at most
// kShownPrinterResolutions of them.
std::vector<std::string> ResolutionChoiceLabels(const GraphicsOutputSettings& settings);
// The entry the choice opens at: the stored choice within the entries shown
// (0 when there are none).
int ResolutionChoiceShown(const GraphicsOutputSettings& settings);

// The dots per inch a page is drawn at: across of the chosen resolution, 72
// when the printer gave none.
double PrintResolution(const GraphicsOutputSettings& settings);

// The picture's frame on the page, in dots of the print resolution from the
// printable area's corner.
struct PrintFrame {
  double across = 0, down = 0, width = 0, height = 0;  // as computed
  int left = 0, top = 0, right = 0, bottom = 0;         // rounded: origin and size
  int originAcross = 0, originDown = 0, widthDots = 0, heightDots = 0;
  bool clip = false;  // a frame is clipped to itself unless printed as direct PostScript
};

// The frame on a printable area given in points (top, left, bottom, right)
// at `resolution` dots per inch: the settings' frame, or the whole area.
PrintFrame ComputePrintFrame(const GraphicsOutputSettings& settings, double top, double left,
                             double bottom, double right, double resolution);

// The output state of a printer page drawn at `resolution`.
void SetPrinterPageState(GraphicsOutputSettings& settings, double resolution);
