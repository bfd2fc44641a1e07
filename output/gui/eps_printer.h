// The printer of the EPS output's "Printer" destination: GTK's print dialog,
// run through the user seam under the name of every print dialog ("PRINT"),
// then a GTK print job that sends the PostScript file to the chosen printer
// when it takes PostScript.
#pragma once

#include <string>

#include "platform/gui/postscript_print.h"

// Prints the PostScript file at `path` (of MIME type `mimeType`) and returns
// once GTK has finished with it: kPrintOk when it was sent, 0 also when the
// dialog was cancelled or the printer takes no PostScript (a note on the
// standard output then says so), kPrintFailed when the job failed (the
// user is told "Error printing PostScript output file"). A
// scripted answer kPrintOk to the dialog prints to the printer the settings
// name (or the default one), as if the dialog had been accepted as it stood.
int PrintPostScriptFileWithGtk(const std::string& path, const std::string& mimeType);

// Makes PrintPostScriptFileWithGtk the printer of the EPS output.
void InstallEpsPrinter();

// The print in progress (null between prints), for a scripted answer to the
// print dialog that chooses the printer or edits the settings.
PostScriptFilePrint* EpsPrintInProgress();
