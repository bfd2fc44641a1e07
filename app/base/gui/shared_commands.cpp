/*
 * Forwards the shared page commands to their dialogs and fills a window menu from
 * kWindowMenuItems, in the order of that table.
 */
#include "app/base/gui/shared_commands.h"

#include <wx/menu.h>

#include "app/base/gui/page_margins_dialog.h"
#include "app/base/window_slots.h"
#include "app/base/gui/print_commands.h"

void OnPageSetup() { DoPageSetup(); }

void OnPageMargins() {
  Cmacmarg dialog;
  EditPageMargins(dialog, nullptr);
}

void AppendWindowMenuItems(wxMenu* menu) {
  for (const WindowMenuItem& item : kWindowMenuItems) {
    menu->Append(item.id, item.label, wxEmptyString);
  }
}
