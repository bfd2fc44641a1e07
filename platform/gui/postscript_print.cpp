#include "platform/gui/postscript_print.h"

#include <memory>

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace {

constexpr char kFilePrinterName[] = "Print to File";
constexpr char kPostScriptFormat[] = "ps";
// How long a sent file may take GTK before the print is given up as failed.
constexpr gint64 kJobBackstopMicroseconds = 120 * G_USEC_PER_SEC;

// Runs one step of the main loop, waking at least every 50 ms so that a
// deadline is seen even when nothing happens.
void Step() {
  GSource* wake = g_timeout_source_new(50);
  g_source_set_callback(wake, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr,
                        nullptr);
  g_source_attach(wake, nullptr);
  g_main_context_iteration(nullptr, TRUE);
  g_source_destroy(wake);
  g_source_unref(wake);
}

// A printer looked up by name (or the default one when the name is empty).
// GTK keeps the lookup until every backend has listed its printers, which
// may be after the caller has stopped waiting: the state is shared with it.
struct Lookup {
  std::string name;
  GtkPrinter* found = nullptr;
  bool listed = false;
  ~Lookup() {
    if (found) g_object_unref(found);
  }
};
using SharedLookup = std::shared_ptr<Lookup>;

gboolean MatchPrinter(GtkPrinter* printer, gpointer data) {
  Lookup& lookup = **static_cast<SharedLookup*>(data);
  if (lookup.found) return TRUE;
  const bool match = lookup.name.empty() ? gtk_printer_is_default(printer)
                                         : lookup.name == gtk_printer_get_name(printer);
  if (match) lookup.found = GTK_PRINTER(g_object_ref(printer));
  return match;
}

void LookupDone(gpointer data) {
  auto* lookup = static_cast<SharedLookup*>(data);
  (*lookup)->listed = true;
  delete lookup;
}

// What a sent job reports, shared with GTK's completion callback.
struct JobState {
  bool done = false;
  bool failed = false;
};
using SharedJobState = std::shared_ptr<JobState>;

void JobCompleted(GtkPrintJob*, gpointer data, const GError* error) {
  JobState& state = **static_cast<SharedJobState*>(data);
  state.done = true;
  state.failed = error != nullptr;
}

void ForgetJobState(gpointer data) { delete static_cast<SharedJobState*>(data); }

GtkWindow* ToplevelOf(wxWindow* parent) {
  if (!parent) parent = wxGetActiveWindow();
  if (!parent && wxTheApp) parent = wxTheApp->GetTopWindow();
  if (parent) parent = wxGetTopLevelParent(parent);
  if (!parent || !parent->GetHandle()) return nullptr;
  GtkWidget* top = gtk_widget_get_toplevel(parent->GetHandle());
  return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

}  // namespace

PostScriptFilePrint::PostScriptFilePrint()
    : settings_(gtk_print_settings_new()), pageSetup_(gtk_page_setup_new()) {}

PostScriptFilePrint::~PostScriptFilePrint() {
  if (printer_) g_object_unref(printer_);
  g_object_unref(pageSetup_);
  g_object_unref(settings_);
}

void PostScriptFilePrint::PrintToFile(const std::string& psPath) {
  gtk_print_settings_set_printer(settings_, kFilePrinterName);
  gchar* uri = g_filename_to_uri(psPath.c_str(), nullptr, nullptr);
  if (uri) gtk_print_settings_set(settings_, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  g_free(uri);
  gtk_print_settings_set(settings_, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, kPostScriptFormat);
}

int PostScriptFilePrint::ShowDialog(wxWindow* parent) {
  GtkWidget* widget = gtk_print_unix_dialog_new("Print", ToplevelOf(parent));
  GtkPrintUnixDialog* dialog = GTK_PRINT_UNIX_DIALOG(widget);
  // The file is PostScript already: a printer that renders for the program
  // would get PostScript, and the "Print to File" printer offers only it.
  // The capabilities come before the settings, as in GTK's own print
  // operation: the other way round GTK reads an option value it has freed
  // when the settings select the "Print to File" printer.
  gtk_print_unix_dialog_set_manual_capabilities(dialog, GTK_PRINT_CAPABILITY_GENERATE_PS);
  gtk_print_unix_dialog_set_page_setup(dialog, pageSetup_);
  gtk_print_unix_dialog_set_settings(dialog, settings_);
  gtk_window_set_modal(GTK_WINDOW(widget), TRUE);

  const gint response = gtk_dialog_run(GTK_DIALOG(widget));
  int result = kPrintCancelled;
  GtkPrinter* chosen = gtk_print_unix_dialog_get_selected_printer(dialog);
  if (response == GTK_RESPONSE_OK && chosen) {
    ChoosePrinter(chosen);
    GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
    g_object_unref(settings_);
    settings_ = settings;
    GtkPageSetup* pageSetup = gtk_page_setup_copy(gtk_print_unix_dialog_get_page_setup(dialog));
    g_object_unref(pageSetup_);
    pageSetup_ = pageSetup;
    result = kPrintOk;
  }
  gtk_widget_destroy(widget);
  return result;
}

void PostScriptFilePrint::ChoosePrinter(GtkPrinter* printer) {
  if (printer) g_object_ref(printer);
  if (printer_) g_object_unref(printer_);
  printer_ = printer;
}

bool PostScriptFilePrint::FindPrinter(int timeoutMs) {
  auto lookup = std::make_shared<Lookup>();
  const gchar* named = gtk_print_settings_get_printer(settings_);
  if (named) lookup->name = named;
  gtk_enumerate_printers(MatchPrinter, new SharedLookup(lookup), LookupDone, FALSE);
  const gint64 deadline = g_get_monotonic_time() + gint64{timeoutMs} * 1000;
  while (!lookup->found && !lookup->listed && g_get_monotonic_time() < deadline) Step();
  if (!lookup->found) return false;
  ChoosePrinter(lookup->found);
  return true;
}

bool PostScriptFilePrint::PrinterTakesPostScript() const {
  return printer_ && gtk_printer_accepts_ps(printer_);
}

int PostScriptFilePrint::SendFile(const std::string& path, const std::string& title) {
  if (!printer_) return kPrintFailed;
  GtkPrintJob* job = gtk_print_job_new(title.c_str(), printer_, settings_, pageSetup_);
  GError* error = nullptr;
  if (!gtk_print_job_set_source_file(job, path.c_str(), &error)) {
    g_clear_error(&error);
    g_object_unref(job);
    return kPrintFailed;
  }
  auto state = std::make_shared<JobState>();
  gtk_print_job_send(job, JobCompleted, new SharedJobState(state), ForgetJobState);
  {
    // The backend reads the file from the main loop; the user waits.
    wxWindowDisabler disabled;
    const gint64 deadline = g_get_monotonic_time() + kJobBackstopMicroseconds;
    while (!state->done && g_get_monotonic_time() < deadline) Step();
  }
  g_object_unref(job);
  return state->done && !state->failed ? kPrintOk : kPrintFailed;
}
