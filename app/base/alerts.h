// The limit warning and the beep setting.
#pragma once

// "Limit reached for <name>: <count>", caption "Warning", OK; with a beep
// first when beeps are on.
void WarnLimitReached(int count, const char* name);

// The system beep when ProgramState.BeepEnabled is non-zero. The second is
// the same, for the graphics output.
void BeepIfEnabled();
void OutputBeepIfEnabled();
