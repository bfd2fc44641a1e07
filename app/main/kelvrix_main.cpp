// Program entry: the GUI library creates the application object and runs
// start-up, the event loop and shut-down.
#include <wx/app.h>

#include "app/gui/my_app.h"
#include "app/base/gui/wx_user_seam.h"
#include "app/base/user_seam.h"
#include "mainwin/gui/main_frame.h"
#include "output/gui/register_output_dialogs.h"

int main(int argc, char** argv) {
  kx::SetUserSeam(&ProgramUserSeam());
  RegisterMainWindow();
  RegisterOutputDialogs();
  wxApp::SetInitializerFunction(CreateApplication);
  const int rc = wxEntry(argc, argv);
  kx::SetUserSeam(nullptr);
  return rc;
}
