// The program's configuration: settings archive keys, the recent-file list
// and the help window's state. Created at start-up and deleted at exit; null
// before and after.
#pragma once

#include <string>

#include <wx/config.h>

extern wxConfigBase* AppConfig;

// Application name under which the configuration is kept.
std::string ConfigApplicationName();
