// Puts the runners of the import options, data-set and export dialogs into
// kx::StructureFileDialogs(); called once at start-up.
#pragma once

void RegisterStructureFileDialogs();
