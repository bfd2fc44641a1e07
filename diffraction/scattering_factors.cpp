#include "diffraction/scattering_factors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/base/global_resets.h"
#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "model/pattern_settings.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "model/unit_cell_atoms.h"

ScatteringFactorTableRecord ScatteringFactorTable = {nullptr, 0, 0};

namespace {

int32_t FirstMissingType = 0;
bool AnyMissingType = false;

// The table entry of a type number: type - 1, folded by 100 while above 100;
// -1 when the table holds no such entry.
int EntryIndex(int32_t type) {
  int index = type - 1;
  while (index > 100) index -= 100;
  if (index < 0 || index >= ScatteringFactorTable.Count || !ScatteringFactorTable.Entries) return -1;
  return index;
}

double XrayFactor(const ScatteringEntry& e, double s2) {
  return e[0] * std::exp(-e[1] * s2) + e[2] * std::exp(-e[3] * s2) +
         e[4] * std::exp(-e[5] * s2) + e[6] * std::exp(-e[7] * s2) + e[8];
}

// The quadratic form of the six terms (11 22 33 12 13 23) at the indices
// x, y, z with the cross-term weight w.
double QuadraticForm(const double t[6], double x, double y, double z, double w) {
  return t[0] * x * x + t[1] * y * y + t[2] * z * z + w * (t[3] * x * y + t[4] * x * z + t[5] * y * z);
}

bool IsAnisotropic(int32_t type) { return type >= 0 && type <= 5 ? true : type == 8 || type == 9; }

// T of an anisotropic form at the (possibly rotated) indices x, y, z.
double AnisoFactor(const InputAtom& atom, double x, double y, double z, const double* recip) {
  const int32_t type = atom.OrtepType;
  const double w = (type % 2 == 0) ? 2.0 : 1.0;
  switch (type) {
    case 0:
    case 1:
      return std::exp(-QuadraticForm(atom.Aniso, x, y, z, w));
    case 2:
    case 3:
      return std::pow(2.0, -QuadraticForm(atom.Aniso, x, y, z, w));
    case 4:
    case 5:
      return std::exp(-0.25 * QuadraticForm(atom.Aniso, x * recip[0], y * recip[1], z * recip[2], w));
    default:  // 8, 9
      return std::exp(-19.739209 *
                      QuadraticForm(atom.Aniso, x * recip[0], y * recip[1], z * recip[2], w));
  }
}

// T of an isotropic form, or of the default B for an atom without one (and
// for types the model does not use).
double IsoFactor(const InputAtom& atom, double s2) {
  switch (atom.OrtepType) {
    case 6:
      return std::exp(-atom.IsoValue * s2);
    case 7:
      return std::exp(-78.9568 * atom.IsoValue * atom.IsoValue * s2);
    case 10:
      return std::exp(-78.9568 * atom.IsoValue * s2);
    default:
      return std::exp(-PatternSettings.DefaultTemperatureFactor * s2);
  }
}

// Per-reflection working values, kept between calls so that no call
// allocates once the sizes are reached.
struct Scratch {
  std::vector<double> entryFactor;  // f of each table entry at this s^2
  std::vector<int> entryStamp;
  int stamp = 0;
  std::vector<double> isoWeight;    // f T of each isotropic atom, or f of an anisotropic one
  std::vector<char> anisotropic;    // whether the atom's factor depends on the image
};

Scratch& Work() {
  static Scratch scratch;
  return scratch;
}

void ResetScatteringFactors() {
  ReleaseScatteringFactors();
  ClearMissingScatteringType();
}

const kx::GlobalReset resetScatteringFactorsAtLoad(ResetScatteringFactors);

}  // namespace

bool AllocScatteringFactors(int32_t room) {
  ReleaseScatteringFactors();
  if (room <= 0) return false;
  ScatteringFactorTable.Entries =
      static_cast<ScatteringEntry*>(std::calloc(static_cast<size_t>(room), sizeof(ScatteringEntry)));
  if (!ScatteringFactorTable.Entries) return false;
  ScatteringFactorTable.Capacity = room;
  return true;
}

void ReleaseScatteringFactors() {
  std::free(ScatteringFactorTable.Entries);
  ScatteringFactorTable = {nullptr, 0, 0};
}

int ReadScatteringFactorsFrom(std::FILE* file) {
  ScatteringFactorTableRecord& table = ScatteringFactorTable;
  table.Count = 0;
  if (table.Entries && table.Capacity > 0)
    std::fill(&table.Entries[0][0], &table.Entries[0][0] + table.Capacity * kScatteringEntryValues, 0.0);
  if (!file || !table.Entries) return 1;

  while (table.Count < table.Capacity) {
    int number = 0;
    std::string symbol;
    if (ScanFile(file, "%d %s", &number, &symbol) < 2) break;
    ScatteringEntry& entry = table.Entries[table.Count];
    for (int i = 0; i < kScatteringEntryValues; ++i) {
      if (ScanFile(file, "%f", &entry[i]) != 1) break;
    }
    int position = 0;
    if (ScanFile(file, "%d", &position) != 1) break;
    if (position != table.Count + 1) {
      // The table keeps the records before this one; this one's numbers go.
      for (double& value : entry) value = 0.0;
      kx::Message("Missing or extra scattering factor", "Message");
      break;
    }
    table.Count += 1;
  }
  return 1;
}

int ReadScatteringFactors() {
  const std::string path = ProgramFilePath("SCATFAC.DAT");
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (!file) {
    kx::Message("Scattering factor file open failed", "Message");
    return 0;
  }
  const int result = ReadScatteringFactorsFrom(file);
  std::fclose(file);
  return result;
}

bool AnyScatteringTypeMissing() { return AnyMissingType; }
int32_t MissingScatteringType() { return FirstMissingType; }
void ClearMissingScatteringType() {
  FirstMissingType = 0;
  AnyMissingType = false;
}

namespace {

// The atoms of the current set that the structure factors sum over.
struct AtomsInUse {
  const StructureRecord* rec;
  InputAtom* atoms;
  int32_t count;
};

AtomsInUse CurrentAtoms() {
  const int set = CurrentSetIndex();
  InputAtom* atoms = inat[set];
  int32_t atomCount = set == 0 ? ModelState.InputAtomCount : ModelState.TransformedAtomCount;
  const int32_t capacity = set == 0 ? ModelState.InputAtomCapacity : ModelState.TransformedAtomCapacity;
  if (atomCount > capacity) atomCount = capacity;
  if (!atoms || atomCount < 0) atomCount = 0;
  return {&Structures[set], atoms, atomCount};
}

// Step 1 for one reflection (s2 = (1 / 2d)^2): each atom site's
// occupancy-weighted scattering factor, and with an isotropic (or default)
// temperature factor the product f T, in the scratch.
Scratch& SiteWeights(const AtomsInUse& in, double s2) {
  const bool neutrons = PowderSettings.PowderRadiationMode == 4;
  Scratch& work = Work();
  const size_t room = static_cast<size_t>(ScatteringFactorTable.Count > 0 ? ScatteringFactorTable.Count : 0);
  if (work.entryFactor.size() < room) {
    work.entryFactor.resize(room);
    work.entryStamp.assign(room, 0);
    work.stamp = 0;
  }
  if (++work.stamp == 0) {
    std::fill(work.entryStamp.begin(), work.entryStamp.end(), 0);
    work.stamp = 1;
  }
  if (work.isoWeight.size() < static_cast<size_t>(in.count)) {
    work.isoWeight.resize(in.count);
    work.anisotropic.resize(in.count);
  }
  bool haveLast = false;
  int32_t lastType = 0;
  double lastIso = 0.0, lastT = 1.0;
  for (int32_t i = 0; i < in.count; ++i) {
    InputAtom& atom = in.atoms[i];
    double f = 0.0;
    int32_t occupants = atom.OccupantCount;
    if (occupants > kMaxOccupants) occupants = kMaxOccupants;
    for (int32_t j = 0; j < occupants; ++j) {
      const SiteOccupant& occupant = atom.Occupants[j];
      const int index = EntryIndex(occupant.TypeNumber);
      if (index < 0) {
        if (!AnyMissingType) FirstMissingType = occupant.TypeNumber;
        AnyMissingType = true;
        continue;
      }
      double value;
      if (neutrons) {
        value = ScatteringFactorTable.Entries[index][9];
      } else if (work.entryStamp[index] == work.stamp) {
        value = work.entryFactor[index];
      } else {
        value = XrayFactor(ScatteringFactorTable.Entries[index], s2);
        work.entryFactor[index] = value;
        work.entryStamp[index] = work.stamp;
      }
      f += value * occupant.Occupancy;
    }
    atom.FactorScratch = f;
    work.anisotropic[i] = IsAnisotropic(atom.OrtepType);
    if (work.anisotropic[i]) {
      work.isoWeight[i] = f;
      continue;
    }
    // Atoms in a row often share one temperature factor.
    if (!(i > 0 && atom.OrtepType == lastType && atom.IsoValue == lastIso && haveLast)) {
      lastT = IsoFactor(atom, s2);
      lastType = atom.OrtepType;
      lastIso = atom.IsoValue;
      haveLast = true;
    }
    work.isoWeight[i] = f * lastT;
  }
  return work;
}

// The weight of one image of the cell at the indices h, k, l: its site's
// weight, times its anisotropic factor in its own orientation (R^T h, R the
// rotation that made it, stored transposed: element (r, c) at index 3c + r).
double ImageWeight(const AtomsInUse& in, const Scratch& work, const UnitCellAtom& image, int32_t i,
                   double hh, double kk, double ll) {
  double weight = work.isoWeight[i];
  if (work.anisotropic[i]) {
    double x = hh, y = kk, z = ll;
    const int32_t op = image.Operator - 1;
    if (op >= 0 && op < 2 * kMaxOperatorLines) {
      const double* rot = in.rec->Rotations[op];
      x = rot[0] * hh + rot[1] * kk + rot[2] * ll;
      y = rot[3] * hh + rot[4] * kk + rot[5] * ll;
      z = rot[6] * hh + rot[7] * kk + rot[8] * ll;
    }
    weight *= AnisoFactor(in.atoms[i], x, y, z, in.rec->ReciprocalCell);
  }
  return weight;
}

}  // namespace

double StructureFactor(int32_t h, int32_t k, int32_t l, double d, double* A, double* B) {
  const AtomsInUse in = CurrentAtoms();
  const double s = 0.5 / d;
  const Scratch& work = SiteWeights(in, s * s);

  // Step 2: the sums over the atoms of the whole cell.
  const double hh = h, kk = k, ll = l;
  double sumA = 0.0, sumB = 0.0;
  const UnitCellAtom* cell = UnitCellAtoms;
  const int32_t cellCount = cell ? ModelState.UnitCellAtomCount : 0;
  for (int32_t n = 0; n < cellCount; ++n) {
    const UnitCellAtom& image = cell[n];
    const int32_t i = image.InputAtom - 1;
    if (i < 0 || i >= in.count) continue;
    const double weight = ImageWeight(in, work, image, i, hh, kk, ll);
    const double phase =
        6.2831853 * (hh * image.Position[0] + kk * image.Position[1] + ll * image.Position[2]);
    double sine, cosine;
    sincos(phase, &sine, &cosine);
    sumA += weight * cosine;
    sumB += weight * sine;
  }
  if (A) *A = sumA;
  if (B) *B = sumB;
  return sumA * sumA + sumB * sumB;
}

void StructureFactorRow(int32_t h, int32_t k, int32_t l, int32_t dh, int32_t dk, int32_t dl,
                        int32_t count, const double* d, double* f2) {
  if (count <= 0) return;
  const AtomsInUse in = CurrentAtoms();
  const UnitCellAtom* cell = UnitCellAtoms;
  const int32_t cellCount = cell ? ModelState.UnitCellAtomCount : 0;
  // Each image's phase factor at the first reflection, and its factor per
  // step: the row's phases follow by multiplication.
  std::vector<double> c(cellCount), s(cellCount), stepC(cellCount), stepS(cellCount);
  for (int32_t n = 0; n < cellCount; ++n) {
    const double* x = cell[n].Position;
    sincos(6.2831853 * (h * x[0] + k * x[1] + l * x[2]), &s[n], &c[n]);
    sincos(6.2831853 * (dh * x[0] + dk * x[1] + dl * x[2]), &stepS[n], &stepC[n]);
  }
  for (int32_t j = 0; j < count; ++j) {
    const double hh = h + j * dh, kk = k + j * dk, ll = l + j * dl;
    const double sj = 0.5 / d[j];
    const Scratch& work = SiteWeights(in, sj * sj);
    double sumA = 0.0, sumB = 0.0;
    for (int32_t n = 0; n < cellCount; ++n) {
      const UnitCellAtom& image = cell[n];
      const int32_t i = image.InputAtom - 1;
      if (i >= 0 && i < in.count) {
        const double weight = ImageWeight(in, work, image, i, hh, kk, ll);
        sumA += weight * c[n];
        sumB += weight * s[n];
      }
      const double nextC = c[n] * stepC[n] - s[n] * stepS[n];
      s[n] = c[n] * stepS[n] + s[n] * stepC[n];
      c[n] = nextC;
    }
    f2[j] = sumA * sumA + sumB * sumB;
  }
}
