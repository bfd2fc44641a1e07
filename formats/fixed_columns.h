// Writing numbers into the fixed-width fields of card formats.
#pragma once

#include <string>

// `value` in exactly `width` columns, right-aligned, with at most
// `decimals` decimals (fewer when it would not fit, and an exponent past
// that), so that a Fortran F field of that width reads it back.
std::string FixedColumns(double value, int width, int decimals);
