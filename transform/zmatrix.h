// A molecule as a Z-matrix: each atom placed by its distance from an earlier
// atom, the angle with a second and the dihedral angle with a third. The
// store below is what the Z-matrix editor edits; the conversion gives
// Cartesian coordinates placed and oriented by three vectors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/base/user_seam.h"

struct ZmatrixElement {
  char Label[8];
  int32_t Type;
  int32_t AngleAtom;     // 1-based number of an earlier element
  int32_t BondAtom;      // 1-based; distance partner and vertex of the angle
  int32_t DihedralAtom;  // 1-based
  double Distance;       // angstrom
  double Angle;          // degrees, at the bond atom
  double Dihedral;       // degrees
};

struct ZmatrixAtom {
  double x, y, z;
  int32_t Type;
  char Label[8];
};

// Atom 1 position O, atoms 1-2 vector V and atoms 1-2-3 plane normal P.
struct ZmatrixOrientation {
  double Position[3];
  double Vector[3];
  double Normal[3];
};

ZmatrixOrientation DefaultZmatrixOrientation();

constexpr int kZmatrixGrowthStep = 20;

struct ZmatrixStoreRecord {
  int32_t Count = 0;
  int32_t Capacity = 0;
  int32_t GrowthStep = kZmatrixGrowthStep;
  bool FirstOpening = true;
  std::vector<ZmatrixElement> Elements;  // Capacity records
  std::vector<ZmatrixAtom> Atoms;        // Capacity records
  ZmatrixOrientation Orientation = DefaultZmatrixOrientation();
  // The report's text window.
  bool ReportOpen = false;
  kx::WindowHandle ReportWindow = nullptr;
  int32_t ReportRect[5] = {40, 40, 500, 400, 0};
};

extern ZmatrixStoreRecord ZmatrixStore;

// The first opening of the editor: capacity of one growth step, cleared
// arrays and the default orientation. Later calls change nothing.
void InitialiseZmatrixStore();

// Raises the capacity of both arrays by the growth step, keeping their
// contents. False after "Increased allocation of memory for Z-matrix FAILED"
// (caption "Error") when the memory runs out; the capacity then stays.
bool GrowZmatrixArrays();

// (a x b) / |a x b|; zero when a and b are parallel.
void UnitCrossProduct(const double a[3], const double b[3], double out[3]);

// Why a Z-matrix cannot be converted.
enum class ZmatrixFault { None, BadReference, NoPosition };

struct ZmatrixCheck {
  ZmatrixFault fault = ZmatrixFault::None;
  int element = 0;  // 1-based element at fault
};

// Converts `count` elements to Cartesian atoms (resized to `count`). V and P
// of the orientation are unit vectors. A reference to an element not before
// the one that uses it, or geometry without a defined position, is refused:
// the check names the element and `atoms` is left as it was.
ZmatrixCheck ConvertZmatrix(const ZmatrixElement* elements, int count,
                            const ZmatrixOrientation& orientation,
                            std::vector<ZmatrixAtom>& atoms);

// The message of a refused conversion.
std::string ZmatrixFaultMessage(const ZmatrixCheck& check);

// Converts the store's elements into its atom array; false after the
// message (caption "Error") when the Z-matrix is refused.
bool ZmatrixToCartesian();
