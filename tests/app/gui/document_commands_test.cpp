// The start window and the document commands on a (virtual) display: the
// start window's layout and menus, New, Open, Import and Open Recent with
// their save questions, the main window they show, and closing the windows.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "app/base/dialog_registry.h"
#include "app/factory_defaults.h"
#include "app/gui/document_commands.h"
#include "app/gui/init_frame.h"
#include "app/gui/my_app.h"
#include "app/base/gui/program_gui_state.h"
#include "app/base/gui/text_frame.h"
#include "app/base/program_state.h"
#include "app/base/window_handles.h"
#include "formats/data_file.h"
#include "formats/import_dispatch.h"
#include "mainwin/gui/main_frame.h"
#include "mainwin/gui/main_panel.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/shell_windows.h"

namespace {

// The import code of the CIF reader, as SetImportReader and ImportStructureFile take it. It is not
// a position in the import list: for CIF both happen to be 3, but list position 9 stands for code
// 19.
constexpr int kCifCode = 3;

// What the main panel shows.
struct PanelView {
  std::string file;
  std::string symmetry;
  std::string title;
  std::vector<std::string> cell;
  std::vector<std::string> atoms;
  // Compares what the controls show rather than the model, so equal views mean that the user sees
  // the same structure before and after a command.
  bool operator==(const PanelView& o) const {
    return file == o.file && symmetry == o.symmetry && title == o.title && cell == o.cell &&
           atoms == o.atoms;
  }
  bool operator!=(const PanelView& o) const { return !(*this == o); }
};

// Lets the test framework print a readable view when a comparison fails, instead of raw bytes. It
// stands in the namespace of PanelView so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const PanelView& v) {
  out << "[" << v.file << "] [" << v.symmetry << "] [" << v.title << "] cell";
  for (const auto& c : v.cell) out << " " << c;
  for (const auto& a : v.atoms) out << "\n  " << a;
  return out;
}

class DocumentCommandsTest : public kxtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ResetProgramGuiState();
    // Read before the start window is created, because creating it changes the working directory
    // to the program folder.
    oldFolder_ = std::filesystem::current_path();
    kxtest::SetUpStartupDefaults(dir_.path());
    CreateStartWindow();
    Settle();
  }

  void TearDown() override {
    for (wxWindow* window : wxTopLevelWindows) {
      // Clears the modified mark of text windows still open, so that destroying them raises no
      // save question for which the script has no answer.
      if (auto* text = dynamic_cast<TextFrame*>(window)) text->Text()->DiscardEdits();
    }
    kxtest::DestroyShellWindows();
    // Tests replace import readers with their own functions, and the table outlives the fixture;
    // without this the next test would import through them.
    ResetImportReaders();
    ResetProgramGuiState();
    std::filesystem::current_path(oldFolder_);
    DialogTest::TearDown();
  }

  static void Settle() { kxtest::SettleDisplay(); }

  // Handles the event before returning, so a test can check the effects of a command on the next
  // line. What the handler leaves to idle time still needs Settle or ProcessIdle.
  static void Send(wxWindow* window, wxEventType type, int id) {
    wxCommandEvent event(type, id);
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
  }
  static void Menu(wxWindow* window, int id) { Send(window, wxEVT_MENU, id); }
  // Finds the button by id before sending, so a missing button fails the test. The assertion
  // leaves only this helper, and the calling test goes on.
  static void Button(int id) {
    auto* button = dynamic_cast<wxButton*>(StartWindow->FindWindow(id));
    ASSERT_NE(nullptr, button) << id;
    Send(button, wxEVT_BUTTON, id);
  }

  // The dialogs of New: title and axes, the symmetry option (space group),
  // the space group and the first atom, which the user names "Si1".
  void ExpectNewDialogs() {
    // The function passed along does the user's typing: it writes the title straight into the
    // model while the dialog counts as open. The four expectations are queued in the order New
    // asks.
    seam.ExpectDialog("TITLEAXES", 1, [] { std::strcpy(ModelState.Title, "new silicon"); });
    seam.ExpectDialog("SYMMETRY", 1);
    seam.ExpectDialog("SPACEGROUP", 1);
    seam.ExpectDialog("INPUTAT", 1, [] { std::strcpy(inat[0][0].Label, "Si1"); });
  }

  // Imports the file at `path` through the CIF reader, the options dialog and
  // the file dialog answered as the user would.
  void ExpectCifImport(const std::string& path) {
    // Answer 1 accepts the options dialog; other tests answer 0 to cancel, and then no file dialog
    // follows.
    seam.ExpectDialog("IMPGEN", 1);
    seam.ExpectOpenFile(path);
  }

  // Works on a copy because an import names its data file after the imported file and in the same
  // folder: a Save would otherwise write into the source tree.
  std::string CopySample(const std::string& name) {
    const std::string to = dir_.File(name);
    std::filesystem::copy_file(std::string(KX_SOURCE_DIR) + "/data/samples/" + name, to);
    return to;
  }

  // Reads the main window's controls into a snapshot. Without a main window the view stays empty,
  // and a control that is missing or of another type reads as "?", so the difference shows up in a
  // comparison instead of crashing.
  static PanelView View() {
    PanelView v;
    MainFrame* frame = TheMainFrame();
    if (!frame) return v;
    auto line = [frame](int id) {
      auto* text = dynamic_cast<wxStaticText*>(frame->FindWindow(id));
      return text ? text->GetLabel().ToStdString() : std::string("?");
    };
    auto field = [frame](int id) {
      auto* text = dynamic_cast<wxTextCtrl*>(frame->FindWindow(id));
      return text ? text->GetValue().ToStdString() : std::string("?");
    };
    v.file = line(kFileLineId);
    v.symmetry = line(kSymmetryLineId);
    v.title = field(kTitleFieldId);
    // The six cell fields have consecutive ids: entries 0 to 2 are the lengths and 3 to 5 the
    // angles.
    for (int id = kCellFieldId; id < kCellFieldId + 6; ++id) v.cell.push_back(field(id));
    if (frame->panel && frame->panel->atomList) {
      for (unsigned i = 0; i < frame->panel->atomList->GetCount(); ++i) {
        v.atoms.push_back(frame->panel->atomList->GetString(i).ToStdString());
      }
    }
    return v;
  }

  std::filesystem::path oldFolder_;
  kxtest::TempDir dir_;
};

// ---------------------------------------------------------------- start window

TEST_F(DocumentCommandsTest, TheStartWindowHoldsItsButtonsImportListPictureAndMenus) {
  InitPanel* panel = StartWindow->Panel;
  ASSERT_NE(nullptr, panel);
  struct Control {
    int id;
    const char* label;
    wxPoint position;
    wxSize size;
  };
  const std::vector<Control> buttons = {
      {18457, "New", {14, 30}, {80, 20}},    {18458, "Open", {14, 58}, {80, 20}},
      {18459, "Import", {14, 86}, {80, 20}}, {18456, "Quit", {14, 114}, {80, 20}},
      {18460, "Help", {14, 142}, {80, 20}},
  };
  // The id, label, position and parent are compared, each failure naming the id of the button
  // concerned.
  for (const Control& c : buttons) {
    auto* button = dynamic_cast<wxButton*>(panel->FindWindow(c.id));
    ASSERT_NE(nullptr, button) << c.id;
    EXPECT_EQ(c.label, button->GetLabel()) << c.id;
    EXPECT_EQ(c.position, button->GetPosition()) << c.id;
    EXPECT_EQ(panel, button->GetParent());
  }
  std::vector<std::string> texts;
  // Children come in the order they were created, so the comparison below also fixes the order of
  // the texts.
  for (wxWindow* child : panel->GetChildren()) {
    if (auto* text = dynamic_cast<wxStaticText*>(child)) texts.push_back(text->GetLabel().ToStdString());
  }
  const std::vector<std::string> expected = {
      "No data present - select option below", "Enter a new data set", "Open an old data file",
      "Import a structure file", "Exit KELVRIX"};
  EXPECT_EQ(expected, texts);

  auto* choice = dynamic_cast<wxChoice*>(panel->FindWindow(18472));
  ASSERT_NE(nullptr, choice);
  // At its place, or further right and centred on its row where the
  // desktop's font needs more room than the layout gives.
  const wxRect choiceRect = choice->GetRect();
  EXPECT_GE(choiceRect.x, 242);
  // The Import button starts at y 86 and is 20 high, so its row is centred on 86 + 10 = 96. One
  // pixel of tolerance covers the rounding when an odd height is halved.
  EXPECT_NEAR(96, choiceRect.y + choiceRect.height / 2, 1);
  EXPECT_GE(choiceRect.width, 120);
  for (wxWindow* child : panel->GetChildren()) {
    if (child == choice || !dynamic_cast<wxStaticText*>(child)) continue;
    EXPECT_FALSE(child->GetRect().Intersects(choiceRect)) << child->GetLabel();
    // A text narrower than its best size would be clipped even though it overlaps nothing, so both
    // conditions are checked.
    EXPECT_GE(child->GetSize().x, child->GetBestSize().x) << "the whole text shows: " << child->GetLabel();
  }
  ASSERT_EQ(22u, choice->GetCount());
  EXPECT_EQ("Free-Form .INP", choice->GetString(0));
  EXPECT_EQ("CIF", choice->GetString(3));
  EXPECT_EQ("IZA zeolites", choice->GetString(21));
  // The list opens at the position kept in the program state, counted from 0 to 21.
  EXPECT_EQ(ProgramState.ImportMenuPosition, choice->GetSelection());

  wxStaticBitmap* picture = nullptr;
  for (wxWindow* child : panel->GetChildren()) {
    if (auto* bitmap = dynamic_cast<wxStaticBitmap*>(child)) picture = bitmap;
  }
  ASSERT_NE(nullptr, picture);
  EXPECT_EQ(wxPoint(10, 180), picture->GetPosition());
  // A width above 10 tells a loaded picture from an empty or placeholder bitmap, without tying the
  // test to the picture's size.
  EXPECT_GT(picture->GetBitmap().GetWidth(), 10) << "DEFAULT.PNG is loaded";

  wxMenuBar* bar = StartWindow->GetMenuBar();
  ASSERT_NE(nullptr, bar);
  ASSERT_EQ(3u, bar->GetMenuCount());
  EXPECT_EQ("&File", bar->GetMenuLabel(0));
  EXPECT_EQ("&Settings", bar->GetMenuLabel(1));
  EXPECT_EQ("&Help", bar->GetMenuLabel(2));
  struct Item {
    int id;
    const char* label;
    const char* help;
  };
  const std::vector<Item> items = {
      {18436, "&New\tCtrl+N", "Enter data for a new KELVRIX file"},
      {18438, "&Open\tCtrl+O", ""},
      {18443, "&Open Recent File", ""},
      {18440, "&Import File...", "Import a data file"},
      {18441, "&Page Set&up...", ""},
      {18437, "E&xit\tCtrl+X", ""},
      {24567, "&Read archive RAVEZO...", ""},
      {24568, "&Save archive RAVEZO...", ""},
      {18439, "&KELVRIX Help Topics...\tCtrl+H", "Show Help Topics"},
      {24561, "&About KELVRIX...\tCtrl+A", "Show About dialog"},
  };
  for (const Item& item : items) {
    // The bar's FindItem searches its menus and their submenus, so the items are found without
    // saying which menu holds them.
    wxMenuItem* found = bar->FindItem(item.id);
    ASSERT_NE(nullptr, found) << item.id;
    // The label is compared with its mnemonic mark and, after the tab, its shortcut, so a change
    // to either key fails here.
    EXPECT_EQ(item.label, found->GetItemLabel()) << item.id;
    EXPECT_EQ(item.help, found->GetHelp()) << item.id;
  }
  EXPECT_TRUE(bar->FindItem(18443)->IsSubMenu());
  EXPECT_EQ(nullptr, bar->FindItem(18442)) << "no start-window item carries Page Margins";
}

TEST_F(DocumentCommandsTest, AMissingHelpBookIsReportedAndTheStartWindowStillOpens) {
  StartWindow->Destroy();
  // Destroying a top-level window only marks it for deletion; idle processing deletes it, so the
  // old start window is gone before a second one is created.
  wxTheApp->ProcessIdle();
  // The temporary folder holds no help book, which makes loading it fail while the rest of the
  // start goes on.
  std::strcpy(ProgramState.ProgramFolder, dir_.path().c_str());
  seam.ExpectMessage("Failed adding book html/kelvrix.hhp", "Error");
  CreateStartWindow();
  ASSERT_NE(nullptr, StartWindow);
  EXPECT_TRUE(StartWindow->IsShown());
  EXPECT_EQ(std::filesystem::path(dir_.path()), std::filesystem::current_path());
}

// The help book's pages show as HTML whatever type the desktop gives .htm.
TEST_F(DocumentCommandsTest, TheHelpControllerShowsTheBooksPagesAsHtml) {
  ASSERT_TRUE(StartWindow->DisplayHelpPage("index.htm"));
  wxHtmlHelpWindow* window = StartWindow->Help->GetHelpWindow();
  // The help window exists only once a page has been displayed, so it is fetched after
  // DisplayHelpPage.
  ASSERT_NE(nullptr, window);
  ASSERT_NE(nullptr, window->GetHtmlWindow());
  EXPECT_EQ("KELVRIX Help", window->GetHtmlWindow()->GetOpenedPageTitle());
  ASSERT_NE(nullptr, StartWindow->Help->GetFrame());
  EXPECT_EQ("KELVRIX Help: KELVRIX Help", StartWindow->Help->GetFrame()->GetTitle());
  // Closing the start window closes the help window with it.
  StartWindow->Close(true);
  // Deletion of closed windows waits for idle time; after it StartWindow must be null, not a
  // pointer to a destroyed window.
  wxTheApp->ProcessIdle();
  EXPECT_EQ(nullptr, StartWindow);
}

TEST_F(DocumentCommandsTest, HelpAboutSettingsAndMarginsReachTheirServices) {
  // Moves away from the program folder first, so that the check after the Help button shows the
  // command itself went back there.
  std::filesystem::current_path(dir_.path());
  seam.ExpectHelpPage("index.htm");
  Button(18460);
  EXPECT_EQ(std::filesystem::path(KX_SOURCE_DIR "/data"), std::filesystem::current_path())
      << "help pages are found from the program folder";
  seam.ExpectHelpPage("index.htm");
  Menu(StartWindow, 18439);

  seam.ExpectMessage("KELVRIX 1.0\nCrystal structures: import, transformation and diffraction patterns.",
                     "About KELVRIX");
  Menu(StartWindow, 24561);
  ASSERT_FALSE(seam.messages.empty());
  EXPECT_EQ(kx::MessageIcon::Information, seam.messages.back().icon);

  seam.ExpectDialog("STR_SETTINGSFILES", kx::kDialogCancel);
  // Both archive commands open the same dialog and are cancelled here, so no settings file is read
  // or written.
  Menu(StartWindow, 24567);
  seam.ExpectDialog("STR_SETTINGSFILES", kx::kDialogCancel);
  Menu(StartWindow, 24568);
  seam.ExpectMessage("Menu option out of range", "Message");
  // An id with no command behind it produces a message instead of being ignored.
  Menu(StartWindow, 24575);

  seam.ExpectDialog("STR_MACMARG", wxID_CANCEL);
  // No menu item of the start window has this id, yet the command is still handled when it is sent
  // directly.
  Menu(StartWindow, 18442);
  seam.ExpectDialog("PAGESETUP", 128);
  Menu(StartWindow, 18441);
}

TEST_F(DocumentCommandsTest, TheImportButtonAndMenuImportTheFormatChosen) {
  // Static because the readers are plain function pointers and their lambdas cannot capture a
  // local. It keeps its contents between runs, hence the clear.
  static std::vector<int> calls;
  calls.clear();
  // Puts a recording reader behind every code from 0 to 22, so a wrong lookup records a call
  // instead of starting a real import. Returning 0 reports that nothing was imported.
  for (int code = 0; code <= 22; ++code) SetImportReader(code, [](const char*) -> int32_t {
      calls.push_back(ProgramState.FormatCode);
      return 0;
    });
  // Readers report their code through the import type; a code of its own
  // per reader shows which one ran.
  SetImportReader(kCifCode, [](const char*) -> int32_t { calls.push_back(3); return 0; });
  SetImportReader(19, [](const char*) -> int32_t { calls.push_back(19); return 0; });

  StartWindow->Panel->ImportChoice->SetSelection(9);  // "ICSD - FINDIT", code 19
  Button(18459);
  EXPECT_EQ(9, ProgramState.ImportMenuPosition);
  ASSERT_EQ(1u, calls.size());
  // The position is translated before the reader is picked: list position 9 leads to code 19, and
  // a reader called with the raw position would not record 19.
  EXPECT_EQ(19, calls[0]);

  // The menu's chooser opens on the last position and imports its code.
  ProgramState.ImportMenuPosition = 3;
  seam.ExpectDialog("IMPLIST", wxID_OK);
  // The scripted OK changes no selection, so position 3 set above is imported, which is code 3.
  Menu(StartWindow, 18440);
  ASSERT_EQ(2u, calls.size());
  EXPECT_EQ(3, calls[1]);

  seam.ExpectDialog("IMPLIST", wxID_CANCEL);
  Menu(StartWindow, 18440);
  EXPECT_EQ(2u, calls.size());
  EXPECT_EQ(nullptr, MainWindow) << "a cancelled import shows no main window";
}

// ------------------------------------------------------------------------ New

TEST_F(DocumentCommandsTest, NewShowsTheUntitledOneAtomStructureAndHidesTheStartWindow) {
  // Starts from values New must replace: without them the later checks for CurrentSet 0 and a cell
  // length of 1.0 in record 1 would prove less.
  Structures[1].Cell[0] = 7.0;  // work on the transformed structure before
  ModelState.CurrentSet = 1;
  ExpectNewDialogs();
  Button(18457);
  seam.VerifyDone();

  MainFrame* frame = TheMainFrame();
  ASSERT_NE(nullptr, frame);
  // MainWindow is an untyped handle for code that does not know the window classes; it must refer
  // to the same frame as TheMainFrame.
  EXPECT_EQ(MainWindow, static_cast<kx::WindowHandle>(frame));
  EXPECT_EQ("KELVRIX [Untitled.kxo]", frame->GetTitle());
  EXPECT_EQ(StartWindow, frame->GetParent());
  EXPECT_TRUE(frame->IsShown());
  // Hiding the start window is left to event processing, so its state is read only after the
  // display has settled.
  Settle();
  EXPECT_FALSE(StartWindow->IsShown()) << "hidden while the main window exists";

  const StructureRecord& s = Structures[0];
  EXPECT_EQ(0, ModelState.CurrentSet);
  EXPECT_EQ(8, s.CrystalSystem);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(1.0, s.Cell[i]);
    // Cell angles are held in radians, so pi / 2 is 90 degrees. New gives a cube of edge 1 that is
    // marked non-periodic in all three directions.
    EXPECT_NEAR(3.1415927 / 2, s.Cell[3 + i], 1e-9);
    EXPECT_EQ(1, s.NonPeriodic[i]);
  }
  EXPECT_STREQ("P1", s.HMSymbol);
  EXPECT_STREQ("C1", s.PointGroupSchoenflies);
  EXPECT_STREQ("1", s.PointGroupHM);
  EXPECT_STREQ("P", s.LatticeLetter);
  EXPECT_EQ(1, s.LatticeCentring);
  EXPECT_EQ(1, s.CentreOption);
  EXPECT_EQ(1, s.SymmetryOption);
  EXPECT_EQ(1, s.LineCount);
  EXPECT_STREQ("X,Y,Z;", s.OperatorLines[0]);
  // Record 1 is a copy of record 0 as New made it.
  const StructureRecord& t = Structures[1];
  EXPECT_STREQ("P1", t.HMSymbol);
  EXPECT_EQ(8, t.CrystalSystem);
  EXPECT_EQ(1.0, t.Cell[0]);
  EXPECT_EQ(1, t.LineCount);
  EXPECT_STREQ("X,Y,Z;", t.OperatorLines[0]);
  EXPECT_EQ(1, t.SymmetryOption);
  EXPECT_STREQ("new silicon", ModelState.Title);
  EXPECT_EQ(1, ModelState.InputAtomCount);
  // The array is allocated with room for at least 40 atoms although only one is in use; the
  // capacity and the count are separate values.
  EXPECT_GE(ModelState.InputAtomCapacity, 40);
  EXPECT_EQ(-1, inat[0][0].OrtepType);
  EXPECT_STREQ("Si1", inat[0][0].Label);
  EXPECT_STREQ("Untitled.kxo", ProgramState.DataFileName);
  // A new structure counts as unmodified, so replacing it at once asks no save question.
  EXPECT_EQ(0, ProgramState.ModifiedFlag);

  const PanelView view = View();
  EXPECT_EQ("new silicon", view.title);
  EXPECT_EQ("Symmetry - Space group: P1", view.symmetry);
  ASSERT_FALSE(view.atoms.empty());
  EXPECT_NE(std::string::npos, view.atoms[0].find("Si1")) << view;

  // The start window comes back when the main window goes.
  frame->Close();
  // The main window is destroyed during event processing, and only then does the start window show
  // again.
  Settle();
  EXPECT_EQ(nullptr, MainWindow);
  EXPECT_TRUE(StartWindow->IsShown());
}

// A New after an opened file must not leave the opened file's path in place:
// a Save of the untitled structure would write over it.
TEST_F(DocumentCommandsTest, NewDoesNotSaveOverTheFileOpenedBefore) {
  const std::string opened = CopySample("quartz.cif");
  ExpectCifImport(opened);
  ImportStructureFile(kCifCode);
  ASSERT_NE(nullptr, TheMainFrame());
  // No question is scripted because quartz.kxo does not exist yet, so the first Save of the import
  // writes it at once.
  ASSERT_TRUE(SaveDataFile());
  const std::string saved = dir_.File("quartz.kxo");
  const std::string before = kxtest::ReadWholeFile(saved);

  ExpectNewDialogs();
  NewStructure();
  EXPECT_EQ("KELVRIX [Untitled.kxo]", TheMainFrame()->GetTitle());
  // The untitled file gets a full path in the folder of the file before it, but that path is only
  // a proposal: Save still asks for a name.
  EXPECT_EQ(dir_.File("Untitled.kxo"), std::string(ProgramState.DataFilePath));
  // Save of the untitled structure asks for its name first.
  seam.ExpectSaveFile(dir_.File("new.kxo"));
  ASSERT_TRUE(SaveDataFile());
  // Compares the contents, since a Save to the old path would leave the file present but changed.
  EXPECT_EQ(before, kxtest::ReadWholeFile(saved));
  EXPECT_TRUE(std::filesystem::exists(dir_.File("new.kxo")));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("Untitled.kxo")));
  EXPECT_EQ(dir_.File("new.kxo"), std::string(ProgramState.DataFilePath));
  EXPECT_EQ(0, ProgramState.DataFileNeverSaved);
}

// The data file an import is named after may be another structure's: the
// first Save asks before it replaces it; a file not there yet is written at
// once, and later Saves write without asking.
TEST_F(DocumentCommandsTest, TheFirstSaveOfAnImportAsksBeforeItReplacesAFile) {
  const std::string cif = CopySample("quartz.cif");
  const std::string kxo = dir_.Write("quartz.kxo", "another structure\n");
  ExpectCifImport(cif);
  ImportStructureFile(kCifCode);
  // A value of 2 marks a name taken from an import and not yet written. A successful Save sets it
  // to 0, and from then on Save does not ask.
  EXPECT_EQ(2, ProgramState.DataFileNeverSaved);

  seam.ExpectSaveFile("");  // the question of Save As, answered Cancel
  EXPECT_FALSE(SaveDataFile());
  seam.VerifyDone();
  ASSERT_FALSE(seam.fileRequests.empty());
  EXPECT_TRUE(seam.fileRequests.back().overwritePrompt);
  EXPECT_EQ("quartz.kxo", seam.fileRequests.back().defaultName);
  // The cancelled question must leave the other structure's file untouched, not emptied or partly
  // written.
  EXPECT_EQ("another structure\n", kxtest::ReadWholeFile(kxo));

  seam.ExpectSaveFile(kxo);  // replace it after all
  ASSERT_TRUE(SaveDataFile());
  seam.VerifyDone();
  // Finding the text at position 0 means the file begins with it, so the old contents were
  // replaced and not appended to.
  EXPECT_EQ(0u, kxtest::ReadWholeFile(kxo).find("KELVRIX\n"));
  EXPECT_EQ(0, ProgramState.DataFileNeverSaved);
  const std::size_t requests = seam.fileRequests.size();
  // The number of file requests was taken just before, so an unchanged count shows this Save
  // opened no dialog.
  ASSERT_TRUE(SaveDataFile());  // no question now
  EXPECT_EQ(requests, seam.fileRequests.size());
}

// New releases the old atoms only once it has room for the new ones: when
// there is none, the structure shown stays as it was.
TEST_F(DocumentCommandsTest, ANewThatGetsNoAtomArrayKeepsTheStructureShown) {
  const std::string cif = CopySample("quartz.cif");
  ExpectCifImport(cif);
  ImportStructureFile(kCifCode);
  // The import marked the data modified; clearing the mark keeps the save question out of this
  // test.
  ProgramState.ModifiedFlag = 0;
  const PanelView shown = View();
  // A full copy of the record, so the comparison afterwards covers fields the panel does not show.
  const StructureRecord record = Structures[0];

  seam.ExpectDialog("TITLEAXES", 1);
  seam.ExpectDialog("SYMMETRY", 1);
  seam.ExpectDialog("SPACEGROUP", 1);
  // Expected after the three dialogs: the array is requested only once they are answered, and the
  // first-atom dialog is not reached when that fails.
  seam.ExpectMessage("** Failure of malloc in malgen()", "Message");
  // Replaces the allocator of the atom arrays with one that gives null, to reach the out-of-memory
  // path without using up memory.
  kx::MalgenAllocator = [](std::size_t) -> void* { return nullptr; };
  NewStructure();
  // The hook is global, so malloc is put back before anything else needs an atom array.
  kx::MalgenAllocator = &std::malloc;

  EXPECT_EQ(0, std::memcmp(&record, &Structures[0], sizeof record));
  EXPECT_EQ(2, ModelState.InputAtomCount);
  ASSERT_NE(nullptr, inat[0]);
  // Reading the second atom shows that the old array is still allocated and filled, not just that
  // the pointer is set.
  EXPECT_STREQ("O1", inat[0][1].Label);
  EXPECT_STREQ("quartz.kxo", ProgramState.DataFileName);
  EXPECT_EQ(shown, View());
}

// --------------------------------------------------------------------- Import

TEST_F(DocumentCommandsTest, ImportOfACifNamesTheDataFileAfterItAndShowsTheStructure) {
  const std::string cif = CopySample("quartz.cif");
  // Leftovers of work on record 1: the import must go into record 0 and make it the current one.
  Structures[1].Cell[0] = 7.0;
  ModelState.CurrentSet = 1;  // after work on the transformed structure
  StartWindow->Panel->ImportChoice->SetSelection(3);  // "CIF"
  ExpectCifImport(cif);
  Button(18459);
  seam.VerifyDone();

  const std::string data = dir_.File("quartz.kxo");
  EXPECT_EQ(data, std::string(ProgramState.DataFilePath));
  EXPECT_STREQ("quartz.kxo", ProgramState.DataFileName);
  // The dialog path is a slash followed by the folder, and the folder already begins with one, so
  // the result starts with two slashes.
  EXPECT_EQ("/" + dir_.path(), ProgramState.DialogPath);
  // The imported structure exists only in memory under its new name, so it counts as unsaved.
  EXPECT_EQ(1, ProgramState.ModifiedFlag);
  ASSERT_EQ(1u, ProgramGui.FileHistory.GetCount());
  // The history lists the data file, not the CIF file it came from, even though the data file has
  // not been written yet.
  EXPECT_EQ(data, ProgramGui.FileHistory.GetHistoryFile(0).ToStdString());
  EXPECT_FALSE(std::filesystem::exists(data)) << "nothing is saved before the user says so";

  EXPECT_EQ(0, ModelState.CurrentSet);
  EXPECT_STREQ("P 32 2 1", Structures[0].HMSymbol);
  EXPECT_EQ(2, ModelState.InputAtomCount);

  MainFrame* frame = TheMainFrame();
  ASSERT_NE(nullptr, frame);
  Settle();
  EXPECT_NE(std::string::npos, frame->GetTitle().ToStdString().find("KELVRIX [quartz.kxo]"))
      << frame->GetTitle();
  EXPECT_FALSE(StartWindow->IsShown());
  const PanelView view = View();
  EXPECT_EQ("File: " + data, view.file);
  EXPECT_EQ("Symmetry - Custom: P 32 2 1", view.symmetry) << "the file's operators are kept";
  ASSERT_EQ(6u, view.cell.size());
  EXPECT_NEAR(4.916, std::stod(view.cell[0]), 1e-9) << view;
  EXPECT_NEAR(4.916, std::stod(view.cell[1]), 1e-9);
  EXPECT_NEAR(5.4054, std::stod(view.cell[2]), 1e-9);
  // Angles are shown in degrees but held in radians, so the tolerance is wider than for the
  // lengths to leave room for the conversion.
  EXPECT_NEAR(90.0, std::stod(view.cell[3]), 1e-4);
  EXPECT_NEAR(120.0, std::stod(view.cell[5]), 1e-4);
  ASSERT_GE(view.atoms.size(), 2u);
  EXPECT_NE(std::string::npos, view.atoms[0].find("Si1")) << view;
  EXPECT_NE(std::string::npos, view.atoms[1].find("O1")) << view;
}

TEST_F(DocumentCommandsTest, TheImportedDataFileIsNamedFromTheImportPath) {
  struct Case {
    const char* importPath;
    const char* dataPath;
    const char* name;
    const char* dialogPath;
  };
  // Only a dot after the last slash starts an extension, so "/my.dir/quartz" becomes
  // "/my.dir/quartz.kxo" and not "/my.kxo". In a path with colons and no slash the name keeps the
  // whole text, while the dialog path turns the folders into "/C/Data".
  const std::vector<Case> cases = {
      {"/data/quartz.cif", "/data/quartz.kxo", "quartz.kxo", "//data"},
      {"/data/quartz", "/data/quartz.kxo", "quartz.kxo", "//data"},
      {"/my.dir/quartz", "/my.dir/quartz.kxo", "quartz.kxo", "//my.dir"},
      {"C:Data:quartz.CIF", "C:Data:quartz.kxo", "C:Data:quartz.kxo", "/C/Data"},
  };
  // Static so that the captureless reader below can use it; each case sets it before importing.
  static std::string importPath;
  // Does what the caller needs of a successful reader: it stores the path of the file read and
  // returns 1. No file is opened, so the paths need not exist.
  SetImportReader(kCifCode, [](const char*) -> int32_t {
    std::strcpy(ProgramState.DataSets.ImportPath, importPath.c_str());
    return 1;
  });
  for (const Case& c : cases) {
    importPath = c.importPath;
    // The case before left the data modified and a main window open, which together would bring up
    // the save question. Clearing the flag also makes the later check for 1 meaningful.
    ProgramState.ModifiedFlag = 0;
    ImportStructureFile(kCifCode);
    EXPECT_STREQ(c.dataPath, ProgramState.DataFilePath) << c.importPath;
    EXPECT_STREQ(c.name, ProgramState.DataFileName) << c.importPath;
    EXPECT_EQ(c.dialogPath, ProgramState.DialogPath) << c.importPath;
    EXPECT_EQ(1, ProgramState.ModifiedFlag);
    // The newest entry stands first, so index 0 is the file of this case.
    EXPECT_EQ(c.dataPath, ProgramGui.FileHistory.GetHistoryFile(0).ToStdString());
  }
}

// The structure shown is the user's: an import that is cancelled or fails
// gives it back instead of leaving it cleared under the main window.
TEST_F(DocumentCommandsTest, ACancelledImportLeavesTheStructureShown) {
  const std::string cif = CopySample("quartz.cif");
  ExpectCifImport(cif);
  ImportStructureFile(kCifCode);
  // Saving clears the modified mark, so the two imports below go straight to their own dialogs.
  ASSERT_TRUE(SaveDataFile());
  const PanelView shown = View();
  const StructureRecord record = Structures[0];

  // The import is given up at two different points, before and after the options are accepted, and
  // both must give back the same structure.
  seam.ExpectDialog("IMPGEN", 0);  // the options dialog cancelled
  ImportStructureFile(kCifCode);
  seam.ExpectDialog("IMPGEN", 1);
  seam.ExpectOpenFile("");  // the file dialog cancelled
  ImportStructureFile(kCifCode);

  EXPECT_EQ(0, std::memcmp(&record, &Structures[0], sizeof record));
  EXPECT_EQ(2, ModelState.InputAtomCount);
  // The atoms live in a separate array, so the comparison of the record does not cover them.
  EXPECT_STREQ("Si1", inat[0][0].Label);
  EXPECT_EQ(dir_.File("quartz.kxo"), std::string(ProgramState.DataFilePath));
  EXPECT_EQ(0, ProgramState.ModifiedFlag);
  EXPECT_EQ(shown, View());
  EXPECT_EQ(1u, ProgramGui.FileHistory.GetCount());
}

// ------------------------------------------------------------- Save and Open

TEST_F(DocumentCommandsTest, SaveWritesADataFileThatOpenReadsBackToTheSamePanel) {
  const std::string cif = CopySample("quartz.cif");
  ExpectCifImport(cif);
  ImportStructureFile(kCifCode);
  auto* title = dynamic_cast<wxTextCtrl*>(TheMainFrame()->FindWindow(kTitleFieldId));
  ASSERT_NE(nullptr, title);
  // Changes only the text control; Save has to fetch the title from there, since nothing else
  // carries it into the model.
  title->SetValue("alpha-quartz, Levien 1980");
  ASSERT_TRUE(SaveDataFile());
  EXPECT_EQ(0, ProgramState.ModifiedFlag);
  // Fills the controls from the model again, so the title in the view below proves that the edit
  // reached the model.
  RefreshMainPanel();
  const PanelView saved = View();
  EXPECT_EQ("alpha-quartz, Levien 1980", saved.title);

  // Something else in between, then the saved file again.
  ExpectNewDialogs();
  NewStructure();
  // Makes sure the panel really shows something else, or the later equality would hold without
  // Open doing anything.
  ASSERT_NE(saved, View());
  // Lets Open go ahead without a save question; only the file dialog is scripted.
  ProgramState.ModifiedFlag = 0;

  const std::string data = dir_.File("quartz.kxo");
  seam.ExpectOpenFile(data);
  Button(18458);
  seam.VerifyDone();
  EXPECT_EQ(saved, View());
  EXPECT_STREQ("quartz.kxo", ProgramState.DataFileName);
  EXPECT_EQ(0, ProgramState.ModifiedFlag);
  EXPECT_EQ(data, ProgramGui.FileHistory.GetHistoryFile(0).ToStdString());
  EXPECT_NE(std::string::npos, TheMainFrame()->GetTitle().ToStdString().find("KELVRIX [quartz.kxo]"));
}

TEST_F(DocumentCommandsTest, OpenRecentReadsItsEntryAndMarksTheDataModified) {
  const std::string cif = CopySample("quartz.cif");
  ExpectCifImport(cif);
  ImportStructureFile(kCifCode);
  ASSERT_TRUE(SaveDataFile());
  const PanelView saved = View();
  const std::string data = dir_.File("quartz.kxo");

  ExpectNewDialogs();
  NewStructure();
  ProgramState.ModifiedFlag = 0;
  // A folder unrelated to the entry, so the check after the command shows that the path was taken
  // from the file opened.
  ProgramState.DialogPath = "/elsewhere";
  ASSERT_EQ(data, ProgramGui.FileHistory.GetHistoryFile(0).ToStdString());
  // This id stands for entry 0 of the history, the quartz file according to the check just above.
  Menu(StartWindow, 5051);
  EXPECT_EQ(saved, View());
  EXPECT_EQ(data, std::string(ProgramState.DataFilePath));
  EXPECT_STREQ("quartz.kxo", ProgramState.DataFileName);
  // Open Recent stores the plain folder here, without the extra leading slash that an import adds.
  EXPECT_EQ(dir_.path(), ProgramState.DialogPath);
  EXPECT_EQ(dir_.path(), std::string(ProgramState.DataFolder));
  // Unlike Open, which leaves the flag at 0, this command sets it, so the next command that
  // replaces the structure will ask.
  EXPECT_EQ(1, ProgramState.ModifiedFlag);

  // An entry whose file is gone: the reader says so, nothing else changes and
  // the entry stays.
  std::filesystem::remove(data);
  ProgramState.ModifiedFlag = 0;
  seam.ExpectMessage("File open failed", "Message");
  // Calls the command directly with the entry's index, counted from 0. The failed read must leave
  // both the panel and the flag as they were.
  OpenRecentFile(0);
  EXPECT_EQ(saved, View());
  EXPECT_EQ(0, ProgramState.ModifiedFlag);
  EXPECT_EQ(1u, ProgramGui.FileHistory.GetCount());

  // The history has one entry, so index 5 is outside it. No message is scripted, which means the
  // call must return silently.
  OpenRecentFile(5);  // no such entry
}

// --------------------------------------------------------- the save questions

TEST_F(DocumentCommandsTest, TheSaveQuestionComesBeforeEachCommandThatReplacesTheStructure) {
  const std::string cif = CopySample("quartz.cif");
  ExpectCifImport(cif);
  ImportStructureFile(kCifCode);
  ASSERT_NE(nullptr, TheMainFrame());
  // Goes to the front of the history and names a file that does not exist, so Open Recent shows it
  // went on by its failure message while leaving the structure in place.
  ProgramGui.FileHistory.AddFileToHistory(dir_.File("gone.kxo"));

  // Each command, what shows that it went on after the question, and how
  // it is run.
  struct Command {
    const char* name;
    std::function<void()> expectGoOn;
    std::function<void()> run;
  };
  // Apart from New, the commands are made to stop right after the question, by a cancelled dialog
  // or a missing file, so the same structure can serve the next case.
  const std::vector<Command> commands = {
      {"New", [this] { ExpectNewDialogs(); }, [] { Button(18457); }},
      {"Open", [this] { seam.ExpectOpenFile(""); }, [] { Button(18458); }},
      {"Import", [this] { seam.ExpectDialog("IMPGEN", 0); },
       [] { ImportStructureFile(kCifCode); }},
      {"Open Recent", [this] { seam.ExpectMessage("File open failed", "Message"); },
       [] { Menu(StartWindow, 5051); }},
  };
  enum class Save { None, Written, Fails };
  struct Case {
    bool modified;
    kx::Answer answer;
    Save save;
    bool goesOn;
  };
  // Walks through the answers: unmodified data asks nothing, Cancel stops, No goes on without
  // writing, and Yes goes on only if the file was written.
  const std::vector<Case> cases = {
      {false, kx::Answer::Yes, Save::None, true},          // nothing to ask
      {true, kx::Answer::Cancel, Save::None, false},
      {true, kx::Answer::No, Save::None, true},
      {true, kx::Answer::Yes, Save::Written, true},
      {true, kx::Answer::Yes, Save::Fails, false},         // a failed save stops
  };
  int n = 0;
  for (const Command& command : commands) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(command.name) + " case " + std::to_string(n));
      // A path in a folder that does not exist makes the write fail. The other cases get a fresh
      // name each, four for each command from case0.kxo to case15.kxo, so a file that exists can
      // only come from the case that just ran.
      const std::string path = c.save == Save::Fails ? dir_.File("no folder/x.kxo")
                                                     : dir_.File("case" + std::to_string(n++) + ".kxo");
      std::strcpy(ProgramState.DataFilePath, path.c_str());
      std::strcpy(ProgramState.DataFileName, "quartz.kxo");
      // With 0 a Yes writes straight to the path; any request for a name would be an unscripted
      // dialog.
      ProgramState.DataFileNeverSaved = 0;  // a named file, as after an Open
      ProgramState.ModifiedFlag = c.modified ? 1 : 0;
      // The expectations are queued in the order they must occur: the question, then the failed
      // write, then the command's own dialog.
      if (c.modified) {
        seam.ExpectQuestion("quartz.kxo", "Save changes to file:", kx::MessageStyle::YesNoCancel,
                            c.answer);
      }
      if (c.save == Save::Fails) seam.ExpectMessage("File open for write failed", "Message");
      if (c.goesOn) command.expectGoOn();
      command.run();
      seam.VerifyDone();
      // Drops the recorded calls, so the next case is checked on its own.
      seam.Clear();
      EXPECT_EQ(c.save == Save::Written, std::filesystem::exists(path));
      if (!c.goesOn) {
        EXPECT_EQ(c.modified ? 1 : 0, ProgramState.ModifiedFlag) << "nothing was dropped";
        // A stopped command must not have put another file's path in place of the current one, or
        // a later Save would write there.
        EXPECT_EQ(path, std::string(ProgramState.DataFilePath));
      }
      // The save question depends on an open main window, so losing it here would make the
      // following cases pass or fail for the wrong reason.
      ASSERT_NE(nullptr, TheMainFrame());
    }
  }
}

TEST_F(DocumentCommandsTest, NoQuestionWithoutAMainWindow) {
  // The data counts as modified, but no structure is on show; only the file dialog is scripted, so
  // a question would be unexpected.
  ProgramState.ModifiedFlag = 1;
  seam.ExpectOpenFile("");
  OpenStructureFile();
}

// ------------------------------------------------------------ closing windows

TEST_F(DocumentCommandsTest, QuittingAsksNoSaveQuestionAndKeepsTheStartWindowsPlace) {
  const std::string cif = CopySample("quartz.cif");
  ExpectCifImport(cif);
  ImportStructureFile(kCifCode);
  ASSERT_EQ(1, ProgramState.ModifiedFlag);
  StartWindow->Move(30, 40);
  // Sets the client area, without frame and title bar; 520 and 410 are the values expected in the
  // stored rectangle.
  StartWindow->SetClientSize(520, 410);
  Button(18456);  // Quit
  // Null straight after the button, before idle processing. The main window, being its child, is
  // checked only after idle time.
  EXPECT_EQ(nullptr, StartWindow);
  // Entries 0 and 1 hold the window's position and 2 and 3 its client size, read while the window
  // still existed.
  EXPECT_EQ(30, ProgramState.StartWindowRect[0]);
  EXPECT_EQ(40, ProgramState.StartWindowRect[1]);
  EXPECT_EQ(520, ProgramState.StartWindowRect[2]);
  EXPECT_EQ(410, ProgramState.StartWindowRect[3]);
  EXPECT_EQ(0, ProgramState.StartWindowRect[4]);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(nullptr, MainWindow) << "the main window goes with the start window";
  // The data was modified when Quit was pressed; it is dropped without being written.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("quartz.kxo")));
}

// Text windows go with the window that owns them; their edits are offered
// for saving before that happens, not lost with the window.
TEST_F(DocumentCommandsTest, ClosingTheMainOrStartWindowAsksAboutEditedTextWindowsFirst) {
  const std::string cif = CopySample("quartz.cif");
  ExpectCifImport(cif);
  ImportStructureFile(kCifCode);
  // Leaves the text window's edits as the only unsaved work, so just one question is scripted.
  ProgramState.ModifiedFlag = 0;

  const std::string listing = dir_.Write("TRANSF.KXD", "listing\n");
  // Both the rectangle and the flag are handed to the text window by address, so they must outlive
  // it; closing the window sets the flag to false.
  int32_t geometry[5] = {0, 0, 500, 400, 0};
  bool open = false;
  auto* text = new TextFrame(geometry, &open, listing, TheMainFrame(), wxID_ANY, "KELVRIX - Transformed Data");
  text->Text()->AppendText("note\n");
  // Sets the modified mark explicitly, so the test does not depend on whether AppendText does so.
  text->Text()->MarkDirty();
  // Text windows ask with Yes and No only; unlike the question about a structure, this one offers
  // no Cancel.
  seam.ExpectQuestion(listing, "Save changes to file:", kx::MessageStyle::YesNo, kx::Answer::Yes);
  TheMainFrame()->Close();
  Settle();
  EXPECT_FALSE(open);
  EXPECT_EQ(nullptr, MainWindow);
  // The answer Yes must write the edited text before the window and its contents are destroyed.
  EXPECT_EQ("listing\nnote\n", kxtest::ReadWholeFile(listing));

  bool finderOpen = false;
  // Owned by the start window this time, since the main window is gone; it opens the same file,
  // which now includes the first note.
  auto* finder = new TextFrame(ProgramState.TextWindowRect, &finderOpen, listing, StartWindow, wxID_ANY,
                               "KELVRIX Text File: TRANSF.KXD");
  finder->Text()->AppendText("more\n");
  finder->Text()->MarkDirty();
  seam.ExpectQuestion(listing, "Save changes to file:", kx::MessageStyle::YesNo, kx::Answer::Yes);
  StartWindow->Close(true);
  // Checked without settling first: the question and the saving belong to Close itself, before the
  // windows are deleted.
  EXPECT_FALSE(finderOpen);
  EXPECT_EQ("listing\nnote\nmore\n", kxtest::ReadWholeFile(listing));
  // Finishes the pending deletions while the test's local flags still exist.
  wxTheApp->ProcessIdle();
}

}  // namespace
