/*
 * Checks that numbers are read and written with a decimal point although the desktop's locale uses
 * a comma. The scanners must manage this by themselves, while printf-style output changes only
 * after UseCNumericLocale.
 */
#include "app/base/c_locale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/base/scan.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

class CommaLocaleTest : public KxTest {
 protected:
  // The locale and the environment belong to the whole process, so both are put back for the tests
  // that follow.
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    unsetenv("LC_ALL");
    KxTest::TearDown();
  }
};

std::string Formatted(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

TEST_F(CommaLocaleTest, NumbersAreReadAndWrittenWithAPointUnderACommaLocale) {
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  // An empty locale name makes setlocale read the environment, so LC_ALL has to be set first.
  if (!std::setlocale(LC_ALL, "")) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
  ASSERT_EQ("3,500000", Formatted(3.5)) << "the desktop locale writes a comma";

  // The scanners read a point even before the start-up call.
  double value = 0;
  EXPECT_EQ(1, ScanString("3.5", "%f", &value));
  EXPECT_DOUBLE_EQ(3.5, value);
  std::FILE* file = std::tmpfile();
  ASSERT_NE(nullptr, file);
  std::fputs(" 2.25 ", file);
  std::rewind(file);
  EXPECT_EQ(1, ScanFile(file, "%f", &value));
  EXPECT_DOUBLE_EQ(2.25, value);
  std::fclose(file);

  kx::UseCNumericLocale();
  EXPECT_EQ("3.500000", Formatted(3.5));
  value = 0;
  EXPECT_EQ(1, ScanString("3.5", "%f", &value));
  EXPECT_DOUBLE_EQ(3.5, value);
}

}  // namespace
