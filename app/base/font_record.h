// One font choice of the settings: text windows and pattern drawings.
#pragma once

#include <cstddef>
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

// Repairs a font record: the size made positive and at least 6 points, and
// an empty face name filled with the default face.
void FixFontRecord(FontRecord& font, int flag);

// An empty face name becomes "Monaco" when `flag` is set, else "Times". The
// name is always left terminated within its `size` bytes.
void DefaultFaceName(char* face, std::size_t size, int flag);
template <std::size_t N>
void DefaultFaceName(char (&face)[N], int flag) {
  DefaultFaceName(face, N, flag);
}
