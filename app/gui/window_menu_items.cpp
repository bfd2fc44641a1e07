/*
 * Appends the entries of kWindowMenuItems to a menu in table order.
 */
#include <wx/menu.h>

#include "app/gui/document_commands.h"
#include "mainwin/window_slots.h"

void AppendWindowMenuItems(wxMenu* menu) {
  for (const WindowMenuItem& item : kWindowMenuItems) {
    menu->Append(item.id, item.label, wxEmptyString);
  }
}
