// Our print service over wxWidgets' printing framework on GTK: the saved
// page format that Page Setup edits, the Page Setup dialog, and printing one
// printout, with or without the print dialog.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <wx/cmndata.h>
#include <wx/prntbase.h>

class wxWindow;

// Codes of the print service: 0 success, the user cancelled a dialog, or the
// print could not be done.
constexpr int kPrintOk = 0;
constexpr int kPrintCancelled = 128;
constexpr int kPrintFailed = 1;

// The saved page format: none until Page Setup or the first print makes one,
// kept until ClearPageFormat forgets it.
wxPageSetupDialogData* SavedPageFormat();
// The saved page format, made with the defaults when there is none.
wxPageSetupDialogData& EnsurePageFormat();
void ClearPageFormat();

// Shows the Page Setup dialog on `format`; true when the user accepted it
// (`format` then holds the choice).
bool ShowPageSetupDialog(wxPageSetupDialogData& format, wxWindow* parent);

// A printout whose pages the print service counts itself: GTK prints the
// pages of the range chosen in the print dialog among PrintedPageCount().
class CountedPrintout : public wxPrintout {
 public:
  explicit CountedPrintout(const wxString& title) : wxPrintout(title) {}
  virtual int PrintedPageCount() const = 0;
  void OnPreparePrinting() override;
};

// Prints `printout` with `settings`: through the print dialog when `prompt`
// is set, else at once on the printer the settings name. kPrintOk,
// kPrintCancelled or kPrintFailed.
int RunPrintout(wxPrintDialogData& settings, CountedPrintout& printout, bool prompt,
                wxWindow* parent);

// The resolutions (across, down, in dots per inch) a print may use: GTK
// gives no list, so 300, 600 and 1200, and the printer's own when the
// settings hold one that is not among them.
std::vector<std::pair<double, double>> PrinterResolutions(const wxPrintData& data);
// Asks the printer to print at `dotsPerInch`.
void SetPrintResolution(wxPrintData& data, int dotsPerInch);

// Points the print at GTK's "Print to File" printer writing a PDF file.
void SetPrintToFile(wxPrintData& data, const std::string& pdfPath);
// The print backends GTK asks for printers ("file", "file,cups").
void UsePrintBackends(const std::string& backends);
