// The start window's document commands, which the main window's menus run
// as well, and the menu builders that both windows share.
#pragma once

class wxMenu;

// File commands.
void NewStructure();
void OpenStructureFile();
void ImportStructureFile(int importTypeCode);
// Opens entry `index` (from 0) of the recent-file list.
void OpenRecentFile(int index);
void OnAbout();
void OnPageSetup();
void OnPageMargins();
// The Settings archive item with this menu id (24567 read, 24568 save).
void OnArchiveMenu(int id);

// Retitles and refreshes the main window, creating it the first time.
void ShowMainWindow();
// Shows a page of the help book.
void ShowHelpTopic(const char* page);

// The Window menu of the main, text and pattern windows (ids 18804-18813).
void AppendWindowMenuItems(wxMenu* menu);
// The Settings menu's archive items (ids 24567, 24568).
void AppendArchiveMenuItems(wxMenu* menu);
