#include "model/pattern_settings.h"

#include "app/base/global_resets.h"

PowderSettingsRecord PowderSettings;
PrecessionSettingsRecord PrecessionSettings;
PatternSettingsRecord PatternSettings;
PowderPlotGeometryRecord PowderPlotGeometry[2];

namespace {

void ResetPatternSettings() {
  PowderSettings = PowderSettingsRecord{};
  PrecessionSettings = PrecessionSettingsRecord{};
  PatternSettings = PatternSettingsRecord{};
  PowderPlotGeometry[0] = PowderPlotGeometry[1] = PowderPlotGeometryRecord{};
}

const kx::GlobalReset reset(ResetPatternSettings);

}  // namespace
