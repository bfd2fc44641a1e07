/*
 * Holds the one registered factory; a later registration replaces it.
 */
#include "app/gui/main_window_factory.h"

#include <utility>

namespace {
MainWindowFactory& Factory() {
  // Made on the first call; its functions stay empty until registration.
  static MainWindowFactory factory;
  return factory;
}
}  // namespace

void RegisterMainWindowFactory(MainWindowFactory factory) { Factory() = std::move(factory); }

const MainWindowFactory& RegisteredMainWindowFactory() { return Factory(); }
