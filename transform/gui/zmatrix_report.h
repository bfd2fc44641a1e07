// The report window of the Z-matrix editor: "ZMAT.ATD" in a text window.
#pragma once

class wxWindow;

// Converts the store, writes "ZMAT.ATD" and shows it: reloaded into the
// report window when that is open, else in a new one, child of `parent`.
void WriteZmatAtdReport(wxWindow* parent);
