// A window's document in its title bar: the path it stands for (kept in the
// registry of platform/window_documents.h) and the modified mark.
#pragma once

#include <string>

#include <wx/toplevel.h>

// Gives `window` the document at `path` and shows it as not modified.
void SetWindowProxyFile(wxTopLevelWindow* window, const std::string& path);

// Shows the document of `window` as modified or not: the title carries a
// leading '*' while it is modified. Does nothing when the state shown is
// already the one asked for and the title still carries it.
void ShowWindowModified(wxTopLevelWindow* window, bool modified);
