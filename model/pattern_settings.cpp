#include "model/pattern_settings.h"

#include "app/base/global_resets.h"

PowderSettingsRecord PowderSettings;
PrecessionSettingsRecord PrecessionSettings;
PatternSettingsRecord PatternSettings;

namespace {

void ResetPatternSettings() {
  PowderSettings = PowderSettingsRecord{};
  PrecessionSettings = PrecessionSettingsRecord{};
  PatternSettings = PatternSettingsRecord{};
}

const kx::GlobalReset reset(ResetPatternSettings);

}  // namespace
