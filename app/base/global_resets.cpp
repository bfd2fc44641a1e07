#include "app/base/global_resets.h"

#include <algorithm>
#include <vector>

#include "platform/window_documents.h"

namespace kx {

namespace {

// Made on first use, so registrations from any file's load come after it.
// The platform layer lies below the list, so its records are listed here.
std::vector<GlobalResetFunction>& Resets() {
  static std::vector<GlobalResetFunction> resets = {&ClearWindowDocuments};
  return resets;
}

}  // namespace

void RegisterGlobalReset(GlobalResetFunction reset) {
  std::vector<GlobalResetFunction>& resets = Resets();
  if (reset && std::find(resets.begin(), resets.end(), reset) == resets.end())
    resets.push_back(reset);
}

void ResetRegisteredGlobals() {
  for (GlobalResetFunction reset : Resets()) reset();
}

}  // namespace kx
