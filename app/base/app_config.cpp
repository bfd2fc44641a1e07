#include "app/base/app_config.h"

wxConfigBase* AppConfig = nullptr;

std::string ConfigApplicationName() { return "KELVRIX"; }
