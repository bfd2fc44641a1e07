// The configuration object of the program: the library's file configuration,
// created at start-up and deleted at exit.
#pragma once

#include <wx/confbase.h>

extern wxConfigBase* AppConfig;
