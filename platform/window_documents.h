// The document each window stands for: its file path and whether it has
// unsaved changes. The desktop shows no file icon in a window's title bar,
// so the path is kept here for the window, and the modified state is shown
// in the title as the desktop's programs do, with a leading '*'.
#pragma once

#include <string>

// Makes `path` the document of `window` and marks it as not modified.
void SetWindowDocument(const void* window, const std::string& path);
// The document path of `window`; empty when it has none.
std::string WindowDocumentPath(const void* window);
void SetWindowDocumentModified(const void* window, bool modified);
bool IsWindowDocumentModified(const void* window);
// Drops the window's entry (when the window goes).
void ForgetWindowDocument(const void* window);
// Drops every entry.
void ClearWindowDocuments();

// The title shown for a document: `title` with the mark when modified.
std::string TitleWithModifiedMark(const std::string& title, bool modified);
// A shown title without the mark it carries (`marked` says whether it does).
std::string TitleWithoutModifiedMark(const std::string& shown, bool marked);
