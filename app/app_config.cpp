/*
 * Defines the global configuration pointer, null until other code assigns it.
 */
#include "app/app_config.h"

wxConfigBase* AppConfig = nullptr;
