// Packed colours: red in bits 0-7, green in bits 8-15, blue in bits 16-23.
#pragma once

#include <cstdint>

// Red (0), green (1) or blue (2) of a packed colour; 0 for any other index.
int ColourComponent(int32_t colour, int index);

// red + 256 green + 65536 blue; each component is held to 0..255.
int32_t PackColour(int red, int green, int blue);
