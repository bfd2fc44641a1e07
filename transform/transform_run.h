// Running a transformation of the input structure with the stored settings:
// the inverse of the matrix, the listing beside the data file, and the two
// simple modes, translation only and input atoms only.
#pragma once

#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

// What the run keeps besides ModelState: the inverse Q of the stored matrix
// M (two work copies) and the path of the listing.
struct TransformWork {
  double Inverse[3][3] = {};
  double InverseCopy[3][3] = {};
  std::string TransformListingPath;
};
extern TransformWork TransformState;

// The clock of the listings' head (local time now; tests fix it).
std::function<std::tm()>& TransformListingClock();

// Inverts the matrix, names the listing after the data file (".kxd") and
// runs the mode of ModelState.ApplyTo; a singular matrix runs nothing and
// says "Transformation matrix is singular - it cannot be inverted". False
// when nothing was run. Mode 2 (full unit cells) runs `fullUnitCells` when
// given, else TransformUnitCellAtoms.
bool RunTransformation(const std::function<void(const std::string&)>& fullUnitCells = {});

// "Translation only": the input atoms shifted by the pre-symmetry
// translation into inat[1], and the listing.
void TranslateInputAtoms(const std::string& listingPath);

// "Input atoms only": the new cell into record 1 and each input atom, with
// its anisotropic terms, into the new cell in inat[1], and the listing.
void TransformInputAtoms(const std::string& listingPath);

// A coordinate reduced into [-1e-5, 0.99999).
double ReduceIntoCell(double x);

// The new cell (radians) of `cell` under the rows of `matrix`.
void TransformedCell(const double (&cell)[6], const double (&matrix)[3][3], double (&out)[6]);

struct StructureRecord;

// The listings' common lines: the head (product, date, time, file), a cell
// (angles in degrees) and a record's symmetry line (`which` "Old" or "New").
void WriteTransformHeader(std::FILE* f);
void WriteTransformCell(std::FILE* f, const double (&cell)[6]);
void WriteTransformSymmetry(std::FILE* f, const StructureRecord& s, const char* which);
