// The one way in which the program talks to its user.
//
// Every message box, question, beep, busy cursor, file dialog, help page and
// modal dialog goes through the seam installed with SetUserSeam. The program
// installs the wxWidgets implementation at start-up; tests install a scripted
// one. Headless code (model, readers, writers, settings) includes only this
// header, never a GUI header.
#pragma once

#include <functional>
#include <string>

namespace kx {

enum class MessageStyle { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Exclamation, Question, Error };
enum class Answer { Ok, Cancel, Yes, No };

// Opaque handle of a window (a wxWindow* in the program); null for none.
using WindowHandle = void*;

struct MessageRequest {
  std::string text;
  std::string caption;
  MessageStyle style = MessageStyle::Ok;
  MessageIcon icon = MessageIcon::None;
  bool centred = true;
  WindowHandle parent = nullptr;
};

struct FileRequest {
  bool save = false;               // false: choose a file to open
  std::string title;               // prompt of the dialog
  std::string folder;              // folder the dialog starts in
  std::string defaultName;         // proposed file name
  std::string filter;              // "label|*.ext;*.EXT|label|*.*"
  int filterIndex = 0;             // filter shown first
  bool overwritePrompt = false;    // ask before replacing a file (save only)
  WindowHandle parent = nullptr;
};

struct FileAnswer {
  bool chosen = false;   // false when the user cancelled
  std::string path;      // full path of the chosen file
  int filterIndex = 0;   // filter in use when the dialog closed
};

class UserSeam {
 public:
  virtual ~UserSeam() = default;
  virtual Answer ShowMessage(const MessageRequest& request) = 0;
  virtual void Beep() = 0;
  virtual void SetBusyCursor(bool busy) = 0;
  virtual FileAnswer ChooseFile(const FileRequest& request) = 0;
  // Shows a page of the help book; false when it could not be shown.
  virtual bool ShowHelpPage(const std::string& page) = 0;
  // Runs a modal dialog: `name` is its resource name ("IMPGEN", "EXPORT"),
  // `run` creates, shows and destroys the real dialog and returns its result.
  // Tests answer with a scripted result instead of calling `run`.
  virtual int RunModalDialog(const std::string& name, const std::function<int()>& run) = 0;
};

// The seam in use. Before one is installed, a silent seam answers every
// question with its first choice (OK or Yes) and cancels file dialogs.
UserSeam& Seam();
void SetUserSeam(UserSeam* seam);

// Shorthands for the usual calls.
Answer Message(const std::string& text, const std::string& caption,
               MessageStyle style = MessageStyle::Ok, MessageIcon icon = MessageIcon::None,
               bool centred = true, WindowHandle parent = nullptr);

}  // namespace kx
