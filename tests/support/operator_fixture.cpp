/*
 * Fills structure records and the global atom arrays directly with hand-made data. The operator
 * lists built here reach a record through SetCellAndSymmetry, which ends in SetBuiltOperators.
 * Atoms made by MakeAtom are gathered in a vector and installed with SetAtomArray, which replaces
 * what the global array held.
 */
#include "tests/support/operator_fixture.h"

#include <algorithm>
#include <cmath>

namespace kxtest {

void SetBuiltOperators(StructureRecord& rec, const std::vector<IntegerOperator>& ops) {
  // Operators past the record's room of 2 * kMaxOperatorLines are dropped silently, and the counts
  // below give the number stored.
  const int n = static_cast<int>(std::min<size_t>(ops.size(), 2 * kMaxOperatorLines));
  for (int k = 0; k < n; ++k) {
    for (int r = 0; r < 3; ++r) {
      // Stored transposed: the element of row 0, column 1 goes to index 3, not 1.
      for (int c = 0; c < 3; ++c) rec.Rotations[k][c * 3 + r] = ops[k].rotation[r][c];
      rec.Translations[r][k] = ops[k].translation[r];
    }
  }
  rec.BuiltMatrixCount = n;
  rec.BuiltOperatorTotal = n;
  rec.MatricesBuilt = 1;
}

std::vector<IntegerOperator> CubicRotations(bool properOnly) {
  static const int perms[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {1, 0, 2}, {0, 2, 1}, {2, 1, 0}};
  std::vector<IntegerOperator> out;
  for (int p = 0; p < 6; ++p) {
    // The first three permutations are cyclic, so even; the last three swap two axes, so odd.
    const int parity = p < 3 ? 1 : -1;
    for (int signs = 0; signs < 8; ++signs) {
      IntegerOperator op{};
      int det = parity;
      for (int r = 0; r < 3; ++r) {
        // Bit r of `signs` negates row r. With p = 3 and signs = 1 the rows are (0,-1,0), (1,0,0),
        // (0,0,1), and det = -1 * -1 = 1, so the matrix is kept as proper.
        const int s = (signs >> r) & 1 ? -1 : 1;
        det *= s;
        op.rotation[r][perms[p][r]] = s;
      }
      if (!properOnly || det == 1) out.push_back(op);
    }
  }
  return out;
}

std::vector<IntegerOperator> WithTranslations(const std::vector<IntegerOperator>& ops,
                                              const std::vector<std::array<double, 3>>& shifts) {
  std::vector<IntegerOperator> out;
  for (const auto& shift : shifts)
    for (IntegerOperator op : ops) {
      // Sums are not reduced to the cell: 0.5 + 0.5 stays 1.0. The originals are in the result
      // only if `shifts` holds a zero shift.
      for (int r = 0; r < 3; ++r) op.translation[r] += shift[r];
      out.push_back(op);
    }
  return out;
}

std::vector<IntegerOperator> P212121Operators() {
  return {
      {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0.0, 0.0, 0.0}},
      {{{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}, {0.5, 0.0, 0.5}},
      {{{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {0.0, 0.5, 0.5}},
      {{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}, {0.5, 0.5, 0.0}},
  };
}

void SetCellAndSymmetry(StructureRecord& rec, const std::array<double, 6>& cellDegrees,
                        int centring, int centreOption, const std::vector<IntegerOperator>& ops) {
  const double toRad = std::acos(-1.0) / 180.0;
  for (int i = 0; i < 3; ++i) {
    rec.Cell[i] = cellDegrees[i];
    rec.Cell[i + 3] = cellDegrees[i + 3] * toRad;
  }
  rec.LatticeCentring = centring;
  rec.CentreOption = centreOption;
  for (int& flag : rec.NonPeriodic) flag = 0;
  SetBuiltOperators(rec, ops);
}

}  // namespace kxtest

#include <cstdlib>
#include <cstring>

namespace kxtest {

InputAtom MakeAtom(const char* label, double x, double y, double z, int typeNumber) {
  InputAtom atom{};
  atom.Position[0] = x;
  atom.Position[1] = y;
  atom.Position[2] = z;
  atom.TypeNumber = typeNumber;
  atom.OccupantCount = 1;
  atom.OrtepType = -1;
  // The atom starts zeroed and the last byte is never written, so a label cut to fit still ends in
  // a null.
  std::strncpy(atom.Label, label, sizeof atom.Label - 1);
  std::strncpy(atom.Occupants[0].Label, label, sizeof atom.Occupants[0].Label - 1);
  atom.Occupants[0].Occupancy = 1.0;
  atom.Occupants[0].TypeNumber = typeNumber;
  return atom;
}

InputAtom* SetAtomArray(int set, const std::vector<InputAtom>& atoms) {
  // Frees the old array, so pointers to it taken earlier are dead after this call.
  std::free(inat[set]);
  const size_t n = atoms.size();
  // At least one element is asked for, so an empty set does not depend on what calloc returns for
  // size zero.
  inat[set] = static_cast<InputAtom*>(std::calloc(n ? n : 1, sizeof(InputAtom)));
  if (n) std::memcpy(static_cast<void*>(inat[set]), atoms.data(), n * sizeof(InputAtom));
  const int32_t count = static_cast<int32_t>(n);
  if (set == 0) {
    ModelState.InputAtomCount = count;
    ModelState.InputAtomCapacity = count;
  } else if (set == 1) {
    ModelState.TransformedAtomCount = count;
    ModelState.TransformedAtomCapacity = count;
  }
  return inat[set];
}

}  // namespace kxtest
