/*
 * Keeps one page format for the whole process and runs wxWidgets prints on top of GTK's print
 * settings. While a print runs, RunPrintout publishes its native data in a shared pointer, through
 * which OnPreparePrinting reaches the GTK operation and hooks in the page count. The functions
 * that adjust a print change wxPrintData first and then carry the values over to GTK.
 */
#include "platform/gui/print_service.h"

#include <memory>

#include <gtk/gtk.h>
#include <wx/gtk/print.h>
#include <wx/print.h>
#include <wx/printdlg.h>

namespace {

constexpr char kFilePrinterName[] = "Print to File";

std::unique_ptr<wxPageSetupDialogData>& PageFormat() {
  static std::unique_ptr<wxPageSetupDialogData> format;
  return format;
}

// Gives null when the native data is not GTK's own kind; the callers test for that.
wxGtkPrintNativeData* NativeOf(const wxPrintData& data) {
  return dynamic_cast<wxGtkPrintNativeData*>(const_cast<wxPrintData&>(data).GetNativeData());
}

// The native data of the print in progress: its print job is the GTK print
// operation while wxPrinter::Print runs.
wxGtkPrintNativeData* printInProgress = nullptr;

// Returning TRUE tells GTK that pagination is finished, so one call is enough. GTK accepts only a
// positive page count, hence at least 1.
gboolean CountPages(GtkPrintOperation* operation, GtkPrintContext*, gpointer printout) {
  const int pages = static_cast<CountedPrintout*>(printout)->PrintedPageCount();
  gtk_print_operation_set_n_pages(operation, pages > 0 ? pages : 1);
  return TRUE;
}

}  // namespace

wxPageSetupDialogData* SavedPageFormat() { return PageFormat().get(); }

wxPageSetupDialogData& EnsurePageFormat() {
  if (!PageFormat()) PageFormat() = std::make_unique<wxPageSetupDialogData>();
  return *PageFormat();
}

// Destroys the format, so a pointer from SavedPageFormat or a reference from EnsurePageFormat must
// not be used afterwards.
void ClearPageFormat() { PageFormat().reset(); }

bool ShowPageSetupDialog(wxPageSetupDialogData& format, wxWindow* parent) {
  wxPageSetupDialog dialog(parent, &format);
  if (dialog.ShowModal() != wxID_OK) return false;
  format = dialog.GetPageSetupDialogData();
  return true;
}

// wxWidgets tells GTK that a print of a page range holds as many pages as
// the range, so GTK would drop the range's later pages; the pagination step
// gives GTK the document's own count before it applies the range.
void CountedPrintout::OnPreparePrinting() {
  if (!printInProgress) return;
  if (GtkPrintOperation* operation = printInProgress->GetPrintJob()) {
    g_signal_connect(operation, "paginate", G_CALLBACK(CountPages), this);
  }
}

int RunPrintout(wxPrintDialogData& settings, CountedPrintout& printout, bool prompt,
                wxWindow* parent) {
  wxPrinter printer(&settings);
  // Taken from the printer's own dialog data, because wxPrinter works on a copy of `settings`. It
  // must be set before Print, which calls OnPreparePrinting.
  printInProgress = NativeOf(printer.GetPrintDialogData().GetPrintData());
  const bool printed = printer.Print(parent, &printout, prompt);
  printInProgress = nullptr;
  if (printed) return kPrintOk;
  // The last error is read only after Print has returned false, to tell a cancelled dialog from a
  // failure.
  return wxPrinter::GetLastError() == wxPRINTER_CANCELLED ? kPrintCancelled : kPrintFailed;
}

std::vector<std::pair<double, double>> PrinterResolutions(const wxPrintData& data) {
  std::vector<std::pair<double, double>> list = {{300, 300}, {600, 600}, {1200, 1200}};
  wxGtkPrintNativeData* native = NativeOf(data);
  GtkPrintSettings* config = native ? native->GetPrintConfig() : nullptr;
  if (config && gtk_print_settings_has_key(config, GTK_PRINT_SETTINGS_RESOLUTION_X)) {
    const std::pair<double, double> own(gtk_print_settings_get_resolution_x(config),
                                        gtk_print_settings_get_resolution_y(config));
    bool listed = false;
    for (const auto& entry : list) listed = listed || entry == own;
    // Both values must match for an entry to count as listed: 600 x 600 adds nothing, 600 x 1200
    // is appended. Zero or negative values are dropped.
    if (!listed && own.first > 0 && own.second > 0) list.push_back(own);
  }
  return list;
}

void SetPrintResolution(wxPrintData& data, int dotsPerInch) {
  // A positive quality means dots per inch to wxWidgets; its negative values are named quality
  // levels.
  data.SetQuality(dotsPerInch);
  data.ConvertToNative();
}

void SetPrintToFile(wxPrintData& data, const std::string& pdfPath) {
  data.SetPrinterName(kFilePrinterName);
  // Converted before the GTK keys are set, so that this transfer cannot overwrite them.
  data.ConvertToNative();
  wxGtkPrintNativeData* native = NativeOf(data);
  if (!native || !native->GetPrintConfig()) return;
  GtkPrintSettings* config = native->GetPrintConfig();
  gtk_print_settings_set_printer(config, kFilePrinterName);
  // The result is null for a path that is not absolute; the output URI then keeps its former
  // value.
  gchar* uri = g_filename_to_uri(pdfPath.c_str(), nullptr, nullptr);
  if (uri) gtk_print_settings_set(config, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  g_free(uri);
  gtk_print_settings_set(config, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
}

void UsePrintBackends(const std::string& backends) {
  // There are no default settings when GTK has no display, and the call then does nothing.
  if (GtkSettings* settings = gtk_settings_get_default()) {
    g_object_set(settings, "gtk-print-backends", backends.c_str(), nullptr);
  }
}
