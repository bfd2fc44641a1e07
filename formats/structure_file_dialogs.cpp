/*
 * Hands out the one shared set of dialog runners, built on first use and replaced by a default set
 * at reset.
 */
#include "formats/structure_file_dialogs.h"
#include "app/base/global_resets.h"

namespace kx {

StructureFileDialogRunners& StructureFileDialogs() {
  static StructureFileDialogRunners runners;
  return runners;
}

}  // namespace kx

namespace {

void ResetStructureFileDialogs() {
  kx::StructureFileDialogs() = kx::StructureFileDialogRunners{};
}

const kx::GlobalReset resetStructureFileDialogsAtLoad(ResetStructureFileDialogs);

}  // namespace
