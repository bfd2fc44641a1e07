/*
 * Moves the transformation settings between ModelState and the separate TransformValues copy that
 * a dialog edits, and holds the table of standard matrices. An edit loads the values, changes the
 * copy and stores it back; storing also checks the index columns, rebuilds the number formats and
 * may give record 1 the P1 symmetry. ApplyStandardMatrix, ClearTransformation and
 * InvertStoredMatrix change ModelState directly. A copy loaded before one of them is then out of
 * date, and storing it would undo their work.
 */
#include "transform/transform_settings.h"

#include <cstdio>
#include <cstring>

#include "app/base/matrix.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "model/structure.h"

namespace {

// The thirds are rounded, so the product of the two Rhomb and Hex matrices is the unit matrix to
// about 1e-12, not exactly.
constexpr double k13 = 0.333333333333;
constexpr double k23 = 0.6666666666667;

}  // namespace

// The position in the table is the index that StandardMatrixQuestion and ApplyStandardMatrix take,
// so the order must match the choice list. The determinant gives the volume ratio: 3 for Rhomb ->
// Hex, 0.5 for I -> P, 0.25 for F -> P.
const StandardMatrix StandardMatrixTable[kStandardMatrixCount] = {
    {"Unit matrix", "Unit matrix    ", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {"Rhomb -> Hex", "Rhomb -> Hex   ", {{1, -1, 0}, {0, 1, -1}, {1, 1, 1}}},
    {"Hex -> Rhomb", "Hex -> Rhomb   ", {{k23, k13, k13}, {-k13, k13, k13}, {-k13, -k23, k13}}},
    {"M - 1st ->2nd", "M - 1st -> 2nd ", {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}},
    {"M - 2nd ->1st", "M - 2nd -> 1st ", {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
    {"C -> I / I -> C", "C -> I / I -> C", {{1, 0, 1}, {0, 1, 0}, {0, 0, 1}}},
    {"A -> I / I -> A", "A -> I / I-> A ", {{-1, 0, 0}, {0, -1, 0}, {1, 0, 1}}},
    {"F -> P", "F -> P         ", {{0, 0.5, 0.5}, {0.5, 0, 0.5}, {0.5, 0.5, 0}}},
    {"I -> P", "I -> P         ", {{-0.5, 0.5, 0.5}, {0.5, -0.5, 0.5}, {0.5, 0.5, -0.5}}},
    {"A -> P", "A -> P         ", {{1, 0, 0}, {0, 0.5, 0.5}, {0, -0.5, 0.5}}},
    {"B -> P", "B -> P         ", {{0.5, 0, 0.5}, {0, 1, 0}, {-0.5, 0, 0.5}}},
    {"C -> P", "C -> P         ", {{0.5, 0.5, 0}, {-0.5, 0.5, 0}, {0, 0, 1}}},
    {"abc -> ac-b", "abc -> ac-b    ", {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
    {"abc -> bca", "abc -> bca     ", {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}},
    {"abc -> ba-c", "abc -> ba-c    ", {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}},
    {"abc -> cab", "abc -> cab     ", {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
    {"abc -> cb-a", "abc -> cb-a    ", {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}}},
};

TransformValues LoadTransformValues() {
  TransformValues v;
  const ModelStateRecord& m = ModelState;
  std::memcpy(v.Matrix, m.TransformMatrix, sizeof v.Matrix);
  std::memcpy(v.PreSymmetryShift, m.PreSymmetryShift, sizeof v.PreSymmetryShift);
  std::memcpy(v.PreMatrixShift, m.PreMatrixShift, sizeof v.PreMatrixShift);
  std::memcpy(v.PostMatrixShift, m.PostMatrixShift, sizeof v.PostMatrixShift);
  v.Tolerance = m.TransformTolerance;
  v.ApplyTo = m.ApplyTo;
  v.SymmetryOnVectors = m.SymmetryOnVectors != 0;
  // The stored choice starts at -1 for none; adding 1 makes it start at 0, and
  // StoreTransformValues takes the 1 off again.
  v.NewCellSymmetry = m.NewCellSymmetry + 1;
  v.FindsymTolerance = m.FindsymTolerance;
  for (int k = 0; k < 3; ++k) v.HklColumns[k] = m.HklColumns[k];
  v.Decimals = m.Decimals;
  v.StandardMatrixIndex = -1;
  return v;
}

std::string NumberFormatOf(int decimals) {
  char text[32];
  // Six decimals give "%10.6f". The width leaves three places for sign and whole digits, so
  // -12.345678 just fills it; larger numbers print wider and are not cut.
  std::snprintf(text, sizeof text, "%%%d.%df", decimals + 4, decimals);
  return text;
}

void StoreTransformValues(const TransformValues& v) {
  ModelStateRecord& m = ModelState;
  std::memcpy(m.TransformMatrix, v.Matrix, sizeof v.Matrix);
  std::memcpy(m.PreSymmetryShift, v.PreSymmetryShift, sizeof v.PreSymmetryShift);
  std::memcpy(m.PreMatrixShift, v.PreMatrixShift, sizeof v.PreMatrixShift);
  std::memcpy(m.PostMatrixShift, v.PostMatrixShift, sizeof v.PostMatrixShift);
  m.TransformTolerance = v.Tolerance;
  m.ApplyTo = v.ApplyTo;
  m.SymmetryOnVectors = v.SymmetryOnVectors ? 1 : 0;
  m.FindsymTolerance = v.FindsymTolerance;
  bool valid = true;
  // One column out of range resets all three: 4, 5, 0 is stored as 1, 2, 3, not as 4, 5, 3.
  for (int k = 0; k < 3; ++k) {
    m.HklColumns[k] = v.HklColumns[k];
    if (v.HklColumns[k] < 1 || v.HklColumns[k] > 20) valid = false;
  }
  if (!valid) {
    kx::Message("Invalid column(s) for indices - reset to 1 2 3", "Message");
    for (int k = 0; k < 3; ++k) m.HklColumns[k] = k + 1;
  }
  m.Decimals = v.Decimals;
  // Both formats derive from Decimals and must change with it. The spaced one keeps neighbouring
  // numbers apart even when a value fills its width.
  kx::CopyToField(m.NumberFormat, NumberFormatOf(v.Decimals));
  kx::CopyToField(m.SpacedNumberFormat, " " + NumberFormatOf(v.Decimals));
  m.NewCellSymmetry = v.NewCellSymmetry - 1;
  if (m.NewCellSymmetry == -1) {
    StructureRecord& s = Structures[1];
    // The P1 texts name record 1's symmetry only where it has none of its
    // own; a group given with "Transformed Cell Symmetry" keeps its symbols.
    if (s.SymmetryOption != 1 && s.SymmetryOption != 4 && s.SymmetryOption != 11) {
      kx::CopyToField(s.HMSymbol, "P1");
      kx::CopyToField(s.HallSymbol, "P 1");
      kx::CopyToField(s.NumberText, "1");
      // Clearing every line first leaves no operator of an earlier group behind the single P1
      // line, in agreement with the LineCount of 1.
      std::memset(s.OperatorLines, 0, sizeof s.OperatorLines);
      kx::CopyToField(s.OperatorLines[0], "X,Y,Z;");
      s.LineCount = 1;
      s.ITNumber = 1;
      // With option 1 the record now has symmetry of its own, so the next store leaves it alone
      // and NewCellSymmetryLine reports the space group P1.
      s.SymmetryOption = 1;
      s.MatricesBuilt = 0;
    }
  }
}

std::string NewCellSymmetryLine() {
  const StructureRecord& s = Structures[1];
  if (s.SymmetryOption == 1) return "Symmetry - Space group: " + FieldText(s.HMSymbol);
  if (s.SymmetryOption == 4) return "Symmetry - Custom: " + FieldText(s.HMSymbol);
  return "";
}

std::string StandardMatrixQuestion(int index) {
  // An index of -1, meaning no standard matrix chosen, gives no question; ApplyStandardMatrix
  // ignores the same range.
  if (index < 0 || index >= kStandardMatrixCount) return "";
  return std::string("Do you want to replace the current matrix with ") +
         StandardMatrixTable[index].Question + " ?";
}

void ApplyStandardMatrix(int index) {
  if (index < 0 || index >= kStandardMatrixCount) return;
  std::memcpy(ModelState.TransformMatrix, StandardMatrixTable[index].Rows,
              sizeof ModelState.TransformMatrix);
}

void ClearTransformation() {
  // The whole record is copied, cell as well as symmetry. Settings such as the mode, the
  // tolerances and the decimals keep their values.
  Structures[1] = Structures[0];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) ModelState.TransformMatrix[i][j] = i == j ? 1.0 : 0.0;
    ModelState.PreSymmetryShift[i] = 0.0;
    ModelState.PreMatrixShift[i] = 0.0;
    ModelState.PostMatrixShift[i] = 0.0;
  }
}

bool InvertStoredMatrix() {
  double m[3][3];
  // The inversion runs on a copy that is written back after success. The translations are not
  // inverted with the matrix.
  std::memcpy(m, ModelState.TransformMatrix, sizeof m);
  if (!Invert3x3(m)) {
    kx::Message(kSingularMatrixMessage, "Message");
    return false;
  }
  std::memcpy(ModelState.TransformMatrix, m, sizeof m);
  return true;
}
