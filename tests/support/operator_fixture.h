// Built operators for tests and benchmarks that need a structure's symmetry
// without parsing operator lines: integer rotations and fractional
// translations written straight into a structure record.
#pragma once

#include <array>
#include <vector>

#include "model/structure.h"

namespace kxtest {

struct IntegerOperator {
  int rotation[3][3];                // row by row
  std::array<double, 3> translation;
};

// Stores the operators as the record's built operators (rotations transposed)
// and marks them built: BuiltMatrixCount = BuiltOperatorTotal = ops.size().
void SetBuiltOperators(StructureRecord& rec, const std::vector<IntegerOperator>& ops);

// The 48 signed permutation matrices (point group m-3m), or the 24 of them
// with determinant +1 (432) when `properOnly`.
std::vector<IntegerOperator> CubicRotations(bool properOnly);

// Every operator combined with every translation (added to its own).
std::vector<IntegerOperator> WithTranslations(const std::vector<IntegerOperator>& ops,
                                              const std::vector<std::array<double, 3>>& shifts);

// x,y,z; -x+1/2,-y,z+1/2; -x,y+1/2,-z+1/2; x+1/2,-y+1/2,-z (P 21 21 21).
std::vector<IntegerOperator> P212121Operators();

// Record `rec` set to a cell (angles in degrees), centring code, centre
// option and operators; every axis periodic.
void SetCellAndSymmetry(StructureRecord& rec, const std::array<double, 6>& cellDegrees,
                        int centring, int centreOption, const std::vector<IntegerOperator>& ops);

}  // namespace kxtest

namespace kxtest {

// An atom with a label, position and atomic number, one occupant mirroring it.
InputAtom MakeAtom(const char* label, double x, double y, double z, int typeNumber = 6);

// Replaces inat[set] (0 or 1: with its count and capacity; 2: just the array)
// by a copy of `atoms`; returns the array.
InputAtom* SetAtomArray(int set, const std::vector<InputAtom>& atoms);

}  // namespace kxtest
