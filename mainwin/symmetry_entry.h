// What the symmetry dialogs of the main window do to the current structure
// record (ModelState.CurrentSet): the space group chosen by a symbol, and
// the custom operator lines, edited in the record as the user types them.
#pragma once

#include <cstddef>
#include <string>

// The H-M and Hall symbols hold 39 characters, the number text 31 and an
// operator line 31; longer text is cut to them.
constexpr std::size_t kSymbolTextLength = 39;
constexpr std::size_t kNumberTextLength = 31;
constexpr std::size_t kOperatorLineLength = 31;

// ---------------------------------------------------------- symmetry option

// The entry of "Symmetry Option" that the structure's option names: 1
// ("Custom symmetry (xyz)") above option 1, else 0.
int SymmetryOptionIndex();
// The option that OK with entry `index` chooses: 1 space group, 4 custom.
int SymmetryOptionOfIndex(int index);

// -------------------------------------------------------------- space group

struct SpaceGroupEntry {
  std::string HMSymbol;
  std::string HallSymbol;
  std::string NumberText;
  int SymbolKind = 0;    // 0 H-M, 1 Hall, 2 number: the field that OK uses
  int VolumeIndex = 0;   // 0 "Vol I", 1 "Vol A"
};

// The structure's symbols, kind and volume as the dialog shows them.
SpaceGroupEntry LoadSpaceGroupEntry();

// OK in the space-group dialog: stores the kind, the volume and the field
// of the chosen kind (without its outer blanks, cut to its length) in the
// record and sets the space group from it with the busy cursor on. 1 when
// the group was assigned (option 1, operators rebuilt later), 0 when the
// engine refused the symbol: it has said why, and the option and the
// operator lines are as they were.
int AssignSpaceGroupEntry(const SpaceGroupEntry& entry);

// "Change Option" and "Change Symmetry Option...": the structure has no
// symmetry option until the option dialog gives it one.
void ClearSymmetryOption();

// ----------------------------------------------------------- custom symmetry

struct CustomSymmetryEntry {
  std::string HMSymbol;
  int CentreOption = 1;   // 0 centre at the origin, 1 acentric or centre off origin
  int LatticeIndex = 0;   // 0..6 P A B C F I R: the centring code less 1
};

// The structure's symbol, centre option and lattice as the dialog shows them
// (a centring code outside 1..7 shows as P).
CustomSymmetryEntry LoadCustomSymmetryEntry();
// Stores the symbol (cut to its length), the centre option and the centring
// code LatticeIndex + 1.
void StoreCustomSymmetryEntry(const CustomSymmetryEntry& entry);

int OperatorLineCount();
// The text of operator line `index`, "" outside the lines.
std::string OperatorLine(int index);
// The list row of line `index`: "%3d  %s" with index + 1 and the line.
std::string OperatorListRow(int index);
// Writes `text` (cut to 31 characters) into line `index`; nothing outside
// the lines.
void SetOperatorLine(int index, const std::string& text);
// Appends an empty line and returns its index; at the limit of operator
// lines warns "Limit reached for lines of symmetry operators: 192" and
// returns -1.
int AppendOperatorLine();
// Removes line `index`, moving the later lines up; nothing outside the lines.
void DeleteOperatorLine(int index);

// OK in the custom dialog: stores the entry, sets option 4 and parses the
// operator lines into the operators.
void AcceptCustomSymmetry(const CustomSymmetryEntry& entry);
