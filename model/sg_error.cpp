/*
 * Keeps only the pointer, not a copy, so a latched text must outlive its use.
 */
#include "model/sg_error.h"
#include "app/base/global_resets.h"

const char* SgLastError = nullptr;

void SetSgError(const char* text) {
  if (SgLastError == nullptr) SgLastError = text;
}

namespace {

void ResetSgError() {
  SgLastError = nullptr;
}

const kx::GlobalReset resetSgErrorAtLoad(ResetSgError);

}  // namespace
