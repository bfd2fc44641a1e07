/*
 * Puts a confirming question in front of each archive transfer and turns the menu offset into one
 * of the two, so a refused question touches neither the settings nor the file.
 */
#include "app/settings_menu.h"

#include "app/base/dialog_registry.h"
#include "app/base/font_record.h"
#include "app/base/program_state.h"
#include "app/settings_archive.h"
#include "app/base/user_seam.h"
#include "model/structure.h"
#include "model/pattern_settings.h"

namespace {

constexpr const char* kSettingsHelpName = "STR_SETTINGSFILES";

}  // namespace

void AskReadArchiveFile() {
  if (!kx::AskWithHelp(nullptr, "Read archive values from RAVEZO file?", kSettingsHelpName)) return;
  ReadArchiveFile();
  // ReadArchiveFile returns no status and may keep a partial read, so both font records are
  // repaired after every confirmed read.
  FixFontRecord(PatternSettings.DiffractionFont, 0);
  FixFontRecord(ProgramState.TextFontSettings, 0);
}

void AskWriteArchiveFile() {
  if (!kx::AskWithHelp(nullptr, "Write archive values to RAVEZO file?", kSettingsHelpName)) return;
  WriteArchiveFile();
}

void ArchiveMenuAction(int index) {
  switch (index) {
    case 0:
      AskReadArchiveFile();
      break;
    case 1:
      AskWriteArchiveFile();
      break;
    default:
      kx::Message("Menu option out of range", "Message");
      break;
  }
}
