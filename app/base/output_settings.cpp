/*
 * Holds the global output settings and registers a reset that zeroes every field.
 */
#include "app/base/output_settings.h"

#include "app/base/global_resets.h"

GraphicsOutputSettings OutputSettings;

namespace {

void ResetOutputSettings() { OutputSettings = GraphicsOutputSettings{}; }

const kx::GlobalReset reset(ResetOutputSettings);

}  // namespace
