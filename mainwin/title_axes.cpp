/*
 * Translates between the stored cell, crystal system and title of the input structure and the
 * members that the axes dialog edits. One table gives each kind of axes its label, its crystal
 * system and the cell fields left open to editing. StoreTitleAxes writes the typed values first
 * and then forces the edges and angles that the chosen axes fix, so the stored cell obeys its
 * system whatever was typed in the closed fields. Angles are degrees in the members and radians in
 * the record.
 */
#include "mainwin/title_axes.h"

#include <cmath>

#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "model/structure.h"

namespace {

struct AxesKind {
  const char* label;
  int crystalSystem;
  bool editable[6];   // a, b, c, alpha, beta, gamma
};

// The rows are indexed directly by TitleAxesIndex, so they must keep its order. Both trigonal rows
// have system 4; RhombohedralAxes in the record tells them apart.
const AxesKind kAxesKinds[kAxesEntries] = {
    {"unit Cartesian", 8, {false, false, false, false, false, false}},
    {"triclinic", 1, {true, true, true, true, true, true}},
    {"monoclinic", 2, {true, true, true, true, true, true}},
    {"orthorhombic", 3, {true, true, true, false, false, false}},
    {"trigonal rhombohedral", 4, {true, false, false, true, false, false}},
    {"trigonal hexagonal", 4, {true, false, true, false, false, false}},
    {"tetragonal", 5, {true, false, true, false, false, false}},
    {"hexagonal", 6, {true, false, true, false, false, false}},
    {"cubic", 7, {true, false, false, false, false, false}},
};

double DegToRad() {
  const double f = ProgramState.MathConstants.DegToRad;
  return f > 0.0 ? f : 3.1415927 / 180.0;
}

// An index outside the table counts as entry 0, unit Cartesian.
int ValidIndex(int index) { return index >= 0 && index < kAxesEntries ? index : 0; }

void Note(const char* text) {
  kx::Message(text, "Message", kx::MessageStyle::Ok, kx::MessageIcon::None, true);
}

// The monoclinic unique axis from the stored angles: the one angle that is
// not a right angle (0 b, 1 a, 2 c).
void SetMonoclinicUniqueAxis(StructureRecord& s) {
  const double right = 90.0 * DegToRad();
  bool odd[3];
  int count = 0;
  for (int k = 0; k < 3; ++k) {
    // The tolerance is in radians, about 0.057 degrees: 90.05 passes as a right angle and 90.1
    // does not.
    odd[k] = std::fabs(s.Cell[3 + k] - right) > 0.001;
    if (odd[k]) ++count;
  }
  // Axis b is the default, so an odd beta needs no test of its own, and it also stands when the
  // angles do not decide. A single odd gamma, say 105 degrees, gives 2.
  s.UniqueAxis = 0;
  if (count == 1) {
    if (odd[0]) s.UniqueAxis = 1;
    if (odd[2]) s.UniqueAxis = 2;
  } else if (count > 1) {
    Note("Error - more than one angle non-ninety in monoclinic");
  } else {
    Note("No angles non-ninety in monoclinic - unique axis indeterminate");
  }
}

}  // namespace

const char* AxesLabel(int index) { return kAxesKinds[ValidIndex(index)].label; }

int AxesIndexOfRecord(const StructureRecord& record) {
  switch (record.CrystalSystem) {
    case 1: return kAxesTriclinic;
    case 2: return kAxesMonoclinic;
    case 3: return kAxesOrthorhombic;
    case 4: return record.RhombohedralAxes ? kAxesTrigonalRhombohedral : kAxesTrigonalHexagonal;
    case 5: return kAxesTetragonal;
    case 6: return kAxesHexagonal;
    case 7: return kAxesCubic;
    default: return kAxesUnitCartesian;
  }
}

bool CellFieldEditable(int index, int field) {
  return field >= 0 && field < 6 && kAxesKinds[ValidIndex(index)].editable[field];
}

TitleAxesMembers LoadTitleAxes() {
  const StructureRecord& s = Structures[0];
  TitleAxesMembers m;
  m.axes = AxesIndexOfRecord(s);
  const double f = DegToRad();
  for (int k = 0; k < 3; ++k) m.cell[k] = s.Cell[k];
  for (int k = 3; k < 6; ++k) m.cell[k] = s.Cell[k] / f;
  m.title = FieldText(ModelState.Title, sizeof ModelState.Title);
  return m;
}

std::string StoredTitle(const std::string& typed) {
  std::string title = typed;
  for (char& c : title) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  // Leaves one byte of the field for the terminating zero.
  if (title.size() >= sizeof ModelState.Title) title.resize(sizeof ModelState.Title - 1);
  return title;
}

void StoreTitleAxes(const TitleAxesMembers& members) {
  StructureRecord& s = Structures[0];
  const double f = DegToRad();
  // All six values go in before the switch, because the constraints below copy from the stored a
  // and alpha.
  for (int k = 0; k < 3; ++k) s.Cell[k] = members.cell[k];
  for (int k = 3; k < 6; ++k) s.Cell[k] = members.cell[k] * f;
  kx::CopyToField(ModelState.Title, StoredTitle(members.title));

  const int index = ValidIndex(members.axes);
  // Cleared for every kind, so that a flag from earlier axes does not survive; the rhombohedral
  // case alone sets it again.
  s.RhombohedralAxes = 0;
  s.CrystalSystem = kAxesKinds[index].crystalSystem;
  // Full-precision right angles, so that a typed cubic cell lists 90.000000.
  const double right = 90.0 * f;
  const double hexagonal = 120.0 * f;
  double* c = s.Cell;
  // Hexagonal axes typed with a = 3 and c = 5 are stored as 3, 3, 5, 90, 90, 120, with the angles
  // in radians. Triclinic cells fall to the default and stay as typed.
  switch (index) {
    case kAxesUnitCartesian:
      c[0] = c[1] = c[2] = 1.0;
      c[3] = c[4] = c[5] = right;
      break;
    case kAxesOrthorhombic:
      c[3] = c[4] = c[5] = right;
      break;
    case kAxesTrigonalRhombohedral:
      s.RhombohedralAxes = 1;
      c[1] = c[2] = c[0];
      c[4] = c[5] = c[3];
      break;
    case kAxesTrigonalHexagonal:
    case kAxesHexagonal:
      c[1] = c[0];
      c[3] = c[4] = right;
      c[5] = hexagonal;
      break;
    case kAxesTetragonal:
      c[1] = c[0];
      c[3] = c[4] = c[5] = right;
      break;
    case kAxesCubic:
      c[1] = c[2] = c[0];
      c[3] = c[4] = c[5] = right;
      break;
    case kAxesMonoclinic:
      // Reads the angles from the record, so it depends on the conversion to radians above. The
      // cell itself is not changed.
      SetMonoclinicUniqueAxis(s);
      break;
    default:
      break;
  }
}
