/*
 * Defines the ProgramState record that start-up and the settings archive share.
 */
#include "app/program_state.h"

ProgramStateRecord ProgramState;
