// Program entry. The start window arrives with the application start-up;
// until then the program says so and ends.
#include <cstdio>

#include "app/c_locale.h"

int main() {
  kx::UseCNumericLocale();
  std::puts("KELVRIX is built. The start window is not there yet.");
  return 0;
}
