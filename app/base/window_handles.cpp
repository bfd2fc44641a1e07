#include "app/base/window_handles.h"

kx::WindowHandle MainWindow = nullptr;
kx::WindowHandle StartWindowHandle = nullptr;
