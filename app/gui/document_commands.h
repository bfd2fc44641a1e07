// The document commands of the start and main windows (New, Open, Import,
// Open Recent), the creation of the main window, the help pages and the
// commands that every window shares (About, Page Setup, Page Margins).
#pragma once

class wxMenu;

void NewStructure();
void OpenStructureFile();
void ImportStructureFile(int importTypeCode);
// Opens entry `index` (from 0) of the recent-file list; the menu ids 5051
// to 5059 of the entries are taken as well.
void OpenRecentFile(int index);
void OnAbout();
void OnPageSetup();
void OnPageMargins();
// The Settings archive item with this menu id (24567 read, 24568 save).
void OnArchiveMenu(int id);
void ShowMainWindow();
void ShowHelpTopic(const char* page);

// Appends the Window menu: the main window and the result windows.
void AppendWindowMenuItems(wxMenu* menu);
