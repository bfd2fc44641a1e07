// The input atoms as the input atom and site occupant dialogs edit them:
// the fields of one atom, what storing them does, the change test, the rows
// of the occupant list, and the appending, dropping and moving through the
// atoms of inat[0]. The dialogs (mainwin/gui/input_atom_dialog.h,
// mainwin/gui/site_occupant_dialog.h) hold these fields while they are open;
// nothing here touches a window.
#pragma once

#include <string>
#include <vector>

// The fields of the input atom dialog.
struct InputAtomFields {
  std::string label;
  int type = 0;
  double xyz[3] = {};
  double terms[6] = {};      // 11, 22, 33, 12, 13, 23; the first is the iso value for types 6, 10
  int ortep = 0;
  bool vector = false;
  double vectorXyz[3] = {};
  double vectorLength = 0;
};

// The fields of the site occupant dialog.
struct SiteOccupantFields {
  std::string label;
  int type = 0;
  std::string element;
  double occupancy = 0;
  double charge = 0;
  int scattering = 0;
};

// The fields of input atom `index`.
InputAtomFields LoadAtomFields(int index);
// Stores the fields into input atom `index`; an atom without occupants gets
// its first one. Labels are cut to the atom's field (6 characters).
void StoreAtomFields(int index, const InputAtomFields& fields);
// Whether the fields differ from input atom `index` as stored (positions and
// terms by more than 5e-6; the vector is not compared).
bool AtomFieldsChanged(int index, const InputAtomFields& fields);

// "Add input atom (site) no. N" while the dialog has appended atoms, else
// "Revise ...".
std::string AtomTitleLine(bool adding, int index);
// The rows of the occupant list of input atom `index`.
std::vector<std::string> SiteOccupantRows(int index);

SiteOccupantFields LoadOccupantFields(int atom, int occupant);
// Stores occupant `occupant` of input atom `atom`; the first occupant also
// names the atom and gives it its type. Texts are cut to their fields.
void StoreOccupantFields(int atom, int occupant, const SiteOccupantFields& fields);
// Removes occupant `occupant`: the later ones move down. When it was the
// first and an occupant is left, the atom takes the new first one's type
// and label.
void DeleteSiteOccupant(int atom, int occupant);
// The atom takes the type and label of its first occupant (when it has one).
void NameAtomFromFirstOccupant(int atom);
// Makes room for one more occupant (an empty one at the end): false, after
// the limit warning, when the atom already has ten.
bool AddSiteOccupant(int atom);

// Grows inat[0] by 20 records when it is full; false when that failed (the
// user has been told).
bool MakeRoomForInputAtom();
// Appends an empty input atom with no temperature factor (ORTEP type -1),
// growing the array when it is full. False when it could not grow: the
// atoms are as they were.
bool AppendInputAtom();
// Drops the last input atom.
void DropLastInputAtom();
// Removes input atom `index`; the later atoms move down whole.
void DeleteInputAtom(int index);

// The state of one run of the input atom dialog: the atom shown, how many
// atoms the run appended, and whether the atom shown was appended and never
// stored.
struct AtomDialogState {
  int atom = 0;
  int added = 0;
  bool unsaved = false;
};

// Next (or New on the last atom), given the fields shown. Appends an atom on
// the last one, asks to save changes of the atom left and moves on. False
// when the array could not grow ("New allocation for input atoms failed"):
// nothing has changed.
bool NextAtom(AtomDialogState& state, const InputAtomFields& shown);
// Last: asks to save changes of the atom left (No drops an appended atom),
// and moves back. False on the first atom.
bool PreviousAtom(AtomDialogState& state, const InputAtomFields& shown);
// Cancel: the run's appended atom goes again.
void CancelAtomDialog(const AtomDialogState& state);
