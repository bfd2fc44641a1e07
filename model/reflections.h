// Reflection conditions of a space group (systematic absences, equivalent
// reflections, the representative of a set of equivalents) and the powder
// reflection list of the current structure, sorted by d-spacing.
#pragma once

#include <cstdint>

#include "model/sg_seitz.h"

// One reflection of the powder list. The list fills D, H, K, L and
// Multiplicity; the pattern code fills the rest.
struct PowderReflection {
  double D;                   // d-spacing, angstrom
  double StructureFactor;     // magnitude
  double Phase;               // radians
  double TwoTheta[4];         // degrees, for wavelengths 1 to 4
  double Intensity[4];
  int32_t H, K, L;
  int32_t Multiplicity;
};

constexpr int kMaxReflections = 1000;

// One list per structure record (index CurrentSet); the counts are
// ModelState.ReflectionCounts.
extern PowderReflection PowderReflections[2][kMaxReflections];

// Equivalent reflections: multiplicity M (Friedel mates counted), and the N
// distinct +- pairs with the phase shift of each in twelfths.
constexpr int kMaxEquivalentPairs = 24;
struct EquivalentReflectionSet {
  int M;
  int N;
  struct Pair {
    int H, K, L;
    int PhaseShift;
  } Pairs[kMaxEquivalentPairs];
};

// 0 when h k l is not absent in the completed record `sg`; non-zero means
// absent: a positive value when an operator extinguishes it, a negative one
// when it is extinguished through the centre of symmetry (a c-glide in
// P 21/c, the absences of R -3 c on rhombohedral axes). Callers test for
// non-zero. `phaseRestriction` (may be null) gets -1
// for none, 0 for a centrosymmetric record, else the restricted phase in
// twelfths. Inconsistent operators latch an error.
int TestSystematicAbsence(const SpaceGroupRecord& sg, int h, int k, int l, int* phaseRestriction);

// TestSystematicAbsence on CurrentSpaceGroup, with the error latch cleared
// first. Non-zero means absent (either sign). When the operators are
// inconsistent the test latches its error for the caller to show and the
// reflection counts as present (0).
int IsAbsentReflection(int h, int k, int l);

// The multiplicity of h k l, and its equivalents in `set` (may be null);
// 0 with the error latched when the operators are inconsistent.
int EquivalentReflections(const SpaceGroupRecord& sg, EquivalentReflectionSet* set, int h, int k,
                          int l);

// 0 when h k l is the representative of its equivalents within the index
// box (h from hMin, k from kMin to kMax, l from lMin to lMax): the first of
// them in the order of generation. Non-zero when an equivalent or a Friedel
// mate in the box comes earlier.
int InAsymmetricUnit(const SpaceGroupRecord& sg, int hMin, int kMin, int lMin, int kMax, int lMax,
                     int h, int k, int l);

// Builds the powder reflection list of the current structure, up to
// ModelState.ReflectionThetaMax for the first of PowderSettings.PowderWavelengths,
// from the index limits given.
void Simple_hklList(int hMax, int kMax, int lMax);
