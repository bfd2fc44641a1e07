/*
 * Builds the limit warning from a count and a name and shows it through the user seam, after a
 * beep if the setting read at that moment allows one. A null name is shown as empty text.
 */
#include "app/base/alerts.h"

#include <cstdio>
#include <string>

#include "app/base/program_state.h"
#include "app/base/user_seam.h"

void WarnLimitReached(int count, const char* name) {
  std::string text = std::string("Limit reached for ") + (name ? name : "") + ": " +
                     std::to_string(count);
  BeepIfEnabled();
  kx::Message(text, "Warning");
}

void BeepIfEnabled() {
  if (ProgramState.BeepEnabled) kx::Seam().Beep();
}

// The output code's name for the same beep.
void OutputBeepIfEnabled() { BeepIfEnabled(); }
