#include "formats/structure_file_dialogs.h"

namespace kx {

StructureFileDialogRunners& StructureFileDialogs() {
  static StructureFileDialogRunners runners;
  return runners;
}

}  // namespace kx
