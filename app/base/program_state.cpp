#include "app/base/program_state.h"
#include "app/base/global_resets.h"

ProgramStateRecord ProgramState;

namespace {

void ResetProgramState() {
  ProgramState = ProgramStateRecord{};
}

const kx::GlobalReset resetProgramStateAtLoad(ResetProgramState);

}  // namespace
