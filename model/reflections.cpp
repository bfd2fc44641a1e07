#include "model/reflections.h"

#include <cmath>
#include <cstring>
#include <string>

#include "app/base/program_state.h"
#include "app/base/user_seam.h"
#include "model/cell_metric.h"
#include "model/sg_complete.h"
#include "model/sg_error.h"
#include "model/structure.h"
#include "model/record_arrays.h"
#include "model/pattern_settings.h"
#include "app/base/global_resets.h"

PowderReflection PowderReflections[2][kMaxReflections];

namespace {

// Relative difference below which two d-spacings count as equal.
constexpr double kEqualD = 1e-7;

const char kInconsistent[] = "Internal Error: Inconsistent symmetry matrices";

// (h k l) R: the row vector times the rotation (row by row).
void IndicesTimesRotation(const int hkl[3], const int R[9], int out[3]) {
  for (int j = 0; j < 3; ++j) out[j] = hkl[0] * R[j] + hkl[1] * R[3 + j] + hkl[2] * R[6 + j];
}

bool Same(const int a[3], const int b[3]) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

bool Opposite(const int a[3], const int b[3]) {
  return a[0] == -b[0] && a[1] == -b[1] && a[2] == -b[2];
}

// Lexicographic order of generation: h first, then k, then l.
bool Earlier(const int a[3], const int b[3]) {
  if (a[0] != b[0]) return a[0] < b[0];
  if (a[1] != b[1]) return a[1] < b[1];
  return a[2] < b[2];
}

int Determinant(const int* m) {
  return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
         m[2] * (m[3] * m[7] - m[4] * m[6]);
}

double DegreesPerRadian() {
  const double r = ProgramState.MathConstants.DegToRad;
  return 1.0 / (r > 0.0 ? r : 3.1415927 / 180.0);
}

}  // namespace

int TestSystematicAbsence(const SpaceGroupRecord& sg, int h, int k, int l, int* phaseRestriction) {
  const int hkl[3] = {h, k, l};
  const LatticeInfo& lattice = sg.Lattice ? *sg.Lattice : LI_P;
  int kept = -1;
  bool inconsistent = false;
  const SeitzMx* list = sg.ListSeitzMx.get();
  const int count = list ? sg.nList : 0;
  for (int i = 0; i < count; ++i) {
    int rotated[3];
    IndicesTimesRotation(hkl, list[i].R, rotated);
    const bool opposite = Opposite(rotated, hkl);
    if (!opposite && !Same(rotated, hkl)) continue;
    for (int v = 0; v < lattice.nTrVector; ++v) {
      int phase = 0;
      for (int j = 0; j < 3; ++j) phase += hkl[j] * (list[i].T[j] + lattice.TrVector[v][j]);
      phase = iModPositive(phase, STBF);
      if (opposite) {
        if (phase != 0 && sg.Centric == -1) {
          if (phaseRestriction) *phaseRestriction = 0;
          return -(i + 1);
        }
        if (kept < 0)
          kept = phase;
        else if (kept != phase)
          inconsistent = true;
      } else if (phase != 0) {
        if (phaseRestriction) *phaseRestriction = sg.Centric == -1 ? 0 : kept;
        return i + 1;
      }
    }
  }
  if (inconsistent) SetSgError(kInconsistent);
  if (phaseRestriction) *phaseRestriction = sg.Centric == -1 ? 0 : kept;
  return 0;
}

int IsAbsentReflection(int h, int k, int l) {
  // An error left from earlier work must not mark every reflection absent.
  SgLastError = nullptr;
  // An error of this test is latched and leaves the reflection present: a
  // negative value is an absence through the centre.
  const int result = TestSystematicAbsence(CurrentSpaceGroup, h, k, l, nullptr);
  return SgLastError ? 0 : result;
}

int EquivalentReflections(const SpaceGroupRecord& sg, EquivalentReflectionSet* set, int h, int k,
                          int l) {
  EquivalentReflectionSet local;
  EquivalentReflectionSet& s = set ? *set : local;
  s.M = 0;
  s.N = 1;
  s.Pairs[0] = {h, k, l, 0};
  if (h == 0 && k == 0 && l == 0) {
    s.M = 1;
    return 1;
  }
  s.M = 2;
  const int hkl[3] = {h, k, l};
  const SeitzMx* list = sg.ListSeitzMx.get();
  const int count = list ? sg.nList : 0;
  for (int i = 1; i < count; ++i) {
    int rotated[3];
    IndicesTimesRotation(hkl, list[i].R, rotated);
    bool known = false;
    for (int n = 0; n < s.N && !known; ++n) {
      const int have[3] = {s.Pairs[n].H, s.Pairs[n].K, s.Pairs[n].L};
      known = Same(rotated, have) || Opposite(rotated, have);
    }
    if (known) continue;
    if (s.N == kMaxEquivalentPairs) {
      SetSgError(kInconsistent);
      return 0;
    }
    int phase = 0;
    for (int j = 0; j < 3; ++j) phase += hkl[j] * list[i].T[j];
    s.Pairs[s.N] = {rotated[0], rotated[1], rotated[2], iModPositive(phase, STBF)};
    s.N += 1;
    s.M += 2;
  }
  if (count % s.N != 0) {
    SetSgError(kInconsistent);
    return 0;
  }
  return s.M;
}

int InAsymmetricUnit(const SpaceGroupRecord& sg, int hMin, int kMin, int lMin, int kMax, int lMax,
                     int h, int k, int l) {
  const int hkl[3] = {h, k, l};
  auto inBox = [&](const int q[3]) {
    return q[0] >= hMin && q[0] <= h && q[1] >= kMin && q[1] <= kMax && q[2] >= lMin &&
           q[2] <= lMax;
  };
  if (h == 0) {
    const int mate[3] = {0, -k, -l};
    if (inBox(mate) && (k > 0 || (k == 0 && l > 0))) return 1;
  }
  const SeitzMx* list = sg.ListSeitzMx.get();
  const int count = list ? sg.nList : 0;
  for (int i = 1; i < count; ++i) {
    int rotated[3];
    IndicesTimesRotation(hkl, list[i].R, rotated);
    for (int sign = 0; sign < 2; ++sign) {
      const int q[3] = {sign ? -rotated[0] : rotated[0], sign ? -rotated[1] : rotated[1],
                        sign ? -rotated[2] : rotated[2]};
      if (inBox(q) && Earlier(q, hkl)) return i + 1;
    }
  }
  return 0;
}

void Simple_hklList(int hMax, int kMax, int lMax) {
  const int set = CurrentSetIndex();
  const StructureRecord& s = Structures[set];

  SgLastError = nullptr;
  const std::string symbol = RecordSymbol(s);
  SpaceGroupRecord sg;
  if (BuildSpaceGroupFromSymbol(sg, symbol.c_str(), s.SymbolKind, s.TablesVolume, 1) != 0) {
    kx::Message(SgLastError ? SgLastError : "", "Message");
    return;
  }

  int32_t& count = ModelState.ReflectionCounts[set];
  count = 0;
  if (sg.Lattice && sg.Lattice->Code != 'P' && (!sg.CCMx_LP || Determinant(sg.CCMx_LP) <= 0)) {
    SetSgError("Internal Error: Simple_hklList()");
    return;
  }

  // The index box holds at least one of every set of equivalents. Trigonal
  // groups on hexagonal axes need negative l: for -3 and -31m the sector
  // h, k >= 0 meets some sets only with l < 0.
  int kMin = 0, lMin = 0;
  switch (sg.CrystalSystem) {
    case SgCrystalSystem::Triclinic:
      kMin = -kMax;
      lMin = -lMax;
      break;
    case SgCrystalSystem::Monoclinic:
      if (sg.UniqueRefAxis == 'z')
        kMin = -kMax;
      else
        lMin = -lMax;
      break;
    case SgCrystalSystem::Trigonal:
      if (sg.UniqueDirCode == '*') kMin = -kMax;
      lMin = -lMax;
      break;
    default:
      break;
  }

  int32_t limit = ModelState.ReflectionCountLimit;
  if (limit <= 0 || limit > kMaxReflections) limit = kMaxReflections;
  const double lambda = PowderSettings.PowderWavelengths[0];
  const double thetaMax = ModelState.ReflectionThetaMax;
  const double toDegrees = DegreesPerRadian();
  PowderReflection* list = PowderReflections[set];
  const int32_t room = limit - 1;  // entries the list holds
  bool limitTold = false;

  for (int h = 0; h <= hMax; ++h) {
    for (int k = kMin; k <= kMax; ++k) {
      for (int l = lMin; l <= lMax; ++l) {
        if (h == 0 && k == 0 && l == 0) continue;
        const int absent = TestSystematicAbsence(sg, h, k, l, nullptr);
        if (SgLastError) return;
        const int multiplicity = EquivalentReflections(sg, nullptr, h, k, l);
        if (SgLastError) return;
        if (absent != 0) continue;
        if (InAsymmetricUnit(sg, 0, kMin, lMin, kMax, lMax, h, k, l) != 0) continue;

        const double d = DSpacing(h, k, l);
        if (!(d > 0.0)) continue;
        const double x = lambda / (2.0 * d);
        if (!(x <= 1.0)) continue;
        const double theta = std::asin(x) * toDegrees;
        if (theta > thetaMax) continue;

        // Sorted by decreasing d; equal d keeps the order of generation. The
        // cell's right angles, converted with the program's value of pi, are
        // not exact, so d values that are equal by symmetry of the metric may
        // differ in the last digits.
        int at = 0;
        while (at < count && !(list[at].D < d - kEqualD * d)) ++at;
        // A full list keeps the reflections of largest d (the lowest
        // angles): a new one takes the place of the smallest d, whatever
        // the order of the indices; the user is told once.
        if (count >= room) {
          if (!limitTold) kx::Message("Limit exceeded for hkls", "Message");
          limitTold = true;
          if (at >= room) continue;
          count = room - 1;
        }
        std::memmove(&list[at + 1], &list[at], static_cast<size_t>(count - at) * sizeof *list);
        PowderReflection& r = list[at];
        r.D = d;
        r.H = h;
        r.K = k;
        r.L = l;
        r.Multiplicity = multiplicity;
        count += 1;
      }
    }
  }
}

namespace {

void ResetPowderReflections() {
  std::memset(static_cast<void*>(PowderReflections), 0, sizeof PowderReflections);
}

const kx::GlobalReset resetPowderReflectionsAtLoad(ResetPowderReflections);

}  // namespace
