#include "model/lattice_centring.h"
#include "model/unit_cell_atoms.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <vector>

#include "app/base/c_locale.h"
#include "app/base/user_seam.h"
#include "model/cell_metric.h"
#include "model/structure.h"
#include "model/record_arrays.h"
#include "model/structure_symmetry.h"
#include "app/base/global_resets.h"

UnitCellAtom* UnitCellAtoms = nullptr;
UnitCellAtom* NewCellAtoms = nullptr;
int32_t OldCellListedCount = 0;

namespace {

// Positions closer than this along every axis are one position.
constexpr double kSameTolerance = 0.001;
// Accepted range of a coordinate along a periodic axis.
constexpr double kCellLow = -0.00001;
constexpr double kCellHigh = 0.99999;
// The first estimate of the array size from the volume is capped: the array
// grows as needed, and a huge cell must not ask for gigabytes up front.
constexpr double kMaxVolumeEstimate = 100000.0;

// Brings a coordinate into the cell [kCellLow, kCellHigh) by whole cells,
// however far outside it lies (files hold x = 8.5); false when it is no
// number.
bool FoldIntoCell(double& x) {
  if (!std::isfinite(x)) return false;
  double q = x - std::floor(x);
  if (q >= kCellHigh) q -= 1.0;
  if (!(kCellLow <= q && q < kCellHigh)) return false;
  x = q;
  return true;
}

bool SamePosition(const double* a, const double* b, const bool periodic[3]) {
  for (int axis = 0; axis < 3; ++axis) {
    double d = std::fabs(a[axis] - b[axis]);
    // Along a periodic axis both lie in the cell and the distance wraps
    // round it; along a non-periodic axis it is the plain difference.
    if (periodic[axis] && 1.0 - d < d) d = 1.0 - d;
    if (!(d <= kSameTolerance)) return false;
  }
  return true;
}

// Finds an earlier entry of the same input atom at a position, in constant
// time per query: entries are filed in grid cells of 1/256 of the edge, so a
// position within the tolerance lies in the same cell or in the neighbour on
// the nearer side along each axis. The table serves one atom at a time; a new
// stamp empties it.
class PositionIndex {
 public:
  PositionIndex(const bool periodic[3], size_t entriesPerAtom) {
    for (int axis = 0; axis < 3; ++axis) periodic_[axis] = periodic[axis];
    size_t size = 16;
    while (size < 2 * entriesPerAtom) size *= 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
  }

  void NextAtom() { ++stamp_; }

  // The lowest entry index at the same position, or -1; `entries.At(e)` is
  // entry e.
  template <typename Entries>
  int32_t Find(const double* q, const Entries& entries) const {
    int64_t cell[3][2];
    for (int axis = 0; axis < 3; ++axis) CellsOf(axis, q[axis], cell[axis]);
    int32_t best = -1;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 2; ++k) {
          const int64_t key[3] = {cell[0][i], cell[1][j], cell[2][k]};
          for (size_t s = Hash(key);; s = (s + 1) & mask_) {
            const Slot& slot = slots_[s];
            if (slot.stamp != stamp_) break;
            if (slot.key[0] == key[0] && slot.key[1] == key[1] && slot.key[2] == key[2] &&
                (best < 0 || slot.entry < best) &&
                SamePosition(entries.At(slot.entry).Position, q, periodic_))
              best = slot.entry;
          }
        }
    return best;
  }

  void Insert(const double* q, int32_t entry) {
    int64_t key[3];
    for (int axis = 0; axis < 3; ++axis) {
      int64_t cells[2];
      CellsOf(axis, q[axis], cells);
      key[axis] = cells[0];
    }
    size_t s = Hash(key);
    while (slots_[s].stamp == stamp_) s = (s + 1) & mask_;
    slots_[s] = Slot{{key[0], key[1], key[2]}, entry, stamp_};
  }

 private:
  static constexpr double kCells = 256.0;
  struct Slot {
    int64_t key[3] = {0, 0, 0};
    int32_t entry = 0;
    uint32_t stamp = 0;
  };

  // The cell of x and its neighbour on the nearer side.
  void CellsOf(int axis, double x, int64_t out[2]) const {
    double scaled = x * kCells;
    if (!std::isfinite(scaled)) {
      out[0] = out[1] = INT64_MIN;
      return;
    }
    if (scaled > 1e15) scaled = 1e15;
    if (scaled < -1e15) scaled = -1e15;
    const double base = std::floor(scaled);
    int64_t c = static_cast<int64_t>(base);
    int64_t n = scaled - base < 0.5 ? c - 1 : c + 1;
    if (periodic_[axis]) {
      const int64_t g = static_cast<int64_t>(kCells);
      c = ((c % g) + g) % g;
      n = ((n % g) + g) % g;
    }
    out[0] = c;
    out[1] = n;
  }

  size_t Hash(const int64_t key[3]) const {
    uint64_t h = static_cast<uint64_t>(key[0]) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(key[1]) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<uint64_t>(key[2]) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h ^ (h >> 29)) & mask_;
  }

  bool periodic_[3];
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  uint32_t stamp_ = 1;
};

// The coordinate format of the listing: ModelState.NumberFormat when it is one
// real conversion and nothing else, otherwise "%10.6f".
std::string CoordinateFormat() {
  const char* f = ModelState.NumberFormat;
  const size_t len = strnlen(f, sizeof ModelState.NumberFormat);
  size_t i = 0;
  bool ok = len > 0 && f[i++] == '%';
  while (ok && i < len && std::strchr("-+ 0#", f[i])) ++i;
  int digits = 0;
  while (ok && i < len && f[i] >= '0' && f[i] <= '9') ++i, ++digits;
  ok = ok && digits <= 2;
  if (ok && i < len && f[i] == '.') {
    ++i;
    digits = 0;
    while (i < len && f[i] >= '0' && f[i] <= '9') ++i, ++digits;
    ok = digits >= 1 && digits <= 2;
  }
  ok = ok && i + 1 == len && std::strchr("fFeEgG", f[i]);
  return ok ? std::string(f, len) : std::string("%10.6f");
}

void WriteListing(FILE* out, int32_t set, const InputAtom* atoms, int32_t count, bool anyVector) {
  kx::CLocaleScope numeric;
  const std::string coord = CoordinateFormat();
  std::fprintf(out, "\n All atoms in %s unit cell (crystal coordinates)\n"
               "              Input   Type           Coordinates",
               set == 1 ? "new" : "old");
  if (anyVector) std::fputs("               Vector         Length", out);
  std::fputs("\n\n", out);
  for (int32_t e = 0; e < count; ++e) {
    const UnitCellAtom& u = UnitCellAtoms[e];
    std::fprintf(out, " %4d %6.6s  %4d  %4d", e + 1, atoms[u.InputAtom - 1].Label, u.InputAtom,
                 u.TypeNumber);
    std::fputs("  ", out);
    for (int axis = 0; axis < 3; ++axis) std::fprintf(out, coord.c_str(), u.Position[axis]);
    if (u.VectorFlag)
      std::fprintf(out, " %7.3f %7.3f %7.3f   %g", u.Vector[0], u.Vector[1], u.Vector[2],
                   u.VectorLength);
    std::fputc('\n', out);
  }
}

}  // namespace

int32_t AllowCartesianCell() { return 1; }

void ReleaseUnitCellAtoms() {
  std::free(UnitCellAtoms);
  UnitCellAtoms = nullptr;
  std::free(NewCellAtoms);
  NewCellAtoms = nullptr;
  ModelState.UnitCellAtomCount = 0;
  ModelState.UnitCellAtomCapacity = 0;
  ModelState.NewCellAtomCount = 0;
  ModelState.NewCellAtomCapacity = 0;
}

void AllocUnitCellAtoms() {
  std::free(UnitCellAtoms);
  UnitCellAtoms = nullptr;
  ModelState.UnitCellAtomCapacity = 0;
  ModelState.UnitCellAtomCount = 0;

  double estimate = CellVolume() / 8.0;
  if (!(estimate > 0.0)) estimate = 0.0;
  if (estimate > kMaxVolumeEstimate) estimate = kMaxVolumeEstimate;
  int32_t size = static_cast<int32_t>(estimate);
  if (ModelState.InputAtomCount > size) size = ModelState.InputAtomCount;
  size += 50;

  UnitCellAtoms = static_cast<UnitCellAtom*>(std::calloc(static_cast<size_t>(size), sizeof(UnitCellAtom)));
  if (!UnitCellAtoms) {
    kx::Message("Unit-cell memory allocation failed", "Message");
    return;
  }
  ModelState.UnitCellAtomCapacity = size;
}

namespace {

// Generates the cell's entries of `atomTotal` atoms by the record's built
// operators, handing each new entry to the sink. The sink is asked for entry e
// (At), takes a new entry (Add; false stops the generation) and hears of
// positions outside the cell and of vectors that do not follow the symmetry.
// Returns the number of entries taken; `anyVector` tells whether an atom had
// a vector.
template <typename Sink>
int32_t GenerateEntries(const StructureRecord& rec, const InputAtom* atoms, int32_t atomTotal,
                        bool symmetryOnVectors, Sink& sink, bool& anyVector) {
  const bool periodic[3] = {!rec.NonPeriodic[0], !rec.NonPeriodic[1], !rec.NonPeriodic[2]};

  int32_t operators = rec.BuiltMatrixCount;
  if (operators < 0) operators = 0;
  if (operators > 2 * kMaxOperatorLines) operators = 2 * kMaxOperatorLines;
  const int signs = rec.CentreOption == 0 ? 2 : 1;
  const CentringTranslations centring = CentringTranslationsOf(rec.LatticeCentring);
  PositionIndex index(periodic, static_cast<size_t>(signs) * operators * centring.count);

  int32_t count = 0;
  anyVector = false;
  bool stopped = false;
  for (int32_t i = 0; i < atomTotal && !stopped; ++i) {
    const InputAtom& atom = atoms[i];
    const bool hasVector = atom.VectorFlag != 0;
    anyVector = anyVector || hasVector;
    bool vectorWarned = false;
    index.NextAtom();

    for (int sign = 0; sign < signs && !stopped; ++sign) {
      const double s = sign == 0 ? 1.0 : -1.0;
      for (int32_t k = 0; k < operators && !stopped; ++k) {
        // Rotations are stored transposed: element (r, c) is rot[c * 3 + r].
        const double* rot = rec.Rotations[k];
        double p[3], v[3] = {0.0, 0.0, 0.0};
        for (int r = 0; r < 3; ++r) {
          double rx = 0.0, rv = 0.0;
          for (int c = 0; c < 3; ++c) {
            rx += rot[c * 3 + r] * atom.Position[c];
            rv += rot[c * 3 + r] * atom.Vector[c];
          }
          p[r] = rec.Translations[r][k] + s * rx;
          if (hasVector) v[r] = symmetryOnVectors ? s * rv : atom.Vector[r];
        }

        for (int c = 0; c < centring.count; ++c) {
          double q[3];
          bool inside = true;
          for (int axis = 0; axis < 3; ++axis) {
            q[axis] = p[axis] + centring.t[c][axis];
            if (periodic[axis] && !FoldIntoCell(q[axis])) inside = false;
          }
          if (!inside) {
            sink.NotInCell(i, k);
            continue;
          }

          const int32_t same = index.Find(q, sink);
          if (same >= 0) {
            if (hasVector && !vectorWarned) {
              const double* old = sink.At(same).Vector;
              for (int axis = 0; axis < 3; ++axis)
                if (std::fabs(v[axis] - old[axis]) > kSameTolerance) {
                  sink.InconsistentVector(i);
                  vectorWarned = true;
                  break;
                }
            }
            continue;
          }

          UnitCellAtom entry{};
          for (int axis = 0; axis < 3; ++axis) entry.Position[axis] = q[axis];
          entry.InputAtom = i + 1;
          entry.Operator = k + 1;
          entry.TypeNumber = atom.TypeNumber;
          entry.VectorFlag = atom.VectorFlag;
          if (hasVector) {
            for (int axis = 0; axis < 3; ++axis) entry.Vector[axis] = v[axis];
            entry.VectorLength = atom.VectorLength;
          }
          if (!sink.Add(entry, count)) {
            stopped = true;
            break;
          }
          index.Insert(q, count);
          ++count;
        }
      }
    }
  }
  return count;
}

// Entries into a result of their own.
class ResultSink {
 public:
  explicit ResultSink(UnitCellAtomsResult& result) : result_(result) {}
  const UnitCellAtom& At(int32_t e) const { return result_.atoms[static_cast<size_t>(e)]; }
  void NotInCell(int32_t, int32_t) {}
  void InconsistentVector(int32_t atom) { result_.inconsistentVectors.push_back(atom + 1); }
  bool Add(const UnitCellAtom& entry, int32_t) {
    result_.atoms.push_back(entry);
    ++result_.multiplicities[static_cast<size_t>(entry.InputAtom - 1)];
    return true;
  }

 private:
  UnitCellAtomsResult& result_;
};

// Entries into UnitCellAtoms, which grows as needed; the messages go to the
// user and the listing.
class GlobalSink {
 public:
  GlobalSink(InputAtom* atoms, FILE* listing) : atoms_(atoms), listing_(listing) {}
  const UnitCellAtom& At(int32_t e) const { return UnitCellAtoms[e]; }
  void NotInCell(int32_t atom, int32_t op) {
    if (listing_) std::fprintf(listing_, "   Atom %d Sym. elem. %d  not in cell\n", atom + 1, op + 1);
  }
  void InconsistentVector(int32_t atom) {
    kx::Message("Vector for input atom " + std::to_string(atom + 1) + " not consistent with symmetry",
                "Message");
  }
  bool Add(const UnitCellAtom& entry, int32_t count) {
    if (count + 2 > ModelState.UnitCellAtomCapacity) {
      // Grow by half again (at least 50 records), so that filling a large
      // cell copies the array only a few times.
      const int32_t capacity = ModelState.UnitCellAtomCapacity;
      int32_t wanted = capacity + (capacity / 2 > 50 ? capacity / 2 : 50);
      void* grown = malgen(UnitCellAtoms, sizeof(UnitCellAtom), ModelState.UnitCellAtomCapacity,
                           wanted);
      if (!grown) {
        failed = true;
        kx::Message("New allocation for unit cell failed", "Message");
        if (listing_) std::fprintf(listing_, "New allocation for unit cell failed: %d \n", count);
        return false;
      }
      UnitCellAtoms = static_cast<UnitCellAtom*>(grown);
    }
    UnitCellAtoms[count] = entry;
    ++atoms_[entry.InputAtom - 1].CellMultiplicity;
    return true;
  }

  bool failed = false;

 private:
  InputAtom* atoms_;
  FILE* listing_;
};

}  // namespace

UnitCellAtomsResult GenerateUnitCellAtoms(const StructureRecord& record, const InputAtom* atoms,
                                          int32_t atomCount, bool symmetryOnVectors) {
  UnitCellAtomsResult result;
  if (!atoms || atomCount <= 0) return result;
  result.multiplicities.assign(static_cast<size_t>(atomCount), 0);
  ResultSink sink(result);
  bool anyVector = false;
  GenerateEntries(record, atoms, atomCount, symmetryOnVectors, sink, anyVector);
  return result;
}

bool GenerateUnitCellAtoms(int32_t set, int32_t* atomCount, int32_t* outCount) {
  StructureRecord& rec = CurrentStructureRecord();
  // A structure with Cartesian axes keeps its operators as they are; lines
  // not yet built into operators are built now.
  if (rec.CartesianFlag) {
    AllowCartesianCell();
  } else if (!rec.MatricesBuilt) {
    rec.BuiltMatrixCount = 0;
    ParseSymmetryOperators();
  }

  int32_t scratch = 0;
  if (!outCount) outCount = &scratch;
  *outCount = 0;

  InputAtom* atoms = set >= 0 && set < 3 ? inat[set] : nullptr;
  int32_t atomTotal = atomCount ? *atomCount : 0;
  if (set == 0 && atomTotal > ModelState.InputAtomCapacity) atomTotal = ModelState.InputAtomCapacity;
  if (set == 1 && atomTotal > ModelState.TransformedAtomCapacity)
    atomTotal = ModelState.TransformedAtomCapacity;
  if (atomTotal <= 0 || !atoms) {
    kx::Message("WARNING - no input atoms", "Message");
    return true;
  }

  FILE* listing = ModelState.ListUnitCell ? ModelState.ListingFile : nullptr;
  // Every atom's count is new, also for atoms that a failed allocation leaves
  // without entries.
  for (int32_t i = 0; i < atomTotal; ++i) atoms[i].CellMultiplicity = 0;

  GlobalSink sink(atoms, listing);
  bool anyVector = false;
  const int32_t count =
      GenerateEntries(rec, atoms, atomTotal, ModelState.SymmetryOnVectors != 0, sink, anyVector);

  *outCount = count;
  if (count == 0) {
    kx::Message("WARNING - no atoms found in unit cell", "Message");
    return !sink.failed;
  }
  if (ModelState.ListUnitCell) {
    if (set != 1) OldCellListedCount = count;
    if (listing) WriteListing(listing, set, atoms, count, anyVector);
  }
  return !sink.failed;
}

namespace {

void ResetUnitCellAtoms() {
  ReleaseUnitCellAtoms();
  OldCellListedCount = 0;
}

const kx::GlobalReset resetUnitCellAtomsAtLoad(ResetUnitCellAtoms);

}  // namespace
