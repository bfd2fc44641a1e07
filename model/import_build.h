// Building the input structure from what an import reader finds: the add
// steps that readers call while they read (atoms, operator lines, data-set
// names, anisotropic rows), the small services they use, and FinishImport,
// which turns it all into record 0 and inat[0].
#pragma once

#include <cstdint>

#include "model/structure.h"

// What a reader found besides the atoms. Readers zero it before they read,
// set CentreOption to 1 (or leave it 0 where their format says so), fill what
// the file gives and hand a copy to FinishImport.
struct ImportHeader {
  char HMSymbol[40];
  char HallSymbol[40];
  char NumberText[32];
  char PointGroupSchoenflies[6];
  char PointGroupHM[6];
  char LatticeLetter[2];
  char Title[82];
  int32_t ITNumber;           // 0 when not given
  int32_t CrystalSystem;      // 1..8 when the file states it, else 0
  int32_t CentreOption;
  int32_t RhombohedralCode;   // 0 not stated, 1 hexagonal axes, 2 rhombohedral axes
  int32_t LatticeCentring;    // 1..7 P A B C F I R, 0 when not given
  int32_t OffOriginInversion;
  int32_t UniqueAxis;         // 0 b, 1 a, 2 c
  int32_t HeaderCode;
  double Cell[6];             // a, b, c in angstrom; angles in degrees
  uint8_t CellGiven;
  uint8_t OperatorsGiven;
  uint8_t CartesianGiven;     // CartesianMatrix and CartesianShift were filled
  int32_t DrawingMode;        // 6 marks a polymer or molecule
  int32_t UsesSymmetryFile;
  int32_t DrawingFlags[3];
  char SymmetryFileName[128];
  double CartesianMatrix[3][3];
  double CartesianShift[3];
};

// One row of anisotropic temperature factors.
struct AnisoRow {
  char Label[8];
  double Terms[6];            // 11 22 33 12 13 23
  int32_t Key;
  int32_t OrtepType;
  int32_t MatchByKey;         // non-zero: find the atom by Key as well as the label
};

// The fractionalisation matrix and vector of the last PDB file read. They
// belong to the program, not to one import: a file without them leaves the
// earlier values.
struct ScaleMatrixRecord {
  double Matrix[3][3];
  double Vector[3];
};
extern ScaleMatrixRecord ScaleMatrix;

// Import type codes that FinishImport treats specially.
enum ImportFormatCode : int32_t {
  kFormatShelx = 2,
  kFormatCif = 3,
  kFormatDbws = 4,
  kFormatLhpm = 5,
  kFormatRietan = 11,
  kFormatFullProf = 14,
  kFormatPdb = 15,
};

// Temperature-factor content of the input atoms (ModelState.TempFactorContent).
enum TempFactorContentCode : int32_t {
  kContentNone = 0,           // no atom has a temperature factor
  kContentIsoOnly = 1,
  kContentAnisoOnly = 2,
  kContentIsoAndAniso = 3,
};

// Kind of the anisotropic terms kept (ModelState.InputAnisoKind); 0 when no
// atom is anisotropic.
enum AnisoKindCode : int32_t {
  kAnisoKindNone = 0,
  kAnisoKindU = 1,
  kAnisoKindBeta = 2,
};

// --- add steps -------------------------------------------------------------

// Appends a copy of `atom` to inat[0], growing the array geometrically
// (MakeAtomRoom) when it is full. `atom` may be the record just after the
// last atom, built in place, once MakeAtomRoom has made room for it. An atom without a type number or
// occupant-0 element gets them from the element lookup of `labelText` (of
// `typeText` when the import option says so). 1 added, 0 when the array
// could not grow (nothing changes).
int32_t AddImportedAtom(const InputAtom& atom, const char* labelText, const char* typeText);

// Room in inat[0] for `count` atoms: grows the array by half its room (at
// least 20 records) through GrowRecordArray when it is smaller. 1, or 0
// after the failure message ("New allocation for input atoms failed").
int32_t MakeAtomRoom(int32_t count);

// Grows inat[0] to `wanted` records (or by 20 when it already has that room).
// 1, or 0 when the allocation failed.
int32_t GrowAtomArray(int32_t wanted);

// Appends one operator line to record 0 (cut to 31 characters). Past 192
// lines the line is dropped; the first dropped line of an import says so.
void AddSymmetryLine(const char* text);

// Appends the operator of the 3x4 matrix `m` (rows x, y, z: three
// coefficients, then the translation) as an operator line.
void AppendSymmetryMatrix(const double m[3][4]);

// Keeps data-set name `index` (1-based, at most 100) in
// ProgramState.DataSets; 1 kept, 0 refused (the reader stops collecting).
int32_t AddDataSetLabel(const char* name, int32_t index);

// Gives the matching input atom the anisotropic terms of `row`.
void SetAnisotropicFactors(AnisoRow row);

// Sets the vector flag of atom `index` (0-based) of inat[0], and its vector
// and length when `flag` is non-zero.
void SetAtomVector(int32_t flag, double x, double y, double z, double length,
                   int32_t vectorFlag, int32_t index);

// VectorLength of every input atom from its Vector and the current cell.
void ComputeVectorLengths();

// Completes a cell given by its independent values (degrees) from the
// header's crystal system.
void FillConstrainedCell(ImportHeader& header);

// The SHELX instructions that the SHELX reader passes over.
int32_t IsKnownKeyword(const char* word);
void AddKeyword(const char* word);

// Marks the import as macromolecular data.
void MarkMoleculeImport();

// Connectivity, faces and residues are not kept.
int32_t AllocConnectivity(int32_t connections);
void AddConnection(int32_t index, int32_t atom1, int32_t atom2);
void AddCrystalFace(double h, double k, double l, double distance);
int32_t WantConnectivity();
void AddResidueInfo(const char* residue, int32_t chain, int32_t sequence);

// --- building the structure ------------------------------------------------

// Builds record 0 from the atoms gathered and `header`. `forceOperators`
// keeps the file's operators whatever the import options say.
void FinishImport(bool forceOperators, ImportHeader header);

// 1..7 for the lattice letters P A B C F I R; anything else 1.
int32_t LatticeCodeFromLetter(const char* text);

// Sets the space group of record 0 from its symbol of kind 0 (H-M), 1 (Hall)
// or 2 (number). 1 on success, 0 after the failure message.
int32_t AssignSpaceGroup(int32_t kind);

// CrystalSystem (and RhombohedralAxes, UniqueAxis) of the current record from
// its cell.
void AssignCrystalSystem();

// Occupancies stored times site over general multiplicity (GeneralMultiplicity
// of record 0), brought back to site occupancies.
void ScaleOccupancies();

// Atoms at the same position become occupants of one site.
void MergeDuplicateAtoms();

// TempFactorContent and InputAnisoKind from the input atoms' ORTEP types.
void DeriveTempFactorContent();
