/*
 * Does the integer algebra of Seitz matrices, with translations in twelfths of the cell, and
 * closes a set of them into a group. Add2ListSeitzMx forms the products, AddCandidate tests each
 * against the lattice type and the centre of symmetry, and AppendIndexed takes it in if
 * GetRotMxInfo finds its rotation in the table of oriented rotations. The lists must be allocated
 * first. Lattice, StatusLatticeTr and Centric can change while the list grows, so a caller has to
 * look at StatusLatticeTr after adding an operator.
 */
#include "model/sg_seitz.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "model/sg_error.h"

// The zero vector stands first in each type, so searches cover the unshifted case and
// AddLatticeTranslations can skip index 0.
const LatticeInfo LI_P = {'P', 1, {{0, 0, 0}}};
const LatticeInfo LI_A = {'A', 2, {{0, 0, 0}, {0, 6, 6}}};
const LatticeInfo LI_B = {'B', 2, {{0, 0, 0}, {6, 0, 6}}};
const LatticeInfo LI_C = {'C', 2, {{0, 0, 0}, {6, 6, 0}}};
const LatticeInfo LI_I = {'I', 2, {{0, 0, 0}, {6, 6, 6}}};
const LatticeInfo LI_R = {'R', 3, {{0, 0, 0}, {8, 4, 4}, {4, 8, 8}}};
const LatticeInfo LI_S = {'S', 3, {{0, 0, 0}, {4, 4, 8}, {8, 8, 4}}};
const LatticeInfo LI_T = {'T', 3, {{0, 0, 0}, {4, 8, 4}, {8, 4, 8}}};
const LatticeInfo LI_F = {'F', 4, {{0, 0, 0}, {0, 6, 6}, {6, 0, 6}, {6, 6, 0}}};

const LatticeInfo* LatticeFromCode(char code) {
  switch (code) {
    case 'P': return &LI_P;
    case 'A': return &LI_A;
    case 'B': return &LI_B;
    case 'C': return &LI_C;
    case 'I': return &LI_I;
    case 'R': return &LI_R;
    case 'S': return &LI_S;
    case 'T': return &LI_T;
    case 'F': return &LI_F;
    default: return nullptr;
  }
}

// Row order counts. FindBasicRotation returns the first row that fits, so for order 2 and '=' the
// row along z must stay ahead of the other two, and GetRotMxInfo matches in the same order.
const BasicRotation TabBasicRotation[kBasicRotationCount] = {
    {1, {0, 0, 0}, '.', {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {2, {0, 0, 1}, '=', {-1, 0, 0, 0, -1, 0, 0, 0, 1}},
    {2, {1, 0, 0}, '=', {1, -1, 0, 0, -1, 0, 0, 0, -1}},
    {2, {0, 1, 0}, '=', {-1, 0, 0, -1, 1, 0, 0, 0, -1}},
    {2, {1, 1, 0}, '"', {0, 1, 0, 1, 0, 0, 0, 0, -1}},
    {2, {1, -1, 0}, '\'', {0, -1, 0, -1, 0, 0, 0, 0, -1}},
    {2, {2, 1, 0}, '|', {1, 0, 0, 1, -1, 0, 0, 0, -1}},
    {2, {1, 2, 0}, '\\', {-1, 1, 0, 0, 1, 0, 0, 0, -1}},
    {3, {0, 0, 1}, '=', {0, -1, 0, 1, -1, 0, 0, 0, 1}},
    {3, {1, 1, 1}, '*', {0, 0, 1, 1, 0, 0, 0, 1, 0}},
    {4, {0, 0, 1}, '=', {0, -1, 0, 1, 0, 0, 0, 0, 1}},
    {6, {0, 0, 1}, '=', {1, -1, 0, 1, 0, 0, 0, 0, 1}},
};

const int RMxIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const int RMxCyclic[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
const int RMxCyclicInv[9] = {0, 0, 1, 1, 0, 0, 0, 1, 0};
const int RMx4z[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
const int RMx4zInv[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};

const BasicRotation* FindBasicRotation(int order, char dirCode) {
  for (const BasicRotation& b : TabBasicRotation)
    if (b.Order == order && b.DirCode == dirCode) return &b;
  return nullptr;
}

// Arrays already present are kept. If either allocation fails both are dropped, so the record
// holds both or neither; no error is latched here.
bool AllocateSpaceGroupLists(SpaceGroupRecord& sg) {
  if (!sg.ListSeitzMx) sg.ListSeitzMx.reset(new (std::nothrow) SeitzMx[kMaxSeitzList]);
  if (!sg.ListRotMxInfo) sg.ListRotMxInfo.reset(new (std::nothrow) RotMxInfo[kMaxSeitzList]);
  if (!sg.ListSeitzMx || !sg.ListRotMxInfo) {
    FreeSpaceGroupLists(sg);
    return false;
  }
  sg.MaxList = kMaxSeitzList;
  return true;
}

void FreeSpaceGroupLists(SpaceGroupRecord& sg) {
  sg.ListSeitzMx.reset();
  sg.ListRotMxInfo.reset();
  sg.MaxList = 0;
  sg.nList = 0;
}

// The two arrays are moved aside because the assignment would free them; a record can thus be
// rebuilt without allocating again.
void ResetSpaceGroupRecord(SpaceGroupRecord& sg) {
  std::unique_ptr<SeitzMx[]> list = std::move(sg.ListSeitzMx);
  std::unique_ptr<RotMxInfo[]> info = std::move(sg.ListRotMxInfo);
  sg = SpaceGroupRecord{};
  sg.ListSeitzMx = std::move(list);
  sg.ListRotMxInfo = std::move(info);
  sg.MaxList = sg.ListSeitzMx ? kMaxSeitzList : 0;
}

// The result is built aside, so out may be the same array as v, as OrientedRotations needs.
// Modulus 0 leaves the values unreduced.
void RotMxTimesVector(int out[3], const int R[9], const int v[3], int modulus) {
  int r[3];
  for (int i = 0; i < 3; ++i) {
    r[i] = R[3 * i] * v[0] + R[3 * i + 1] * v[1] + R[3 * i + 2] * v[2];
    if (modulus > 0) r[i] = iModPositive(r[i], modulus);
  }
  std::memcpy(out, r, sizeof r);
}

void ProductRotMx(int out[9], const int A[9], const int B[9]) {
  int r[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r[3 * i + j] = A[3 * i] * B[j] + A[3 * i + 1] * B[3 + j] + A[3 * i + 2] * B[6 + j];
  std::memcpy(out, r, sizeof r);
}

// Replaces R by L R M, which is the same rotation about a moved axis only if M is the inverse of
// L.
void ConjugateRotMx(int R[9], const int L[9], const int M[9]) {
  int t[9];
  ProductRotMx(t, R, M);
  ProductRotMx(R, L, t);
}

namespace {

// B acts first: the rotation is RA RB and the translation RA TB + TA. A twofold screw with T = 6
// along its axis, multiplied by itself, gives 6 + 6 = 12, folded to 0.
inline void SeitzProduct(SeitzMx& out, const SeitzMx& A, const SeitzMx& B) {
  SeitzMx r;
  for (int i = 0; i < 3; ++i) {
    const int a0 = A.R[3 * i], a1 = A.R[3 * i + 1], a2 = A.R[3 * i + 2];
    r.R[3 * i] = a0 * B.R[0] + a1 * B.R[3] + a2 * B.R[6];
    r.R[3 * i + 1] = a0 * B.R[1] + a1 * B.R[4] + a2 * B.R[7];
    r.R[3 * i + 2] = a0 * B.R[2] + a1 * B.R[5] + a2 * B.R[8];
    r.T[i] = iModPositive(a0 * B.T[0] + a1 * B.T[1] + a2 * B.T[2] + A.T[i], STBF);
  }
  out = r;
}

}  // namespace

void ProductSeitzMx(SeitzMx& out, const SeitzMx& A, const SeitzMx& B) { SeitzProduct(out, A, B); }

// Equals the inverse only for determinant 1; for -1 it is the inverse with its sign changed.
void AdjugateRotMx(const int R[9], int out[9]) {
  int a[9];
  a[0] = R[4] * R[8] - R[5] * R[7];
  a[1] = R[2] * R[7] - R[1] * R[8];
  a[2] = R[1] * R[5] - R[2] * R[4];
  a[3] = R[5] * R[6] - R[3] * R[8];
  a[4] = R[0] * R[8] - R[2] * R[6];
  a[5] = R[2] * R[3] - R[0] * R[5];
  a[6] = R[3] * R[7] - R[4] * R[6];
  a[7] = R[1] * R[6] - R[0] * R[7];
  a[8] = R[0] * R[4] - R[1] * R[3];
  std::memcpy(out, a, sizeof a);
}

int DeterminantRotMx(const int R[9]) {
  return R[0] * (R[4] * R[8] - R[5] * R[7]) - R[1] * (R[3] * R[8] - R[5] * R[6]) +
         R[2] * (R[3] * R[7] - R[4] * R[6]);
}

// Determinant and trace fix the order of a crystallographic rotation but do not prove that R is
// one. The shear with rows 1 1 0, 0 1 0 and 0 0 1 has determinant 1 and trace 3 and gets order 1,
// so GetRotMxInfo must still find R in its table.
int RotMxOrder(const int R[9]) {
  int det = DeterminantRotMx(R);
  int trace = R[0] + R[4] + R[8];
  if (det == 1) {
    switch (trace) {
      case 3: return 1;
      case 2: return 6;
      case 1: return 4;
      case 0: return 3;
      case -1: return 2;
      default: return 0;
    }
  }
  if (det == -1) {
    switch (trace) {
      case -3: return -1;
      case -2: return -6;
      case -1: return -4;
      case 0: return -3;
      case 1: return -2;
      default: return 0;
    }
  }
  return 0;
}

bool EqualRotMx(const int A[9], const int B[9]) { return std::memcmp(A, B, 9 * sizeof(int)) == 0; }

// Compares exact values, so translations must be folded beforehand: 0 and 12 would count as
// different.
bool EqualSeitzMx(const SeitzMx& A, const SeitzMx& B) {
  return std::memcmp(&A, &B, sizeof(SeitzMx)) == 0;
}

namespace {

// Every orientation of every basic rotation (and the inverse of those of
// order 3 and more) in the order in which they are to be matched.
struct OrientedRotation {
  int R[9];
  RotMxInfo Info;  // Order holds the absolute order
};

const std::vector<OrientedRotation>& OrientedRotations() {
  // Built once, at the first call. The identity gives one entry, a row of order 2 three, and the
  // higher orders two per orientation, 48 entries in all.
  static const std::vector<OrientedRotation> table = [] {
    std::vector<OrientedRotation> t;
    for (const BasicRotation& b : TabBasicRotation) {
      int nOrient = 3;
      const int* L = RMxCyclicInv;
      const int* M = RMxCyclic;
      if (b.DirCode == '.') nOrient = 1;
      if (b.DirCode == '*') {
        // The threefold along a body diagonal is turned about z through the four diagonals:
        // (1,1,1), (-1,1,1), (-1,-1,1), (1,-1,1).
        nOrient = 4;
        L = RMx4zInv;
        M = RMx4z;
      }
      int R[9];
      int axis[3];
      std::memcpy(R, b.R, sizeof R);
      std::memcpy(axis, b.EigenVector, sizeof axis);
      for (int k = 0; k < nOrient; ++k) {
        if (k > 0) {
          ConjugateRotMx(R, L, M);
          RotMxTimesVector(axis, L, axis, 0);
        }
        int refAxis = 'o';
        if (b.DirCode != '.' && b.DirCode != '*') refAxis = "zxy"[k];
        OrientedRotation o;
        std::memcpy(o.R, R, sizeof R);
        std::memcpy(o.Info.EigenVector, axis, sizeof axis);
        o.Info.Order = b.Order;
        o.Info.Inverse = 0;
        o.Info.RefAxis = refAxis;
        o.Info.DirCode = b.DirCode;
        t.push_back(o);
        // A rotation of order 2 is its own inverse. From order 3 on the inverse differs, and it is
        // kept under the same axis with the flag set.
        if (b.Order >= 3) {
          AdjugateRotMx(R, o.R);
          o.Info.Inverse = 1;
          t.push_back(o);
        }
      }
    }
    return t;
  }();
  return table;
}

bool KnownDirCode(int c) {
  switch (c) {
    case '.': case '=': case '"': case '\'': case '|': case '\\': case '*': return true;
    default: return false;
  }
}

}  // namespace

// An improper R is looked up as the proper rotation -R and the sign goes back into Order, so -4
// has the axis and direction code of 4. Without a match the result is 0 and no error is latched;
// info may be null.
int GetRotMxInfo(const int R[9], RotMxInfo* info) {
  int order = RotMxOrder(R);
  if (order == 0) return 0;
  int proper[9];
  for (int i = 0; i < 9; ++i) proper[i] = order < 0 ? -R[i] : R[i];
  int absOrder = order < 0 ? -order : order;
  for (const OrientedRotation& o : OrientedRotations()) {
    if (o.Info.Order != absOrder || !EqualRotMx(o.R, proper)) continue;
    if (!KnownDirCode(o.Info.DirCode)) {
      SetSgError("Internal Error: Corrupt DirCode");
      return 0;
    }
    if (info) {
      *info = o.Info;
      info->Order = order;
    }
    return order;
  }
  return 0;
}

// Tests t + v rather than t - v, which comes to the same because each type also holds the
// negatives of its vectors: for R, (8,4,4) passes through (4,8,8).
int IsLatticeVector(const LatticeInfo& lattice, const int t[3]) {
  for (int v = 0; v < lattice.nTrVector; ++v) {
    const int* tv = lattice.TrVector[v];
    if (iModPositive(t[0] + tv[0], STBF) == 0 && iModPositive(t[1] + tv[1], STBF) == 0 &&
        iModPositive(t[2] + tv[2], STBF) == 0)
      return 1;
  }
  return 0;
}

int EqualModLattice(const LatticeInfo& lattice, const SeitzMx& A, const SeitzMx& B) {
  if (!EqualRotMx(A.R, B.R)) return 1;
  for (int v = 0; v < lattice.nTrVector; ++v) {
    const int* tv = lattice.TrVector[v];
    if (iModPositive(A.T[0] + tv[0] - B.T[0], STBF) == 0 &&
        iModPositive(A.T[1] + tv[1] - B.T[1], STBF) == 0 &&
        iModPositive(A.T[2] + tv[2] - B.T[2], STBF) == 0)
      return 0;
  }
  return -1;
}

// Result bits: 1 for a pure translation, 2 for an inversion, with 4 added when the translation
// belongs to the lattice; 0 for other rotations.
int ClassifyPureSeitzMx(SpaceGroupRecord& sg, const SeitzMx& M, int mayChangeLattice) {
  static const int minusI[9] = {-1, 0, 0, 0, -1, 0, 0, 0, -1};
  int bits;
  if (EqualRotMx(M.R, RMxIdentity))
    bits = 1;
  else if (EqualRotMx(M.R, minusI))
    bits = 2;
  else
    return 0;
  if (IsLatticeVector(*sg.Lattice, M.T)) return bits | 4;
  // An inversion can change the lattice only beside one at the origin, since the product of the
  // two is a pure translation.
  if (!mayChangeLattice || !(bits == 1 || sg.Centric)) return bits;

  // F comes last because it also holds the vectors of A, B and C: (0,6,6) turns P into A, and a
  // later (6,0,6) turns that A into F.
  static const LatticeInfo* const fromP[] = {&LI_A, &LI_B, &LI_C, &LI_I, &LI_R, &LI_S, &LI_T, &LI_F};
  static const LatticeInfo* const fromABC[] = {&LI_F};
  const LatticeInfo* const* tries = nullptr;
  int nTries = 0;
  switch (sg.Lattice->Code) {
    case 'P': tries = fromP; nTries = 8; break;
    case 'A': case 'B': case 'C': tries = fromABC; nTries = 1; break;
    default: break;
  }
  for (int k = 0; k < nTries; ++k) {
    if (IsLatticeVector(*tries[k], M.T)) {
      sg.Lattice = tries[k];
      // Marks the type as changed; FinishGenerator answers by calling AddLatticeTranslations for
      // the new type.
      sg.StatusLatticeTr = -1;
      return bits | 4;
    }
  }
  return bits;
}

namespace {

// A hash index over the entries of one list while Add2ListSeitzMx closes it:
// the closure forms many products, and each must be checked against the list.
class ListIndex {
 public:
  explicit ListIndex(const SpaceGroupRecord& sg) {
    std::memset(slot_, 0, sizeof slot_);
    for (int i = 0; i < sg.nList; ++i) Insert(sg.ListSeitzMx[i]);
  }

  // Entries that cannot be packed hold no crystallographic rotation, so
  // they are never in a list.
  bool Contains(const SeitzMx& M) const {
    uint32_t key;
    if (!Pack(M, key)) return false;
    // Linear probing that ends at a free slot. Slots are not emptied again, so a chain has no
    // gaps.
    for (uint32_t h = Hash(key);; h = (h + 1) & kMask) {
      uint32_t s = slot_[h];
      if (s == 0) return false;
      if (s == key) return true;
    }
  }

  void Insert(const SeitzMx& M) {
    uint32_t key;
    if (!Pack(M, key)) return;
    uint32_t h = Hash(key);
    while (slot_[h] != 0) {
      if (slot_[h] == key) return;
      h = (h + 1) & kMask;
    }
    slot_[h] = key;
  }

 private:
  static constexpr uint32_t kSize = 1024;  // well above the list capacity
  static constexpr uint32_t kMask = kSize - 1;

  // One number per matrix with elements -1..1 and translations 0..11; never 0.
  static bool Pack(const SeitzMx& M, uint32_t& key) {
    // Starting at 1 keeps the key from being 0, the mark of a free slot. Each digit has its own
    // radix and the key stays below 2 * 3^9 * 12^3 = 68024448, so it fits 32 bits and different
    // matrices get different keys; comparing keys is enough.
    uint32_t k = 1;
    for (int i = 0; i < 9; ++i) {
      // An element below -1 wraps to a large unsigned value, so one test covers both ends.
      uint32_t e = static_cast<uint32_t>(M.R[i] + 1);
      if (e > 2) return false;
      k = k * 3 + e;
    }
    for (int i = 0; i < 3; ++i) {
      uint32_t t = static_cast<uint32_t>(M.T[i]);
      if (t >= static_cast<uint32_t>(STBF)) return false;
      k = k * STBF + t;
    }
    key = k;
    return true;
  }
  // Keeps the top 10 bits, 0..1023, so the shift must change together with kSize.
  static uint32_t Hash(uint32_t key) { return (key * 2654435761u) >> 22; }

  uint32_t slot_[kSize];
};

// Appends M unless it is present; 0 present, 1 appended, -1 error.
int AppendIndexed(SpaceGroupRecord& sg, const SeitzMx& given, ListIndex* index) {
  SeitzMx M = given;
  for (int& t : M.T) t = iModPositive(t, STBF);
  if (index) {
    if (index->Contains(M)) return 0;
  } else {
    for (int i = 0; i < sg.nList; ++i)
      if (EqualSeitzMx(sg.ListSeitzMx[i], M)) return 0;
  }
  RotMxInfo info;
  // Stops generators that combine to a rotation outside the table, which could otherwise go on
  // giving new products until the list is full.
  if (GetRotMxInfo(M.R, &info) == 0) {
    SetSgError("Error: Generators produce non-crystallographic operation");
    return -1;
  }
  if (sg.nList < sg.MaxList && sg.ListSeitzMx) {
    sg.ListSeitzMx[sg.nList] = M;
    if (sg.ListRotMxInfo) sg.ListRotMxInfo[sg.nList] = info;
    if (index) index->Insert(M);
    ++sg.nList;
    return 1;
  }
  if (sg.nList < kMaxSeitzList)
    SetSgError("Internal Error: Allocated space for ListSeitzMx too small");
  else
    SetSgError("Error: Generators produce non-crystallographic operation");
  return -1;
}

// One candidate of the closure: checked against the lattice and the centre
// of symmetry, then appended. -1 on error.
int AddCandidate(SpaceGroupRecord& sg, const SeitzMx& M, ListIndex& index) {
  // Classified before it is appended, because this step may change sg.Lattice and so make the
  // translation acceptable.
  int c = ClassifyPureSeitzMx(sg, M, 1);
  if (c & 1) {
    if (!(c & 4)) {
      SetSgError("Error: Illegal lattice translation");
      return -1;
    }
  } else if (c & 2) {
    if (c & 4) {
      sg.Centric = 1;
      sg.InversionOffOrigin = 0;
    } else {
      // Beside a centre at the origin, this one would imply a pure translation that the lattice
      // does not hold.
      if (sg.Centric) {
        SetSgError("Error: Illegal lattice translation");
        return -1;
      }
      sg.InversionOffOrigin = 1;
    }
  }
  return AppendIndexed(sg, M, &index) < 0 ? -1 : 0;
}

}  // namespace

int AppendSeitzMx(SpaceGroupRecord& sg, const SeitzMx& M) { return AppendIndexed(sg, M, nullptr); }

// The list before the call is closed (every list is built by this function),
// so it is a group H, and the closure with M is a union of cosets H x: it
// grows coset by coset, with H and M as the generators to try on each new
// coset representative. Every element met is checked against the lattice
// and the centre of symmetry as it is added.
int Add2ListSeitzMx(SpaceGroupRecord& sg, const SeitzMx& M) {
  ListIndex index(sg);
  if (sg.nList == 0) {
    // The identity must be entry 0, because the loops below start at 1 to skip it.
    SeitzMx identity = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}};
    if (AppendIndexed(sg, identity, &index) < 0) return -1;
  }
  SeitzMx candidate = M;
  for (int& t : candidate.T) t = iModPositive(t, STBF);
  const int h = sg.nList;  // the group H is entries 0 .. h-1
  if (AddCandidate(sg, candidate, index) < 0) return -1;
  if (sg.nList == h) return 0;  // M was already there

  SeitzMx reps[kMaxSeitzList];
  int nReps = 0;
  auto addCoset = [&](const SeitzMx& x) {
    reps[nReps++] = x;
    for (int k = 1; k < h; ++k) {
      SeitzMx product;
      SeitzProduct(product, sg.ListSeitzMx[k], x);
      if (AddCandidate(sg, product, index) < 0) return false;
    }
    return true;
  };
  if (!addCoset(sg.ListSeitzMx[h])) return -1;
  const SeitzMx generator = sg.ListSeitzMx[h];
  // nReps grows while the loop runs, which ends when no product leaves the cosets found. With H
  // just the identity and M a fourfold rotation, the representatives are 4, then 4*4 = 2, then 2*4
  // = the inverse of 4; the next product is the identity, already present, which leaves four
  // entries.
  for (int r = 0; r < nReps; ++r) {
    for (int k = 1; k <= h; ++k) {
      const SeitzMx& s = k < h ? sg.ListSeitzMx[k] : generator;
      SeitzMx x;
      SeitzProduct(x, reps[r], s);
      // Cosets are added whole, so if x is present its coset is too.
      if (index.Contains(x)) continue;
      if (nReps >= kMaxSeitzList) {
        SetSgError("Error: Generators produce non-crystallographic operation");
        return -1;
      }
      if (AddCandidate(sg, x, index) < 0 || !addCoset(x)) return -1;
    }
  }
  return 0;
}

int AddLatticeTranslations(SpaceGroupRecord& sg, const LatticeInfo& lattice) {
  // P adds nothing here, so its list may still be empty afterwards. For F the third vector is
  // already present as the sum of the first two, and adding it again changes nothing.
  for (int v = 1; v < lattice.nTrVector; ++v) {
    SeitzMx M = {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {lattice.TrVector[v][0], lattice.TrVector[v][1],
                                              lattice.TrVector[v][2]}};
    if (Add2ListSeitzMx(sg, M) < 0) return -1;
  }
  if (sg.GenOption == 0) sg.StatusLatticeTr = 1;
  return 0;
}

// T becomes T + s - Rs: an inversion at the origin with s = 1 along z gets 0 + 1 + 1 = 2, while
// pure translations stay. OriginShift is kept, so a second call would shift the list again.
int ShiftListOrigin(SpaceGroupRecord& sg) {
  const int* s = sg.OriginShift;
  if (iModPositive(s[0], STBF) == 0 && iModPositive(s[1], STBF) == 0 &&
      iModPositive(s[2], STBF) == 0)
    return 0;
  for (int i = 0; i < sg.nList; ++i) {
    SeitzMx& M = sg.ListSeitzMx[i];
    int Rs[3];
    RotMxTimesVector(Rs, M.R, s, 0);
    for (int k = 0; k < 3; ++k) M.T[k] = iModPositive(M.T[k] + s[k] - Rs[k], STBF);
  }
  return 1;
}

bool EntryRotMxInfo(const SpaceGroupRecord& sg, int index, RotMxInfo& out) {
  if (index < 0 || index >= sg.nList || !sg.ListSeitzMx) {
    SetSgError("Error: Illegal SeitzMx in list");
    return false;
  }
  // Stored entries stay valid after ShiftListOrigin, which alters translations alone.
  if (sg.ListRotMxInfo) {
    out = sg.ListRotMxInfo[index];
    return true;
  }
  if (GetRotMxInfo(sg.ListSeitzMx[index].R, &out) == 0) {
    SetSgError("Error: Illegal SeitzMx in list");
    return false;
  }
  return true;
}
