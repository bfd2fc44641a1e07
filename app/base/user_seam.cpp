/*
 * Holds the pointer through which user interaction is routed, with a built-in silent
 * implementation behind it. Message packs its arguments into a request and sends it to whichever
 * seam is current at that moment.
 */
#include "app/base/user_seam.h"

namespace kx {
namespace {

class SilentSeam : public UserSeam {
 public:
  Answer ShowMessage(const MessageRequest& request) override {
    return request.style == MessageStyle::YesNo || request.style == MessageStyle::YesNoCancel
               ? Answer::Yes
               : Answer::Ok;
  }
  void Beep() override {}
  void SetBusyCursor(bool) override {}
  FileAnswer ChooseFile(const FileRequest&) override { return {}; }
  bool ShowHelpPage(const std::string&) override { return false; }
  // Returns 0 without calling the function, so no dialog is created.
  int RunModalDialog(const std::string&, const std::function<int()>&) override { return 0; }
};

SilentSeam silentSeam;
// Never null, which lets Seam dereference it unchecked.
UserSeam* current = &silentSeam;

}  // namespace

UserSeam& Seam() { return *current; }

// Null brings back the silent seam. The pointer is not owned, so an installed seam must outlive
// its use.
void SetUserSeam(UserSeam* seam) { current = seam ? seam : &silentSeam; }

Answer Message(const std::string& text, const std::string& caption, MessageStyle style,
               MessageIcon icon, bool centred, WindowHandle parent) {
  MessageRequest request;
  request.text = text;
  request.caption = caption;
  request.style = style;
  request.icon = icon;
  request.centred = centred;
  request.parent = parent;
  return Seam().ShowMessage(request);
}

}  // namespace kx
