// The windows of the shell in the GUI tests: the program's defaults as
// start-up sets them, a start window, and their tear-down.
#pragma once

#include <cstring>
#include <string>

#include <wx/app.h>
#include <wx/utils.h>

#include "app/base/gui/program_gui_state.h"
#include "app/base/program_state.h"
#include "app/factory_defaults.h"
#include "app/gui/init_frame.h"
#include "mainwin/gui/main_frame.h"

namespace kxtest {

// Lets the display catch up: windows shown are mapped, closed ones go.
inline void SettleDisplay() {
  for (int k = 0; k < 10; ++k) {
    wxTheApp->ProcessIdle();
    wxYield();
    wxMilliSleep(5);
  }
}

// The settings start-up leaves before it shows the start window, with the
// program folder of the laid-out program (help book, picture, samples) and
// `dataFolder` as the folder of data files and file dialogs.
inline void SetUpStartupDefaults(const std::string& dataFolder) {
  std::strcpy(ProgramState.ProgramFolder, KX_SOURCE_DIR "/data");
  InitImportFormats();
  SetProductIdentity();
  SetWindowAndOutputDefaults();
  SetFactoryDefaults();
  FinishDefaultsAfterArchive();
  ProgramState.ControlSize[1][0] = -1;
  ProgramState.ControlSize[1][1] = 20;
  ProgramState.ControlHeight = 20;
  std::strcpy(ProgramState.DataFolder, dataFolder.c_str());
  ProgramState.DialogPath = dataFolder;
}

// Closes the main and the start window and lets them go.
inline void DestroyShellWindows() {
  if (MainFrame* frame = TheMainFrame()) frame->Destroy();
  if (StartWindow) StartWindow->Destroy();
  wxTheApp->ProcessIdle();
  StartWindow = nullptr;
}

}  // namespace kxtest
