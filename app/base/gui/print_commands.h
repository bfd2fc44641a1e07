// Page Setup and the print dialog of every print, run through the user seam
// (names "PAGESETUP" and "PRINT") so that tests answer them.
#pragma once

#include <wx/cmndata.h>

#include "platform/gui/print_service.h"

// Resource names under which the two dialogs run.
constexpr char kPageSetupDialogName[] = "PAGESETUP";
constexpr char kPrintDialogName[] = "PRINT";

// Makes the saved page format when there is none (with the defaults) and
// shows Page Setup on it: kPrintOk when accepted, kPrintCancelled.
int RunPageSetupDialog();

// The Page Setup command of every window: Page Setup on the saved page
// format, which stays saved whatever the answer.
void DoPageSetup();

// Prints `printout` with `settings`, whose page range becomes 1..9999: with
// ShowPrintDialog 1 through the print dialog, else without it. kPrintOk,
// kPrintCancelled or kPrintFailed. A scripted answer 0 to the print dialog
// prints as if the dialog had been accepted as it stood.
int RunPrintDialog(wxPrintDialogData& settings, CountedPrintout& printout);

// The print settings of the print in progress (null between prints), for a
// scripted answer to the print dialog that edits them.
wxPrintDialogData* PrintSettingsInProgress();
