/*
 * Defines the pattern settings and drawing geometry records, and registers one function that
 * returns them all to their value-initialised state together; a record added here needs its own
 * line in that function to be reset.
 */
#include "model/pattern_settings.h"

#include "app/base/global_resets.h"

PowderSettingsRecord PowderSettings;
PrecessionSettingsRecord PrecessionSettings;
PatternSettingsRecord PatternSettings;
PowderPlotGeometryRecord PowderPlotGeometry[2];
PrecessionGeometryRecord PrecessionGeometry[2];

namespace {

void ResetPatternSettings() {
  PowderSettings = PowderSettingsRecord{};
  PrecessionSettings = PrecessionSettingsRecord{};
  PatternSettings = PatternSettingsRecord{};
  PowderPlotGeometry[0] = PowderPlotGeometry[1] = PowderPlotGeometryRecord{};
  PrecessionGeometry[0] = PrecessionGeometry[1] = PrecessionGeometryRecord{};
}

const kx::GlobalReset reset(ResetPatternSettings);

}  // namespace
