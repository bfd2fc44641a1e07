// The program folder: the working folder at start-up, where the run-time
// files (help book, start picture, settings file, data tables) are found.
#pragma once

#include <string>

// Stores `folder` in ProgramState.ProgramFolder. A folder that does not fit
// whole is refused with a message (caption "Error") and false; nothing is cut.
bool StoreProgramFolder(const std::string& folder);

// Stores the current working folder; false with a message when it cannot be
// taken or does not fit.
bool StoreWorkingFolderAsProgramFolder();

// Makes `folder` the working folder. An empty or missing folder leaves the
// working folder as it is; nothing is reported.
void SetWorkingFolder(const std::string& folder);
