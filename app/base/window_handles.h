// Windows that headless code needs to know about, held as opaque handles.
#pragma once

#include "app/base/user_seam.h"

// The one main window of the program; null while none exists. The GUI sets
// it when the main window is built and clears it when the window goes.
extern kx::WindowHandle MainWindow;

// The start window, while it exists: the parent of the import dialogs when
// no other is given.
extern kx::WindowHandle StartWindowHandle;
