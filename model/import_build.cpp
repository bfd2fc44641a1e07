#include "model/import_build.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/base/alerts.h"
#include "app/base/matrix.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "model/cell_metric.h"
#include "model/elements.h"
#include "model/general_multiplicity.h"
#include "model/record_arrays.h"
#include "model/lattice_centring.h"
#include "model/p1_symmetry.h"
#include "model/structure_ops.h"
#include "model/structure_symmetry.h"
#include "model/unit_cell_atoms.h"
#include "app/base/global_resets.h"

ScaleMatrixRecord ScaleMatrix;

namespace {

constexpr int kMaxKeywords = 100;
constexpr double kDefaultPositionTolerance = 0.0005;

void Note(const std::string& text) { kx::Message(text, "Message"); }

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

int32_t MakeAtomRoom(int32_t count) {
  void* grown = GrowRecordArray(inat[0], sizeof(InputAtom), ModelState.InputAtomCapacity, count);
  if (!grown) {
    Note("New allocation for input atoms failed");
    return 0;
  }
  inat[0] = static_cast<InputAtom*>(grown);
  return 1;
}

int32_t AddImportedAtom(const InputAtom& given, const char* labelText, const char* typeText) {
  if (ModelState.InputAtomCount < 0) ModelState.InputAtomCount = 0;
  if (!MakeAtomRoom(ModelState.InputAtomCount + 1)) return 0;

  InputAtom& atom = inat[0][ModelState.InputAtomCount];
  // `given` may be a record of the array itself.
  if (&atom != &given) std::memcpy(static_cast<void*>(&atom), &given, sizeof atom);
  SiteOccupant& first = atom.Occupants[0];
  const bool noElement = strnlen(first.Element, sizeof first.Element) == 0;
  if (atom.TypeNumber <= 0 || noElement) {
    int32_t z = ElementNumberFromSymbol(labelText ? labelText : "");
    if (ProgramState.DataSets.AtomTypeSource == 1 && typeText && *typeText)
      z = ElementNumberFromSymbol(typeText);
    if (atom.TypeNumber <= 0) atom.TypeNumber = z;
    // The symbol this lookup matched. When it matched nothing the symbol
    // left from an earlier atom is not taken: it would name that atom's
    // element.
    if (noElement && z > 0) kx::CopyToField(first.Element, FieldText(ModelState.LastElementSymbol));
  }
  // The occupant's element and the atom's type never disagree: an element
  // text that is empty or names another element than the type number gives
  // way to the type's symbol.
  if (atom.TypeNumber >= 1 && atom.TypeNumber <= kElementCount) {
    char last[sizeof ModelState.LastElementSymbol];
    std::memcpy(last, ModelState.LastElementSymbol, sizeof last);
    if (ElementNumberFromSymbol(FieldText(first.Element).c_str()) != atom.TypeNumber)
    {
      const char* symbol = ElementSymbols[atom.TypeNumber - 1];
      kx::CopyToField(first.Element, std::string(symbol[0] == ' ' ? symbol + 1 : symbol));
    }
    std::memcpy(ModelState.LastElementSymbol, last, sizeof last);
  }
  first.TypeNumber = atom.TypeNumber;

  ModelState.InputAtomCount += 1;
  first.AtomNumber = ModelState.InputAtomCount;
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
  if (index < 1) return 0;
  if (index > limit) {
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
  // Every atom line of a large file comes here: the first letter sorts out
  // most keywords before the whole comparison.
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  const char first = upper(word[0]);
  for (int32_t i = 0; i < count; ++i) {
    const char* keyword = ModelState.InstructionKeywords[i];
    if (upper(keyword[0]) != first) continue;
    if (CompareNoCaseN(word, keyword, 4) == 0) return 1;
  }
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
  const int32_t code = CentringCodeFromLetter(text ? text[0] : '\0');
  return IsBasicCentringCode(code) ? code : 1;
}

void AssignCrystalSystem() {
  StructureRecord& s = CurrentStructureRecord();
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

namespace {

// Sites by grid cell. A cell is eight tolerances wide, so the box of one
// tolerance around an atom mostly lies in one cell and never touches more
// than two along an axis. Sites in one grid are never within the tolerance
// of each other (an atom that close joins the site instead), so a cell holds
// at most 9 x 9 x 9 of them and a search has a bound however the atoms of a
// file lie.
class SiteGrid {
 public:
  SiteGrid(double tolerance, int32_t expected) : tolerance_(tolerance), size_(8.0 * tolerance) {
    Rehash(expected > 0 ? static_cast<std::size_t>(expected) : 8);
    if (expected > 0) next_.assign(static_cast<std::size_t>(expected), -1);
  }

  // The cell of a position; false for a position that no other position can
  // match (not finite, or too far out for a grid cell).
  bool CellOf(const double position[3], int64_t cell[3]) const {
    for (int axis = 0; axis < 3; ++axis) {
      if (!CellIndex(position[axis], cell[axis])) return false;
    }
    return true;
  }

  void Add(const double position[3], int32_t site) {
    int64_t cell[3];
    if (!CellOf(position, cell) || site < 0) return;
    if (2 * (used_ + 1) > slots_.size()) Rehash(slots_.size());
    Slot& slot = slots_[Find(Key{cell[0], cell[1], cell[2]})];
    if (!slot.used) {
      slot = Slot{Key{cell[0], cell[1], cell[2]}, -1, true};
      ++used_;
    }
    if (static_cast<std::size_t>(site) >= next_.size()) next_.resize(static_cast<std::size_t>(site) + 1 + next_.size() / 2, -1);
    next_[static_cast<std::size_t>(site)] = slot.head;
    slot.head = site;
  }

  void Remove(const double position[3], int32_t site) {
    int64_t cell[3];
    if (!CellOf(position, cell)) return;
    Slot& slot = slots_[Find(Key{cell[0], cell[1], cell[2]})];
    if (!slot.used) return;
    for (int32_t* link = &slot.head; *link >= 0; link = &next_[static_cast<std::size_t>(*link)]) {
      if (*link == site) {
        *link = next_[static_cast<std::size_t>(site)];
        return;
      }
    }
  }

  void Clear() {
    for (Slot& slot : slots_) slot.used = false;
    used_ = 0;
  }

  // The first site in index order within the tolerance of `position` (in
  // each coordinate), or -1.
  int32_t FirstWithin(const InputAtom* atoms, const double position[3]) const {
    if (used_ == 0) return -1;
    int64_t low[3], high[3];
    for (int axis = 0; axis < 3; ++axis) {
      if (!CellIndex(position[axis] - tolerance_, low[axis]) ||
          !CellIndex(position[axis] + tolerance_, high[axis]))
        return -1;
    }
    int32_t first = -1;
    for (int64_t x = low[0]; x <= high[0]; ++x)
      for (int64_t y = low[1]; y <= high[1]; ++y)
        for (int64_t z = low[2]; z <= high[2]; ++z) {
          const Slot& slot = slots_[Find(Key{x, y, z})];
          if (!slot.used) continue;
          for (int32_t j = slot.head; j >= 0; j = next_[static_cast<std::size_t>(j)]) {
            const double* q = atoms[j].Position;
            if (std::fabs(position[0] - q[0]) < tolerance_ &&
                std::fabs(position[1] - q[1]) < tolerance_ &&
                std::fabs(position[2] - q[2]) < tolerance_ && (first < 0 || j < first))
              first = j;
          }
        }
    return first;
  }

 private:
  struct Key {
    int64_t x, y, z;
    bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
  };
  static uint64_t Mix(uint64_t v) {
    v += 0x9E3779B97F4A7C15ull;
    v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
    v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
    return v ^ (v >> 31);
  }
  static uint64_t Hash(const Key& k) {
    return Mix(Mix(Mix(static_cast<uint64_t>(k.x)) ^ static_cast<uint64_t>(k.y)) ^
               static_cast<uint64_t>(k.z));
  }
  // A cell's list of sites, newest first, linked through next_; an open
  // table of them, at most half full, found by linear probing.
  struct Slot {
    Key key;
    int32_t head;
    bool used;
  };

  // The slot of `key`, or the empty slot where it would go.
  std::size_t Find(const Key& key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = static_cast<std::size_t>(Hash(key)) & mask;
    while (slots_[i].used && !(slots_[i].key == key)) i = (i + 1) & mask;
    return i;
  }

  // Room for `cells` cells at half load; the cells already there move over.
  void Rehash(std::size_t cells) {
    std::size_t size = 16;
    while (size < 2 * cells + 2) size *= 2;
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(size, Slot{Key{0, 0, 0}, -1, false});
    for (const Slot& slot : old)
      if (slot.used) slots_[Find(slot.key)] = slot;
  }

  bool CellIndex(double coordinate, int64_t& index) const {
    const double c = std::floor(coordinate / size_);
    if (!std::isfinite(c) || std::fabs(c) > 1e15) return false;
    index = static_cast<int64_t>(c);
    return true;
  }

  double tolerance_;
  double size_;
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  std::vector<int32_t> next_;
};

// A cell key with the atom it belongs to, and the sides of the cell the
// atom lies near: a bit per axis (x 4, y 2, z 1) for the lower and the upper
// side.
struct CellEntry {
  uint64_t key;
  int32_t atom;
  uint8_t low, high;
};

// Sorts `entries` by key, a byte at a time from the lowest; bytes that all
// keys share are passed over.
void SortByKey(std::vector<CellEntry>& entries) {
  const std::size_t n = entries.size();
  std::vector<std::size_t> counts(8 * 256, 0);
  for (const CellEntry& e : entries)
    for (int d = 0; d < 8; ++d) ++counts[static_cast<std::size_t>(d) * 256 + ((e.key >> (8 * d)) & 0xFF)];
  std::vector<CellEntry> other(n);
  for (int d = 0; d < 8; ++d) {
    std::size_t* count = &counts[static_cast<std::size_t>(d) * 256];
    if (count[(entries[0].key >> (8 * d)) & 0xFF] == n) continue;
    std::size_t at = 0;
    for (int v = 0; v < 256; ++v) {
      const std::size_t c = count[v];
      count[v] = at;
      at += c;
    }
    for (const CellEntry& e : entries) other[count[(e.key >> (8 * d)) & 0xFF]++] = e;
    entries.swap(other);
  }
}

// Whether two atoms of the list may lie within `tolerance` of each other in
// every coordinate, as the merge compares them. False only when no two do:
// the merge would then keep every atom as it is. Atoms with a coordinate that
// is no number never meet any other; positions too far out to count their
// grid cells make the answer true, and the merge looks for itself.
//
// The atoms are sorted by grid cells eight tolerances wide, so that atoms
// close enough lie in the same or a neighbouring cell, and only an atom near
// its cell's side can meet one across it. One walk along the sorted cells
// finds the candidates without the random reads of a hash table that the
// merge needs.
bool MayHoldDuplicates(const InputAtom* atoms, int32_t count, double tolerance) {
  if (count < 2) return false;
  constexpr int kBits = 21;
  constexpr int64_t kBias = int64_t{1} << (kBits - 1);
  constexpr int64_t kLimit = kBias - 2;  // a neighbour's cell must fit as well
  // Within a quarter of a cell of its side (twice the tolerance, to be safe
  // from rounding) an atom is near that side.
  constexpr double kNear = 0.25;
  const double scale = 1.0 / (8.0 * tolerance);
  std::vector<CellEntry> entries;
  entries.reserve(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const double* p = atoms[i].Position;
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
    CellEntry e{0, i, 0, 0};
    for (int axis = 0; axis < 3; ++axis) {
      const double u = p[axis] * scale;
      const double c = std::floor(u);
      if (!(std::fabs(c) <= static_cast<double>(kLimit))) return true;
      const double f = u - c;
      e.key = (e.key << kBits) | static_cast<uint64_t>(static_cast<int64_t>(c) + kBias);
      e.low = static_cast<uint8_t>((e.low << 1) | (f < kNear ? 1 : 0));
      e.high = static_cast<uint8_t>((e.high << 1) | (f > 1.0 - kNear ? 1 : 0));
    }
    entries.push_back(e);
  }
  if (entries.size() < 2) return false;
  SortByKey(entries);

  auto close = [&](int32_t a, int32_t b) {
    const double* p = atoms[a].Position;
    const double* q = atoms[b].Position;
    return std::fabs(p[0] - q[0]) < tolerance && std::fabs(p[1] - q[1]) < tolerance &&
           std::fabs(p[2] - q[2]) < tolerance;
  };
  // The 13 neighbour directions that lead to a larger key (the other 13
  // meet the same pairs from the far side), with the sides an atom must be
  // near to meet an atom in that direction. Every cell's count stays within
  // its field, so a key plus a direction is the key of the neighbour.
  struct Direction {
    uint64_t step;
    uint8_t low, high;
    std::size_t at;  // the walk's place in the sorted cells
  };
  Direction directions[13];
  int d = 0;
  for (int dx = 0; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dz = -1; dz <= 1; ++dz) {
        if (dx == 0 && (dy < 0 || (dy == 0 && dz <= 0))) continue;
        // Unsigned arithmetic wraps: adding the step adds -1, 0 or 1 to
        // each field.
        directions[d].step = (static_cast<uint64_t>(dx) << (2 * kBits)) +
                             static_cast<uint64_t>(int64_t{dy}) * (uint64_t{1} << kBits) +
                             static_cast<uint64_t>(int64_t{dz});
        directions[d].high =
            static_cast<uint8_t>((dx > 0 ? 4 : 0) | (dy > 0 ? 2 : 0) | (dz > 0 ? 1 : 0));
        directions[d].low = static_cast<uint8_t>((dy < 0 ? 2 : 0) | (dz < 0 ? 1 : 0));
        directions[d].at = 0;
        ++d;
      }
  const std::size_t n = entries.size();
  for (std::size_t a = 0; a < n; ++a) {
    const CellEntry& e = entries[a];
    // Atoms of the same cell.
    for (std::size_t b = a + 1; b < n && entries[b].key == e.key; ++b)
      if (close(e.atom, entries[b].atom)) return true;
    if (!e.low && !e.high) continue;
    for (Direction& dir : directions) {
      if ((e.high & dir.high) != dir.high || (e.low & dir.low) != dir.low) continue;
      const uint64_t target = e.key + dir.step;
      std::size_t& b = dir.at;
      while (b < n && entries[b].key < target) ++b;
      for (std::size_t c = b; c < n && entries[c].key == target; ++c)
        if (close(e.atom, entries[c].atom)) return true;
    }
  }
  return false;
}

}  // namespace

// Each atom that lies within the tolerance of an earlier site joins the first
// such site that still has room, as one more occupant, and leaves the list.
// A full site never takes an occupant again, so it leaves the search; until
// the limit has been told, full sites are kept apart to tell it when an atom
// meets one before a site with room.
void MergeDuplicateAtoms() {
  InputAtom* atoms = inat[0];
  if (!atoms) return;
  const double p = PositionTolerance();
  bool told = false;
  bool full = false;
  const int32_t count = ModelState.InputAtomCount;
  // Most lists hold no duplicates: they are told apart at less cost.
  if (!MayHoldDuplicates(atoms, count, p)) return;
  SiteGrid room(p, count);
  SiteGrid filled(p, 0);
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    const InputAtom& atom = atoms[i];
    const int32_t target = room.FirstWithin(atoms, atom.Position);
    bool metFull = false;
    if (!full) {
      const int32_t f = filled.FirstWithin(atoms, atom.Position);
      metFull = f >= 0 && (target < 0 || f < target);
    }
    if ((target >= 0 || metFull) && !told) {
      Note("Duplicate atoms (multiple occupancies?) are being consolidated");
      told = true;
    }
    if (metFull) {
      WarnLimitReached(kMaxOccupants, "site occupants");
      full = true;
      filled.Clear();
    }
    if (target >= 0) {
      InputAtom& site = atoms[target];
      if (site.OccupantCount < 1) site.OccupantCount = 1;
      site.Occupants[site.OccupantCount] = atom.Occupants[0];
      site.OccupantCount += 1;
      if (site.OccupantCount >= kMaxOccupants) {
        room.Remove(site.Position, target);
        if (!full) filled.Add(site.Position, target);
      }
      continue;
    }
    if (kept != i) std::memcpy(static_cast<void*>(&atoms[kept]), &atom, sizeof(InputAtom));
    if (atoms[kept].OccupantCount < kMaxOccupants) {
      room.Add(atoms[kept].Position, kept);
    } else if (!full) {
      filled.Add(atoms[kept].Position, kept);
    }
    ++kept;
  }
  if (kept < count)
    std::memset(static_cast<void*>(&atoms[kept]), 0, static_cast<size_t>(count - kept) * sizeof(InputAtom));
  ModelState.InputAtomCount = kept;
}

void DeriveTempFactorContent() {
  bool iso = false, aniso = false, onlyBeta = true;
  const int32_t count = inat[0] ? ModelState.InputAtomCount : 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t t = inat[0][i].OrtepType;
    if (t == 6 || t == 7 || t == 10) {
      iso = true;
    } else if ((t >= 0 && t <= 5) || t == 8 || t == 9) {
      aniso = true;
      if (t > 3) onlyBeta = false;
    }
  }
  ModelState.TempFactorContent = iso && aniso ? kContentIsoAndAniso
                                 : aniso      ? kContentAnisoOnly
                                 : iso        ? kContentIsoOnly
                                              : kContentNone;
  ModelState.InputAnisoKind = !aniso ? kAnisoKindNone : onlyBeta ? kAnisoKindBeta : kAnisoKindU;
}

void ScaleOccupancies() {
  InputAtom* atoms = inat[0];
  if (!atoms || ModelState.InputAtomCount <= 0) return;

  ModelState.ListUnitCell = 0;
  AllocUnitCellAtoms();
  int32_t generated = 0;
  GenerateUnitCellAtoms(0, &ModelState.InputAtomCount, &generated);
  ModelState.UnitCellAtomCount = generated;
  ModelState.ListUnitCell = 1;

  // The writers' rule: a full list that already holds its centring copies
  // is not multiplied by its centring again.
  const double g = GeneralMultiplicity(0);
  for (int32_t i = 0; i < ModelState.InputAtomCount; ++i) {
    InputAtom& atom = atoms[i];
    const double m = atom.CellMultiplicity > 1 ? atom.CellMultiplicity : 1;
    int32_t occupants = atom.OccupantCount;
    if (occupants > kMaxOccupants) occupants = kMaxOccupants;
    for (int32_t j = 0; j < occupants; ++j)
      atom.Occupants[j].Occupancy = g * atom.Occupants[j].Occupancy / m;
  }
}

int32_t AssignSpaceGroup(int32_t kind) {
  StructureRecord& s = Structures[0];
  if (kind == 2)
    kx::CopyToField(s.HallSymbol, FieldText(s.NumberText));
  else if (kind == 0)
    kx::CopyToField(s.HallSymbol, FieldText(s.HMSymbol));
  // The engine writes the built Hall symbol back into the record: it works
  // on a copy of the text.
  const std::string symbol = FieldText(s.HallSymbol);
  s.MatricesBuilt = 0;
  s.SymbolKind = kind;

  BusyCursorOn();
  const int failed = SetSpaceGroupFromSymbol(symbol.c_str(), kind, 0, 1);
  BusyCursorOff();
  if (failed) {
    Note("Space-group assignment failed");
    return 0;
  }
  s.SymmetryOption = 1;
  return 1;
}

namespace {

bool HasText(const char* field, std::size_t size) {
  for (std::size_t i = 0; i < size && field[i]; ++i)
    if (field[i] != ' ' && field[i] != '\t') return true;
  return false;
}

// A bare R symbol (no ":H", ":R" nor axes named) on a cell of three equal
// edges and three equal angles other than 90 names the group on those
// rhombohedral axes: the symbol gets ":R".
void TakeRhombohedralAxesOfTheCell(StructureRecord& s) {
  const std::string symbol = FieldText(s.HMSymbol);
  const std::size_t first = symbol.find_first_not_of(" \t");
  if (first == std::string::npos || (symbol[first] != 'R' && symbol[first] != 'r')) return;
  if (symbol.find_first_of(":{") != std::string::npos) return;
  const std::size_t last = symbol.find_last_not_of(" \t");
  const char end = static_cast<char>(std::toupper(static_cast<unsigned char>(symbol[last])));
  if (last > first && (end == 'R' || end == 'H')) return;  // R-3R, R-3H name their axes
  const double* c = s.Cell;
  auto eq = [](double x, double y) { return std::fabs(x - y) < 1e-4; };
  const double right = 90.0 * DegToRadFactor();
  if (!(c[0] > 0.0) || !eq(c[0], c[1]) || !eq(c[1], c[2])) return;
  if (!eq(c[3], c[4]) || !eq(c[4], c[5]) || eq(c[3], right)) return;
  const std::string withAxes = symbol.substr(0, last + 1) + " :R";
  if (withAxes.size() >= sizeof s.HMSymbol) return;
  kx::CopyToField(s.HMSymbol, withAxes);
}

// Record 0 as a structure in P1: symbols, the one identity line and the
// lattice.
void MakePlainP1(StructureRecord& s) {
  SetP1Symmetry(s, "X,Y,Z; ");
  SetP1Symbols(s);
  s.OffOriginInversion = 0;
  s.PointGroupCode = 1;
  s.SymbolKind = 0;
  s.BuiltMatrixCount = 0;
  s.BuiltOperatorTotal = 0;
}

// The inverse of `m` into `inverse`; false when `m` is singular.
// Whether a Cartesian-to-crystal matrix is worth offering: every diagonal
// element away from 1, and a matrix that can be inverted (a PDB file without
// SCALE lines leaves zeros).
bool OfferConversion(const double m[3][3], double inverse[3][3]) {
  const double p = PositionTolerance();
  for (int i = 0; i < 3; ++i)
    if (!(std::fabs(m[i][i] - 1.0) > p)) return false;
  std::memcpy(inverse, m, 9 * sizeof(double));
  return Invert3x3(inverse) != 0;
}

// Prepares the transformation that turns the Cartesian atoms of record 0
// into the crystal cell of the file's space group in record 1.
void PrepareCartesianConversion(const double inverse[3][3], const double shift[3],
                                const std::string& groupSymbol) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) ModelState.TransformMatrix[r][c] = inverse[r][c];
  for (int i = 0; i < 3; ++i) ModelState.PreSymmetryShift[i] = shift[i];
  kx::CopyToField(Structures[1].HMSymbol, groupSymbol);
  Structures[1].SymmetryOption = 1;
}

}  // namespace

void FinishImport(bool forceOperators, ImportHeader header) {
  ModelState.CurrentSet = 0;
  StructureRecord& s = Structures[0];

  if (ModelState.InputAtomCount > 0)
    MergeDuplicateAtoms();
  else
    Note("No atoms found in import file");
  DeriveTempFactorContent();

  if (header.UsesSymmetryFile)
    Note("This file uses Cartesian symmetry, from the file " + FieldText(header.SymmetryFileName) +
         " - this symmetry will be ignored");
  if (header.DrawingFlags[0] || header.DrawingFlags[1] || header.DrawingFlags[2] ||
      header.DrawingMode == 6)
    Note("This structure is drawn by QUILM as a polymer or molecule - may not be suitable as a crystal");

  s.ITNumber = header.ITNumber;
  s.CentreOption = header.CentreOption == 0 ? 0 : 1;  // the record knows no other value
  s.RhombohedralAxes = header.RhombohedralCode;
  s.LatticeCentring = header.LatticeCentring;
  s.UniqueAxis = header.UniqueAxis;
  s.HeaderCode = header.HeaderCode;
  s.OffOriginInversion = header.OffOriginInversion;
  kx::CopyToField(s.LatticeLetter, FieldText(header.LatticeLetter));
  kx::CopyToField(s.HMSymbol, FieldText(header.HMSymbol));
  kx::CopyToField(s.HallSymbol, FieldText(header.HallSymbol));
  kx::CopyToField(s.NumberText, FieldText(header.NumberText));
  kx::CopyToField(s.PointGroupSchoenflies, FieldText(header.PointGroupSchoenflies));
  kx::CopyToField(s.PointGroupHM, FieldText(header.PointGroupHM));
  kx::CopyToField(ModelState.Title, FieldText(header.Title));

  if (header.CellGiven) {
    const double r = ProgramState.MathConstants.DegToRad > 0.0 ? ProgramState.MathConstants.DegToRad
                                                                : 3.1415927 / 180.0;
    for (int i = 0; i < 3; ++i) {
      s.Cell[i] = header.Cell[i];
      s.Cell[i + 3] = header.Cell[i + 3] * r;
    }
  } else {
    Note("Unit-cell not found - Cartesian axes will be used");
  }

  AssignCrystalSystem();
  if (header.CrystalSystem > 0) s.CrystalSystem = header.CrystalSystem;
  if (header.RhombohedralCode > 0) s.RhombohedralAxes = header.RhombohedralCode - 1;
  if (s.LatticeCentring <= 0) {
    // The lattice letter leads the H-M symbol; blanks before it are passed over.
    const char* hm = s.HMSymbol;
    std::size_t i = 0;
    while (i < sizeof s.HMSymbol && (hm[i] == ' ' || hm[i] == '\t')) ++i;
    const char letter[2] = {i < sizeof s.HMSymbol ? hm[i] : '\0', '\0'};
    s.LatticeCentring = LatticeCodeFromLetter(letter);
    const char code[2] = {CentringLetterFromCode(s.LatticeCentring), '\0'};
    kx::CopyToField(s.LatticeLetter, code);
  }
  s.NonPeriodic[0] = s.NonPeriodic[1] = s.NonPeriodic[2] = 0;
  if (s.RhombohedralAxes) {
    kx::CopyToField(s.LatticeLetter, "P");
    s.LatticeCentring = 1;
  }

  const bool operatorsThere = header.OperatorsGiven && s.LineCount > 0;
  auto useOperators = [&s]() {
    s.SymmetryOption = 4;
    s.BuiltMatrixCount = 0;
    ParseSymmetryOperators();
    if (!HasText(s.HMSymbol, sizeof s.HMSymbol)) CheckCustomSymmetry();
  };
  // A file that names no group by symbol or number keeps its operators,
  // whatever the import options prefer: P1 would lose its symmetry.
  const bool symbolGiven = HasText(s.HallSymbol, sizeof s.HallSymbol) || HasText(s.HMSymbol, sizeof s.HMSymbol) ||
                           (s.ITNumber >= 1 && s.ITNumber <= 232);
  if (operatorsThere && (ProgramState.DataSets.SymmetrySource == 0 || forceOperators || !symbolGiven)) {
    useOperators();
  } else {
    std::snprintf(s.NumberText, sizeof s.NumberText, "%d", static_cast<int>(s.ITNumber));
    int32_t kind = -1;
    if (HasText(s.HallSymbol, sizeof s.HallSymbol)) {
      kind = 1;
    } else if (HasText(s.HMSymbol, sizeof s.HMSymbol)) {
      SqueezeBlanks(s.HMSymbol, 1, 1, 0, 16);
      TakeRhombohedralAxesOfTheCell(s);
      kind = 0;
    } else if (s.ITNumber >= 1 && s.ITNumber <= 232) {
      kind = 2;
    }
    if (kind < 0 || !AssignSpaceGroup(kind)) {
      if (kind >= 0 && operatorsThere) {
        // The symbol gives no group, the file's operators do.
        std::memset(s.HMSymbol, 0, sizeof s.HMSymbol);
        std::memset(s.HallSymbol, 0, sizeof s.HallSymbol);
        useOperators();
      } else {
        // P1 throughout: its symbols, the space-group option the panel
        // shows, and the identity line (a structure without a line would
        // have no atoms in its unit cell).
        Note("Insufficient information to assign symmetry - default P1 will be used");
        MakePlainP1(s);
        s.DefaultP1 = 1;
      }
    }
  }

  const int32_t format = ProgramState.FormatCode;
  if (format == kFormatShelx || format == kFormatDbws || format == kFormatLhpm ||
      format == kFormatRietan || format == kFormatFullProf)
    ScaleOccupancies();

  // Record 0 of a macromolecular file keeps its atoms in Cartesian
  // coordinates: under P1, since the file's group belongs to the crystal cell
  // that the transformation can make.
  double inverse[3][3];
  if (format == kFormatPdb) {
    if (OfferConversion(ScaleMatrix.Matrix, inverse) &&
        kx::Message("Set up transformation matrix for Cartesian-crystal conversion?", "",
                    kx::MessageStyle::YesNo) == kx::Answer::Yes)
      PrepareCartesianConversion(inverse, ScaleMatrix.Vector, FieldText(header.HMSymbol));
    MakePlainP1(s);
    return;
  }

  if (format == kFormatCif) {
    if (header.CartesianGiven && OfferConversion(header.CartesianMatrix, inverse)) {
      if (kx::Message("This file appears to be an mmCIF file with Cartesian coordinates\n"
                      "Set up transformation matrix for Cartesian-crystal conversion?",
                      "", kx::MessageStyle::YesNo) == kx::Answer::Yes) {
        PrepareCartesianConversion(inverse, header.CartesianShift, FieldText(header.HMSymbol));
        MakePlainP1(s);
      }
      return;
    }
    if (MoleculeImportFlag) Note("This is apparently a PDB/mmCIF file - it will be treated as a molecule");
  }
}

namespace {

void ResetScaleMatrix() {
  ScaleMatrix = ScaleMatrixRecord{};
}

const kx::GlobalReset resetScaleMatrixAtLoad(ResetScaleMatrix);

}  // namespace
