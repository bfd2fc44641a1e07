// One font choice of the settings: text windows and pattern drawings.
#pragma once

#include <cstdint>

struct FontRecord {
  double ReservedReals[2];
  int32_t Size;               // points; a negative size is used by its absolute value
  int32_t ReservedWords[9];
  int32_t ExtraWords0;        // kept by the settings archive only
  int32_t ReservedWords2[3];
  int32_t Colour;             // packed colour
  char FaceName[256];
  char SecondFaceName[256];
  int32_t Weight;             // 40 normal, 70 bold
  int32_t Italic;
  int32_t ExtraWords1;
  int32_t ExtraWords2;
};
