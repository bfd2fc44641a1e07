// The space-group engine's error latch: the first error text of a chain of
// engine calls, null when there is none. Callers clear it before they start.
#pragma once

extern const char* SgLastError;

// Stores `text` only while no error is latched, so the first one is kept.
void SetSgError(const char* text);
