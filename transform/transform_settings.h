// The settings of a cell transformation as the "Transform" dialog edits
// them, the table of standard matrices, and the steps of the dialog's
// buttons that change the stored settings at once.
#pragma once

#include <string>

struct StandardMatrix {
  const char* Label;      // the entry of the "Standard Matrices:" choice
  const char* Question;   // the name the confirmation question shows
  double Rows[3][3];      // a, b, c (new) in terms of a, b, c (old)
};

constexpr int kStandardMatrixCount = 17;
extern const StandardMatrix StandardMatrixTable[kStandardMatrixCount];

// One copy of every stored setting.
struct TransformValues {
  double Matrix[3][3] = {};
  double PreSymmetryShift[3] = {};
  double PreMatrixShift[3] = {};
  double PostMatrixShift[3] = {};
  double Tolerance = 0.4;
  int ApplyTo = 2;              // 0 translation only, 1 input atoms only, 2 full unit cells
  bool SymmetryOnVectors = false;
  int NewCellSymmetry = 0;      // the stored choice + 1
  double FindsymTolerance = 2e-5;
  int HklColumns[3] = {1, 2, 3};
  int Decimals = 6;
  int StandardMatrixIndex = -1;
};

// The stored settings (ModelState), with no standard matrix chosen.
TransformValues LoadTransformValues();
// Stores `values` in ModelState: a column of 0 (or outside 1..20) says
// "Invalid column(s) for indices - reset to 1 2 3" and stores 1 2 3; the
// number formats follow the decimals. A new-cell choice of -1 (none) gives a
// record 1 without symmetry of its own the texts of P1 and its one line.
void StoreTransformValues(const TransformValues& values);

// "Symmetry - Space group: %s", "Symmetry - Custom: %s" or "" for record 1.
std::string NewCellSymmetryLine();

// The number formats of `decimals` digits: "%<d+4>.<d>f" and " %<d+4>.<d>f".
std::string NumberFormatOf(int decimals);

// The question of each button.
std::string StandardMatrixQuestion(int index);
constexpr const char* kClearTransformQuestion =
    "Do you want to clear the conversion matrix and translations and reset the new symmetry to the old?";
constexpr const char* kInvertMatrixQuestion = "Do you want to invert the transformation matrix?";
constexpr const char* kSingularMatrixMessage =
    "Transformation matrix is singular - it cannot be inverted";

// Writes standard matrix `index` into the stored matrix.
void ApplyStandardMatrix(int index);
// Record 1 becomes a copy of record 0; the matrix the unit matrix and the
// three translations zero.
void ClearTransformation();
// Replaces the stored matrix by its inverse; a singular matrix is kept and
// the user told. False then.
bool InvertStoredMatrix();
