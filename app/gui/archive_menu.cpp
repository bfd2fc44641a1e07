/*
 * Appends the read item and then the save item, each with empty help text.
 */
#include "app/gui/archive_menu.h"

#include <wx/menu.h>

void AppendArchiveMenuItems(wxMenu* menu) {
  menu->Append(kReadArchiveItemId, "&Read archive RAVEZO...", wxEmptyString);
  menu->Append(kSaveArchiveItemId, "&Save archive RAVEZO...", wxEmptyString);
}
