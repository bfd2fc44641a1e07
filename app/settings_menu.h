// The Settings menu of the start and main windows: reading and writing the
// RAVEZO archive file on request.
#pragma once

// Menu ids 24567..24575 are routed here with their offset from 24567.
constexpr int kArchiveMenuFirstId = 24567;
constexpr int kArchiveMenuLastId = 24575;

// Asks "Read archive values from RAVEZO file?" (OK, Cancel, Help); on OK
// reads the file and repairs the two fonts.
void AskReadArchiveFile();

// Asks "Write archive values to RAVEZO file?"; on OK writes the file.
void AskWriteArchiveFile();

// 0 reads, 1 writes; any other index says "Menu option out of range".
void ArchiveMenuAction(int index);
