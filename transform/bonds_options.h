// The settings that the "Bond Lengths and Angles" dialog edits and what
// happens when the user presses OK. The dialog itself (resource "COORD")
// lives in transform/gui and is run through kBondsDialog.
#pragma once

#include "app/base/dialog_registry.h"
#include "app/base/user_seam.h"

constexpr const char* kBondsDialogName = "COORD";

struct BondsDialogMembers {
  bool Angles = false;             // also list ligand-ligand distances and angles
  double Limits[3] = {0, 0, 0};    // central-ligand, ligand-ligand, angles (angstrom)
  int Structure = 0;               // 0 old input atoms, 1 new input atoms
  int AtomChoice = 0;              // 0 all atoms, 1 the selected atom only
  int AtomNumber = 0;              // 1-based
};

constexpr kx::DialogKey<BondsDialogMembers> kBondsDialog{kBondsDialogName};

// The members from ModelState.BondOptions: the old input atoms, the atom
// selected in the main panel.
BondsDialogMembers LoadBondsMembers();

// After OK. "New input atoms" without transformed atoms, or whose record has
// no operators once they are built, is refused with "No new input atoms -
// run Transformation" and nothing is stored. Otherwise the options are
// stored, the panel's selection kept within the input atoms, CurrentSet set
// to the chosen structure and the listing written. True when it was.
bool StoreBondsMembers(const BondsDialogMembers& members);

// Runs the dialog over `parent`; true when a listing was written.
bool RunBondsListing(kx::WindowHandle parent);
