/*
 * Both commands return at once and leave no state changed.
 */
#include "platform/print_service.h"

void ClearPageFormat() {}

void DoPageSetup() {}

int PrintTextFile() { return 0; }
