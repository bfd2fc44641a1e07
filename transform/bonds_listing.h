// The bond lengths and angles listing: the coordination sphere of every atom
// (or of one atom) of the current structure, written to "Bonds1.kxd" or
// "Bonds2.kxd" in the program folder.
#pragma once

#include <cstdint>
#include <string>

constexpr int kCoordinationCapacity = 36;

// The ligands of the central atom being listed, in the order found.
struct CoordinationSphereRecord {
  int32_t Capacity;
  int32_t Count;
  double Positions[kCoordinationCapacity][3];  // fractional, not reduced into the cell
  double Distances[kCoordinationCapacity];     // angstrom
  int32_t AtomNumbers[kCoordinationCapacity];  // 1-based, into the listed atom array
};

extern CoordinationSphereRecord CoordinationSphere;

// "Bonds1.kxd" for structure 0, "Bonds2.kxd" for structure 1.
std::string BondsListingName(int set);

// Adds a ligand to CoordinationSphere. A position within 2e-4 (each
// fractional coordinate) of a stored ligand is the same site and is not added
// again. False only when the sphere is full, after "Too many atoms in
// coordination sphere".
bool AddLigand(double distance, const double position[3], int32_t atom);

// Lists the coordination spheres of the current structure (CurrentSet) with
// the limits and the angles flag of ModelState.BondOptions: atom `atom`
// (1-based, kept between 1 and the atom count) or every atom for -1. Builds
// the structure's operators when they are not built. False, after a
// message, when the listing file cannot be created or the limit asks for a
// search too large to run; true when the listing was written.
bool ListBondsAndAngles(int32_t atom);
