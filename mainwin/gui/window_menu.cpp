// The menus that the main window shares with the start, text and pattern
// windows.
#include <wx/menu.h>

#include "app/gui/document_commands.h"
#include "mainwin/window_slots.h"

void AppendWindowMenuItems(wxMenu* menu) {
  if (!menu) return;
  for (const WindowMenuItem& item : kWindowMenuItems) menu->Append(item.id, item.label, "");
}

void AppendArchiveMenuItems(wxMenu* menu) {
  if (!menu) return;
  menu->Append(24567, "&Read archive RAVEZO...", "");
  menu->Append(24568, "&Save archive RAVEZO...", "");
}
