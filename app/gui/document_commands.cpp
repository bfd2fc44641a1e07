// Placeholders of the start window's document commands until they are
// written; each does nothing.
#include "app/gui/document_commands.h"

void NewStructure() {}
void OpenStructureFile() {}
void ImportStructureFile(int) {}
void OpenRecentFile(int) {}
void OnAbout() {}
void OnPageSetup() {}
void OnPageMargins() {}
void OnArchiveMenu(int) {}
void ShowMainWindow() {}
void ShowHelpTopic(const char*) {}
