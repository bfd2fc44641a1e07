/*
 * Converts number text from input fields to values and back, and checks values against limits. The
 * parse functions return whether the text was accepted and write the value through a reference,
 * while FormatFieldValue turns a value into text of at most six significant digits.
 * CheckFieldLimits reports a value out of range through the message seam, so that message is
 * scripted before the call.
 */
#include "app/base/field_validation.h"

#include <clocale>
#include <string>

#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

// The dialog tests (tests/app/gui) drive these through real fields; here the
// rules that do not need a window.
class FieldValidationTest : public KxTest {};

TEST_F(FieldValidationTest, NumbersAreReadAndShownInTheCFormUnderACommaLocale) {
  // Copied into a string because a later setlocale call may overwrite the text the returned
  // pointer refers to.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  double d = 0;
  float f = 0;
  EXPECT_TRUE(kx::ParseDoubleText("2.5", d));
  EXPECT_EQ(2.5, d);
  EXPECT_TRUE(kx::ParseFloatText("0.25", f));
  EXPECT_EQ(0.25f, f);
  EXPECT_TRUE(kx::ParseDoubleText("2,5", d));
  EXPECT_EQ(2.0, d) << "a comma ends the number";
  EXPECT_EQ("1.5418", kx::FormatFieldValue(1.5418));
  EXPECT_EQ("2e-05", kx::FormatFieldValue(0.00002));
  seam.ExpectMessage("Value of 0.05 is lower than limit of 0.1",
                     "Error retrieving number from input box");
  EXPECT_FALSE(kx::CheckFieldLimits(0.05, 0.1, 1.0));
  std::setlocale(LC_ALL, previous.c_str());
}

TEST_F(FieldValidationTest, ShownTextOfValues) {
  struct Case { double value; const char* text; };
  const Case cases[] = {
      {1.5418, "1.5418"},   {0.0001234567, "0.000123457"}, {0.00002, "2e-05"},
      {12.345678, "12.3457"}, {100000, "100000"},          {1234567, "1.23457e+06"},
      {-0.5, "-0.5"},       {0, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, kx::FormatFieldValue(c.value)) << c.value;
  EXPECT_EQ("-7", kx::FormatFieldValue(-7));
  // Widening 0.1f gives about 0.10000000149; six significant digits round that back to 0.1.
  EXPECT_EQ("0.1", kx::FormatFieldValue(static_cast<double>(0.1f)));
}

TEST_F(FieldValidationTest, IntegerLimitsAtTheEdgesOfInt) {
  int v = 0;
  EXPECT_TRUE(kx::ParseIntText("2147483647", v));
  EXPECT_EQ(2147483647, v);
  EXPECT_TRUE(kx::ParseIntText("-2147483648", v));
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would have a
  // wider type.
  EXPECT_EQ(-2147483647 - 1, v);
  v = 5;
  EXPECT_FALSE(kx::ParseIntText("2147483648", v));
  EXPECT_FALSE(kx::ParseIntText("-2147483649", v));
  EXPECT_EQ(5, v) << "a refused text leaves the value alone";
}

}  // namespace
