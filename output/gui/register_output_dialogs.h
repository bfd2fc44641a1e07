// Registers the runners of the output dialogs that other dialogs and
// commands open by resource name, and installs the printer of the EPS
// output; called once at start-up.
#pragma once

void RegisterOutputDialogs();
