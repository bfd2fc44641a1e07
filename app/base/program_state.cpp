#include "app/base/program_state.h"

ProgramStateRecord ProgramState;
