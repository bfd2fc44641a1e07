// Help pages and the About box, shared by every window and dialog.
#pragma once

// Makes the program folder the working folder and shows a page of the help
// book (a page name such as "index.htm").
void ShowHelpTopic(const char* page);

// The About box: the version text and the program's one-line notice.
void OnAbout();
