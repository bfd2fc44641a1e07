// The in-memory crystal structure: the two structure records, the input-atom
// arrays with their site occupants, and the model fields of ModelState.
// Plain global data worked on in place by free functions.
#pragma once

#include <cstdint>
#include <cstdio>

#include "app/base/font_record.h"

constexpr int kMaxOperatorLines = 192;
constexpr int kOperatorLineSize = 32;
constexpr int kMaxOccupants = 10;

struct StructureRecord {
  char HMSymbol[40];
  char HallSymbol[40];
  char NumberText[32];
  char PointGroupSchoenflies[6];
  char PointGroupHM[6];
  char OperatorLines[kMaxOperatorLines][kOperatorLineSize];
  char LatticeLetter[4];
  int32_t ITNumber;
  int32_t CrystalSystem;      // 1 triclinic .. 7 cubic, 8 unit Cartesian axes, 0 unset
  int32_t CentreOption;       // 0 centre at the origin, 1 acentric or centre elsewhere
  int32_t RhombohedralAxes;
  int32_t BuiltMatrixCount;
  int32_t LatticeCentring;    // 1..7 P A B C F I R, 8 S, 9 T
  int32_t LineCount;
  int32_t MatricesBuilt;
  int32_t SymbolKind;         // 0 H-M, 1 Hall, 2 number
  int32_t NonPeriodic[3];
  int32_t CartesianFlag;
  int32_t PointGroupCode;
  int32_t OffOriginInversion;
  int32_t BuiltOperatorTotal;
  int32_t SymmetryOption;     // 0 none, 1 space group, 4 custom operators
  int32_t UniqueAxis;         // 0 b, 1 a, 2 c
  int32_t TablesVolume;       // 1 Vol I, 0 Vol A
  int32_t HeaderCode;
  int32_t DefaultP1;
  double Cell[6];             // a, b, c in angstrom; angles in radians
  // Operators built from the lines, with room for the inverted copies that
  // the parser appends for a centre at the origin.
  double Rotations[2 * kMaxOperatorLines][9];   // stored transposed
  double Translations[3][2 * kMaxOperatorLines];
  double ReciprocalCell[12];
};

struct SiteOccupant {
  char Label[8];
  double Occupancy;
  double Charge;
  int32_t AtomNumber;
  int32_t ScatteringNumber;
  int32_t ElementIndex;
  int32_t TypeNumber;
  char Element[8];
};

struct InputAtom {
  double Position[3];
  double IsoValue;
  double Aniso[6];            // 11 22 33 12 13 23, in the form OrtepType names
  double Vector[3];
  double VectorLength;
  double Radius;
  int32_t TypeNumber;
  int32_t OccupantCount;
  int32_t OrtepType;          // 0 aniso beta, 6 iso B, 7 mu, 8 aniso U, 10 iso U, -1 none
  int32_t CellMultiplicity;
  int32_t DrawingAttributes[9];
  int32_t VectorFlag;
  char Label[7];
  char ElementText[9];
  SiteOccupant Occupants[kMaxOccupants];
  double FactorScratch;
  int32_t PositionsAveraged;  // a transformed atom: the positions averaged into it
};

// One window geometry: x, y, width, height, flag.
using WindowRect = int32_t[5];

// How the writers choose and convert temperature factors.
struct ExportOptionsRecord {
  int32_t AnisoPreference;            // 0 aniso U, 1 aniso beta
  int32_t IsoPreference;              // 0 iso U, 1 iso B
  int32_t ConvertMode;                // 0 keep, 1 iso/iso aniso/aniso, 2 all iso, 3 all aniso
  int32_t RemoveMultipleOccupancies;  // 0 or 1
};

// Options of the bond lengths and angles listing.
struct BondOptionsRecord {
  int32_t AtomSet;            // the angles flag: 1 also lists ligand-ligand distances and angles
  int32_t OneAtomChoice;      // 0 all atoms, 1 the selected atom only
  double DistanceLimits[3];   // central-ligand, ligand-ligand, angles limit (angstrom)
};

struct ModelStateRecord {
  int32_t HklColumns[3];
  char LastElementSymbol[3];
  char CartesianAxesText[256];
  int32_t NewCellSymmetry;
  double FindsymTolerance;
  int32_t MaxDataSets;
  int32_t InputAtomCapacity;
  int32_t CurrentSet;
  int32_t TransformedAtomCapacity;
  int32_t SelectedItem;
  int32_t NewCellAtomCount;
  int32_t MaxOperatorLines;
  int32_t OperatorLinesDropped;  // an import has dropped lines beyond the limit
  int32_t TransformedAtomCount;
  int32_t UnitCellAtomCount;
  int32_t UnitCellAtomCapacity;
  int32_t NewCellAtomCapacity;
  double MetricTensor[3][3];
  char InstructionKeywords[100][5];
  int32_t InstructionKeywordCount;
  double TransformTolerance;
  ExportOptionsRecord ExportOptions;
  BondOptionsRecord BondOptions;
  double BondReserved;        // kept by the settings archive only
  char Title[80];
  int32_t InputAtomCount;
  int32_t TempFactorContent;
  int32_t InputAnisoKind;
  int32_t DrawingFieldsCode;
  int32_t ListUnitCell;
  double PreSymmetryShift[3];
  double PreMatrixShift[3];
  double PostMatrixShift[3];
  double TransformMatrix[3][3];
  int32_t ReflectionCounts[2];
  int32_t ReflectionCountLimit;
  double ConvertedIso;
  double ConvertedAniso[6];
  double ReciprocalMetric[3][3];
  double IdentityWork[3][3];
  int32_t ApplyTo;
  int32_t SymmetryOnVectors;
  int32_t Decimals;
  char NumberFormat[32];
  char SpacedNumberFormat[32];
  FILE* ListingFile;          // open transformation listing while it is written

  double ReflectionThetaMax;

  // Geometry of the result windows opened from the main window.
  WindowRect ChildWindowRects[9];
};

extern StructureRecord Structures[2];
extern InputAtom* inat[3];
extern ModelStateRecord ModelState;

// Set while an import reads macromolecular atom data; cleared before every
// import and read when the import is finished.
extern uint8_t MoleculeImportFlag;
