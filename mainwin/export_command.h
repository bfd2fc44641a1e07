// The Export submenu's command: options dialog, panel edits, the chosen
// structure, the refinement note and the format's writer.
#pragma once

#include <cstdint>
#include <functional>

#include "app/base/user_seam.h"
#include "formats/format_table.h"  // ExportWriterFor, the writers of the format table

// Exports the structure the user chooses to the format `code`. `storeEdits`
// copies the panel's pending edits into the model before anything is written.
// Returns the structure exported (0 input, 1 transformed), or -1 when the
// command ended without writing (cancelled, refused, or no writer).
int32_t RunExportCommand(int32_t code, kx::WindowHandle parent,
                         const std::function<void()>& storeEdits);
