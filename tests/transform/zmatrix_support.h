// A row of a Z-matrix as the Z-matrix tests write them.
#pragma once

#include <cstdio>

#include "transform/zmatrix.h"

namespace kxtest {

// The row of atom `label` (atomic number `type`) at `distance` from atom
// `bond`, making `angle` with `angleAtom` and `dihedral` with `dihedralAtom`.
inline ZmatrixElement ZmatrixRow(const char* label, int type, int bond, double distance, int angleAtom = 0,
                                 double angle = 0, int dihedralAtom = 0, double dihedral = 0) {
  ZmatrixElement e{};
  std::snprintf(e.Label, sizeof e.Label, "%s", label);
  e.Type = type;
  e.BondAtom = bond;
  e.Distance = distance;
  e.AngleAtom = angleAtom;
  e.Angle = angle;
  e.DihedralAtom = dihedralAtom;
  e.Dihedral = dihedral;
  return e;
}

}  // namespace kxtest
