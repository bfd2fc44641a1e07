/*
 * Transforms a structure by way of its full unit cell. The old cell's atoms are generated, carried
 * into the new cell and completed with the old lattice translations, while positions that coincide
 * are averaged. RunCycles then reduces the result to symmetry-unique atoms in inat[1], by record
 * 1's operators or by FINDSYM, and regenerates the cell to check the atom count, recycling if the
 * user agrees. inat[2] holds the working source atoms, Run the listing and position indexes, and
 * CurrentSet must name the structure that the called model routines are to work on.
 */
#include "transform/full_cell.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/base/program_state.h"
#include "app/base/user_seam.h"
#include "model/cell_metric.h"
#include "model/import_build.h"
#include "model/record_arrays.h"
#include "model/structure.h"
#include "model/structure_symmetry.h"
#include "model/temperature_factors.h"
#include "model/unit_cell_atoms.h"
#include "transform/findsym.h"
#include "transform/full_cell_index.h"
#include "transform/transform_run.h"

namespace {

constexpr const char* kOpenFailed = "Output file open failed - be sure directory is not write-protected";
constexpr const char* kRatioQuestion = "Atom ratio greater than 1.5 times volume ratio\nYes to continue";
// The first room of the new-cell array from the volume is capped: it grows.
constexpr double kMaxVolumeEstimate = 100000.0;

// State of one run, passed to each step. The two indexes number their positions like the arrays
// they stand for, so each append to an array needs an Add and each averaged position a Move, or
// later searches would miss the atom.
struct Run {
  std::FILE* listing = nullptr;
  int workingCount = 0;   // atoms in inat[2]
  int oldCellCount = 0;   // entries of the old unit cell
  // Match tolerance per axis as a fraction of the new cell's edge.
  double tau[3] = {};
  double volumeRatio = 0.0;
  bool anyVector = false;
  CellPositionIndex newCell;  // the new-cell array's positions
  CellPositionIndex unique;   // inat[1]'s positions, during a reduction
};

// Looks the array up through the global on each call, so it stays valid after AppendNewCell has
// replaced the block.
const double* NewCellPosition(int32_t e) { return NewCellAtoms[e].Position; }
const double* UniquePosition(int32_t u) { return inat[1][u].Position; }

// Releases what the run built besides inat[1] and closes the listing.
void EndRun(Run& run) {
  if (run.listing) std::fclose(run.listing);
  run.listing = nullptr;
  // This is the same handle as run.listing and must not outlive the fclose.
  ModelState.ListingFile = nullptr;
  std::free(inat[2]);
  inat[2] = nullptr;
  ReleaseUnitCellAtoms();
}

// A failed or stopped run: nothing transformed.
int FailRun(Run& run) {
  // The return value is 0 for a failed and a finished run alike. What marks the failure is the
  // null inat[1] with a count of 0.
  EndRun(run);
  std::free(inat[1]);
  inat[1] = nullptr;
  ModelState.TransformedAtomCount = 0;
  ModelState.TransformedAtomCapacity = 0;
  return 0;
}

// A zeroed block through the allocator of malgen; with the system's own, a
// large block comes zeroed from the system and is not written over again.
void* Allocate(int count, std::size_t size) {
  // A count of 0 still asks for one record, so a null result means a failed allocation and not an
  // empty array.
  const std::size_t n = static_cast<std::size_t>(count > 0 ? count : 1);
  if (kx::MalgenAllocator == &std::malloc) return std::calloc(n, size);
  const std::size_t bytes = n * size;
  void* p = kx::MalgenAllocator ? kx::MalgenAllocator(bytes) : nullptr;
  if (p) std::memset(p, 0, bytes);
  return p;
}

// ReduceIntoCell, without the call for a coordinate already in the cell.
inline double IntoCell(double x) { return x >= -1e-5 && x < 0.99999 ? x : ReduceIntoCell(x); }

// Running mean, where n is the number of positions already in `into`: 0.10 from two positions and
// a new 0.13 give (0.20 + 0.13) / 3 = 0.11. Both must lie on the same side of a cell edge, since
// 0.0001 and 0.9999 would average to 0.5. The cyclic matches therefore pass the candidate from
// CyclicPositionMatch and not the reduced position.
void Average(double* into, const double* with, int n) {
  for (int j = 0; j < 3; ++j) into[j] = IntoCell((n * into[j] + with[j]) / (n + 1));
}

// Takes a number counted from 1. A number outside the input atoms gives an empty label, so the
// listing keeps its columns.
const char* InputLabel(int inputAtom) {
  static const char none[1] = "";
  if (!inat[0] || inputAtom < 1 || inputAtom > ModelState.InputAtomCount) return none;
  return inat[0][inputAtom - 1].Label;
}

// Only reports the clash: the callers average the two positions all the same, and the stored atom
// keeps its type. "Old atom" is the one already in the new-cell array, and `which` names the
// lattice whose translations brought the two together.
void WriteCoincidence(std::FILE* f, const char* which, const UnitCellAtom& oldAtom, const UnitCellAtom& newAtom,
                      const double* newAt) {
  std::fprintf(f, "\nCoincident atoms are different types (%s lattice vectors)\n", which);
  std::fprintf(f, "    Old atom: %-6.6s  %3d", InputLabel(oldAtom.InputAtom), oldAtom.TypeNumber);
  for (int j = 0; j < 3; ++j) std::fprintf(f, ModelState.SpacedNumberFormat, oldAtom.Position[j]);
  std::fprintf(f, "\n");
  std::fprintf(f, "    New atom: %-6.6s  %3d", InputLabel(newAtom.InputAtom), newAtom.TypeNumber);
  for (int j = 0; j < 3; ++j) std::fprintf(f, ModelState.SpacedNumberFormat, newAt[j]);
  std::fprintf(f, "\n");
}

// Appends to the new-cell array, growing it when the count + 1 reaches its
// room: by 50 records, or by half again once it is larger, so that filling
// a large cell copies the array only a few times.
bool AppendNewCell(Run& run, const UnitCellAtom& entry) {
  // `entry` must not refer into NewCellAtoms, because growing frees that block before the entry is
  // copied; both passes hand over a local copy. References into the array taken before the call
  // are invalid after it.
  int& count = ModelState.NewCellAtomCount;
  int& capacity = ModelState.NewCellAtomCapacity;
  if (count + 1 >= capacity) {
    // A room of 50 grows to 100 and one of 200 to 300. The test against INT32_MAX keeps the sum
    // from overflowing, and a refused size is handled like a failed allocation.
    const int step = std::max(50, capacity / 2);
    void* grown = capacity <= INT32_MAX - step ? Allocate(capacity + step, sizeof(UnitCellAtom)) : nullptr;
    if (!grown) {
      kx::Message("New allocation for new unit cell failed", "Message");
      std::fprintf(run.listing, "New allocation for new unit cell failed: %d \n", count);
      return false;
    }
    std::memcpy(grown, NewCellAtoms, sizeof(UnitCellAtom) * static_cast<std::size_t>(count));
    std::free(NewCellAtoms);
    NewCellAtoms = static_cast<UnitCellAtom*>(grown);
    capacity += step;
  }
  NewCellAtoms[count++] = entry;
  // Added in step with the array, so that the number First returns is also the array index.
  run.newCell.Add(entry.Position);
  return true;
}

// x' = transpose(Q) (x + p) + t.
void ToNewCell(const double* x, double* out) {
  const double (&q)[3][3] = TransformState.Inverse;
  for (int j = 0; j < 3; ++j) {
    double v = 0.0;
    for (int k = 0; k < 3; ++k) v += (x[k] + ModelState.PreMatrixShift[k]) * q[k][j];
    out[j] = v + ModelState.PostMatrixShift[j];
  }
}

// Carries each old-cell atom into the new cell and merges those that meet there. If the new c is
// half the old one, atoms at z = 0.1 and 0.6 go to 0.2 and 1.2, which reduces to 0.2, and become
// one entry with Flag 2.
bool GenerationPass(Run& run) {
  const double (&q)[3][3] = TransformState.Inverse;
  for (int a = 0; a < run.oldCellCount; ++a) {
    const UnitCellAtom& atom = UnitCellAtoms[a];
    const bool hasVector = atom.VectorFlag != 0;
    double p[3], v[3] = {0, 0, 0};
    ToNewCell(atom.Position, p);
    for (int j = 0; j < 3; ++j) p[j] = IntoCell(p[j]);
    // A vector is a direction, so it takes the matrix but neither of the shifts.
    if (hasVector)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) v[j] += atom.Vector[k] * q[k][j];
    const int32_t e = run.newCell.First(p, CellPositionIndex::Test::Cyclic, NewCellPosition);
    if (e >= 0) {
      UnitCellAtom& entry = NewCellAtoms[e];
      double candidate[3];
      // First has already found the match; this call is made for the candidate it fills in, which
      // the report and the average use.
      CyclicPositionMatch(p, entry.Position, run.tau, candidate);
      if (entry.TypeNumber != atom.TypeNumber) WriteCoincidence(run.listing, "new", entry, atom, candidate);
      // The vectors are compared in the new basis and the first one is kept. The break limits the
      // report to one message per atom.
      if (hasVector)
        for (int j = 0; j < 3; ++j)
          if (std::fabs(entry.Vector[j] - v[j]) > 0.001) {
            kx::Message("Vector for new atom " + std::to_string(a + 1) + " not consistent with symmetry",
                        "Message");
            break;
          }
      // Flag is the number of positions averaged so far and serves as the weight, so it may be
      // raised only after the average.
      Average(entry.Position, candidate, entry.Flag);
      ++entry.Flag;
      run.newCell.Move(e, entry.Position);
      continue;
    }
    UnitCellAtom entry = atom;
    std::memcpy(entry.Position, p, sizeof p);
    if (hasVector) std::memcpy(entry.Vector, v, sizeof v);
    entry.Flag = 1;
    if (!AppendNewCell(run, entry)) return false;
  }
  return true;
}

// Fills the new cell with the old lattice translations, whose new coordinates are the rows of q.
// If the new a is twice the old one, row 0 is (0.5, 0, 0) and an atom at x = 0.1 gains a partner
// at 0.6.
bool LatticePass(Run& run, int range) {
  const double (&q)[3][3] = TransformState.Inverse;
  // The count is read again on each turn, so atoms appended here are translated in their turn and
  // the set closes under the translations.
  for (int e = 0; e < ModelState.NewCellAtomCount; ++e)
    for (int t1 = -range; t1 <= range; ++t1)
      for (int t2 = -range; t2 <= range; ++t2)
        for (int t3 = -range; t3 <= range; ++t3) {
          // NewCellAtoms[e] is read afresh for each image, as an append may have replaced the
          // array and an average may have moved the atom itself.
          double p[3];
          for (int j = 0; j < 3; ++j)
            p[j] = IntoCell(NewCellAtoms[e].Position[j] + t1 * q[0][j] + t2 * q[1][j] + t3 * q[2][j]);
          const int32_t f = run.newCell.First(p, CellPositionIndex::Test::Plain, NewCellPosition);
          if (f >= 0) {
            UnitCellAtom& other = NewCellAtoms[f];
            if (other.TypeNumber != NewCellAtoms[e].TypeNumber)
              WriteCoincidence(run.listing, "old", other, NewCellAtoms[e], p);
            // An image that falls on a stored atom raises its Flag, the zero translation included,
            // so the listed number of averaged positions also counts lattice images.
            Average(other.Position, p, other.Flag);
            run.newCell.Move(f, other.Position);
            continue;
          }
          // Far more atoms than the change of volume accounts for point to a wrong matrix or
          // tolerance. No and Cancel both end the run; after Yes the test is made again for the
          // next new atom.
          if ((ModelState.NewCellAtomCount + 1) / run.oldCellCount > 1.5 * run.volumeRatio) {
            const kx::Answer answer = kx::Message(kRatioQuestion, "Possible matrix error",
                                                  kx::MessageStyle::YesNoCancel, kx::MessageIcon::Error);
            if (answer != kx::Answer::Yes) return false;
          }
          // A lattice translation leaves type, source atom and vector as they are; only the
          // position and the averaging count are new.
          UnitCellAtom entry = NewCellAtoms[e];
          std::memcpy(entry.Position, p, sizeof p);
          entry.Flag = 1;
          if (!AppendNewCell(run, entry)) return false;
        }
  return true;
}

void WriteAllAtoms(const Run& run) {
  std::FILE* f = run.listing;
  std::fprintf(f, "\n All atoms in new unit cell (crystal coordinates)\n"
                  "            Input  Type          Coordinates         No. Avd.");
  if (run.anyVector) std::fprintf(f, "      Vector         Length");
  std::fprintf(f, "\n\n");
  for (int e = 0; e < ModelState.NewCellAtomCount; ++e) {
    const UnitCellAtom& u = NewCellAtoms[e];
    // The type listed is that of the input atom, with the entry's own type as the fallback when
    // its source number is out of range.
    const int type = u.InputAtom >= 1 && u.InputAtom <= ModelState.InputAtomCount
                         ? inat[0][u.InputAtom - 1].TypeNumber
                         : u.TypeNumber;
    std::fprintf(f, " %4d  %6.6s %3d %3d", e + 1, InputLabel(u.InputAtom), u.InputAtom, type);
    std::fprintf(f, "  ");
    for (int j = 0; j < 3; ++j) std::fprintf(f, ModelState.SpacedNumberFormat, u.Position[j]);
    std::fprintf(f, "%3d", u.Flag);
    if (u.VectorFlag)
      std::fprintf(f, " %7.3f %7.3f %7.3f   %g", u.Vector[0], u.Vector[1], u.Vector[2], u.VectorLength);
    std::fprintf(f, "\n");
  }
}

// ------------------------------------------------------------ the cycles

struct CentringVectors {
  int count;
  double v[4][3];
};

// The zero vector first; codes outside P..R count as P.
CentringVectors CentringOf(int code) {
  const double h = 0.5, t1 = 1.0 / 3.0, t2 = 2.0 / 3.0;
  switch (code) {
    case 2: return {2, {{0, 0, 0}, {0, h, h}}};
    case 3: return {2, {{0, 0, 0}, {h, 0, h}}};
    case 4: return {2, {{0, 0, 0}, {h, h, 0}}};
    case 5: return {4, {{0, 0, 0}, {0, h, h}, {h, 0, h}, {h, h, 0}}};
    case 6: return {2, {{0, 0, 0}, {h, h, h}}};
    // The obverse setting of a rhombohedral lattice on hexagonal axes.
    case 7: return {3, {{0, 0, 0}, {t2, t1, t1}, {t1, t2, t2}}};
    default: return {1, {{0, 0, 0}}};
  }
}

// Brings an image into the cell with the first shift from 0, 1, -1, 2, -2 per
// periodic axis (x outermost) that puts every periodic coordinate in it.
bool ShiftIntoCell(const StructureRecord& s, const double* image, double* out) {
  static const double shifts[5] = {0, 1, -1, 2, -2};
  // A non-periodic axis gets the single shift 0, and its coordinate is accepted wherever it lies.
  const int n[3] = {s.NonPeriodic[0] ? 1 : 5, s.NonPeriodic[1] ? 1 : 5, s.NonPeriodic[2] ? 1 : 5};
  // The window is one cell long but starts slightly below 0, so 0.999995 is moved to -0.000005 and
  // lands beside the atoms at 0. The shifts reach two cells: 2.3 becomes 0.3 and -1.4 becomes 0.6,
  // while 3.2 fails.
  auto inside = [](double x) { return x >= -1e-5 && x < 0.99999; };
  for (int i = 0; i < n[0]; ++i)
    for (int j = 0; j < n[1]; ++j)
      for (int k = 0; k < n[2]; ++k) {
        out[0] = image[0] + shifts[i];
        out[1] = image[1] + shifts[j];
        out[2] = image[2] + shifts[k];
        bool ok = true;
        for (int a = 0; a < 3 && ok; ++a) ok = s.NonPeriodic[a] || inside(out[a]);
        if (ok) return true;
      }
  return false;
}

// Record 1's operators built; a record without any is taken as P1.
void BuildNewCellOperators(StructureRecord& s) {
  if (!s.CartesianFlag && !s.MatricesBuilt) {
    s.BuiltMatrixCount = 0;
    ParseSymmetryOperators();
  }
  // The identity alone gives the reduction one image per atom to test. Marking the matrices as
  // built keeps a later cycle from parsing again.
  if (s.BuiltMatrixCount <= 0) {
    std::memset(s.Rotations[0], 0, sizeof s.Rotations[0]);
    s.Rotations[0][0] = s.Rotations[0][4] = s.Rotations[0][8] = 1.0;
    for (int j = 0; j < 3; ++j) s.Translations[j][0] = 0.0;
    s.BuiltMatrixCount = 1;
    s.MatricesBuilt = 1;
  }
}

// Reduces the new-cell atoms to one per symmetry-equivalent set. Each entry's images under
// inversion, operators and centring are compared with the unique atoms found so far: the first
// match is averaged in, and an entry without a match becomes a new unique atom. Its stored
// position is then the last image tried, not necessarily the entry's own.
void ReduceEntries(Run& run, int cycle) {
  StructureRecord& s = Structures[1];
  const int signs = s.CentreOption == 0 ? 2 : 1;
  const int operators = std::min<int>(s.BuiltMatrixCount, 2 * kMaxOperatorLines);
  const CentringVectors centring = CentringOf(s.LatticeCentring);
  // In the first cycle inat[2] still holds atoms of the old cell; after recycling it holds atoms
  // of the new one. The temperature factors have to be converted with the matching reciprocal
  // cell.
  const double (&reciprocal)[12] = cycle == 0 ? Structures[0].ReciprocalCell : s.ReciprocalCell;
  int& unique = ModelState.TransformedAtomCount;
  // Emptied for each cycle, because inat[1] starts again from nothing.
  run.unique.Reset(run.tau, ModelState.TransformedAtomCapacity, FullCellScansInOrder());
  for (int k = 0; k < ModelState.NewCellAtomCount; ++k) {
    const UnitCellAtom& e = NewCellAtoms[k];
    const bool hasVector = e.VectorFlag != 0;
    double last[3] = {e.Position[0], e.Position[1], e.Position[2]};
    double lastVector[3] = {e.Vector[0], e.Vector[1], e.Vector[2]};
    bool done = false;
    for (int sign = 0; sign < signs && !done; ++sign) {
      const double sg = sign == 0 ? 1.0 : -1.0;
      for (int op = 0; op < operators && !done; ++op) {
        const double* rot = s.Rotations[op];  // transposed: (r, c) is rot[c * 3 + r]
        double image[3], rv[3];
        for (int r = 0; r < 3; ++r) {
          double x = 0.0, v = 0.0;
          for (int c = 0; c < 3; ++c) {
            x += rot[c * 3 + r] * e.Position[c];
            v += rot[c * 3 + r] * e.Vector[c];
          }
          image[r] = sg * x + s.Translations[r][op];
          rv[r] = sg * v;
        }
        // Kept in step with `last`, so that a new unique atom gets the vector belonging to the
        // image whose position it takes.
        if (hasVector)
          for (int r = 0; r < 3; ++r) lastVector[r] = ModelState.SymmetryOnVectors ? rv[r] : e.Vector[r];
        for (int c = 0; c < centring.count && !done; ++c) {
          double centred[3];
          for (int r = 0; r < 3; ++r) centred[r] = image[r] + centring.v[c][r];
          if (!ShiftIntoCell(s, centred, last)) {
            std::fprintf(run.listing, "   Atom %d Sym. elem. %d  not in cell\n", k + 1, op + 1);
            continue;
          }
          const int32_t u = run.unique.First(last, CellPositionIndex::Test::Cyclic, UniquePosition);
          if (u >= 0) {
            double candidate[3];
            CyclicPositionMatch(last, inat[1][u].Position, run.tau, candidate);
            Average(inat[1][u].Position, candidate, inat[1][u].PositionsAveraged);
            ++inat[1][u].PositionsAveraged;
            run.unique.Move(u, inat[1][u].Position);
            done = true;
          } else if (run.unique.First(e.Position, CellPositionIndex::Test::Cyclic, UniquePosition) >= 0) {
            // The entry's own position is stored although the present image matched nothing. The
            // entry is dropped without being averaged in.
            kx::Message("****  Initial atom already in list", "Message");
            done = true;
          }
        }
      }
    }
    // The room equals the number of new-cell entries and each entry adds one atom at most, so the
    // limit does not cut off a normal reduction.
    if (done || unique >= ModelState.TransformedAtomCapacity) continue;
    // InputAtom counts from 1 within inat[2]; a number out of range falls back to the first atom.
    // Label, type and the other fields not set below come from this source.
    const int source = e.InputAtom >= 1 && e.InputAtom <= run.workingCount ? e.InputAtom - 1 : 0;
    InputAtom atom = inat[2][source];
    std::memcpy(atom.Position, last, sizeof last);
    if (hasVector) std::memcpy(atom.Vector, lastVector, sizeof lastVector);
    atom.VectorFlag = e.VectorFlag;
    atom.VectorLength = e.VectorLength;
    atom.PositionsAveraged = 1;
    // Beq in the basis the source atom's terms belong to.
    const ConvertedTempFactor b =
        ConvertTempFactor(inat[2][source], kIsoB, ModelState.ExportOptions, reciprocal);
    // A negative type means there is no converted value, and the source atom's own temperature
    // factors stay in place.
    if (b.type >= 0) {
      atom.IsoValue = b.iso;
      atom.Aniso[0] = b.iso;
      atom.OrtepType = kIsoB;
    }
    inat[1][unique++] = atom;
    run.unique.Add(atom.Position);
  }
}

void WriteUniqueAtoms(const Run& run) {
  std::FILE* f = run.listing;
  std::fprintf(f, "\n Symmetry-unique atoms in new unit cell (crystal coordinates)\n"
                  "               Type              Coordinates      No. avd.");
  if (run.anyVector) std::fprintf(f, "      Vector        Length");
  std::fprintf(f, "\n\n");
  for (int i = 0; i < ModelState.TransformedAtomCount; ++i) {
    const InputAtom& a = inat[1][i];
    std::fprintf(f, " %4d  %6.6s  %4d", i + 1, a.Label, a.TypeNumber);
    std::fprintf(f, "  ");
    for (int j = 0; j < 3; ++j) std::fprintf(f, ModelState.NumberFormat, a.Position[j]);
    std::fprintf(f, "  %3d", a.PositionsAveraged);
    if (a.VectorFlag)
      std::fprintf(f, " %7.3f %7.3f %7.3f   %g", a.Vector[0], a.Vector[1], a.Vector[2], a.VectorLength);
    std::fprintf(f, "\n");
  }
}

// The cycles; false when the run must end without atoms.
bool RunCycles(Run& run, int n0) {
  // Each turn rebuilds inat[1] from NewCellAtoms and then regenerates the full cell from it. There
  // is no limit on the turns: the loop ends when the counts agree, when the user declines another
  // cycle or when a step fails.
  StructureRecord& s = Structures[1];
  for (int cycle = 0;; ++cycle) {
    // The symmetry parser works on the current structure, so this has to precede the operators.
    ModelState.CurrentSet = 1;
    BuildNewCellOperators(s);
    std::free(inat[1]);
    inat[1] = static_cast<InputAtom*>(Allocate(ModelState.NewCellAtomCount, sizeof(InputAtom)));
    // Set to 0 before the allocation is checked, so that no count is left over for the array just
    // freed.
    ModelState.TransformedAtomCount = 0;
    if (!inat[1]) {
      ModelState.TransformedAtomCapacity = 0;
      kx::Message("New cell memory allocation failed", "Message");
      return false;
    }
    ModelState.TransformedAtomCapacity = ModelState.NewCellAtomCount;
    // Zero and negative settings reduce with the operators of record 1; a positive one leaves the
    // space group, cell and unique atoms to FINDSYM.
    if (ModelState.NewCellSymmetry <= 0) {
      ReduceEntries(run, cycle);
    } else {
      FindsymCycle step;
      step.record = &s;
      step.cellAtoms = NewCellAtoms;
      step.cellCount = ModelState.NewCellAtomCount;
      step.sources = inat[2];
      step.sourceCount = run.workingCount;
      step.unique = inat[1];
      step.uniqueCapacity = ModelState.TransformedAtomCapacity;
      step.uniqueCount = &ModelState.TransformedAtomCount;
      step.listing = run.listing;
      step.tolerance = ModelState.FindsymTolerance;
      if (!RunFindsymStep(step)) return false;
    }
    AssignCrystalSystem();
    if (ModelState.UnitCellAtomCount == 0)
      kx::Message("WARNING - no atoms found", "Message");
    else
      WriteUniqueAtoms(run);

    AllocUnitCellAtoms();
    if (!UnitCellAtoms) return false;
    int generated = 0;
    // Source set 1 is the list of unique atoms just made. Applying the symmetry to it should give
    // back the atoms the reduction started from.
    const bool complete = GenerateUnitCellAtoms(1, &ModelState.TransformedAtomCount, &generated);
    ModelState.UnitCellAtomCount = generated;
    if (!complete) return false;
    // n0 stays the count of the first full cell through all cycles. An atom slightly off a special
    // position can generate several close images where one atom belongs, and averaging them in
    // another cycle can pull it into place.
    if (generated == n0) return true;
    const std::string question = "Original atoms in new unit cell: " + std::to_string(n0) +
                                 " - generated atoms in new unit cell: " + std::to_string(generated) +
                                 " - recycle to refine special positions?";
    if (kx::Message(question, "", kx::MessageStyle::YesNo) != kx::Answer::Yes) return true;

    // The regenerated cell becomes the next cycle's new-cell array, in a block of its own because
    // NewCellAtoms is freed separately.
    auto* copy = static_cast<UnitCellAtom*>(Allocate(generated + 50, sizeof(UnitCellAtom)));
    if (!copy) {
      kx::Message("New cell memory allocation failed", "Message");
      return false;
    }
    std::memcpy(copy, UnitCellAtoms, sizeof(UnitCellAtom) * static_cast<std::size_t>(generated));
    for (int e = 0; e < generated; ++e) copy[e].Flag = 1;
    std::free(NewCellAtoms);
    NewCellAtoms = copy;
    ModelState.NewCellAtomCount = generated;
    ModelState.NewCellAtomCapacity = generated + 50;
    // The regenerated entries number their sources within inat[1], so inat[2] must become a copy
    // of that list. inat[1] itself is freed at the top of the next cycle.
    auto* working = static_cast<InputAtom*>(Allocate(ModelState.TransformedAtomCount + 10, sizeof(InputAtom)));
    if (!working) {
      kx::Message("New input (inat[2]) allocation failed", "Message");
      return false;
    }
    std::memcpy(static_cast<void*>(working), inat[1],
                sizeof(InputAtom) * static_cast<std::size_t>(ModelState.TransformedAtomCount));
    std::free(inat[2]);
    inat[2] = working;
    run.workingCount = ModelState.TransformedAtomCount;
    std::fprintf(run.listing, "\n ***\tRecycling - cycle no. %d\n", cycle + 1);
  }
}

// Must be called after the cell is final, since the twelve values are not updated when Cell
// changes.
void CopyReciprocal(StructureRecord& s) {
  const ReciprocalCellResult r = ReciprocalCell(s.Cell);
  for (int k = 0; k < 12; ++k) s.ReciprocalCell[k] = r.cell[k];
}

}  // namespace

// The switch handed to both position indexes at their Reset. A change therefore takes effect at
// the next Reset and not in an index already in use.
bool& FullCellScansInOrder() {
  static bool scan = false;
  return scan;
}

// Runs the whole transformation and writes the listing as it goes. Results of an earlier run are
// released first, so a failure leaves no transformed atoms behind.
int TransformUnitCellAtoms(const std::string& listingPath) {
  Run run;
  StructureRecord& s0 = Structures[0];
  StructureRecord& s1 = Structures[1];
  ReleaseUnitCellAtoms();
  std::free(inat[1]);
  inat[1] = nullptr;
  ModelState.TransformedAtomCount = ModelState.TransformedAtomCapacity = 0;
  for (int k = 0; k < 3; ++k) s0.NonPeriodic[k] = s1.NonPeriodic[k] = 0;
  ModelState.ListUnitCell = 1;
  ModelState.CurrentSet = 0;

  const int n = inat[0] ? ModelState.InputAtomCount : 0;
  std::free(inat[2]);
  // The run works on a copy because the pre-symmetry shift and recycling replace its contents,
  // while inat[0] must keep the user's input.
  inat[2] = static_cast<InputAtom*>(Allocate(n + 10, sizeof(InputAtom)));
  if (!inat[2]) {
    kx::Message("New input (inat[2]) memory allocation failed", "Message");
    return FailRun(run);
  }
  if (n > 0) std::memcpy(static_cast<void*>(inat[2]), inat[0], sizeof(InputAtom) * static_cast<std::size_t>(n));
  run.workingCount = n;

  for (int k = 0; k < 3; ++k) {
    // Missing edges become 1 and missing angles 90 degrees in radians, in record 0 itself, so that
    // the volume and the reciprocal cell can be calculated.
    if (s0.Cell[k] == 0.0) s0.Cell[k] = 1.0;
    if (s0.Cell[3 + k] == 0.0) s0.Cell[3 + k] = 90 * ProgramState.MathConstants.DegToRad;
  }

  run.listing = std::fopen(listingPath.c_str(), "w");
  if (!run.listing) {
    kx::Message(kOpenFailed, "Message");
    return FailRun(run);
  }
  std::FILE* f = run.listing;
  ModelState.ListingFile = f;
  // The raised value is stored back into the setting. Without a lower bound, rounding alone could
  // keep coincident atoms apart.
  if (ModelState.TransformTolerance < 1e-5) ModelState.TransformTolerance = 1e-5;
  const double tolerance = ModelState.TransformTolerance;
  const double oldVolume = CellVolume(s0, inat[0], n);
  WriteTransformHeader(f);
  std::fprintf(f, "\nTransforming all atoms in unit cells\n");
  std::fprintf(f, "\n Tolerance: %g \n", tolerance);
  std::fprintf(f, "\n Old unit cell parameters:\n\n");
  WriteTransformCell(f, s0.Cell);
  std::fprintf(f, " volume = %f\n", oldVolume);
  WriteTransformSymmetry(f, s0, "Old");
  const double* sh = ModelState.PreSymmetryShift;
  const double* p = ModelState.PreMatrixShift;
  const double* t = ModelState.PostMatrixShift;
  std::fprintf(f, "\n Pre-symmetry translations: %8.3f  %8.3f  %8.3f\n", sh[0], sh[1], sh[2]);
  std::fprintf(f, "\n Pre-matrix translations: %8.3f  %8.3f  %8.3f\n", p[0], p[1], p[2]);
  std::fprintf(f, "\n Conversion matrix:\n\n");
  for (const auto& row : ModelState.TransformMatrix)
    std::fprintf(f, " %8.3f  %8.3f  %8.3f\n", row[0], row[1], row[2]);
  std::fprintf(f, "\n Post-matrix translations: %8.3f  %8.3f  %8.3f\n", t[0], t[1], t[2]);

  // Applied before the symmetry generates the cell, so it moves the atoms relative to the symmetry
  // elements. The pre-matrix shift comes later, in ToNewCell, and moves the finished cell as a
  // whole.
  if (sh[0] != 0.0 || sh[1] != 0.0 || sh[2] != 0.0)
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < 3; ++k) inat[2][i].Position[k] += sh[k];

  // The old unit cell, listed by the generation.
  CopyReciprocal(s0);
  AllocUnitCellAtoms();
  if (!UnitCellAtoms) return FailRun(run);
  const bool complete = GenerateUnitCellAtoms(2, &run.workingCount, &run.oldCellCount);
  ModelState.UnitCellAtomCount = run.oldCellCount;
  // A cell cut short by a failed allocation is not carried on with.
  if (!complete || run.oldCellCount <= 0) return FailRun(run);
  for (int a = 0; a < run.oldCellCount; ++a) run.anyVector = run.anyVector || UnitCellAtoms[a].VectorFlag;

  // Generation of the old cell needed structure 0; from here on the new structure is the current
  // one.
  ModelState.CurrentSet = 1;
  double estimate = CellVolume(s1, nullptr, 0) / 8.0;
  // The negated test also catches NaN. The estimate is only a starting size: a volume of 800 gives
  // 100 + 50 records, and AppendNewCell enlarges the array when needed.
  if (!(estimate > 0.0)) estimate = 0.0;
  estimate = std::min(estimate, kMaxVolumeEstimate);
  const int room = static_cast<int>(estimate) + 50;
  NewCellAtoms = static_cast<UnitCellAtom*>(Allocate(room, sizeof(UnitCellAtom)));
  ModelState.NewCellAtomCount = 0;
  if (!NewCellAtoms) {
    kx::Message("New cell memory allocation failed", "Message");
    return FailRun(run);
  }
  ModelState.NewCellAtomCapacity = room;
  // The translations must reach as far as the largest matrix element, rounded to a whole number:
  // 0.5 gives 1, 1.5 gives 2 and 2.33 gives 2. The range is at least 1.
  int range = 1;
  for (const auto& row : ModelState.TransformMatrix)
    for (double m : row) range = std::max(range, static_cast<int>(std::fabs(m) + 0.501));

  TransformedCell(s0.Cell, ModelState.TransformMatrix, s1.Cell);
  const double newVolume = CellVolume(s1, nullptr, 0);
  run.volumeRatio = oldVolume != 0.0 ? newVolume / oldVolume : 0.0;
  // With a positive setting no symmetry is listed here, because FINDSYM has yet to determine it.
  if (ModelState.NewCellSymmetry < 0) {
    std::fprintf(f, "\n New Symmetry - None - space group P1\n");
  } else if (ModelState.NewCellSymmetry == 0) {
    std::fprintf(f, "\n");
    WriteTransformSymmetry(f, s1, "New");
  }
  std::fprintf(f, "\n New unit cell parameters:\n\n");
  WriteTransformCell(f, s1.Cell);
  std::fprintf(f, " volume = %f, vol. ratio = %6.2f\n", newVolume, run.volumeRatio);
  // A tolerance of 0.1 on an edge of 10 becomes 0.01 in fractional coordinates. This needs the new
  // cell, so it follows TransformedCell.
  for (int j = 0; j < 3; ++j) run.tau[j] = tolerance / s1.Cell[j];
  // The index is sized for the cell the ratio promises and grows past it.
  const double ratio = run.volumeRatio >= 1.0 ? run.volumeRatio : 1.0;
  const double expected = std::min(run.oldCellCount * ratio, 1e6);
  run.newCell.Reset(run.tau, static_cast<int32_t>(expected), FullCellScansInOrder());

  // The order matters: the lattice pass translates the entries that the generation pass has
  // stored.
  if (!GenerationPass(run) || !LatticePass(run, range)) return FailRun(run);
  WriteAllAtoms(run);
  const int n0 = ModelState.NewCellAtomCount;

  // The new cell's reciprocal cell, for the temperature factors of later cycles.
  CopyReciprocal(s1);
  if (!RunCycles(run, n0)) return FailRun(run);
  // Leaves inat[1] and its count in place as the result of the run.
  EndRun(run);
  ModelState.CurrentSet = 1;
  return 0;
}
