#include "platform/gui/window_proxy.h"

#include "platform/window_documents.h"

namespace {

// Whether the title now shown carries the mark: the registry's state, unless
// the title was set afresh since (it then lacks the leading '*').
bool TitleCarriesMark(wxTopLevelWindow* window) {
  return IsWindowDocumentModified(window) && window->GetTitle().StartsWith("*");
}

}  // namespace

void SetWindowProxyFile(wxTopLevelWindow* window, const std::string& path) {
  if (!window) return;
  const bool marked = TitleCarriesMark(window);
  const std::string base =
      TitleWithoutModifiedMark(window->GetTitle().utf8_string(), marked);
  SetWindowDocument(window, path);
  window->SetTitle(wxString::FromUTF8(base));
}

void ShowWindowModified(wxTopLevelWindow* window, bool modified) {
  if (!window) return;
  const bool marked = TitleCarriesMark(window);
  if (marked == modified) {
    SetWindowDocumentModified(window, modified);
    return;
  }
  const std::string base = TitleWithoutModifiedMark(window->GetTitle().utf8_string(), marked);
  SetWindowDocumentModified(window, modified);
  window->SetTitle(wxString::FromUTF8(TitleWithModifiedMark(base, modified)));
}
