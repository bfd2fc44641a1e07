// The powder pattern of the current structure: its reflections with their
// structure factors, 2-theta values and intensities for one or two
// wavelengths, and the listing of them.
#pragma once

#include <cstdint>
#include <cstdio>

#include "app/base/user_seam.h"

// Wavelengths (angstrom) of the tubes 0..6: Cr, Fe, Co, Ni, Cu, Mo, Ag.
constexpr int kTubeCount = 7;
extern const double TubeKAlpha1[kTubeCount];
extern const double TubeKAlpha2[kTubeCount];
extern const double TubeKBeta[kTubeCount];

// Sets PowderSettings.PowderWavelengths, PowderWavelengthCount and
// PowderSecondLineRatio from the radiation (PowderRadiationMode: 0 "Ka -
// average", 1 "Ka1/Ka2", 2 "Ka/Kb", 3 "Specified X-ray", 4 "Neutrons") and
// the tube (PowderRadiation). A tube without K-beta leaves "Ka/Kb" with the
// one mean K-alpha wavelength. A radiation outside 0..4 changes nothing.
void SetPowderWavelengths();

// Fills the reflection list of CurrentSet and PowderSettings.PowderMaxIntensity
// up to ModelState.ReflectionThetaMax. False when there are no results (the
// scattering-factor file could not be read).
//
// A second line that the reflection cannot give (lambda2 / 2d > 1) gets
// 2-theta and intensity 0.
bool CalculatePowderPattern();

// Writes the listing of the current set's reflections to `out`.
void WritePowderListing(std::FILE* out);

// The Powder Diffraction command's work: the options dialog ("POWDER"), the
// calculation and, when a listing was asked for, "Powder1.kxd" (input
// structure) or "Powder2.kxd" (transformed) in the program folder. Returns
// -1 when the dialog was cancelled or refused or nothing could be computed
// or written, 0 when a graph was asked for, 1 when the listing was written.
int PreparePowderPattern(kx::WindowHandle parent);

// The listing's file name for a structure set: "Powder1.kxd" or "Powder2.kxd".
const char* PowderListingName(int32_t set);
