/*
 * Two table lookups that turn a Window menu id into a slot and a slot into a geometry record; a
 * key outside the tables gives -1.
 */
#include "app/base/window_slots.h"

// Neither ids nor slots ascend in this order, so lookups must compare ids instead of computing an
// index.
const WindowMenuItem kWindowMenuItems[10] = {
    {18804, "&Main Window", -1},
    {18805, "&Transformed Data Text Window", 2},
    {18810, "&Powder Pattern Window - Old Atoms", 5},
    {18812, "&Precession Pattern Window - Old Atoms", 7},
    {18806, "&Powder Diffraction Text Window - Old Atoms", 0},
    {18808, "&Bonds and Angles Text Window - Old Atoms", 3},
    {18811, "&Powder Pattern Window - New Atoms", 6},
    {18813, "&Precession Pattern Window - New Atoms", 8},
    {18807, "&Powder Diffraction Text Window - New Atoms", 1},
    {18809, "&Bonds and Angles Text Window - New Atoms", 4},
};

// The main window's own item also gives -1, so the result alone does not tell it from an unknown
// id.
int SlotOfWindowMenuItem(int id) {
  for (const WindowMenuItem& item : kWindowMenuItems) {
    if (item.id == id) return item.slot;
  }
  return -1;
}

int GeometryRecordOfSlot(int slot) {
  // Slot 2 has record 0 and slot 0 has record 3, so the two numbers are not interchangeable.
  static const int records[kResultWindowSlots] = {3, 4, 0, 1, 2, 5, 6, 7, 8};
  return slot >= 0 && slot < kResultWindowSlots ? records[slot] : -1;
}
