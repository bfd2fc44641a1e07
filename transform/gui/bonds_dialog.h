// "Bond Lengths and Angles": the structure, the atoms, the three distance
// limits and whether angles are listed.
#pragma once

#include "app/base/gui/validialog.h"
#include "transform/bonds_options.h"

enum BondsDialogIds {
  kBondsLabel = 6001,
  kBondsWhichAtomsRadio = 6025,
  kBondsStructureRadio = 6053,
  kBondsCentralField = 6098,
  kBondsPairField = 6099,
  kBondsAnglesCheck = 6100,
  kBondsAnglesField = 6101,
  kBondsAtomNumberField = 6102,
};

class Ccoord : public Validialog {
 public:
  BondsDialogMembers Members;

  // Builds the controls and binds them to Members (the window must exist).
  void LayoutBondsDialog();
};

// Runs the dialog on `members` over `parent`: 1 after OK (the members written
// back), 0 after Cancel or when the window cannot be created.
int ShowBondsDialog(Ccoord& dialog, BondsDialogMembers& members, wxWindow* parent);

// Registers ShowBondsDialog as the runner of kBondsDialog ("COORD"), with the
// dialog built on the heap; called once at start-up.
void RegisterBondsDialog();
