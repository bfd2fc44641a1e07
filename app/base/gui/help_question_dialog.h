// A question with OK, Cancel and a Help button showing the help page of the
// asking command's resource name.
#pragma once

#include <string>

#include "app/base/gui/validialog.h"

constexpr int kQuestionTextId = 18462;

class Chelpdialog : public Validialog {};

// Asks `message` in a dialog without title, centred on the screen; Help
// shows the page of `resourceName`. True when the user pressed OK.
bool AskWithHelp(Chelpdialog& dialog, wxWindow* parent, const wxString& message,
                 const std::string& resourceName);
