/*
 * Formats record 0 and the atoms of inat[0] into the panel's text lines and works out which block
 * of atoms its list shows. The line makers take an atom index from 0 and give an empty string
 * outside the shown atoms. For the list, ChooseAtomBlock picks a range, BuildAtomListPage turns it
 * into entries, and SelectAtomListEntry and AtomOfEntry translate an entry of that same page back
 * into an atom. A page describes the atoms as they were when it was built, so it has to be built
 * again once they or the block change.
 */
#include "mainwin/main_panel_text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "model/structure.h"
#include "model/temperature_factors.h"

const char* const kAtomListHeader =
    "  No. Label   Type      Coordinates                Beq    SOF  No. atoms   ";

namespace {

// The factor between the stored radians and the shown degrees; the program's
// own value once it is set.
double DegreesToRadians() {
  const double f = ProgramState.MathConstants.DegToRad;
  // The fallback also keeps PanelCellOfRecord from dividing by a factor that is still 0.
  return f > 0.0 ? f : 3.1415927 / 180.0;
}

// Input atoms the panel can show: none while the array is missing.
int ShownAtomCount() { return inat[0] ? std::max(0, ModelState.InputAtomCount) : 0; }

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Printf(const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  // vsnprintf ends the text inside the buffer, so a result longer than 511 characters is cut.
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

}  // namespace

std::string PanelFileLine(const char* path) { return std::string("File: ") + (path ? path : ""); }

std::string PanelSymmetryLine() {
  const StructureRecord& s = Structures[0];
  const std::string symbol = FieldText(s.HMSymbol);
  if (s.SymmetryOption == 1) return "Symmetry - Space group: " + symbol;
  if (s.SymmetryOption == 4) return "Symmetry - Custom: " + symbol;
  return std::string();
}

std::string AtomListLine(int index) {
  if (index < 0 || index >= ShownAtomCount()) return std::string();
  const InputAtom& atom = inat[0][index];
  // The Beq of the input atom: its temperature factor as isotropic B.
  const int32_t saved = ModelState.CurrentSet;
  // The call names an atom but no set, so set 0 is made current around it and the caller's set is
  // put back afterwards. The result arrives in ModelState.ConvertedIso.
  ModelState.CurrentSet = 0;
  ConvertTempFactor(kIsoB, index);
  ModelState.CurrentSet = saved;
  const double beq = ModelState.ConvertedIso;
  // Keeps the loop inside the occupant array; a negative count sums nothing. Occupancies of 0.5
  // and 0.25 give a SOF of 0.75.
  const int occupants = std::clamp(atom.OccupantCount, 0, kMaxOccupants);
  double sof = 0.0;
  for (int k = 0; k < occupants; ++k) sof += atom.Occupants[k].Occupancy;
  return Printf(" %5d %-6s %3d %9.5f %9.5f %9.5f  %5.2f  %5.2f  %3d", index + 1,
                FieldText(atom.Label).c_str(), atom.TypeNumber, atom.Position[0],
                atom.Position[1], atom.Position[2], beq, sof, atom.OccupantCount);
}

std::string PreviousBlockEntry(int atomCount) {
  return Printf("Previous block of %d (total no. atoms = %d)", kAtomBlockSize, atomCount);
}

std::string NextBlockEntry(int atomCount) {
  return Printf("Next block of %d (total no. atoms = %d)", kAtomBlockSize, atomCount);
}

std::string TemperatureFactorLine(int atomIndex) {
  if (atomIndex < 0 || atomIndex >= ShownAtomCount()) return std::string();
  const InputAtom& atom = inat[0][atomIndex];
  const int t = atom.OrtepType;
  const double* u = atom.Aniso;
  // Tested before the switch, whose default would otherwise print the negative number as a type.
  if (t < 0) return "No temperature factor";
  switch (t) {
    case 6: return Printf("ORTEP 6, Biso = %f", atom.IsoValue);
    case 7: return Printf("ORTEP 7, mu = %f", atom.IsoValue);
    case 10: return Printf("ORTEP 10, Uiso = %f", atom.IsoValue);
    // The six stored values are printed as they are; the type decides only whether they are
    // labelled beta's, B's or U's.
    case 0: case 1: case 2: case 3:
      return Printf("ORTEP %d, beta's = %f %f %f %f %f %f", t, u[0], u[1], u[2], u[3], u[4], u[5]);
    case 4: case 5:
      return Printf("ORTEP %d, B's = %f %f %f %f %f %f", t, u[0], u[1], u[2], u[3], u[4], u[5]);
    case 8: case 9:
      return Printf("ORTEP %d, U's = %f %f %f %f %f %f", t, u[0], u[1], u[2], u[3], u[4], u[5]);
    default:
      // A type without a form of its own: its number only.
      return Printf("ORTEP %d", t);
  }
}

std::string VectorLine(int atomIndex) {
  if (atomIndex < 0 || atomIndex >= ShownAtomCount()) return std::string();
  const InputAtom& atom = inat[0][atomIndex];
  if (!atom.VectorFlag) return "No vector";
  return Printf("Vector:  %g   %g   %g    Length: %f ", atom.Vector[0], atom.Vector[1],
                atom.Vector[2], atom.VectorLength);
}

void ChooseAtomBlock(int selected, int atomCount, int& first, int& end) {
  if (atomCount > kAtomBlockSize) {
    // The integer division rounds down to the start of a block. With 2500 atoms, selected 1234
    // gives 1000 to 2000 and selected 2400 gives 2000 to 2500; a selected of -1 counts as atom 0.
    first = kAtomBlockSize * (std::clamp(selected, 0, atomCount - 1) / kAtomBlockSize);
    end = std::min(first + kAtomBlockSize, atomCount);
  } else {
    first = 0;
    end = std::max(atomCount, 0);
  }
}

AtomListPage BuildAtomListPage(int first, int end) {
  const int n = ShownAtomCount();
  AtomListPage page;
  page.first = std::clamp(first, 0, n);
  // Clamped against page.first, so the range is never reversed. A block starting at 3000 when only
  // 2500 atoms are left becomes the empty range 2500 to 2500, with just the Previous entry.
  page.end = std::clamp(end, page.first, n);
  if (page.first > 0) {
    page.entries.push_back(PreviousBlockEntry(n));
    page.hasPrevious = true;
  }
  ModelState.CurrentSet = 0;
  for (int i = page.first; i < page.end; ++i) page.entries.push_back(AtomListLine(i));
  const int atomEntries = page.end - page.first;
  if (atomEntries > 0) {
    // The Previous entry moves the atom entries down by one. In the block 1000 to 2000, atom 1234
    // is entry 1234 - 1000 + 1 = 235. A selected atom outside the block shows as the nearest atom
    // entry, while SelectedItem itself keeps its value.
    const int lowest = page.hasPrevious ? 1 : 0;
    const int highest = lowest + atomEntries - 1;
    page.selection = std::clamp(ModelState.SelectedItem - page.first + lowest, lowest, highest);
  } else if (!page.entries.empty()) {
    page.selection = 0;
  }
  if (page.end < n) {
    page.entries.push_back(NextBlockEntry(n));
    page.hasNext = true;
  }
  return page;
}

bool SelectAtomListEntry(const AtomListPage& page, int entry, int& first, int& end,
                         int& selected) {
  const int n = ShownAtomCount();
  const int count = static_cast<int>(page.entries.size());
  // Set before the range check, so the caller gets the shown block back even for an invalid entry;
  // selected is then left untouched.
  first = page.first;
  end = page.end;
  if (entry < 0 || entry >= count) return false;
  if (page.hasPrevious && entry == 0) {
    first = std::max(0, page.first - kAtomBlockSize);
    end = page.first;
    // Going back selects the atom just before the old block: from 1000 to 2000 the list moves to 0
    // to 1000 with atom 999 selected.
    selected = page.first - 1;
    return true;
  }
  if (page.hasNext && entry == count - 1) {
    first = page.first + kAtomBlockSize;
    end = std::min(first + kAtomBlockSize, n);
    selected = first;
    return true;
  }
  selected = page.first + entry - (page.hasPrevious ? 1 : 0);
  return false;
}

int AtomOfEntry(const AtomListPage& page, int entry) {
  const int count = static_cast<int>(page.entries.size());
  if (entry < 0 || entry >= count) return -1;
  if (page.hasPrevious && entry == 0) return -1;
  if (page.hasNext && entry == count - 1) return -1;
  const int atom = page.first + entry - (page.hasPrevious ? 1 : 0);
  return atom < page.end ? atom : -1;
}

void ClampSelectedAtom() {
  const int n = ShownAtomCount();
  // With no atoms, an item of 0 or more becomes -1 here and the next test leaves it there.
  if (ModelState.SelectedItem >= n) ModelState.SelectedItem = n - 1;
  if (ModelState.SelectedItem < 0 && n > 0) ModelState.SelectedItem = 0;
}

void StoreCellAndTitle(const double cell[6], const std::string& title) {
  double* stored = Structures[0].Cell;
  const double f = DegreesToRadians();
  for (int k = 0; k < 3; ++k) stored[k] = cell[k];
  // The record keeps angles in radians, so 90 degrees is stored as about 1.5708; PanelCellOfRecord
  // divides by the same factor.
  for (int k = 3; k < 6; ++k) stored[k] = cell[k] * f;
  kx::CopyToField(ModelState.Title, title);
}

void PanelCellOfRecord(double cell[6]) {
  const double* stored = Structures[0].Cell;
  const double f = DegreesToRadians();
  for (int k = 0; k < 3; ++k) cell[k] = stored[k];
  for (int k = 3; k < 6; ++k) cell[k] = stored[k] / f;
}
