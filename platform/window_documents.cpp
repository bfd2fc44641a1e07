/*
 * Keeps one map from window pointer to path and modified flag, shared by the functions below.
 * Questions use find, so asking about an unknown window adds no entry and gives an empty path or
 * false. A null window is never stored.
 */
#include "platform/window_documents.h"

#include <map>

namespace {

struct WindowDocument {
  std::string path;
  bool modified = false;
};

std::map<const void*, WindowDocument>& Documents() {
  static std::map<const void*, WindowDocument> documents;
  return documents;
}

}  // namespace

void SetWindowDocument(const void* window, const std::string& path) {
  if (!window) return;
  Documents()[window] = WindowDocument{path, false};
}

std::string WindowDocumentPath(const void* window) {
  auto it = Documents().find(window);
  return it == Documents().end() ? std::string() : it->second.path;
}

void SetWindowDocumentModified(const void* window, bool modified) {
  if (!window) return;
  // Indexing creates an entry with an empty path when the window has none yet.
  Documents()[window].modified = modified;
}

bool IsWindowDocumentModified(const void* window) {
  auto it = Documents().find(window);
  return it != Documents().end() && it->second.modified;
}

void ForgetWindowDocument(const void* window) { Documents().erase(window); }

void ClearWindowDocuments() { Documents().clear(); }

std::string TitleWithModifiedMark(const std::string& title, bool modified) {
  return modified ? "*" + title : title;
}

// With `marked` false, a title whose own name begins with '*' stays whole.
std::string TitleWithoutModifiedMark(const std::string& shown, bool marked) {
  if (marked && !shown.empty() && shown[0] == '*') return shown.substr(1);
  return shown;
}
