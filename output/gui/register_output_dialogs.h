// Registers the runners of the output dialogs that other dialogs and
// commands open by resource name; called once at start-up.
#pragma once

void RegisterOutputDialogs();
