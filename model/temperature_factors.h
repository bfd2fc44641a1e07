// Temperature factors: conversion between the ORTEP forms and the rules by
// which the writers choose their temperature-factor blocks.
#pragma once

#include <cstdint>

struct ExportOptionsRecord;
struct InputAtom;

// ORTEP type numbers of the temperature-factor forms.
enum TempFactorType : int32_t {
  kTempNone = -1,
  kAnisoBeta = 0,        // cross terms with factor 2
  kAnisoBetaHalf = 1,    // cross terms without factor 2
  kAnisoBase2 = 2,
  kAnisoBase2Half = 3,
  kAnisoB = 4,
  kAnisoBHalf = 5,
  kIsoB = 6,
  kIsoMu = 7,            // root-mean-square amplitude, B = 8 pi^2 mu^2
  kAnisoU = 8,
  kAnisoUHalf = 9,
  kIsoU = 10,
};

// A temperature factor converted to one type.
struct ConvertedTempFactor {
  int32_t type = -1;      // the type converted to; -1 when the atom has none
  double iso = 0.0;       // the value, when the type is isotropic
  double aniso[6] = {};   // the six terms, when it is anisotropic
};

// Converts the atom's temperature factor to the type `target` (0..10), or to
// the type the export options choose (-1; -2 the same but always
// anisotropic in keep mode). Conversions that involve beta forms use
// `reciprocalCell` (a structure record's ReciprocalCell).
ConvertedTempFactor ConvertTempFactor(const InputAtom& atom, int32_t target,
                                      const ExportOptionsRecord& options,
                                      const double (&reciprocalCell)[12]);

// Converts the temperature factor of atom `index` (0-based) of
// inat[CurrentSet] to the type `target` (0..10), or to the type the export
// options choose (-1; -2 the same but always anisotropic in keep mode). The
// result goes to ModelState.ConvertedIso or ModelState.ConvertedAniso; returns
// its type, or -1 when the atom has no temperature factor. Conversions that
// involve beta forms use the current record's ReciprocalCell.
int32_t ConvertTempFactor(int32_t target, int32_t index);

// The writers' block rules, from TempFactorContent and the export options:
// whether the anisotropic and the isotropic blocks are written, and the kind
// of the anisotropic block (0 none, 1 U, 2 beta).
int32_t AnisoOutputWanted();
int32_t IsoOutputWanted();
int32_t AnisoOutputKind();
