// Registers the runners of the shared dialogs that headless code opens
// (app/base/dialog_registry.h): "IMPLIST" (the import-format chooser; the
// import type code, or -1), "STR_MACMARG" (the page margins; 1 after OK) and
// the question with a Help button (kx::kQuestionWithHelpDialog).
#pragma once

void RegisterSharedDialogs();
