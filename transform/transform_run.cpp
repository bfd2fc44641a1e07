/*
 * Carries out the stored transformation and writes its listing. RunTransformation inverts the
 * stored matrix, keeps the inverse and the listing path in TransformState, then picks a mode by
 * ModelState.ApplyTo. The two modes defined here read the input atoms from inat[0] and fill a
 * newly allocated inat[1]. TransformInputAtoms takes coordinates through TransformState.Inverse,
 * so that inverse must already belong to the current matrix when it is called. Cell angles are
 * radians in the records and become degrees when printed.
 */
#include "transform/transform_run.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/base/matrix.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "model/cell_metric.h"
#include "model/record_arrays.h"
#include "model/structure.h"
#include "model/temperature_factors.h"
#include "platform/file_type.h"
#include "transform/full_cell.h"
#include "transform/transform_settings.h"

TransformWork TransformState;

namespace {

constexpr const char* kOpenFailed = "Output file open failed - be sure directory is not write-protected";

double Rad() { return ProgramState.MathConstants.DegToRad; }

}  // namespace

void WriteTransformHeader(std::FILE* f) {
  std::string timeText, dateText;
  kx::FormatDateTimeOf(TransformListingClock()(), timeText, dateText);
  std::fprintf(f, "%s %s  Date: %12s  Time: %12s", ProgramState.ProductIdentity[kVersionText].c_str(),
               ProgramState.ProductIdentity[kDateText].c_str(), dateText.c_str(), timeText.c_str());
  std::fprintf(f, "\nFile: %s\n", FieldText(ProgramState.DataFileName).c_str());
}

void WriteTransformCell(std::FILE* f, const double (&c)[6]) {
  std::fprintf(f, " a = %f, b = %f, c = %f\n alpha = %f, beta = %f, gamma = %f\n", c[0], c[1], c[2],
               c[3] / Rad(), c[4] / Rad(), c[5] / Rad());
}

void WriteTransformSymmetry(std::FILE* f, const StructureRecord& s, const char* which) {
  if (s.SymmetryOption == 1)
    std::fprintf(f, " %s Symmetry - Space group: %s\n", which, FieldText(s.HMSymbol).c_str());
  else if (s.SymmetryOption == 4)
    std::fprintf(f, " %s Symmetry - Custom: %s\n", which, FieldText(s.HMSymbol).c_str());
}

namespace {

void WriteTableHead(std::FILE* f, const char* title) {
  std::fprintf(f, "\n %s\n                  Type               Coordinates ", title);
  std::fprintf(f, "\n\n");
}

void WriteAtomStart(std::FILE* f, int number, const InputAtom& a) {
  std::fprintf(f, "    %4d  %6.6s  %4d", number, a.Label, a.TypeNumber);
  std::fprintf(f, "  ");
}

// The transformed atoms' array afresh, through the model's allocator.
bool NewTransformedArray(int capacity) {
  // The old array goes first, so after a failure the earlier transformed atoms are gone and
  // inat[1] is null with count and capacity 0. The allocator has to return blocks that std::free
  // accepts.
  std::free(inat[1]);
  // At least one record is requested even for a capacity of 0, so a null result means failure and
  // not an empty model.
  const std::size_t bytes = static_cast<std::size_t>(capacity > 0 ? capacity : 1) * sizeof(InputAtom);
  inat[1] = static_cast<InputAtom*>(kx::MalgenAllocator ? kx::MalgenAllocator(bytes) : nullptr);
  if (inat[1]) std::memset(static_cast<void*>(inat[1]), 0, bytes);
  // The count stays 0 until the caller has filled the records and sets it.
  ModelState.TransformedAtomCount = 0;
  ModelState.TransformedAtomCapacity = inat[1] ? capacity : 0;
  return inat[1] != nullptr;
}

int InputCount() { return inat[0] ? ModelState.InputAtomCount : 0; }

// A negative form counts as not anisotropic, so such an atom passes through with its terms
// unchanged.
bool IsAniso(int form) { return form >= 0 && form != kIsoB && form != kIsoMu && form != kIsoU; }

void CopyReciprocal(StructureRecord& s) {
  const ReciprocalCellResult r = ReciprocalCell(s.Cell);
  for (int k = 0; k < 12; ++k) s.ReciprocalCell[k] = r.cell[k];
}

// B' = transpose(Q) B Q of the symmetric beta tensor (terms 11 22 33 12 13 23).
void TransformBeta(const double (&q)[3][3], const double (&in)[6], double (&out)[6]) {
  // The six terms are spread into a full symmetric matrix before anything is written. With Q =
  // diag(0.5, 1, 1), a doubled a axis, term 11 is multiplied by 0.25 and term 12 by 0.5.
  const double b[3][3] = {{in[0], in[3], in[4]}, {in[3], in[1], in[5]}, {in[4], in[5], in[2]}};
  double r[3][3] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l) r[i][j] += q[k][i] * b[k][l] * q[l][j];
  out[0] = r[0][0];
  out[1] = r[1][1];
  out[2] = r[2][2];
  out[3] = r[0][1];
  out[4] = r[0][2];
  out[5] = r[1][2];
}

}  // namespace

std::function<std::tm()>& TransformListingClock() {
  static std::function<std::tm()> clock = [] {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
  };
  return clock;
}

// The window is one cell wide but starts just below 0, so values a rounding error under 1 join
// those at 0: 1.25 gives 0.25, -0.3 gives 0.7, and 0.999995 gives -0.000005, which is kept.
double ReduceIntoCell(double x) {
  // Infinity or NaN would come out of the steps below as NaN; such a coordinate becomes 0 instead.
  if (!std::isfinite(x)) return 0.0;
  // Far from the cell the whole cells go at once; the loops end the same.
  if (std::fabs(x) > 4.0) x -= std::floor(x);
  while (x < -1e-5) x += 1.0;
  while (x >= 0.99999) x -= 1.0;
  return x;
}

void TransformedCell(const double (&cell)[6], const double (&m)[3][3], double (&out)[6]) {
  const double a = cell[0], b = cell[1], c = cell[2];
  const double ca = std::cos(cell[3]), cb = std::cos(cell[4]), cg = std::cos(cell[5]);
  const double sa = std::sin(cell[3]);
  // The root is the cell volume divided by abc. Rounding can push a nearly flat cell slightly
  // below zero, and fmax keeps the square root from giving NaN.
  const double root = std::sqrt(std::fmax(0.0, 1 + 2 * ca * cb * cg - ca * ca - cb * cb - cg * cg));
  // The rows are the old axes in Cartesian form, c along z and b in the yz plane. Multiplying by
  // the matrix gives the new axes, whose dot products yield lengths and angles. A cubic cell of 10
  // with the C -> P matrix gives a = b = 7.071, c = 10 and gamma 90 degrees. The old alpha must
  // not be 0, as its sine is a divisor.
  const double old[3][3] = {{a * root / sa, a * (cg - ca * cb) / sa, a * cb}, {0, b * sa, b * ca}, {0, 0, c}};
  double e[3][3] = {};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k)
      for (int x = 0; x < 3; ++x) e[i][x] += m[i][k] * old[k][x];
  auto dot = [&](int i, int j) { return e[i][0] * e[j][0] + e[i][1] * e[j][1] + e[i][2] * e[j][2]; };
  for (int i = 0; i < 3; ++i) out[i] = std::sqrt(dot(i, i));
  out[3] = std::acos(dot(1, 2) / (out[1] * out[2]));
  out[4] = std::acos(dot(0, 2) / (out[0] * out[2]));
  out[5] = std::acos(dot(0, 1) / (out[0] * out[1]));
}

void TranslateInputAtoms(const std::string& listingPath) {
  const int n = InputCount();
  if (!NewTransformedArray(n + 50)) {
    kx::Message("New cell memory allocation failed", "Message");
    return;
  }
  for (int i = 0; i < n; ++i) {
    // The whole record is copied, so label, type and temperature factors carry over and just the
    // position changes. A coordinate of 0.9 shifted by 0.25 makes 1.15 and is stored as 0.15.
    inat[1][i] = inat[0][i];
    for (int k = 0; k < 3; ++k)
      inat[1][i].Position[k] = ReduceIntoCell(inat[1][i].Position[k] + ModelState.PreSymmetryShift[k]);
  }
  // Set before the file is opened, so the translated atoms remain usable when the listing cannot
  // be written.
  ModelState.TransformedAtomCount = n;
  std::FILE* f = std::fopen(listingPath.c_str(), "w");
  if (!f) {
    kx::Message(kOpenFailed, "Message");
    return;
  }
  WriteTransformHeader(f);
  std::fprintf(f, "\nTranslation only\n");
  WriteTableHead(f, "Translated Input Atoms (crystal coordinates)");
  for (int i = 0; i < n; ++i) {
    WriteAtomStart(f, i + 1, inat[1][i]);
    for (int k = 0; k < 3; ++k) std::fprintf(f, "% 9.5f", inat[1][i].Position[k]);
    std::fprintf(f, "\n");
  }
  std::fclose(f);
}

void TransformInputAtoms(const std::string& listingPath) {
  StructureRecord& s0 = Structures[0];
  StructureRecord& s1 = Structures[1];
  for (int k = 0; k < 3; ++k) s0.NonPeriodic[k] = s1.NonPeriodic[k] = 0;
  ModelState.ListUnitCell = 1;
  ModelState.CurrentSet = 0;
  const int n = InputCount();
  if (!NewTransformedArray(n + 10)) {
    kx::Message("New input (inat[1]) memory allocation failed", "Message");
    return;
  }
  // Zeros are replaced in record 0 itself: a length becomes 1 and an angle 90 degrees. An atom set
  // without a cell then has a unit cube, and TransformedCell does not divide by sin(0).
  for (int k = 0; k < 3; ++k) {
    if (s0.Cell[k] == 0.0) s0.Cell[k] = 1.0;
    if (s0.Cell[3 + k] == 0.0) s0.Cell[3 + k] = 90 * Rad();
  }
  std::FILE* f = std::fopen(listingPath.c_str(), "w");
  if (!f) {
    kx::Message(kOpenFailed, "Message");
    return;
  }
  // The stream is shared through ModelState while it is open; the pointer is cleared after fclose
  // so that nobody finds a closed file there.
  ModelState.ListingFile = f;
  const double oldVolume = CellVolume(s0, inat[0], n);
  WriteTransformHeader(f);
  std::fprintf(f, "\nTransforming input atoms only\n");
  std::fprintf(f, "\n Old unit cell parameters:\n\n");
  WriteTransformCell(f, s0.Cell);
  std::fprintf(f, " volume = %f\n", oldVolume);
  WriteTransformSymmetry(f, s0, "Old");
  const double* p = ModelState.PreMatrixShift;
  const double* t = ModelState.PostMatrixShift;
  std::fprintf(f, "\n Pre-matrix translations: %8.3f  %8.3f  %8.3f\n", p[0], p[1], p[2]);
  std::fprintf(f, "\n Conversion matrix:\n\n");
  for (const auto& row : ModelState.TransformMatrix)
    std::fprintf(f, " %8.3f  %8.3f  %8.3f\n", row[0], row[1], row[2]);
  std::fprintf(f, "\n Post-matrix translations: %8.3f  %8.3f  %8.3f\n", t[0], t[1], t[2]);

  TransformedCell(s0.Cell, ModelState.TransformMatrix, s1.Cell);
  const double newVolume = CellVolume(s1, nullptr, 0);
  std::fprintf(f, "\n New unit cell parameters:\n\n");
  WriteTransformCell(f, s1.Cell);
  // The ratio is the absolute determinant of the matrix, 0.5 for C -> P for example. An old volume
  // of 0 prints a ratio of 0 instead of dividing.
  std::fprintf(f, " volume = %f, vol. ratio = %6.2f\n", newVolume,
               oldVolume != 0.0 ? newVolume / oldVolume : 0.0);
  WriteTransformSymmetry(f, s1, "New");

  // The input cell may have been edited in the panel since it was last used.
  CopyReciprocal(s0);
  // Both reciprocal cells must be current before the loop: record 0's serves the conversion to
  // beta, record 1's the conversion back.
  CopyReciprocal(s1);
  ModelState.CurrentSet = 1;
  const double (&q)[3][3] = TransformState.Inverse;
  for (int i = 0; i < n; ++i) {
    const InputAtom& from = inat[0][i];
    InputAtom& to = inat[1][i];
    to = from;
    for (int j = 0; j < 3; ++j) {
      double x = 0.0;
      // Axes change by M, so coordinates change by its inverse as a row vector: x' = (x + p) Q +
      // t. With the a axis doubled, x = 0.6 and p = 0.2 give (0.6 + 0.2) * 0.5 = 0.4 before t is
      // added.
      for (int k = 0; k < 3; ++k) x += (from.Position[k] + p[k]) * q[k][j];
      to.Position[j] = ReduceIntoCell(x + t[j]);
    }
    // Isotropic factors do not depend on the choice of axes and stay as copied. The others go
    // through beta form, the one TransformBeta handles, and then back to the atom's own form.
    if (IsAniso(from.OrtepType)) {
      const ConvertedTempFactor beta =
          ConvertTempFactor(from, kAnisoBeta, ModelState.ExportOptions, s0.ReciprocalCell);
      double terms[6];
      TransformBeta(q, beta.aniso, terms);
      // A separate copy carries the beta form, so the record in inat[1] does not change type
      // before the way back has succeeded.
      InputAtom inBeta = to;
      inBeta.OrtepType = kAnisoBeta;
      std::memcpy(inBeta.Aniso, terms, sizeof terms);
      const ConvertedTempFactor back =
          ConvertTempFactor(inBeta, from.OrtepType, ModelState.ExportOptions, s1.ReciprocalCell);
      std::memcpy(to.Aniso, back.aniso, sizeof to.Aniso);
      // A negative type from the conversion is not stored; the atom keeps the form it came with.
      to.OrtepType = back.type >= 0 ? back.type : from.OrtepType;
    }
  }
  ModelState.TransformedAtomCount = n;

  WriteTableHead(f, "Symmetry-unique atoms in new unit cell (crystal coordinates)");
  for (int i = 0; i < n; ++i) {
    WriteAtomStart(f, i + 1, inat[1][i]);
    // NumberFormat serves directly as the printf format, so it must hold exactly one conversion
    // for a double, as NumberFormatOf builds it.
    for (int k = 0; k < 3; ++k) std::fprintf(f, ModelState.NumberFormat, inat[1][i].Position[k]);
    std::fprintf(f, "\n");
  }
  std::fclose(f);
  ModelState.ListingFile = nullptr;
}

bool RunTransformation(const std::function<void(const std::string&)>& fullUnitCells) {
  double q[3][3];
  std::memcpy(q, ModelState.TransformMatrix, sizeof q);
  // Done on a copy and before anything else, so a singular matrix leaves the stored matrix, the
  // previous inverse and the listing path untouched.
  if (!Invert3x3(q)) {
    kx::Message(kSingularMatrixMessage, "Message");
    return false;
  }
  std::memcpy(TransformState.Inverse, q, sizeof q);
  std::memcpy(TransformState.InverseCopy, q, sizeof q);
  TransformState.TransformListingPath = ReplaceExtension(FieldText(ProgramState.DataFilePath), ".kxd");
  const std::string& path = TransformState.TransformListingPath;
  // Any value other than 0 and 1 selects the full unit cells.
  if (ModelState.ApplyTo == 0)
    TranslateInputAtoms(path);
  else if (ModelState.ApplyTo == 1)
    TransformInputAtoms(path);
  else if (fullUnitCells)
    fullUnitCells(path);
  else
    TransformUnitCellAtoms(path);
  SetFileTypeCreator(0, "TEXT", "KLVX", path.c_str());
  // True means that a mode was started. The modes here return nothing and report a failed
  // allocation or file by message.
  return true;
}
