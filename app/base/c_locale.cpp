/*
 * Keeps one C locale for the process and lends it to a thread for the life of a scope object.
 */
#include "app/base/c_locale.h"

#include <clocale>

namespace kx {

locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

void UseCNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

CLocaleScope::CLocaleScope() : previous_(nullptr) {
  // If the C locale could not be made, previous_ stays null and the destructor leaves the thread's
  // locale alone.
  if (locale_t c = CLocale()) previous_ = uselocale(c);
}

CLocaleScope::~CLocaleScope() {
  if (previous_) uselocale(previous_);
}

}  // namespace kx
