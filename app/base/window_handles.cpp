/*
 * Defines the shared window handles and hands a GlobalReset object, built at load, a function that
 * sets them back to null.
 */
#include "app/base/window_handles.h"
#include "app/base/global_resets.h"

kx::WindowHandle MainWindow = nullptr;
kx::WindowHandle StartWindowHandle = nullptr;

namespace {

void ResetWindowHandles() {
  MainWindow = nullptr;
  StartWindowHandle = nullptr;
}

const kx::GlobalReset resetWindowHandlesAtLoad(ResetWindowHandles);

}  // namespace
