// The seam to the user on screen: wxWidgets message boxes, file dialogs,
// the busy cursor, the bell and modal dialogs.
#pragma once

#include <functional>
#include <string>

#include "app/base/user_seam.h"

class WxUserSeam : public kx::UserSeam {
 public:
  kx::Answer ShowMessage(const kx::MessageRequest& request) override;
  void Beep() override;
  void SetBusyCursor(bool busy) override;
  kx::FileAnswer ChooseFile(const kx::FileRequest& request) override;
  bool ShowHelpPage(const std::string& page) override;
  int RunModalDialog(const std::string& name, const std::function<int()>& run) override;

  // Shows a help page; set by the start window once it holds the help
  // controller. Without it no page is shown.
  std::function<bool(const std::string&)> helpPageShower;
};

// The seam the program installs at start-up.
WxUserSeam& ProgramUserSeam();
