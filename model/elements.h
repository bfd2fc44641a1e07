// The element table and the numbering of site occupants per element.
#pragma once

#include <cstdint>

constexpr int kElementCount = 99;

// Element symbols by atomic number - 1; one-letter symbols carry a leading
// blank. Entries 98 and 99 are tritium (T) and deuterium (D).
extern const char ElementSymbols[kElementCount][3];

// Atomic number 1..99 of the element that an atom or element text names,
// compared without regard to case ("Fe", "FE1" give 26, "C12" 6, "CA" 20);
// 0 when none matches. Sets ModelState.LastElementSymbol on a match.
int32_t ElementNumberFromSymbol(const char* text);

// Numbers the occupants of the current structure's atoms per element: the
// first occupant of an element gets ElementIndex 1, the next 2, and so on;
// "OH1" and "OH2" count as "O".
void NumberSiteOccupants();
