// What the title and crystal axes dialog edits, and what its OK stores: the
// nine kinds of axes with their crystal systems and cell constraints, and the
// unique axis of a monoclinic cell. The dialog (mainwin/gui/title_axes_dialog.h)
// holds these members while it is open; nothing here touches a window.
#pragma once

#include <string>

struct StructureRecord;

// Entries of the "Structure axes:" choice, in its order.
enum TitleAxesIndex {
  kAxesUnitCartesian = 0,
  kAxesTriclinic = 1,
  kAxesMonoclinic = 2,
  kAxesOrthorhombic = 3,
  kAxesTrigonalRhombohedral = 4,
  kAxesTrigonalHexagonal = 5,
  kAxesTetragonal = 6,
  kAxesHexagonal = 7,
  kAxesCubic = 8,
};
constexpr int kAxesEntries = 9;

// The label of choice entry `index`.
const char* AxesLabel(int index);

// The choice entry of a record's crystal system and rhombohedral flag.
int AxesIndexOfRecord(const StructureRecord& record);

// Whether cell field `field` (0..5: a, b, c, alpha, beta, gamma) can be
// edited while axes entry `index` is chosen.
bool CellFieldEditable(int index, int field);

// The members of the dialog: the title and the cell with angles in degrees.
struct TitleAxesMembers {
  std::string title;
  int axes = 0;
  double cell[6] = {};
};

// Record 0's axes and cell, and ModelState.Title.
TitleAxesMembers LoadTitleAxes();

// The title as ModelState.Title keeps it: line ends become blanks and the
// text is cut to the field (79 characters).
std::string StoredTitle(const std::string& typed);

// OK: stores the cell, the title, the crystal system with its constraints
// and, for monoclinic axes, the unique axis into record 0. A monoclinic cell
// whose angles do not tell the unique axis is stored with axis b after a
// note to the user.
void StoreTitleAxes(const TitleAxesMembers& members);
