/*
 * Defines the shared main-window handle, which is null until other code assigns it.
 */
#include "app/window_handles.h"

kx::WindowHandle MainWindow = nullptr;
