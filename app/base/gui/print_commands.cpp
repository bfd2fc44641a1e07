/*
 * Runs Page Setup and the print dialog through the user seam, which may answer without showing
 * them. During the print dialog, settingsInProgress gives such an answer access to the caller's
 * settings.
 */
#include "app/base/gui/print_commands.h"

#include "app/base/output_settings.h"
#include "app/base/user_seam.h"

namespace {

wxPrintDialogData* settingsInProgress = nullptr;

constexpr int kPrintAllPagesFrom = 1;
constexpr int kPrintAllPagesTo = 9999;

}  // namespace

int RunPageSetupDialog() {
  wxPageSetupDialogData& format = EnsurePageFormat();
  return kx::Seam().RunModalDialog(kPageSetupDialogName, [&format] {
    return ShowPageSetupDialog(format, nullptr) ? kPrintOk : kPrintCancelled;
  });
}

void DoPageSetup() { RunPageSetupDialog(); }

int RunPrintDialog(wxPrintDialogData& settings, CountedPrintout& printout) {
  settings.SetMinPage(kPrintAllPagesFrom);
  settings.SetMaxPage(kPrintAllPagesTo);
  if (OutputSettings.ShowPrintDialog != 1) return RunPrintout(settings, printout, false, nullptr);

  settingsInProgress = &settings;
  bool shown = false;
  int result = kx::Seam().RunModalDialog(kPrintDialogName, [&] {
    shown = true;
    return RunPrintout(settings, printout, true, nullptr);
  });
  // If the seam answered by itself, the lambda never ran and nothing has been printed, so an OK
  // prints now.
  if (!shown && result == kPrintOk) result = RunPrintout(settings, printout, false, nullptr);
  // The settings belong to the caller, so the pointer must not outlast this call.
  settingsInProgress = nullptr;
  return result;
}

wxPrintDialogData* PrintSettingsInProgress() { return settingsInProgress; }
