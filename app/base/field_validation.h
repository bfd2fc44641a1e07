// Reading, checking and showing the numbers of dialog fields.
//
// The numeric validators of the dialogs (app/gui/number_validators.h) read
// their text controls with these functions and report through the user seam,
// so the rules here hold for every numeric field of the program.
#pragma once

#include <string>

#include "app/base/user_seam.h"

namespace kx {

extern const char* const kIntegerFieldCaption;  // "Error retrieving integer from input box"
extern const char* const kNumberFieldCaption;   // "Error retrieving number from input box"

// An integer field: decimal digits with an optional leading minus sign and
// nothing else (no blanks, plus sign, point or exponent). Values beyond the
// range of int are refused.
bool ParseIntText(const std::string& text, int& value);
// A real field: leading blanks are skipped and anything after the number is
// ignored ("2.5abc" reads 2.5). Text that holds no number, and numbers that are
// not finite ("nan", "inf", or beyond the range of the type), are refused.
bool ParseFloatText(const std::string& text, float& value);
bool ParseDoubleText(const std::string& text, double& value);

// The text a field shows for a value: "%d" for integers, "%g" for reals,
// always with a '.' decimal point.
std::string FormatFieldValue(int value);
std::string FormatFieldValue(double value);

// Range checks of the fields, both limits inclusive. A value outside them is
// reported ("Value of ... is lower/higher than limit of ...") in a box with OK,
// centred, without parent, and the result is false.
bool CheckFieldLimits(int value, int minimum, int maximum);
bool CheckFieldLimits(float value, float minimum, float maximum);
bool CheckFieldLimits(double value, double minimum, double maximum);

// "'<text>' is invalid" with OK and the exclamation icon, on the given parent.
void ReportInvalidField(const std::string& text, const std::string& caption, WindowHandle parent);

}  // namespace kx
