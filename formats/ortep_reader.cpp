#include "formats/ortep_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/fortran_input.h"
#include "formats/import_framework.h"
#include "formats/text_lines.h"
#include "model/import_build.h"
#include "model/structure.h"

namespace {

constexpr int kUnit = 13;
constexpr int kMaxSymmetryCards = 192;
constexpr double kDegree = 0.01745329252;

bool Failed() {
  std::FILE* file = FortranUnitFile();
  return FortranUnitStatus() > 0 || !file || std::ferror(file);
}

// A number of the file cut to an integer, kept within `low` and `high`.
int32_t CutToInteger(double value, int32_t low, int32_t high) {
  if (!(value >= low)) return low;
  if (value > high) return high;
  return static_cast<int32_t>(value);
}

double Angle(double value, bool cosines) {
  if (!cosines) return value;
  return std::acos(std::clamp(value, -1.0, 1.0)) / kDegree;
}

int32_t Fail(const char* message) {
  kx::Message(message, "Error");
  CloseFortranUnit(kUnit);
  return 0;
}

}  // namespace

int32_t ReadOrtepFile(ReaderContext& context) {
  if (!OpenImportUnit(kUnit, context.file)) return 0;
  ImportHeader& h = context.header;

  std::string title;
  ReadFortranRecord(kUnit, "(A80)", "%S ", &title);
  if (Failed()) return Fail("Error reading ORTEP file");
  kx::CopyToField(h.Title, std::string(TrimWhite(title.substr(0, 79))));

  double cell[6] = {0, 0, 0, 0, 0, 0};
  ReadFortranRecord(kUnit, "(6f9.6)", "%f %f %f %f %f %f ", &cell[0], &cell[1], &cell[2], &cell[3],
                    &cell[4], &cell[5]);
  if (Failed()) return Fail("Error reading ORTEP file");
  const bool cosines = std::fabs(cell[3]) < 1;
  for (int k = 0; k < 3; ++k) {
    h.Cell[k] = cell[k];
    h.Cell[3 + k] = Angle(cell[3 + k], cosines);
  }
  h.CellGiven = 1;

  // Symmetry cards up to the one flagged in column 1. A file that ends
  // among them is no ORTEP file: nothing is kept of it.
  for (int card = 0;; ++card) {
    if (card == kMaxSymmetryCards) {
      kx::Message("Too many symmetry lines", "Error");
      break;
    }
    int flag = 0;
    double row[3][4] = {};
    ReadFortranRecord(kUnit, "(i1,f14.9,3f3.0,2(f15.9,3f3.0))",
                      "%ld %f %f %f %f %f %f %f %f %f %f %f %f ", &flag, &row[0][0], &row[0][1],
                      &row[0][2], &row[0][3], &row[1][0], &row[1][1], &row[1][2], &row[1][3],
                      &row[2][0], &row[2][1], &row[2][2], &row[2][3]);
    if (Failed()) return Fail("Error reading ORTEP file");
    // Each row: the translation, then the three rotation elements.
    double m[3][4];
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] = row[i][j + 1];
      m[i][3] = row[i][0];
    }
    AppendSymmetryMatrix(m);
    h.OperatorsGiven = 1;
    if (flag != 0) break;
  }

  // Room for the atoms at once: two cards each, as many as the rest of the
  // file holds lines (up to a million atoms; past that the room doubles).
  if (!GrowAtomArray(std::max<int32_t>(20, LinesAhead(FortranUnitFile(), 2 << 20) / 2 + 1))) {
    CloseFortranUnit(kUnit);
    return 0;
  }
  for (int32_t number = 1;; ++number) {
    std::string label;
    double dropped[2] = {0, 0};
    double x[3] = {0, 0, 0};
    double code = 0;
    ReadFortranRecord(kUnit, "(a6,3x,5f9.6,f9.0)", "%S %f %f %f %f %f %f ", &label, &dropped[0],
                      &dropped[1], &x[0], &x[1], &x[2], &code);
    bool bad = Failed();
    int flag = 0;
    double t[6] = {0, 0, 0, 0, 0, 0};
    double type = 0;
    if (!bad) {
      ReadFortranRecord(kUnit, "(i1,f8.6,5f9.6,f9.0)", "%ld %f %f %f %f %f %f %f ", &flag, &t[0], &t[1],
                        &t[2], &t[3], &t[4], &t[5], &type);
      bad = Failed();
    }
    if (bad) {
      kx::Message("EOF or other error reading coordinates", "Error");
      break;
    }
    InputAtom atom{};
    atom.OccupantCount = 1;
    atom.Occupants[0].Occupancy = 1.0;
    atom.Occupants[0].AtomNumber = number;
    const std::string name = Squeezed(label, 6);
    kx::CopyToField(atom.Label, name);
    kx::CopyToField(atom.Occupants[0].Label, name);
    // Codes other than 0 and 4 give the coordinates in angstrom.
    const int32_t kind = CutToInteger(1 + code, -1000, 1000);
    for (int k = 0; k < 3; ++k) {
      atom.Position[k] = x[k];
      if (kind != 1 && kind != 5 && h.Cell[k] != 0) atom.Position[k] = x[k] / h.Cell[k];
    }
    // An ORTEP type outside the program's forms is no temperature factor.
    const int32_t ortep = CutToInteger(type, -1, 11);
    atom.OrtepType = ortep <= 10 ? ortep : -1;
    std::copy(t, t + 6, atom.Aniso);
    // The isotropic forms (B, mu and U) keep their value as the isotropic one.
    if (atom.OrtepType == 6 || atom.OrtepType == 7 || atom.OrtepType == 10) atom.IsoValue = t[0];
    // Room doubles as the atoms come, so that a long list is not copied
    // twenty atoms at a time.
    if (ModelState.InputAtomCount >= ModelState.InputAtomCapacity &&
        !GrowAtomArray(std::max(2 * ModelState.InputAtomCapacity, 20)))
      break;
    if (!AddImportedAtom(atom, atom.Label, atom.Occupants[0].Element)) break;
    if (flag != 0) break;
  }
  CloseFortranUnit(kUnit);
  context.forceOperators = true;
  return 1;
}

int32_t ImportOrtepFile(const char* fileName) {
  ReaderSteps steps;
  steps.Code = kImportOrtep;
  steps.OpenFailureCaption = "Error";
  return RunReaderProtocol(steps, fileName, ReadOrtepFile);
}
