// Fixed-result hooks at the points where optional features would plug in.
// Each caller behaves as if the feature were absent.
#pragma once

// Start-up asks whether to quit before any window is made: never.
bool EarlyQuitHook();
// Called when the application object goes away.
void AppShutdownHook();
// A data file handed over by the desktop is not loaded.
bool AcceptFinderDataFile();
// The start window always closes when asked.
bool VetoStartWindowClose();
