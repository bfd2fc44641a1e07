// The page and print services of the desktop. Linux offers the program no
// print service of its own yet: page setup and the printing of text files
// are placeholders that do nothing until the printing code exists.
#pragma once

// Forgets the saved page format. Nothing is kept, so there is nothing to forget.
void ClearPageFormat();

// The Page Setup command. Shows nothing yet.
void DoPageSetup();

// Prints the text file of the last text window loaded. Prints nothing yet;
// returns 0.
int PrintTextFile();
