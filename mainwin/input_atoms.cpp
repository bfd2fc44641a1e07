/*
 * Moves atom and occupant data between the records of inat[0] and plain field structs, and steps
 * through the atoms for the dialog. Loading copies a record into fields, AtomFieldsChanged
 * compares the two, and storing writes them back. An atom's type and label are also held by its
 * first occupant, so the storing and deleting functions bring the two into step. NextAtom and
 * PreviousAtom combine these with appending and dropping at the end of the array, and share
 * AtomDialogState and ModelState.SelectedItem.
 */
#include "mainwin/input_atoms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/base/alerts.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "model/structure.h"
#include "model/structure_ops.h"

namespace {

// For example, 0.33333 against a stored 0.333333 differs by about 3.3e-6 and counts as unchanged,
// while 0.3333 differs by about 3.3e-5 and counts as changed.
constexpr double kFieldTolerance = 5e-6;

InputAtom& Atom(int index) { return inat[0][index]; }

// The functions that read or edit an existing atom's record start with this test; when it fails
// they return default fields, an empty list or false, or do nothing.
bool HasAtom(int index) {
  return inat[0] && index >= 0 && index < ModelState.InputAtomCapacity &&
         index < ModelState.InputAtomCount;
}

// ORTEP types whose first term field holds the isotropic value.
bool IsIsotropic(int ortep) { return ortep == 6 || ortep == 10; }

bool Differs(double a, double b) { return std::fabs(a - b) > kFieldTolerance; }

// The text as a fixed field of `size` bytes keeps it.
std::string Cut(const std::string& text, std::size_t size) {
  // One byte of the field is not available to the text: with a size of 7, "ABCDEFG" becomes
  // "ABCDEF".
  return text.size() < size ? text : text.substr(0, size - 1);
}

}  // namespace

InputAtomFields LoadAtomFields(int index) {
  InputAtomFields f;
  if (!HasAtom(index)) return f;
  const InputAtom& a = Atom(index);
  f.label = FieldText(a.Label);
  f.type = a.TypeNumber;
  for (int k = 0; k < 3; ++k) f.xyz[k] = a.Position[k];
  for (int k = 0; k < 6; ++k) f.terms[k] = a.Aniso[k];
  f.ortep = a.OrtepType;
  // The isotropic value replaces Aniso[0], copied just above, because both share the first term
  // field.
  if (IsIsotropic(a.OrtepType)) f.terms[0] = a.IsoValue;
  f.vector = a.VectorFlag != 0;
  if (f.vector) {
    for (int k = 0; k < 3; ++k) f.vectorXyz[k] = a.Vector[k];
    f.vectorLength = a.VectorLength;
  }
  return f;
}

void StoreAtomFields(int index, const InputAtomFields& f) {
  if (!HasAtom(index)) return;
  InputAtom& a = Atom(index);
  kx::CopyToField(a.Label, f.label);
  a.TypeNumber = f.type;
  for (int k = 0; k < 3; ++k) a.Position[k] = f.xyz[k];
  for (int k = 0; k < 6; ++k) a.Aniso[k] = f.terms[k];
  a.OrtepType = f.ortep;
  // The new first occupant fills the whole site with occupancy 1 and carries the atom's number
  // counted from 1. Its type and label follow below, in the lines that also update an existing
  // first occupant.
  if (a.OccupantCount <= 0) {
    SiteOccupant& first = a.Occupants[0];
    std::memset(static_cast<void*>(&first), 0, sizeof first);
    first.Occupancy = 1.0;
    first.AtomNumber = index + 1;
    kx::CopyToField(first.Element, "*");
    a.OccupantCount = 1;
  }
  a.Occupants[0].TypeNumber = a.TypeNumber;
  // Copied from the stored label and not from f.label, so both records start from the same,
  // already cut text.
  kx::CopyToField(a.Occupants[0].Label, FieldText(a.Label));
  if (IsIsotropic(a.OrtepType)) a.IsoValue = f.terms[0];
  if (f.vector) {
    a.VectorFlag = 1;
    for (int k = 0; k < 3; ++k) a.Vector[k] = f.vectorXyz[k];
    a.VectorLength = f.vectorLength;
  } else {
    // Only the flag is cleared; the old components stay in the record, but LoadAtomFields ignores
    // them while the flag is 0.
    a.VectorFlag = 0;
  }
}

bool AtomFieldsChanged(int index, const InputAtomFields& f) {
  if (!HasAtom(index)) return false;
  const InputAtom& a = Atom(index);
  for (int k = 0; k < 3; ++k) {
    if (Differs(f.xyz[k], a.Position[k])) return true;
  }
  if (f.type != a.TypeNumber || f.ortep != a.OrtepType) return true;
  // The typed label is cut as storing would cut it; otherwise one that is too long would count as
  // a change even after it was saved.
  if (Cut(f.label, sizeof a.Label) != FieldText(a.Label)) return true;
  // The ORTEP types are known to be equal here, so the stored type also tells which value the
  // first field shows.
  const double first = IsIsotropic(a.OrtepType) ? a.IsoValue : a.Aniso[0];
  if (Differs(f.terms[0], first)) return true;
  for (int k = 1; k < 6; ++k) {
    if (Differs(f.terms[k], a.Aniso[k])) return true;
  }
  return false;
}

std::string AtomTitleLine(bool adding, int index) {
  return std::string(adding ? "Add" : "Revise") + " input atom (site) no. " +
         std::to_string(index + 1);
}

std::vector<std::string> SiteOccupantRows(int index) {
  std::vector<std::string> rows;
  if (!HasAtom(index)) return rows;
  const InputAtom& a = Atom(index);
  const int count = std::min(a.OccupantCount, kMaxOccupants);
  for (int i = 0; i < count; ++i) {
    const SiteOccupant& o = a.Occupants[i];
    char row[160];
    std::snprintf(row, sizeof row, "%5d %5d %-6s  %-2s    %4.1f  %6.3f    %2d", i + 1,
                  o.AtomNumber, FieldText(o.Label).c_str(), FieldText(o.Element).c_str(),
                  o.Charge, o.Occupancy, o.ScatteringNumber);
    rows.emplace_back(row);
  }
  return rows;
}

SiteOccupantFields LoadOccupantFields(int atom, int occupant) {
  SiteOccupantFields f;
  if (!HasAtom(atom) || occupant < 0 || occupant >= kMaxOccupants) return f;
  const SiteOccupant& o = Atom(atom).Occupants[occupant];
  f.charge = o.Charge;
  f.element = FieldText(o.Element);
  f.scattering = o.ScatteringNumber;
  f.label = FieldText(o.Label);
  f.occupancy = o.Occupancy;
  f.type = o.TypeNumber;
  return f;
}

void StoreOccupantFields(int atom, int occupant, const SiteOccupantFields& f) {
  // The index is checked against the array size and OccupantCount is not raised, so a new occupant
  // needs AddSiteOccupant first to be counted.
  if (!HasAtom(atom) || occupant < 0 || occupant >= kMaxOccupants) return;
  InputAtom& a = Atom(atom);
  SiteOccupant& o = a.Occupants[occupant];
  o.Charge = f.charge;
  kx::CopyToField(o.Element, f.element);
  o.ScatteringNumber = f.scattering;
  kx::CopyToField(o.Label, f.label);
  o.Occupancy = f.occupancy;
  o.TypeNumber = f.type;
  if (occupant == 0) {
    a.TypeNumber = o.TypeNumber;
    kx::CopyToField(a.Label, FieldText(o.Label));
  }
}

void DeleteSiteOccupant(int atom, int occupant) {
  if (!HasAtom(atom)) return;
  InputAtom& a = Atom(atom);
  const int count = std::min(a.OccupantCount, kMaxOccupants);
  if (occupant < 0 || occupant >= count) return;
  // With three occupants and the first deleted, 1 moves to 0, 2 moves to 1 and the count becomes
  // 2. Slot 2 keeps its old contents until AddSiteOccupant clears it. The count is lowered before
  // the atom is renamed, because NameAtomFromFirstOccupant tests it.
  for (int i = occupant; i + 1 < count; ++i) a.Occupants[i] = a.Occupants[i + 1];
  a.OccupantCount = count - 1;
  // The emptied slot is not copied from: only an occupant that is left
  // names the atom.
  if (occupant == 0) NameAtomFromFirstOccupant(atom);
}

void NameAtomFromFirstOccupant(int atom) {
  if (!HasAtom(atom)) return;
  InputAtom& a = Atom(atom);
  if (a.OccupantCount <= 0) return;
  a.TypeNumber = a.Occupants[0].TypeNumber;
  kx::CopyToField(a.Label, FieldText(a.Occupants[0].Label));
}

bool AddSiteOccupant(int atom) {
  if (!HasAtom(atom)) return false;
  InputAtom& a = Atom(atom);
  if (a.OccupantCount >= kMaxOccupants) {
    WarnLimitReached(kMaxOccupants, "site occupants");
    return false;
  }
  if (a.OccupantCount < 0) a.OccupantCount = 0;
  SiteOccupant& added = a.Occupants[a.OccupantCount];
  std::memset(static_cast<void*>(&added), 0, sizeof added);
  ++a.OccupantCount;
  return true;
}

bool MakeRoomForInputAtom() {
  if (inat[0] && ModelState.InputAtomCount < ModelState.InputAtomCapacity) return true;
  // Without an array the recorded capacity means nothing, so growth starts from 0. Both globals
  // change only after success, which leaves the present atoms in place on failure.
  int32_t capacity = inat[0] ? ModelState.InputAtomCapacity : 0;
  // Wanting no more than the room there is grows the array by 20.
  void* grown = malgen(inat[0], sizeof(InputAtom), capacity, capacity);
  if (!grown) return false;
  inat[0] = static_cast<InputAtom*>(grown);
  ModelState.InputAtomCapacity = capacity;
  return true;
}

bool AppendInputAtom() {
  if (!MakeRoomForInputAtom()) return false;
  const int n = ModelState.InputAtomCount < 0 ? 0 : ModelState.InputAtomCount;
  // The reference is taken after MakeRoomForInputAtom, which can replace the array; one taken
  // earlier could point to the old block.
  InputAtom& a = inat[0][n];
  std::memset(static_cast<void*>(&a), 0, sizeof a);
  a.OrtepType = -1;
  ModelState.InputAtomCount = n + 1;
  return true;
}

void DropLastInputAtom() {
  if (ModelState.InputAtomCount > 0) --ModelState.InputAtomCount;
}

void DeleteInputAtom(int index) {
  const int n = ModelState.InputAtomCount;
  if (!inat[0] || index < 0 || index >= n) return;
  // With n = 5 and index = 1, three records move from 2..4 to 1..3. For the last atom the size is
  // zero and only the count changes. The ranges overlap, which memmove allows.
  std::memmove(static_cast<void*>(&inat[0][index]), &inat[0][index + 1],
               sizeof(InputAtom) * static_cast<std::size_t>(n - 1 - index));
  ModelState.InputAtomCount = n - 1;
}

namespace {

bool AskToSaveAtom() {
  return kx::Message("Save changes to current atom ?", "", kx::MessageStyle::YesNo,
                     kx::MessageIcon::None, true) == kx::Answer::Yes;
}

}  // namespace

bool NextAtom(AtomDialogState& state, const InputAtomFields& shown) {
  // Appending comes before the question and the store, so a failure returns with the state and the
  // atom shown as they were. The atom being left keeps its index even when the array moves.
  if (state.atom >= ModelState.InputAtomCount - 1) {
    if (!AppendInputAtom()) {
      kx::Message("New allocation for input atoms failed", "Message");
      return false;
    }
    ++state.added;
  }
  if (AtomFieldsChanged(state.atom, shown) || state.unsaved) {
    if (AskToSaveAtom()) StoreAtomFields(state.atom, shown);
  }
  state.unsaved = false;
  ++state.atom;
  ModelState.SelectedItem = state.atom;
  // A newly appended atom is marked unsaved so that leaving it asks the question even when its
  // fields still equal the empty record.
  if (state.added != 0) state.unsaved = true;
  return true;
}

bool PreviousAtom(AtomDialogState& state, const InputAtomFields& shown) {
  if (state.atom <= 0) return false;
  if (AtomFieldsChanged(state.atom, shown) || state.unsaved) {
    if (AskToSaveAtom()) {
      StoreAtomFields(state.atom, shown);
    } else if (state.added != 0) {
      DropLastInputAtom();
    }
    state.unsaved = false;
  } else if (state.added != 0) {
    DropLastInputAtom();
  }
  state.added = 0;
  // Moves back last, since the comparison and the store above need the index of the atom being
  // left.
  --state.atom;
  ModelState.SelectedItem = state.atom;
  return true;
}

void CancelAtomDialog(const AtomDialogState& state) {
  if (state.added != 0) DropLastInputAtom();
}
