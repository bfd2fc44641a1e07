/*
 * Turns the printer's resolutions and the print settings into the numbers of one page.
 * StorePrinterResolutions fills the arrays that the labels, the opening choice and PrintResolution
 * read, so it has to run before them. The resolution that comes out is handed to ComputePrintFrame
 * and SetPrinterPageState as an argument; neither looks it up in the settings.
 */
#include "output/print_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/base/text_print_layout.h"
#include "output/output_state.h"

namespace {

constexpr int kLowestResolution = 72;
constexpr int kHighestResolution = 1200;
constexpr int kResolutionInstead = 300;
constexpr double kPointsPerInch = 72.0;

int StoredResolution(double value) {
  if (!std::isfinite(value) || value < kLowestResolution || value > kHighestResolution) {
    return kResolutionInstead;
  }
  return static_cast<int>(value);
}

// The stored count bounds loops and indexes over fixed arrays, so it is clamped at each use; a
// negative count reads as no resolutions.
int ResolutionCount(const GraphicsOutputSettings& settings) {
  return std::clamp(settings.PrinterResolutionCount, 0, kMaxPrinterResolutions);
}

double Truncated(double value) { return std::isfinite(value) ? std::trunc(value) : 0.0; }

}  // namespace

void StorePrinterResolutions(GraphicsOutputSettings& settings,
                             const std::vector<std::pair<double, double>>& resolutions) {
  const int count = std::min<int>(static_cast<int>(resolutions.size()), kMaxPrinterResolutions);
  for (int i = 0; i < count; ++i) {
    settings.PrinterResolutionX[i] = StoredResolution(resolutions[i].first);
    settings.PrinterResolutionY[i] = StoredResolution(resolutions[i].second);
  }
  settings.PrinterResolutionCount = count;
}

std::vector<std::string> ResolutionChoiceLabels(const GraphicsOutputSettings& settings) {
  std::vector<std::string> labels;
  const int shown = std::min(ResolutionCount(settings), kShownPrinterResolutions);
  for (int i = 0; i < shown; ++i) {
    char label[32];
    std::snprintf(label, sizeof label, " %dx%d", settings.PrinterResolutionX[i],
                  settings.PrinterResolutionY[i]);
    labels.push_back(label);
  }
  return labels;
}

int ResolutionChoiceShown(const GraphicsOutputSettings& settings) {
  const int shown = std::min(ResolutionCount(settings), kShownPrinterResolutions);
  // Without this return the upper bound below would be -1, under the lower bound 0, which
  // std::clamp does not allow.
  if (shown == 0) return 0;
  return std::clamp(settings.PrinterResolutionChoice, 0, shown - 1);
}

double PrintResolution(const GraphicsOutputSettings& settings) {
  if (ResolutionCount(settings) == 0) return kPointsPerInch;
  return settings.PrinterResolutionX[ResolutionChoiceShown(settings)];
}

PrintFrame ComputePrintFrame(const GraphicsOutputSettings& settings, double top, double left,
                             double bottom, double right, double resolution) {
  PrintFrame frame;
  if (settings.PrintArea == 1) {
    frame.width = resolution * settings.FrameSizeAcross;
    frame.height = resolution * settings.FrameSizeDown;
    frame.across = resolution * settings.FrameOffsetAcross;
    frame.down = resolution * settings.FrameOffsetDown;
    frame.clip = settings.DirectPostScriptPrint != 1;
  } else {
    // Points are cut to whole ones before scaling and dots after it: 540.7 points at 300 give 540
    // * 300 / 72 = 2250. The origin stays 0 and clip stays false.
    frame.width = Truncated(Truncated(right - left) * resolution / kPointsPerInch);
    frame.height = Truncated(Truncated(bottom - top) * resolution / kPointsPerInch);
  }
  frame.originAcross = RoundHalfAway(frame.across);
  frame.originDown = RoundHalfAway(frame.down);
  frame.widthDots = RoundHalfAway(frame.width);
  frame.heightDots = RoundHalfAway(frame.height);
  frame.left = frame.originAcross;
  frame.top = frame.originDown;
  // The far edges add the rounded size to the rounded origin, so right - left is exactly widthDots
  // wherever the frame lies.
  frame.right = frame.originAcross + frame.widthDots;
  frame.bottom = frame.originDown + frame.heightDots;
  return frame;
}

void SetPrinterPageState(GraphicsOutputSettings& settings, double resolution) {
  settings.LastOutputDevice = 1;
  OutputStateRequest request;
  request.device = kDevicePrinter;
  request.path = kPathPrinterPage;
  request.monochrome = settings.PrintInColour == 0 ? 1 : 0;
  request.outputResolution = resolution;
  request.drawingResolution = resolution;
  SetOutputState(settings, request);
  settings.OutputPortrait = 1;
}
