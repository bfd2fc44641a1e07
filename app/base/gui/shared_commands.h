// The commands every window shares: help, About, Page Setup, Page Margins
// and the Window menu.
#pragma once

#include "app/base/help_about.h"

class wxMenu;

void OnPageSetup();
void OnPageMargins();

// Appends the Window menu: the main window and the result windows.
void AppendWindowMenuItems(wxMenu* menu);
