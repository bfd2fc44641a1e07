#include "app/settings_archive.h"

// The archive lines are not kept yet: the configuration holds no archive, and
// start-up goes on with the factory defaults.
bool ReadArchiveConfig() { return false; }

bool WriteArchiveConfig() { return true; }

void ReadArchiveFile() {}

void WriteArchiveFile() {}
