// Our print service for a PostScript file that is ready to print: GTK's
// print dialog chooses the printer, and a GTK print job sends the file to it
// as it is (no rendering by the program).
#pragma once

#include <string>

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include "platform/gui/print_service.h"

class wxWindow;

// One print of one file: the print settings and page set-up start as GTK's
// defaults, the printer is chosen in the dialog or looked up without it.
class PostScriptFilePrint {
 public:
  PostScriptFilePrint();
  ~PostScriptFilePrint();
  PostScriptFilePrint(const PostScriptFilePrint&) = delete;
  PostScriptFilePrint& operator=(const PostScriptFilePrint&) = delete;

  // The settings the dialog opens on and the job prints with.
  GtkPrintSettings* Settings() const { return settings_; }
  // Names GTK's "Print to File" printer in the settings, writing PostScript
  // into `psPath`.
  void PrintToFile(const std::string& psPath);

  // Shows GTK's print dialog over `parent` (the active window when null):
  // kPrintOk after Print, with the printer, settings and page set-up that
  // the user chose; kPrintCancelled otherwise.
  int ShowDialog(wxWindow* parent);

  // The chosen printer (null before a choice).
  GtkPrinter* Printer() const { return printer_; }
  // Chooses `printer` as the dialog would.
  void ChoosePrinter(GtkPrinter* printer);
  // Chooses without the dialog the printer the settings name, or else the
  // default printer, waiting at most `timeoutMs` for GTK's print backends
  // to list them. False when none was found in time.
  bool FindPrinter(int timeoutMs);

  // Whether the chosen printer takes PostScript as it is.
  bool PrinterTakesPostScript() const;

  // Sends the file at `path` to the chosen printer under the job title
  // `title`, and returns once GTK has finished with the file (its job has
  // reported completion), so that the file may then go. kPrintOk, or
  // kPrintFailed when there is no printer, the file cannot be read or the
  // job failed.
  int SendFile(const std::string& path, const std::string& title);

 private:
  GtkPrintSettings* settings_ = nullptr;
  GtkPageSetup* pageSetup_ = nullptr;
  GtkPrinter* printer_ = nullptr;
};
