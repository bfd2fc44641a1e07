/*
 * Keeps the one process-wide record, registers a function that value-initialises it, and supplies
 * an angle factor that works even before the record is filled.
 */
#include "app/base/program_state.h"
#include "app/base/global_resets.h"

ProgramStateRecord ProgramState;

double DegToRadFactor() {
  const double f = ProgramState.MathConstants.DegToRad;
  return f > 0.0 ? f : 3.1415927 / 180.0;
}

namespace {

void ResetProgramState() {
  ProgramState = ProgramStateRecord{};
}

const kx::GlobalReset resetProgramStateAtLoad(ResetProgramState);

}  // namespace
