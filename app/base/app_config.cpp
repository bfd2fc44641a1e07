/*
 * Holds the configuration pointer and registers a reset that deletes the object and nulls the
 * pointer, so repeated resets do no harm.
 */
#include "app/base/app_config.h"
#include "app/base/global_resets.h"

wxConfigBase* AppConfig = nullptr;

std::string ConfigApplicationName() { return "KELVRIX"; }

namespace {

void ResetAppConfig() {
  delete AppConfig;
  AppConfig = nullptr;
}

const kx::GlobalReset resetAppConfigAtLoad(ResetAppConfig);

}  // namespace
