#include "app/gui/my_app.h"

#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/sysopt.h>

#include "app/base/app_config.h"
#include "app/base/c_locale.h"
#include "app/extension_hooks.h"
#include "app/factory_defaults.h"
#include "app/finder_file.h"
#include "app/base/program_folder.h"
#include "app/base/program_state.h"
#include "app/settings_archive.h"
#include "app/base/window_handles.h"
#include "app/base/gui/drawing_fonts.h"
#include "app/gui/init_frame.h"
#include "app/base/gui/program_gui_state.h"
#include "app/base/gui/text_frame.h"
#include "app/base/gui/shared_dialogs.h"
#include "app/base/gui/wx_strings.h"
#include "formats/gui/register_file_dialogs.h"
#include "app/base/global_resets.h"
#include "app/base/gui/window_geometry.h"

bool TextWindowOpen = false;

namespace {

void DeleteAppConfig() {
  delete AppConfig;
  AppConfig = nullptr;
}

}  // namespace

MyApp::MyApp() = default;

MyApp::~MyApp() { AppShutdownHook(); }

RealApp::~RealApp() = default;

bool MyApp::OnInit() {
  // The toolkit took the user's locale when it started; numbers are always
  // read and written with '.'.
  kx::UseCNumericLocale();

  // The dialogs that the settings and commands open by name.
  RegisterSharedDialogs();

  // The configuration: the library's per-user file of this application.
  // Stored values are taken as they stand ("$H." is a keyword, not a
  // variable to expand).
  AppConfig = new wxFileConfig(ToWxString(ConfigApplicationName()), wxEmptyString, wxEmptyString,
                               wxEmptyString, wxCONFIG_USE_LOCAL_FILE, wxConvAuto());
  AppConfig->SetExpandEnvVars(false);

  // Control sizes of the dialog layouts.
  ProgramState.ControlSize[0][0] = 60;
  ProgramState.ControlSize[0][1] = 20;
  ProgramState.ControlSize[1][0] = -1;
  ProgramState.ControlSize[1][1] = 20;
  ProgramState.ControlHeight = 20;
  ProgramState.DialogBorder = 2;

  if (EarlyQuitHook()) {
    DeleteAppConfig();
    return false;
  }

  // The program folder is the working folder; one too long to keep whole
  // is refused (the run-time files could not be found in it).
  if (!StoreWorkingFolderAsProgramFolder()) {
    DeleteAppConfig();
    return false;
  }

  // The start picture and the PNG output need the PNG handler.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);

  ProgramState.PaperId = 1;
  for (double& margin : ProgramState.PrintMargins) margin = 0.0;

  // Constants, text font, beep and the import-format table.
  InitImportFormats();

  InitProgramDefaults();

  SetVendorName("MorvaSoftware");
  SetAppName(ToWxString(ProgramState.ProductIdentity[kProductName]));

  ProgramGui.FileHistory.Load(*AppConfig);

  ProgramState.ModifiedFlag = 0;

  ProgramGui.ListFont = MakeListFont(ProgramState.ListFontSize);
  ProgramGui.TextFont = MakeTextFont(ProgramState.TextFontSettings);

  RegisterStructureFileDialogs();
  CreateStartWindow();
  return true;
}

void CreateStartWindow() {
  const wxRect place = SavedWindowRect(ProgramState.StartWindowRect);
  StartWindow = new InitFrame(nullptr, ToWxString(ProgramState.ProductIdentity[kProductName] + " Startup Window"),
                              place.GetPosition(), place.GetSize());
  StartWindow->Panel =
      new InitPanel(StartWindow, wxID_ANY, wxPoint(0, 0), wxSize(800, 600), 0, "StartUp");
  RestoreWindowRect(*StartWindow, ProgramState.StartWindowRect);
  StartWindow->Show();
}

void InitProgramDefaults() {
  SetProductIdentity();

  wxSystemOptions::SetOption("window-default-variant", 1);

  InitCursors();

  // Output settings, dialog border, start window, import panel label and
  // the import menu order.
  SetWindowAndOutputDefaults();

  SetFactoryDefaults();

  // The saved settings over the defaults.
  if (!ReadArchiveConfig()) ReadArchiveFile();

  // Number formats, font repairs, zero resolutions.
  FinishDefaultsAfterArchive();
}

int MyApp::OnExit() {
  if (AppConfig) {
    WriteArchiveConfig();
    ProgramGui.FileHistory.Save(*AppConfig);
    AppConfig->Flush();
    DeleteAppConfig();
  }
  ProgramGui.ListFont = wxNullFont;
  ProgramGui.TextFont = wxNullFont;
  return wxApp::OnExit();
}

void MyApp::MacOpenFile(const wxString& fileName) {
  FinderFileName = fileName;
  if (StartWindow) OpenFinderFile();
}

void OpenFinderFile() {
  MyApp* app = GetApplication();
  if (!app) return;
  const std::string name = ToFilePath(app->FinderFileName);
  switch (ClassifyFinderFile(name)) {
    case FinderFileKind::Listing: {
      const std::string title = FinderTextWindowTitle(name);
      TextWindow = new TextFrame(ProgramState.TextWindowRect, &TextWindowOpen, name, StartWindow,
                                 wxID_ANY, ToWxString(title));
      break;
    }
    case FinderFileKind::DataFile:
      AcceptFinderDataFile();  // data files are not loaded
      break;
    case FinderFileKind::Other:
      break;
  }
}

MyApp* GetApplication() { return dynamic_cast<MyApp*>(wxApp::GetInstance()); }

wxAppConsole* CreateApplication() {
  wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "KELVRIX");
  return new RealApp;
}

namespace {

void ResetTextWindowOpen() {
  TextWindowOpen = false;
}

const kx::GlobalReset resetTextWindowOpenAtLoad(ResetTextWindowOpen);

}  // namespace
