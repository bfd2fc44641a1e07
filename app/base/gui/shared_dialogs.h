// Registers the runners of the dialogs that headless code opens by name
// (app/dialog_registry.h): "IMPLIST" (the import-format chooser; the import
// type code, or -1), "STR_MACMARG" (the page margins; 1 after OK) and the
// question with a Help button.
#pragma once

void RegisterSharedDialogs();
