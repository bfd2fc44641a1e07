// The document commands of the start and main windows (New, Open, Import,
// Open Recent) and the showing of the main window.
#pragma once

#include "app/base/gui/shared_commands.h"

class wxMenu;

void NewStructure();
void OpenStructureFile();
void ImportStructureFile(int importTypeCode);
// Opens entry `index` (from 0) of the recent-file list; the menu ids 5051
// to 5059 of the entries are taken as well.
void OpenRecentFile(int index);
// The Settings archive item with this menu id (24567 read, 24568 save).
void OnArchiveMenu(int id);
void ShowMainWindow();
