/*
 * Converts between packed colours and components, one byte per component.
 */
#include "app/base/colour.h"

namespace {
int32_t Byte(int value) { return value < 0 ? 0 : value > 255 ? 255 : value; }
}  // namespace

int ColourComponent(int32_t colour, int index) {
  if (index < 0 || index > 2) return 0;
  // Index 1 of 0x00C08040 shifts right by 8 and masks to 0x80.
  return static_cast<int>((static_cast<uint32_t>(colour) >> (8 * index)) & 0xFFu);
}

int32_t PackColour(int red, int green, int blue) {
  return Byte(red) + 256 * Byte(green) + 65536 * Byte(blue);
}
