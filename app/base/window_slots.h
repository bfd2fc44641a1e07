// The result windows that the main window's commands open, one slot each,
// and the Window menu that raises them.
#pragma once

constexpr int kResultWindowSlots = 9;

// Menu ids of the Window menu.
constexpr int kMainWindowItemId = 18804;
constexpr int kFirstResultWindowItemId = 18805;
constexpr int kLastResultWindowItemId = 18813;

// Slots of the result windows; for the pairs, the slot used is the base slot
// plus CurrentSet (0 input, 1 transformed).
enum ResultWindowSlot {
  kPowderListingSlot = 0,        // and 1
  kTransformListingSlot = 2,
  kBondsListingSlot = 3,         // and 4
  kPowderPatternSlot = 5,        // and 6
  kPrecessionPatternSlot = 7,    // and 8
};

struct WindowMenuItem {
  int id;
  const char* label;
  int slot;           // -1 for the main window itself
};

// The items of the Window menu from top to bottom.
extern const WindowMenuItem kWindowMenuItems[10];

// The slot a Window menu item raises; -1 for any other id.
int SlotOfWindowMenuItem(int id);

// The geometry record in ModelState.ChildWindowRects of each slot's window.
int GeometryRecordOfSlot(int slot);
