// The scattering-factor table read from SCATFAC.DAT, and the structure
// factor of one reflection of the current structure from the atoms of its
// whole unit cell, for X-rays or neutrons.
#pragma once

#include <cstdint>
#include <cstdio>

// Ten numbers per element, in file order: a1 b1 a2 b2 a3 b3 a4 b4 c of the
// four-Gaussian X-ray scattering factor, and the neutron scattering length
// (1e-12 cm). Entry i belongs to type number (atomic number) i + 1.
constexpr int kScatteringEntryValues = 10;
using ScatteringEntry = double[kScatteringEntryValues];

struct ScatteringFactorTableRecord {
  ScatteringEntry* Entries;   // room for Capacity entries, Count of them read
  int32_t Count;
  int32_t Capacity;
};

extern ScatteringFactorTableRecord ScatteringFactorTable;

// Room the callers give the table.
constexpr int kPowderScatteringRoom = 100;
constexpr int kPrecessionScatteringRoom = 120;

// Releases the table and allocates room for `room` entries, zeroed, count 0.
// False (with no room) when the allocation fails.
bool AllocScatteringFactors(int32_t room);
void ReleaseScatteringFactors();

// Reads SCATFAC.DAT of the program folder into the allocated table. 0 when
// the file cannot be opened ("Scattering factor file open failed"; the table
// is left as it was), 1 otherwise, also when reading stopped at a faulty
// record ("Missing or extra scattering factor").
int ReadScatteringFactors();

// The same from an open stream: zeroes the table, reads records item by item
// (line breaks do not matter) and stops at the end of the data, at a faulty
// record or when the table's room is full. Returns 1.
int ReadScatteringFactorsFrom(std::FILE* file);

// |F|^2 = A^2 + B^2 of (h, k, l) with d-spacing `d` (angstrom) for the
// current structure: the unit cell that GenerateUnitCellAtoms left in
// UnitCellAtoms, the atoms of its set, the current record's reciprocal
// lengths a*, b*, c*, PowderSettings.PowderRadiationMode (4 neutrons) and
// PatternSettings.DefaultTemperatureFactor. Each atom's FactorScratch gets its
// occupancy-weighted scattering factor (or length). F(000) comes from
// h = k = l = 0 with d = 1e20.
//
// Each image's anisotropic temperature factor is taken in its own
// orientation: the image made by rotation R carries the atom's factor at
// R^T h. An occupant whose table entry was not read scatters 0; its type
// number is kept for MissingScatteringType.
double StructureFactor(int32_t h, int32_t k, int32_t l, double d, double* A, double* B);

// |F|^2 of the row of reflections (h, k, l) + j (dh, dk, dl), j = 0 ..
// count - 1, with their d-spacings d[j], into f2[j]: StructureFactor of
// each, with the phase factors of the cell's atoms carried from one
// reflection to the next by multiplication.
void StructureFactorRow(int32_t h, int32_t k, int32_t l, int32_t dh, int32_t dk, int32_t dl,
                        int32_t count, const double* d, double* f2);

// Whether StructureFactor found an occupant without a table entry since the
// last ClearMissingScatteringType, and the type number of the first.
bool AnyScatteringTypeMissing();
int32_t MissingScatteringType();
void ClearMissingScatteringType();
