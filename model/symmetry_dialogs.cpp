/*
 * Hands out one shared set of dialog runners, created on first call, which a registered reset
 * replaces with a default-constructed set.
 */
#include "model/symmetry_dialogs.h"
#include "app/base/global_resets.h"

namespace kx {

SymmetryDialogRunners& SymmetryDialogs() {
  static SymmetryDialogRunners runners;
  return runners;
}

}  // namespace kx

namespace {

void ResetSymmetryDialogs() {
  kx::SymmetryDialogs() = kx::SymmetryDialogRunners{};
}

const kx::GlobalReset resetSymmetryDialogsAtLoad(ResetSymmetryDialogs);

}  // namespace
