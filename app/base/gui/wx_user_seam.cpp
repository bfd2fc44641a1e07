#include "app/base/gui/wx_user_seam.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "app/base/gui/wx_strings.h"

namespace {

long ButtonStyle(kx::MessageStyle style) {
  switch (style) {
    case kx::MessageStyle::Ok: return wxOK;
    case kx::MessageStyle::OkCancel: return wxOK | wxCANCEL;
    case kx::MessageStyle::YesNo: return wxYES_NO;
    case kx::MessageStyle::YesNoCancel: return wxYES_NO | wxCANCEL;
  }
  return wxOK;
}

long IconStyle(kx::MessageIcon icon) {
  switch (icon) {
    case kx::MessageIcon::None: return wxICON_NONE;
    case kx::MessageIcon::Information: return wxICON_INFORMATION;
    case kx::MessageIcon::Exclamation: return wxICON_EXCLAMATION;
    case kx::MessageIcon::Question: return wxICON_QUESTION;
    case kx::MessageIcon::Error: return wxICON_ERROR;
  }
  return wxICON_NONE;
}

kx::Answer AnswerOf(int id, kx::MessageStyle style) {
  switch (id) {
    case wxID_OK: return kx::Answer::Ok;
    case wxID_YES: return kx::Answer::Yes;
    case wxID_NO: return kx::Answer::No;
    default: break;
  }
  // A closed box without a Cancel button gives the only choice there is.
  if (style == kx::MessageStyle::Ok) return kx::Answer::Ok;
  if (style == kx::MessageStyle::YesNo) return kx::Answer::No;
  return kx::Answer::Cancel;
}

}  // namespace

kx::Answer WxUserSeam::ShowMessage(const kx::MessageRequest& request) {
  long style = ButtonStyle(request.style) | IconStyle(request.icon);
  if (request.centred) style |= wxCENTRE;
  wxString caption = ToWxString(request.caption);
  // A caption that ends in ':' leads in to its message ("Save changes to
  // file:" and the file name): the box shows both, whether or not the window
  // manager shows titles.
  const bool leadIn = caption.EndsWith(":");
  const wxString message = leadIn ? caption : ToWxString(request.text);
  // wxGTK leaves the title empty when the caption is its own default,
  // "Message"; with a blank after it the title shows, and looks the same.
  if (caption == wxMessageBoxCaptionStr) caption += " ";
  wxMessageDialog dialog(static_cast<wxWindow*>(request.parent), message, caption, style);
  if (leadIn) dialog.SetExtendedMessage(ToWxString(request.text));
  return AnswerOf(dialog.ShowModal(), request.style);
}

void WxUserSeam::Beep() { wxBell(); }

void WxUserSeam::SetBusyCursor(bool busy) {
  if (busy) {
    wxBeginBusyCursor();
  } else if (wxIsBusy()) {
    wxEndBusyCursor();
  }
}

kx::FileAnswer WxUserSeam::ChooseFile(const kx::FileRequest& request) {
  long style = request.save ? wxFD_SAVE : wxFD_OPEN;
  if (request.save && request.overwritePrompt) style |= wxFD_OVERWRITE_PROMPT;
  const wxString filter =
      request.filter.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : ToWxString(request.filter);
  wxFileDialog dialog(static_cast<wxWindow*>(request.parent), ToWxString(request.title),
                      ToWxString(request.folder), ToWxString(request.defaultName), filter, style);
  dialog.SetFilterIndex(request.filterIndex);
  kx::FileAnswer answer;
  if (dialog.ShowModal() == wxID_OK) {
    // The toolkit fills in the full path while it runs; the folder and name
    // the dialog holds give the same path when it has not.
    wxString path = dialog.GetPath();
    if (path.empty() && !dialog.GetFilename().empty()) {
      path = wxFileName(dialog.GetDirectory(), dialog.GetFilename()).GetFullPath();
    }
    answer.path = ToFilePath(path);
    answer.chosen = !answer.path.empty();
  }
  answer.filterIndex = dialog.GetFilterIndex();
  return answer;
}

bool WxUserSeam::ShowHelpPage(const std::string& page) {
  return helpPageShower ? helpPageShower(page) : false;
}

int WxUserSeam::RunModalDialog(const std::string&, const std::function<int()>& run) {
  return run ? run() : 0;
}

WxUserSeam& ProgramUserSeam() {
  static WxUserSeam seam;
  return seam;
}
