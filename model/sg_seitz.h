// The integer core of the space-group engine: Seitz matrices with
// translations in twelfths, the lattice-translation sets, the record that
// holds an operator list, matrix arithmetic, the classification of rotations
// and the closure of an operator list under multiplication.
//
// Routines report failure by their result and keep the first error text in
// SgLastError (model/sg_error.h); none of them shows a message.
#pragma once

#include <cstdint>
#include <memory>

struct TabSgNameRow;

// Translation base factor: translations are held in twelfths of a cell edge.
constexpr int STBF = 12;
// Capacity of an operator list.
constexpr int kMaxSeitzList = 192;
constexpr int MaxLenHallSymbol = 39;

// Rotation row by row (element (i, j) at 3i + j), acting on column vectors
// (x' = R x + t), followed by the translation in twelfths.
struct SeitzMx {
  int R[9];
  int T[3];
};

struct RotMxInfo {
  int EigenVector[3];  // axis in lattice coordinates; 0 0 0 for +-I
  int Order;           // 1, 2, 3, 4, 6 proper; -1, -2, -3, -4, -6 improper
  int Inverse;         // 1 when the matrix is the inverse of the basic rotation
  int RefAxis;         // 'x', 'y', 'z', or 'o' for +-I and body diagonals
  int DirCode;         // '.', '=', '"', '\'', '|', '\\' or '*'
};

struct LatticeInfo {
  char Code;
  int nTrVector;        // vectors including 0 0 0
  int TrVector[4][3];   // in twelfths; the first is 0 0 0
};

extern const LatticeInfo LI_P, LI_A, LI_B, LI_C, LI_I, LI_R, LI_S, LI_T, LI_F;

// The lattice of an upper-case centring letter, or nullptr.
const LatticeInfo* LatticeFromCode(char code);

// Crystal system as the engine numbers it. The structure record numbers its
// own crystal system differently (tetragonal and trigonal swap places); keep
// the two apart.
enum class SgCrystalSystem : int32_t {
  Unknown = 0,
  Triclinic = 1,
  Monoclinic = 2,
  Orthorhombic = 3,
  Tetragonal = 4,
  Trigonal = 5,
  Hexagonal = 6,
  Cubic = 7,
};

// Extra information of a completed record.
constexpr int kExtraNone = 0;
constexpr int kExtraEnantiomorphic = 1;
constexpr int kExtraObverse = 2;
constexpr int kExtraReverse = 3;

struct SpaceGroupRecord {
  int GenOption = 0;            // always 0: all copies stay in the list
  int Centric = 0;              // 1 inversion at the origin in the list; -1 implied after completion
  int InversionOffOrigin = 0;
  const LatticeInfo* Lattice = &LI_P;
  int StatusLatticeTr = 0;      // -1 translations pending, 1 added, 0 reduced
  int OriginShift[3] = {0, 0, 0};
  int nList = 0;
  int MaxList = 0;
  std::unique_ptr<SeitzMx[]> ListSeitzMx;
  std::unique_ptr<RotMxInfo[]> ListRotMxInfo;
  int OrderL = 0;               // with lattice translations
  int OrderP = 0;               // of the point group
  SgCrystalSystem CrystalSystem = SgCrystalSystem::Unknown;
  int UniqueRefAxis = 0;
  int UniqueDirCode = 0;
  int ExtraInfo = kExtraNone;
  int PointGroup = 0;           // code 1..32, see model/sg_complete.h
  int nGenerator = 0;
  int Generator_iList[4] = {0, 0, 0, 0};
  char HallSymbol[MaxLenHallSymbol + 1] = {};
  const TabSgNameRow* TabSgName = nullptr;
  const int* CCMx_LP = nullptr; // centring-conversion matrix, 9 ints
};

// Allocates both lists with kMaxSeitzList entries when they are not there
// yet; false when memory is short.
bool AllocateSpaceGroupLists(SpaceGroupRecord& sg);
// Releases both lists and sets the capacity to 0.
void FreeSpaceGroupLists(SpaceGroupRecord& sg);
// Puts every field but the lists back to its start value (lattice P, empty
// list, capacity of the allocated lists).
void ResetSpaceGroupRecord(SpaceGroupRecord& sg);

// One row of the table of basic rotations.
struct BasicRotation {
  int Order;
  int EigenVector[3];
  char DirCode;
  int R[9];
};
constexpr int kBasicRotationCount = 12;
extern const BasicRotation TabBasicRotation[kBasicRotationCount];
// The first row with this order and direction code, or nullptr.
const BasicRotation* FindBasicRotation(int order, char dirCode);

// The cyclic permutation (z to x to y) and the fourfold about z, with inverses.
extern const int RMxCyclic[9], RMxCyclicInv[9], RMx4z[9], RMx4zInv[9];
extern const int RMxIdentity[9];

// Reduces x into 0..m-1 (m > 0).
inline int iModPositive(int x, int m) {
  int r = x % m;
  return r < 0 ? r + m : r;
}

// Integer arithmetic, all matrices row by row.
void RotMxTimesVector(int out[3], const int R[9], const int v[3], int modulus);
void ProductRotMx(int out[9], const int A[9], const int B[9]);
void ConjugateRotMx(int R[9], const int L[9], const int M[9]);  // R := L R M
void ProductSeitzMx(SeitzMx& out, const SeitzMx& A, const SeitzMx& B);
void AdjugateRotMx(const int R[9], int out[9]);
int DeterminantRotMx(const int R[9]);
int RotMxOrder(const int R[9]);
bool EqualRotMx(const int A[9], const int B[9]);
bool EqualSeitzMx(const SeitzMx& A, const SeitzMx& B);

// Signed order of a crystallographic rotation with its axis, reference axis
// and direction code in `info` (when given); 0 when R is none.
int GetRotMxInfo(const int R[9], RotMxInfo* info);

int IsLatticeVector(const LatticeInfo& lattice, const int t[3]);
// 1 rotations differ; 0 equal modulo a lattice vector; -1 otherwise.
int EqualModLattice(const LatticeInfo& lattice, const SeitzMx& A, const SeitzMx& B);

// 0 unless the rotation is +I (bit 1) or -I (bit 2); bit 4 when the
// translation is a lattice vector, possibly after changing the lattice.
int ClassifyPureSeitzMx(SpaceGroupRecord& sg, const SeitzMx& M, int mayChangeLattice);

// 0 already there, 1 appended, -1 error.
int AppendSeitzMx(SpaceGroupRecord& sg, const SeitzMx& M);
// Adds M and closes the list under multiplication. 0 or -1.
int Add2ListSeitzMx(SpaceGroupRecord& sg, const SeitzMx& M);
int AddLatticeTranslations(SpaceGroupRecord& sg, const LatticeInfo& lattice);
// Moves every entry to the record's origin shift; 0 when it is zero, else 1.
int ShiftListOrigin(SpaceGroupRecord& sg);
// The info of list entry `index` into `out`; false (with the error latched)
// when the entry holds no crystallographic rotation.
bool EntryRotMxInfo(const SpaceGroupRecord& sg, int index, RotMxInfo& out);
