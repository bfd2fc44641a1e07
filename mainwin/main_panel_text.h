// What the main panel shows of the input structure, as text, and the paging
// of its atom list. The panel (mainwin/gui/main_panel.h) puts these texts into
// its controls; nothing here touches a window.
#pragma once

#include <string>
#include <vector>

// Atoms per block of the atom list.
constexpr int kAtomBlockSize = 1000;

// Header of the atom list.
extern const char* const kAtomListHeader;

// "File: " and the path.
std::string PanelFileLine(const char* path);

// The symmetry line of record 0: the H-M symbol after "Symmetry - Space
// group: " (option 1) or "Symmetry - Custom: " (option 4); empty otherwise.
std::string PanelSymmetryLine();

// The list line of input atom `index` (from 0): number, label, atomic number,
// x, y, z, Beq, the summed site occupancy and the occupant count. Beq is the
// isotropic B of its temperature factor (0 when it has none).
std::string AtomListLine(int index);

// The two paging entries of the list.
std::string PreviousBlockEntry(int atomCount);
std::string NextBlockEntry(int atomCount);

// The readout lines of one atom: its temperature factor and its vector.
std::string TemperatureFactorLine(int atomIndex);
std::string VectorLine(int atomIndex);

// One block of the atom list as the list box shows it.
struct AtomListPage {
  int first = 0;              // first atom of the block (index from 0)
  int end = 0;                // one past its last atom
  bool hasPrevious = false;   // entry 0 is the Previous entry
  bool hasNext = false;       // the last entry is the Next entry
  std::vector<std::string> entries;
  int selection = -1;         // entry of the selected atom; -1 none
};

// The block that holds the selected atom when the panel is refreshed: the
// whole list up to one block, else the block of ModelState.SelectedItem.
void ChooseAtomBlock(int selected, int atomCount, int& first, int& end);

// Builds the entries of atoms first .. end-1 with the paging entries and the
// entry of ModelState.SelectedItem selected (kept within the atom entries).
// Leaves CurrentSet at 0, so the input structure is current after a refresh.
AtomListPage BuildAtomListPage(int first, int end);

// What selecting entry `entry` of `page` does: the Previous and Next entries
// move the block (the new block and selected atom are returned in `first`,
// `end` and `selected`); any other entry selects its atom. True when the
// block changed.
bool SelectAtomListEntry(const AtomListPage& page, int entry, int& first, int& end, int& selected);

// The atom that list entry `entry` stands for, or -1 for a paging entry or
// no entry.
int AtomOfEntry(const AtomListPage& page, int entry);

// Brings ModelState.SelectedItem within the input atoms (-1 when there are
// none).
void ClampSelectedAtom();

// Stores the panel's cell (a, b, c in angstrom, angles in degrees) into
// record 0 and the title into ModelState.Title, cut to fit its field.
void StoreCellAndTitle(const double cell[6], const std::string& title);

// Record 0's cell as the panel shows it: angles in degrees.
void PanelCellOfRecord(double cell[6]);
