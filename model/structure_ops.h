// Operations on the structure model as a whole: the two resets and the busy
// cursor around long work.
#pragma once

#include <cstdint>

#include "model/record_arrays.h"

// Releases every atom array, zeroes their counts and capacities and fills
// both structure records with zero bytes. The settings in ModelState stay.
void ClearStructureData();

// Prepares record 0 for a reader to fill: makes it current and gives it the
// presets of an import (P lattice, unit cell of 1 angstrom and 90 degrees,
// no atoms). Mode 1 or more selects custom operators; mode 2 or more also
// puts in the identity operator line.
void ResetStructureForImport(int32_t mode);

// The busy indication of the main window; both do nothing while there is no
// main window. Calls do not nest.
void BusyCursorOn();
void BusyCursorOff();
