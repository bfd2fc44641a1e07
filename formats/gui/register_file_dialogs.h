// Registers the runners of the import options, data-set and export dialogs
// (formats/structure_file_dialogs.h) in the dialog registry; called once at
// start-up.
#pragma once

void RegisterStructureFileDialogs();
