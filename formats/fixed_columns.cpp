#include "formats/fixed_columns.h"

#include <cmath>
#include <cstdio>

std::string FixedColumns(double value, int width, int decimals) {
  if (!std::isfinite(value)) value = 0.0;
  if (width < 1) return std::string();
  if (width > 40) width = 40;
  char text[128];
  for (int d = decimals; d >= 0; --d)
    if (std::snprintf(text, sizeof text, "%*.*f", width, d, value) <= width) return text;
  // Too large for its digits: an exponent with as many digits as fit.
  for (int d = width - 6; d >= 0; --d)
    if (std::snprintf(text, sizeof text, "%*.*e", width, d, value) <= width) return text;
  return std::string(static_cast<std::size_t>(width), '*');
}
