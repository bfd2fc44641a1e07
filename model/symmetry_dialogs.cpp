#include "model/symmetry_dialogs.h"

namespace kx {

SymmetryDialogRunners& SymmetryDialogs() {
  static SymmetryDialogRunners runners;
  return runners;
}

}  // namespace kx
