// A desktop whose locale writes a decimal comma, for the tests that numbers
// are still written with a point.
#pragma once

#include <clocale>
#include <cstdlib>

namespace kxtest {

// While it lives, LC_ALL is de_DE.UTF-8 and the process's locale is taken
// from the environment, as the GUI toolkit takes it at start-up; the C
// locale and no LC_ALL again at its end. `installed` is false where the
// system has no de_DE.UTF-8 (the test skips).
class CommaLocale {
 public:
  CommaLocale() {
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    installed = std::setlocale(LC_ALL, "") != nullptr;
  }
  ~CommaLocale() {
    std::setlocale(LC_ALL, "C");
    unsetenv("LC_ALL");
  }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  bool installed = false;
};

}  // namespace kxtest
