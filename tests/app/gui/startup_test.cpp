// Start-up and shut-down of the application on a (virtual) display, with an
// empty home folder.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/html/helpdata.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "app/base/app_config.h"
#include "app/base/gui/drawing_fonts.h"
#include "app/gui/init_frame.h"
#include "app/gui/my_app.h"
#include "app/base/gui/program_gui_state.h"
#include "app/base/gui/text_frame.h"
#include "app/base/program_state.h"
#include "app/settings_archive.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

// Runs the real application inside the test program, with HOME and the working folder pointing at
// two temporary folders. Start and Quit bracket one run of the program and may be repeated within
// a test, with ResetProgramGuiState between them to drop what the last run left in memory. Quit
// puts the test program's own application object back, and TearDown restores the folder and HOME.
class StartupTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    ResetProgramGuiState();
    const char* home = std::getenv("HOME");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    oldHome_ = home ? home : "";
    // The configuration file is kept in HOME, so this has to happen before an application starts;
    // otherwise the real user's file would be read and overwritten.
    setenv("HOME", home_.path().c_str(), 1);
    oldFolder_ = std::filesystem::current_path();
    // The program folder holds the help book, as the laid-out program's does.
    std::filesystem::copy(std::string(KX_SOURCE_DIR) + "/data/html", folder_.File("html"),
                          std::filesystem::copy_options::recursive);
    std::filesystem::current_path(folder_.path());
    // Constructing a RealApp makes it the global application instance, so the current one is
    // remembered here to be put back later.
    testApp_ = wxApp::GetInstance();
  }

  void TearDown() override {
    // A test may end with the program still running. It is shut down while HOME and the working
    // folder are still the temporary ones, because quitting writes the configuration.
    if (app_) Quit();
    std::filesystem::current_path(oldFolder_);
    setenv("HOME", oldHome_.c_str(), 1);
    ResetProgramGuiState();
    KxTest::TearDown();
  }

  // Starts the program as the library would: a new application object and
  // its OnInit. A first start finds the archive neither in the configuration
  // nor in a RAVEZO file and says so once.
  void Start(bool firstStart = true) {
    if (firstStart) seam.ExpectMessage("Failed to open RAVEZO file", "Message");
    app_ = std::make_unique<RealApp>();
    // A failed assertion here leaves only Start and not the calling test.
    ASSERT_TRUE(app_->OnInit());
    ASSERT_NE(nullptr, StartWindow);
  }

  // Quits as the user would: closes the start window, lets the library
  // destroy it, then runs OnExit and drops the application object.
  void Quit() {
    if (StartWindow) StartWindow->Close(true);
    // Closing a top-level window only marks it for deletion, and wxWidgets destroys it in idle
    // time. Without this call StartWindow would not be null yet and OnExit would run with the
    // window alive.
    wxTheApp->ProcessIdle();  // destroys the closed windows
    EXPECT_EQ(nullptr, StartWindow);
    EXPECT_EQ(0, app_->OnExit());
    app_.reset();
    // The application object is gone by now, so the global instance must not go on pointing at it.
    wxApp::SetInstance(testApp_);
  }

  std::string ConfigFile() const { return home_.File(".KELVRIX"); }

  kxtest::TempDir home_;
  kxtest::TempDir folder_;
  std::string oldHome_;
  std::filesystem::path oldFolder_;
  wxAppConsole* testApp_ = nullptr;
  std::unique_ptr<RealApp> app_;
};

TEST_F(StartupTest, FirstStartShowsTheStartWindowAtItsFactoryPlaceAndSize) {
  Start();
  EXPECT_EQ("KELVRIX Startup Window", StartWindow->GetTitle());
  EXPECT_TRUE(StartWindow->IsShown());
  EXPECT_EQ(wxPoint(10, 10), StartWindow->GetPosition());
  EXPECT_EQ(wxSize(500, 400), StartWindow->GetClientSize());
  ASSERT_NE(nullptr, StartWindow->Panel);
  EXPECT_EQ("StartUp", StartWindow->Panel->GetName());
  EXPECT_EQ(StartWindow, StartWindow->Panel->GetParent());
  EXPECT_EQ(wxPoint(0, 0), StartWindow->Panel->GetPosition());

  // The working folder at the start becomes the program folder, which is why SetUp changes into
  // the temporary one first.
  EXPECT_EQ(std::filesystem::current_path().string(), std::string(ProgramState.ProgramFolder));
  EXPECT_NE(nullptr, wxImage::FindHandler(wxBITMAP_TYPE_PNG));
  EXPECT_EQ("MorvaSoftware", app_->GetVendorName());
  EXPECT_EQ("KELVRIX", app_->GetAppName());
  ASSERT_NE(nullptr, AppConfig);
  EXPECT_FALSE(AppConfig->IsExpandingEnvVars());
  EXPECT_EQ(0, ProgramState.ModifiedFlag);
  EXPECT_EQ(1, ProgramState.PaperId);
  EXPECT_EQ(4, ProgramState.DialogBorder);
  EXPECT_EQ(60, ProgramState.ControlSize[0][0]);
  EXPECT_EQ(-1, ProgramState.ControlSize[1][0]);
  EXPECT_EQ(20, ProgramState.ControlHeight);
  EXPECT_EQ(wxSTANDARD_CURSOR, ProgramGui.CursorSet.Arrow);
  EXPECT_EQ(0u, ProgramGui.FileHistory.GetCount());
  EXPECT_EQ(9u, ProgramGui.FileHistory.GetMaxFiles());
  EXPECT_EQ(5051, ProgramGui.FileHistory.GetBaseId());
}

TEST_F(StartupTest, TheListAndTextFontsAreDrawnWithInstalledFacesAndTheStoredNamesStay) {
  Start();
  ASSERT_TRUE(ProgramGui.ListFont.IsOk());
  ASSERT_TRUE(ProgramGui.TextFont.IsOk());
  // The face in use may be another than the stored Monaco, which many systems lack. The test
  // therefore asks only for an installed face of fixed width.
  EXPECT_TRUE(IsInstalledFace(ProgramGui.ListFont.GetFaceName().ToStdString()))
      << ProgramGui.ListFont.GetFaceName();
  EXPECT_TRUE(IsInstalledFace(ProgramGui.TextFont.GetFaceName().ToStdString()))
      << ProgramGui.TextFont.GetFaceName();
  EXPECT_TRUE(ProgramGui.ListFont.IsFixedWidth()) << "the list font stands for Monaco";
  EXPECT_TRUE(ProgramGui.TextFont.IsFixedWidth()) << "the text font's stored face is Monaco";
  EXPECT_EQ(ProgramState.ListFontSize, ProgramGui.ListFont.GetPointSize());
  EXPECT_EQ(10, ProgramGui.TextFont.GetPointSize());
  EXPECT_EQ(wxFONTSTYLE_NORMAL, ProgramGui.TextFont.GetStyle());
  // The replacement is for drawing only; the stored settings keep the name they had.
  EXPECT_STREQ("Monaco", ProgramState.TextFontSettings.FaceName);
}

// The start window keeps its place and size over restarts: neither the menu
// bar nor what the window manager adds makes it shrink or grow.
TEST_F(StartupTest, TheStartWindowKeepsItsSizeOverRestarts) {
  Start();
  StartWindow->Move(40, 50);
  StartWindow->SetClientSize(498, 375);
  // The outer rectangle is recorded besides the client size, so a change in the frame or the menu
  // bar's share shows up too.
  const wxRect first(StartWindow->GetPosition(), StartWindow->GetSize());
  Quit();
  // Each round is compared with the first rectangle and not with the round before, so a drift of a
  // pixel or two per restart cannot slip through.
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    ResetProgramGuiState();
    Start(false);
    EXPECT_EQ(wxSize(498, 375), StartWindow->GetClientSize());
    EXPECT_EQ(first, wxRect(StartWindow->GetPosition(), StartWindow->GetSize()));
    Quit();
    // Entries 2 and 3 of the record hold the client width and height, not the outer size.
    EXPECT_EQ(498, ProgramState.StartWindowRect[2]);
    EXPECT_EQ(375, ProgramState.StartWindowRect[3]);
  }
}

// The program folder laid out from data/ holds the factory RAVEZO file: a
// first start reads it without a message.
TEST_F(StartupTest, AFirstStartInTheLaidOutFolderIsSilent) {
  std::filesystem::copy_file(std::string(KX_SOURCE_DIR) + "/data/RAVEZO", folder_.File("RAVEZO"));
  Start(false);  // the scripted seam fails any message
  EXPECT_EQ(wxSize(500, 400), StartWindow->GetClientSize());
}

TEST_F(StartupTest, SavedGeometryOutsideTheScreenIsClamped) {
  Start();
  // Destroys the window but keeps the application running, so CreateStartWindow can be tried alone
  // with a record of the test's choice.
  StartWindow->Destroy();
  wxTheApp->ProcessIdle();
  ASSERT_EQ(nullptr, StartWindow);

  // The first four entries are x, y, client width and client height, and each is out of bounds: x
  // goes from -5 to 0, y from 2000 to 20, the width from 50 to 400 and the height from 5000 to
  // 300.
  const int32_t saved[5] = {-5, 2000, 50, 5000, 0};
  for (int i = 0; i < 5; ++i) ProgramState.StartWindowRect[i] = saved[i];
  CreateStartWindow();
  ASSERT_NE(nullptr, StartWindow);
  EXPECT_EQ(wxPoint(0, 20), StartWindow->GetPosition());
  EXPECT_EQ(wxSize(400, 300), StartWindow->GetClientSize());
  EXPECT_EQ(-5, ProgramState.StartWindowRect[0]) << "the saved record itself is not changed";
}

TEST_F(StartupTest, QuittingWritesTheConfigurationAndTheNextStartIsSilent) {
  Start();
  ProgramGui.FileHistory.AddFileToHistory("/data/quartz.kxo");
  // A stored value is taken as it stands: no environment variable is expanded.
  AppConfig->Write("/probe/keyword", "$H.$HOME");
  // Place and size differ from the factory values 10, 10, 500 and 400, so a saved record can be
  // told from the defaults.
  StartWindow->Move(40, 30);
  StartWindow->SetClientSize(520, 410);
  Quit();
  EXPECT_EQ(nullptr, AppConfig);
  EXPECT_EQ(40, ProgramState.StartWindowRect[0]);
  EXPECT_EQ(30, ProgramState.StartWindowRect[1]);
  EXPECT_EQ(520, ProgramState.StartWindowRect[2]);
  EXPECT_EQ(410, ProgramState.StartWindowRect[3]);
  EXPECT_EQ(0, ProgramState.StartWindowRect[4]);

  // AppConfig is gone after the quit, so the result is checked in the file itself.
  ASSERT_TRUE(std::filesystem::exists(ConfigFile()));
  const std::string written = kxtest::ReadWholeFile(ConfigFile());
  EXPECT_NE(std::string::npos, written.find("file1=/data/quartz.kxo")) << written;

  // Clears the state of the first run, so the history found below can only come from the
  // configuration file.
  ResetProgramGuiState();
  Start(false);  // the scripted seam fails any message of this start
  ASSERT_EQ(1u, ProgramGui.FileHistory.GetCount());
  EXPECT_EQ("/data/quartz.kxo", ProgramGui.FileHistory.GetHistoryFile(0));
  EXPECT_EQ("$H.$HOME", AppConfig->Read("/probe/keyword", ""));
  Quit();
}

// Without an archive in the configuration, start-up reads the RAVEZO file of
// the program folder.
TEST_F(StartupTest, AStartWithoutConfigurationArchiveReadsTheRavezoFile) {
  Start();
  const int32_t saved[5] = {60, 70, 540, 420, 0};
  for (int i = 0; i < 5; ++i) ProgramState.StartWindowRect[i] = saved[i];
  // Written before Quit, which replaces StartWindowRect with the real geometry of the window. The
  // file keeps the 60, 70, 540 and 420 set above.
  WriteArchiveFile();
  ASSERT_TRUE(std::filesystem::exists(folder_.File("RAVEZO")));
  Quit();
  // Quit has just written a configuration with an archive of its own. Removing it leaves the
  // RAVEZO file as the only source for the next start.
  ASSERT_TRUE(std::filesystem::remove(ConfigFile()));

  ResetProgramGuiState();
  Start(false);
  EXPECT_EQ(wxPoint(60, 70), StartWindow->GetPosition());
  EXPECT_EQ(wxSize(540, 420), StartWindow->GetClientSize());
}

TEST_F(StartupTest, NumbersKeepThePointUnderACommaLocale) {
  // Kept as a string, because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", 1.5);
  ASSERT_STREQ("1,5", text) << "the comma locale is in force";
  // The start comes after the comma locale is in force, so OnInit itself has to bring the decimal
  // point back.
  Start();
  std::snprintf(text, sizeof text, "%f", 1.5);
  EXPECT_STREQ("1.500000", text);
  // The locale belongs to the whole process, so it is restored for the tests that follow.
  std::setlocale(LC_ALL, before.c_str());
}

TEST_F(StartupTest, AWorkingFolderTooLongForTheProgramFolderIsRefusedAndNothingStarts) {
  // Each added part is 61 characters with its separator, so the path reaches at least 300 and
  // passes the limit of 255, while a single folder name stays at 60.
  std::filesystem::path deep = folder_.path();
  while (deep.string().size() < 300) deep /= std::string(60, 'd');
  std::filesystem::create_directories(deep);
  std::filesystem::current_path(deep);
  const std::string path = std::filesystem::current_path().string();
  seam.ExpectMessage("The path of the program folder is longer than 255 characters:\n" + path +
                         "\nMove the program to a folder with a shorter path.",
                     "Error");
  // Start is not used, because it asserts that OnInit succeeds.
  app_ = std::make_unique<RealApp>();
  EXPECT_FALSE(app_->OnInit());
  EXPECT_EQ(nullptr, StartWindow);
  EXPECT_EQ(nullptr, AppConfig) << "the configuration is dropped unwritten";
  EXPECT_EQ('\0', ProgramState.ProgramFolder[0]) << "no cut path is kept";
  // The refused start is dropped directly and not through Quit, which would call OnExit. With app_
  // empty, TearDown leaves Quit out as well.
  app_.reset();
  wxApp::SetInstance(testApp_);
  EXPECT_FALSE(std::filesystem::exists(ConfigFile()));
}

TEST_F(StartupTest, AFileHandedOverBeforeTheStartWindowIsOnlyRemembered) {
  // Only constructed, without OnInit, to stand for a file that arrives before the program has a
  // window. The name is kept and nothing is opened.
  app_ = std::make_unique<RealApp>();
  app_->MacOpenFile("/home/me/Powder1.kxd");
  EXPECT_EQ("/home/me/Powder1.kxd", app_->FinderFileName);
  EXPECT_EQ(nullptr, TextWindow);
  EXPECT_EQ(app_.get(), GetApplication());
  app_.reset();
  wxApp::SetInstance(testApp_);
}

TEST_F(StartupTest, FilesHandedOverWhileTheStartWindowIsOpenLoadNoData) {
  Start();
  // The names cover two files with other extensions, a bare name without a dot, and a listing
  // whose extension is in capitals, which has to be recognised like .kxd.
  for (const char* name : {"/data/quartz.kxo", "/data/quartz.cif", "kx", "/home/me/LIST.KXD"}) {
    // A listing opens in a text window, which reports the missing file.
    if (std::string(name).find(".KXD") != std::string::npos) {
      seam.ExpectMessage("File couldn't be loaded.", "Error");
    }
    app_->MacOpenFile(name);
    EXPECT_EQ(name, app_->FinderFileName);
    EXPECT_EQ(0, ProgramState.ModifiedFlag) << name;
    EXPECT_EQ('\0', ProgramState.DataFilePath[0]) << name;
  }
}

TEST_F(StartupTest, AListingHandedOverOpensInATextWindowOfTheStartWindow) {
  Start();
  const std::string listing = folder_.Write("POWDER.kxd", "  h  k  l   2theta\n");
  app_->MacOpenFile(listing);
  ASSERT_NE(nullptr, TextWindow);
  ASSERT_TRUE(TextWindowOpen);
  EXPECT_EQ("KELVRIX Text File: POWDER.kxd", TextWindow->GetTitle());
  EXPECT_EQ(StartWindow, TextWindow->GetParent());
  EXPECT_EQ("  h  k  l   2theta\n", TextWindow->Text()->GetValue());
  EXPECT_EQ(listing, TextFilePath);
  // The window goes in two steps: closing clears TextWindowOpen at once, while the object lives on
  // until idle time and only then is TextWindow set to null.
  TextWindow->Close(true);
  EXPECT_FALSE(TextWindowOpen);
  wxTheApp->ProcessIdle();  // destroys the closed window
  EXPECT_EQ(nullptr, TextWindow) << "no pointer to the destroyed window is kept";
}

}  // namespace

namespace {

// The laid-out run-time files open as the start window will open them.
TEST(RunTimeFiles, TheHelpBookAndTheStartPictureLoad) {
  wxHtmlHelpData help;
  EXPECT_TRUE(help.AddBook(std::string(KX_SOURCE_DIR) + "/data/html/kelvrix.hhp"));
  EXPECT_GT(help.GetBookRecArray().size(), 0u);
  // A lower bound and not an exact number, so topics can be added to the book without changing the
  // test.
  EXPECT_GE(help.GetContentsArray().size(), 28u);

  // An earlier test in the same process may have registered the PNG handler already, so it is
  // added only when absent. wxImage takes over the new handler and deletes it.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  wxImage picture;
  ASSERT_TRUE(picture.LoadFile(std::string(KX_SOURCE_DIR) + "/data/DEFAULT.PNG", wxBITMAP_TYPE_PNG));
  // The factory start window is 500 wide inside, so 480 leaves 20 for the margins.
  EXPECT_LE(picture.GetWidth(), 480) << "fits the start window beside its margins";
  EXPECT_LE(picture.GetHeight(), 200);
}

}  // namespace
