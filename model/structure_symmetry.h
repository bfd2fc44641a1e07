// The symmetry of the current structure record (ModelState.CurrentSet):
// its operator lines, the operators built from them, the symbols, and the
// agreement between the two.
#pragma once

#include <cstdint>

// Parses every operator line of the current structure into its built
// operators (Rotations, stored transposed, and Translations as fractions).
// Each ';' of a line is replaced by a blank first. A line that is not an
// operator is reported ("Failed to parse symmetry operator number %d") and
// its slot holds the identity. With the centre at the origin (CentreOption 0,
// no off-origin inversion) every operator k also gets its inverted copy in
// slot BuiltMatrixCount + k. Sets BuiltMatrixCount, BuiltOperatorTotal and
// MatricesBuilt.
void ParseSymmetryOperators();

// Parses operator line `lineIndex` of the current structure into built slot
// `lineIndex`. Returns 1, or 0 when the text is not an operator (the slot is
// then left as it was).
int ParseStructureOperator(int lineIndex);

// Looks for lattice-centring copies among the operator lines (when
// `testCentring` is non-zero; types F, R, A, B, C, I in this order) and for
// inverted copies through the origin (when `testInversion` is non-zero), and
// asks whether to remove the extra lines. Yes keeps one line of each set and
// records the lattice centring, or the centre at the origin. The operators
// are parsed again after every removal.
void DetectCenteringAndInversion(int testInversion, int testCentring);

// Checks the custom operator lines of the current structure with the
// space-group engine and derives the Hall symbol, H-M symbol, number and
// point group from them; reports what does not fit. Returns 1 when the check
// ran to the end, 0 when it stopped on an error.
int CheckCustomSymmetry();

// Sets the symmetry of the current structure from `symbol` of kind `kind`
// (0 H-M, 1 Hall, 2 number) for the International Tables `volume` (0 Vol A,
// else Vol I): number, symbols, centring, centre option and operator lines
// (with `complete` 1 one line per coset, with 0 every lattice-translated and
// inverted copy as well), then checks the cell against the group. Returns 0
// on success and 1 on failure (after showing the engine's error).
int SetSpaceGroupFromSymbol(const char* symbol, int kind, int volume, int complete);

// Runs the symmetry dialogs until the current structure has a symmetry
// option, or gives it space group P1 when the user accepts that.
void ChooseSymmetryOption();
