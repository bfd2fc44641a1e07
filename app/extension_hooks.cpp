/*
 * Stateless hooks: each question is answered false, and shutdown does nothing.
 */
#include "app/extension_hooks.h"

bool EarlyQuitHook() { return false; }

void AppShutdownHook() {}

bool AcceptFinderDataFile() { return false; }

bool VetoStartWindowClose() { return false; }
