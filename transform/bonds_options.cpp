/*
 * Carries the bond listing settings between ModelState and the dialog, then starts the listing.
 * RunBondsListing loads the members, runs the dialog and stores them only when it returns 1.
 * Storing also sets CurrentSet, which ListBondsAndAngles reads, so it has to come before that
 * call.
 */
#include "transform/bonds_options.h"

#include <algorithm>

#include "model/structure.h"
#include "model/structure_ops.h"
#include "model/structure_symmetry.h"
#include "transform/bonds_listing.h"

namespace {

// Whether the transformed structure has atoms and operators to list; builds
// its operators when they are not built.
bool HasNewInputAtoms() {
  if (ModelState.TransformedAtomCount <= 0 || !inat[1]) return false;
  StructureRecord& rec = Structures[1];
  if (!rec.CartesianFlag && !rec.MatricesBuilt) {
    // The parser works on the current structure.
    const int32_t saved = ModelState.CurrentSet;
    ModelState.CurrentSet = 1;
    // Cleared first, so that a parse that builds nothing leaves 0 and the return below refuses the
    // structure.
    rec.BuiltMatrixCount = 0;
    ParseSymmetryOperators();
    ModelState.CurrentSet = saved;
  }
  return rec.BuiltMatrixCount > 0;
}

}  // namespace

BondsDialogMembers LoadBondsMembers() {
  BondsDialogMembers m;
  const BondOptionsRecord& o = ModelState.BondOptions;
  m.Angles = o.AtomSet != 0;
  for (int i = 0; i < 3; ++i) m.Limits[i] = o.DistanceLimits[i];
  m.AtomChoice = o.OneAtomChoice;
  m.Structure = 0;
  m.AtomNumber = ModelState.SelectedItem + 1;
  return m;
}

bool StoreBondsMembers(const BondsDialogMembers& members) {
  const int structure = members.Structure == 1 ? 1 : 0;
  if (structure == 1 && !HasNewInputAtoms()) {
    kx::Message("No new input atoms - run Transformation", "Message");
    return false;
  }
  BondOptionsRecord& o = ModelState.BondOptions;
  o.AtomSet = members.Angles ? 1 : 0;
  for (int i = 0; i < 3; ++i) o.DistanceLimits[i] = members.Limits[i];
  o.OneAtomChoice = members.AtomChoice == 1 ? 1 : 0;

  // The dialog counts atoms from 1 and the panel from 0: atom 5 becomes item 4, or item 2 when
  // there are only 3 input atoms. Without input atoms the selection becomes -1.
  int32_t selected = std::max(members.AtomNumber - 1, 0);
  selected = std::min(selected, ModelState.InputAtomCount - 1);
  ModelState.SelectedItem = selected;
  ModelState.CurrentSet = structure;

  // The number is kept within the chosen structure's atoms by the listing.
  const int32_t atom = o.OneAtomChoice == 1 ? std::max(members.AtomNumber, 1) : -1;
  BusyCursorOn();
  return ListBondsAndAngles(atom);
}

bool RunBondsListing(kx::WindowHandle parent) {
  BondsDialogMembers members = LoadBondsMembers();
  if (kx::RunDialog(kBondsDialog, members, parent, 0) != 1) return false;
  return StoreBondsMembers(members);
}
