#include "model/import_build.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/alerts.h"
#include "app/program_state.h"
#include "app/text_utils.h"
#include "app/user_seam.h"
#include "model/cell_metric.h"
#include "model/elements.h"
#include "model/structure_ops.h"

ScaleMatrixRecord ScaleMatrix;

namespace {

constexpr int kMaxKeywords = 100;
constexpr double kDefaultPositionTolerance = 0.0005;

void Note(const std::string& text) { kx::Message(text, "Message"); }

// The text of a fixed field, which need not be terminated.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

int32_t OperatorLineLimit() {
  const int32_t limit = ModelState.MaxOperatorLines;
  return limit > 0 && limit <= kMaxOperatorLines ? limit : kMaxOperatorLines;
}

double PositionTolerance() {
  const double p = ProgramState.MathConstants.PositionTolerance;
  return p > 0.0 ? p : kDefaultPositionTolerance;
}

}  // namespace

// --- add steps -------------------------------------------------------------

int32_t AddImportedAtom(InputAtom atom, const char* labelText, const char* typeText) {
  if (ModelState.InputAtomCount >= ModelState.InputAtomCapacity || !inat[0]) {
    void* grown = malgen(inat[0], sizeof(InputAtom), ModelState.InputAtomCapacity,
                         ModelState.InputAtomCapacity + 20);
    if (!grown) {
      Note("New allocation for input atoms failed");
      return 0;
    }
    inat[0] = static_cast<InputAtom*>(grown);
  }

  SiteOccupant& first = atom.Occupants[0];
  const bool noElement = strnlen(first.Element, sizeof first.Element) == 0;
  if (atom.TypeNumber <= 0 || noElement) {
    int32_t z = ElementNumberFromSymbol(labelText ? labelText : "");
    if (ProgramState.DataSets.AtomTypeSource == 1 && typeText && *typeText)
      z = ElementNumberFromSymbol(typeText);
    if (atom.TypeNumber <= 0) atom.TypeNumber = z;
    // The symbol the lookup matched last: an earlier atom's when this lookup
    // found nothing.
    if (noElement) kx::CopyToField(first.Element, FieldText(ModelState.LastElementSymbol));
  }
  first.TypeNumber = atom.TypeNumber;

  ModelState.InputAtomCount += 1;
  first.AtomNumber = ModelState.InputAtomCount;
  inat[0][ModelState.InputAtomCount - 1] = atom;
  return 1;
}

int32_t GrowAtomArray(int32_t wanted) {
  void* grown = malgen(inat[0], sizeof(InputAtom), ModelState.InputAtomCapacity, wanted);
  if (!grown) {
    Note("New allocation for input atoms failed");
    return 0;
  }
  inat[0] = static_cast<InputAtom*>(grown);
  return 1;
}

void AddSymmetryLine(const char* text) {
  StructureRecord& s = Structures[0];
  if (s.LineCount < 0) s.LineCount = 0;
  if (s.LineCount >= OperatorLineLimit()) {
    // One message per import: a file with thousands of lines must not bring
    // up thousands of boxes.
    if (!ModelState.OperatorLinesDropped) Note("More than 192 symmetry lines");
    ModelState.OperatorLinesDropped = 1;
    return;
  }
  kx::CopyToField(s.OperatorLines[s.LineCount], text ? text : "");
  s.LineCount += 1;
}

void AppendSymmetryMatrix(const double m[3][4]) {
  struct Fraction {
    double value;
    const char* text;
  };
  static const Fraction kFractions[] = {
      {0.5, "1/2"},  {0.33333333333333, "1/3"},  {0.666666666666667, "2/3"}, {0.25, "1/4"},
      {0.75, "3/4"}, {0.1666666666667, "1/6"}, {0.8333333333333, "5/6"}};
  static const char* const kPlus[3] = {"+X", "+Y", "+Z"};
  static const char* const kMinus[3] = {"-X", "-Y", "-Z"};

  std::string line;
  for (int row = 0; row < 3; ++row) {
    // A translation is a fraction of the cell edge: whole cells are dropped,
    // so -1/2 is kept as 1/2 and 5/4 as 1/4.
    double t = m[row][3];
    if (std::isfinite(t)) t -= std::floor(t);
    for (const Fraction& f : kFractions) {
      if (std::fabs(t - f.value) < 0.01) {
        line += f.text;
        break;
      }
    }
    for (int column = 0; column < 3; ++column) {
      if (m[row][column] == 1.0) line += kPlus[column];
      if (m[row][column] == -1.0) line += kMinus[column];
    }
    line += row < 2 ? "," : "; ";
  }
  AddSymmetryLine(line.c_str());
}

int32_t AddDataSetLabel(const char* name, int32_t index) {
  int32_t limit = ModelState.MaxDataSets;
  if (limit <= 0 || limit > kMaxDataSets) limit = kMaxDataSets;
  if (index < 1 || index > limit) {
    Note("More than 100 data sets: remainder ignored");
    return 0;
  }
  kx::CopyToField(ProgramState.DataSets.Names[index], name ? name : "");
  ProgramState.DataSets.LastIndex = index;
  return 1;
}

void SetAnisotropicFactors(AnisoRow row) {
  const std::string label = FieldText(row.Label);
  InputAtom* atoms = inat[0];
  const int32_t count = atoms ? ModelState.InputAtomCount : 0;
  InputAtom* found = nullptr;
  if (!row.MatchByKey) {
    for (int32_t i = 0; i < count && !found; ++i)
      if (FieldText(atoms[i].Label) == label) found = &atoms[i];
  } else {
    // Labels of these files are cut differently in the atom and the
    // anisotropic lists; the key tells atoms of equal beginnings apart.
    for (std::size_t n : {std::size_t{2}, std::size_t{1}}) {
      for (int32_t i = 0; i < count && !found; ++i) {
        const std::string own = FieldText(atoms[i].Label);
        if (own.compare(0, n, label, 0, n) == 0 && atoms[i].CellMultiplicity == row.Key)
          found = &atoms[i];
      }
      if (found) break;
    }
  }
  if (!found) {
    Note("Temperature factor atom label not identified");
    return;
  }
  found->OrtepType = row.OrtepType;
  if (row.OrtepType == 7 || row.OrtepType == 10) found->IsoValue = row.Terms[0];
  for (int i = 0; i < 6; ++i) found->Aniso[i] = row.Terms[i];
}

void SetAtomVector(int32_t flag, double x, double y, double z, double length,
                   int32_t vectorFlag, int32_t index) {
  if (!inat[0] || index < 0 || index >= ModelState.InputAtomCount) {
    WarnLimitReached(ModelState.InputAtomCount, "atom vectors");
    return;
  }
  InputAtom& atom = inat[0][index];
  atom.VectorFlag = vectorFlag;
  if (flag) {
    atom.Vector[0] = x;
    atom.Vector[1] = y;
    atom.Vector[2] = z;
    atom.VectorLength = length;
  }
}

void ComputeVectorLengths() {
  MetricTensor();
  if (!inat[0]) return;
  for (int32_t i = 0; i < ModelState.InputAtomCount; ++i) {
    InputAtom& atom = inat[0][i];
    const double s = BilinearForm(atom.Vector, ModelState.MetricTensor, atom.Vector);
    atom.VectorLength = std::fabs(s) > 2e-4 ? std::sqrt(s) : s;
  }
}

void FillConstrainedCell(ImportHeader& header) {
  double* c = header.Cell;
  switch (header.CrystalSystem) {
    case 2:
      header.UniqueAxis = 0;
      if (std::fabs(c[3] - 90.0) > 1e-4) {
        c[4] = c[3];
        c[3] = 90.0;
        header.UniqueAxis = 1;
      } else if (std::fabs(c[5] - 90.0) > 1e-4) {
        c[4] = c[5];
        c[5] = 90.0;
        header.UniqueAxis = 2;
      }
      break;
    case 4:
      if (header.RhombohedralCode) {
        c[1] = c[2] = c[0];
        c[4] = c[5] = c[3];
      } else {
        c[1] = c[0];
        c[5] = 120.0;
      }
      break;
    case 5:
      c[1] = c[0];
      break;
    case 6:
      c[1] = c[0];
      c[5] = 120.0;
      break;
    case 7:
      c[1] = c[2] = c[0];
      break;
    default:
      break;
  }
}

int32_t IsKnownKeyword(const char* word) {
  if (!word) return 0;
  int32_t count = ModelState.InstructionKeywordCount;
  if (count > kMaxKeywords) count = kMaxKeywords;
  for (int32_t i = 0; i < count; ++i)
    if (CompareNoCaseN(word, ModelState.InstructionKeywords[i], 4) == 0) return 1;
  return 0;
}

void AddKeyword(const char* word) {
  int32_t& count = ModelState.InstructionKeywordCount;
  if (count < 0) count = 0;
  if (count >= kMaxKeywords) {
    WarnLimitReached(kMaxKeywords, "instruction keywords");
    return;
  }
  kx::CopyToField(ModelState.InstructionKeywords[count], word ? word : "");
  count += 1;
}

void MarkMoleculeImport() { MoleculeImportFlag = 1; }

int32_t AllocConnectivity(int32_t) { return 0; }
void AddConnection(int32_t, int32_t, int32_t) {}
void AddCrystalFace(double, double, double, double) {}
int32_t WantConnectivity() { return 0; }
void AddResidueInfo(const char*, int32_t, int32_t) {}

// --- building the structure ------------------------------------------------

int32_t LatticeCodeFromLetter(const char* text) {
  switch (text ? text[0] : '\0') {
    case 'P': return 1;
    case 'A': return 2;
    case 'B': return 3;
    case 'C': return 4;
    case 'F': return 5;
    case 'I': return 6;
    case 'R': return 7;
    default: return 1;
  }
}

void AssignCrystalSystem() {
  StructureRecord& s = Structures[ModelState.CurrentSet == 1 ? 1 : 0];
  const double* c = s.Cell;
  const double degToRad = ProgramState.MathConstants.DegToRad > 0.0
                              ? ProgramState.MathConstants.DegToRad
                              : 3.1415927 / 180.0;
  const bool degrees = c[3] >= 7.0;
  const double u90 = degrees ? 90.0 : 90.0 * degToRad;
  const double u120 = degrees ? 120.0 : 120.0 * degToRad;
  auto eq = [](double x, double y) { return std::fabs(x - y) < 1e-4; };
  const double a = c[0], b = c[1], cc = c[2], alpha = c[3], beta = c[4], gamma = c[5];

  s.CrystalSystem = 1;
  s.RhombohedralAxes = 0;
  if (eq(alpha, beta) && eq(beta, gamma) && eq(alpha, gamma)) {
    if (!eq(alpha, u90)) {
      s.CrystalSystem = 4;
      s.RhombohedralAxes = 1;
    } else if (!eq(a, b)) {
      s.CrystalSystem = 3;
    } else if (!eq(a, cc)) {
      s.CrystalSystem = 5;
    } else {
      s.CrystalSystem = eq(a, 1.0) ? 8 : 7;
    }
  } else if (eq(alpha, u90) && eq(beta, u90) && eq(gamma, u120) && eq(a, b)) {
    s.CrystalSystem = 6;
  } else if (eq(alpha, u90) && eq(gamma, u90)) {
    s.CrystalSystem = 2;
    s.UniqueAxis = 0;
  } else if (eq(beta, u90) && eq(gamma, u90)) {
    s.CrystalSystem = 2;
    s.UniqueAxis = 1;
  } else if (eq(alpha, u90) && eq(beta, u90)) {
    s.CrystalSystem = 2;
    s.UniqueAxis = 2;
  }
}

void MergeDuplicateAtoms() {
  InputAtom* atoms = inat[0];
  if (!atoms) return;
  const double p = PositionTolerance();
  bool told = false;
  bool full = false;
  int32_t i = 1;
  while (i < ModelState.InputAtomCount) {
    const InputAtom& atom = atoms[i];
    bool merged = false;
    for (int32_t j = 0; j < i; ++j) {
      InputAtom& site = atoms[j];
      if (!(std::fabs(atom.Position[0] - site.Position[0]) < p &&
            std::fabs(atom.Position[1] - site.Position[1]) < p &&
            std::fabs(atom.Position[2] - site.Position[2]) < p))
        continue;
      if (!told) Note("Duplicate atoms (multiple occupancies?) are being consolidated");
      told = true;
      if (site.OccupantCount < 1) site.OccupantCount = 1;
      if (site.OccupantCount >= kMaxOccupants) {
        // The site is full: the atom stays an atom of its own.
        if (!full) WarnLimitReached(kMaxOccupants, "site occupants");
        full = true;
        break;
      }
      site.Occupants[site.OccupantCount] = atom.Occupants[0];
      site.OccupantCount += 1;
      merged = true;
      break;
    }
    if (!merged) {
      ++i;
      continue;
    }
    const int32_t later = ModelState.InputAtomCount - i - 1;
    if (later > 0) std::memmove(&atoms[i], &atoms[i + 1], later * sizeof(InputAtom));
    ModelState.InputAtomCount -= 1;
    std::memset(static_cast<void*>(&atoms[ModelState.InputAtomCount]), 0, sizeof(InputAtom));
  }
}
