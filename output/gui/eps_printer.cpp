#include "output/gui/eps_printer.h"

#include <filesystem>

#include "app/base/gui/print_commands.h"
#include "app/base/user_seam.h"
#include "output/eps_writer.h"

namespace {

// How long a print without the dialog waits for GTK to list the printers.
constexpr int kPrinterLookupMs = 5000;

PostScriptFilePrint* printInProgress = nullptr;

// Clears the print in progress however the print ends.
class InProgress {
 public:
  explicit InProgress(PostScriptFilePrint& print) { printInProgress = &print; }
  ~InProgress() { printInProgress = nullptr; }
  InProgress(const InProgress&) = delete;
  InProgress& operator=(const InProgress&) = delete;
};

}  // namespace

int PrintPostScriptFileWithGtk(const std::string& path, const std::string& mimeType) {
  PostScriptFilePrint print;
  InProgress current(print);
  bool shown = false;
  const int answer = kx::Seam().RunModalDialog(kPrintDialogName, [&] {
    shown = true;
    return print.ShowDialog(nullptr);
  });
  if (answer != kPrintOk) return 0;
  if (!shown && !print.Printer() && !print.FindPrinter(kPrinterLookupMs)) return 0;
  if (mimeType != kPostScriptMimeType || !print.PrinterTakesPostScript()) {
    NoteMimeTypeNotSupported(mimeType);
    return 0;
  }
  const int status = print.SendFile(path, std::filesystem::path(path).filename().string());
  // GTK tells nobody of a job that failed.
  if (status != kPrintOk) kx::Message("Error printing PostScript output file", "Error");
  return status;
}

void InstallEpsPrinter() { SetPostScriptFilePrinter(PrintPostScriptFileWithGtk); }

PostScriptFilePrint* EpsPrintInProgress() { return printInProgress; }
