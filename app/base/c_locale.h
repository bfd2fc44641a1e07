// Numbers are read and written with a '.' decimal point, whatever the
// locale of the desktop.
#pragma once

#include <locale.h>

namespace kx {

// Puts the process's numeric conventions to those of the C locale. The
// program calls it at start-up, after the GUI toolkit has started (GTK sets
// the locale from the environment when it starts).
void UseCNumericLocale();

// The C locale, made once, for the functions that take a locale (strtod_l).
locale_t CLocale();

// Switches the calling thread to the C locale while it lives; the scanners
// use it so that they read '.' even before UseCNumericLocale has run.
class CLocaleScope {
 public:
  CLocaleScope();
  ~CLocaleScope();
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_;
};

}  // namespace kx
