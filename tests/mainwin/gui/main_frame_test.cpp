// The main window on a (virtual) display: its menus, the Window menu and its
// register of result windows, the panel's fields and the start window.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <filesystem>

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/factory_defaults.h"
#include "app/gui/document_commands.h"
#include "app/gui/init_frame.h"
#include "formats/data_file.h"
#include "app/base/gui/program_gui_state.h"
#include "app/base/program_state.h"
#include "app/base/window_handles.h"
#include "mainwin/gui/main_frame.h"
#include "mainwin/gui/main_panel.h"
#include "model/structure.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/shell_windows.h"

namespace {

// The same shortened value of pi goes into ProgramState in SetUp, so angles stored here and angles
// converted by the panel use one factor. A finer pi on one side would differ by more than
// EXPECT_DOUBLE_EQ tolerates.
constexpr double kDegToRad = 3.1415927 / 180.0;

// Each test starts with the start window shown and no main window. Tests fill the model and
// program state first and then call Open, because the panel reads them while the frame is being
// built.
class MainFrameTest : public kxtest::DialogTest {
 protected:
  // The program state is filled before any window exists. The working folder is remembered before
  // the start window is built, so that TearDown can put it back whatever the test or the windows
  // did to it.
  void SetUp() override {
    DialogTest::SetUp();
    ResetProgramGuiState();
    ProgramState.MathConstants.DegToRad = kDegToRad;
    ProgramState.ControlSize[1][0] = -1;
    ProgramState.ControlSize[1][1] = 20;
    ProgramState.ControlHeight = 20;
    ProgramState.DialogBorder = 2;
    // The name is what the save question shows, while the path is what the panel's file line shows
    // and where Save writes. They are separate buffers, so a test that changes one and not the
    // other sees the old value in the other place.
    std::strcpy(ProgramState.DataFileName, "Untitled.kxo");
    std::strcpy(ProgramState.DataFilePath, "/data/Untitled.kxo");
    // The start window finds its help book and picture in the program folder.
    oldFolder_ = std::filesystem::current_path();
    std::strcpy(ProgramState.ProgramFolder, KX_SOURCE_DIR "/data");
    SetProductIdentity();
    // The toolkit owns this window once it is created, so no test deletes it. The pointer becomes
    // null when the window is destroyed, which the tests on quitting and closing rely on.
    StartWindow = new InitFrame(nullptr, "KELVRIX", wxPoint(0, 0), wxSize(300, 200));
    StartWindow->Show();
    Settle();
  }

  static void Settle() { kxtest::SettleDisplay(); }

  // The windows go first, because an open main frame has its recent-files menu registered with the
  // file history in ProgramGui, which is part of the state being reset next. The base class is
  // torn down last, mirroring SetUp.
  void TearDown() override {
    kxtest::DestroyShellWindows();
    ResetProgramGuiState();
    std::filesystem::current_path(oldFolder_);
    DialogTest::TearDown();
  }

  std::filesystem::path oldFolder_;

  // Two atoms of silicon in a cubic cell with space group symmetry.
  void MakeSilicon() {
    // Structure 0 alone is filled. The function may be called again in the middle of a test to
    // undo edits to the model, but the panel keeps its old text until RefreshMainPanel runs.
    StructureRecord& s = Structures[0];
    std::strcpy(s.HMSymbol, "F d -3 m");
    s.SymmetryOption = 1;
    s.Cell[0] = s.Cell[1] = s.Cell[2] = 5.4309;
    // Angles are held in radians in elements 3 to 5, whereas the lengths in 0 to 2 are kept as
    // they are shown. The panel turns 90 * kDegToRad back into "90".
    s.Cell[3] = s.Cell[4] = s.Cell[5] = 90.0 * kDegToRad;
    std::strcpy(ModelState.Title, "Silicon & friends");
    // The array of an earlier call is released before it is replaced. On a first call the pointer
    // may be null, which free accepts.
    std::free(inat[0]);
    // The zero fill matters: the first atom is never given a vector, so its VectorFlag stays 0 and
    // the panel reads "No vector" for it. Capacity is 20 while the count is 2, so the remaining
    // entries are spare room.
    inat[0] = static_cast<InputAtom*>(std::calloc(20, sizeof(InputAtom)));
    ModelState.InputAtomCapacity = 20;
    ModelState.InputAtomCount = 2;
    const char* labels[2] = {"Si1", "Si2"};
    for (int i = 0; i < 2; ++i) {
      InputAtom& a = inat[0][i];
      std::strcpy(a.Label, labels[i]);
      a.TypeNumber = 14;
      // The first atom gets 0.125 * 1 = 0.125 and the second 0.125 * 3 = 0.375 on all three axes,
      // which the list shows as 0.12500 and 0.37500.
      a.Position[0] = a.Position[1] = a.Position[2] = 0.125 * (2 * i + 1);
      a.OrtepType = 6;
      a.IsoValue = 0.5 + i;
      a.OccupantCount = 1;
      a.Occupants[0].Occupancy = 1.0;
    }
    // Just the second atom carries a vector, and the B values differ too (0.5 and 1.5), so a
    // readout that belongs to the wrong atom can be told apart.
    inat[0][1].VectorFlag = 1;
    inat[0][1].Vector[2] = 1.5;
    inat[0][1].VectorLength = 1.5;
  }

  // The frame is a child of the start window and is destroyed by the toolkit, so callers must not
  // delete it. The pointer is stale once the frame has closed and idle processing has run. Nothing
  // is settled here; tests that depend on the display do that themselves.
  MainFrame* Open(const char* title = "KELVRIX [Untitled.kxo]") {
    auto* frame = new MainFrame(StartWindow, title, wxPoint(10, 20), wxSize(840, 640));
    frame->Show();
    return frame;
  }

  // A control that isn't found reads as an empty string instead of a null access. GetLabelText
  // drops the ampersands that mark mnemonics, so expectations are written as the text appears on
  // screen.
  static wxString Line(wxWindow* window, int id) {
    auto* text = kxtest::Control<wxStaticText>(*window, id);
    return text ? text->GetLabelText() : wxString();
  }
};

TEST_F(MainFrameTest, OpensTitledAndHidesTheStartWindowUntilItGoes) {
  MainFrame* frame = Open();
  Settle();
  EXPECT_EQ("KELVRIX [Untitled.kxo]", frame->GetTitle());
  EXPECT_EQ(static_cast<kx::WindowHandle>(frame), MainWindow);
  EXPECT_EQ(frame, TheMainFrame());
  EXPECT_FALSE(StartWindow->IsShown());
  EXPECT_EQ(StartWindow, frame->GetParent());
  ASSERT_NE(nullptr, frame->panel);
  EXPECT_EQ("Kelvrix Main", frame->panel->GetName());
  for (int k = 0; k < kResultWindowSlots; ++k) {
    EXPECT_EQ(0, frame->ChildOpenFlags[k]);
    EXPECT_EQ(nullptr, frame->ChildWindows[k]);
  }

  // The close box asks nothing even with unsaved changes, keeps the
  // geometry and brings back the start window.
  ProgramState.ModifiedFlag = 1;
  // A marker for the fifth element: closing stores x, y, width and height in elements 0 to 3, and
  // the 7 has to survive.
  ProgramState.MainWindowRect[4] = 7;
  // Position and size are read before the close, since the frame can't be asked afterwards. The
  // stored size is the client area, not the outer frame with its decorations.
  const wxPoint position = frame->GetPosition();
  const wxSize size = frame->GetClientSize();
  // Close(false) lets the handler refuse, so a true result shows that it did not. The toolkit
  // deletes a top-level window later, when idle, which is why the display is settled before
  // MainWindow is expected to be null.
  EXPECT_TRUE(frame->Close(false));
  Settle();
  EXPECT_EQ(nullptr, MainWindow);
  EXPECT_TRUE(StartWindow->IsShown());
  EXPECT_EQ(position.x, ProgramState.MainWindowRect[0]);
  EXPECT_EQ(position.y, ProgramState.MainWindowRect[1]);
  EXPECT_EQ(size.x, ProgramState.MainWindowRect[2]);
  EXPECT_EQ(size.y, ProgramState.MainWindowRect[3]);
  EXPECT_EQ(7, ProgramState.MainWindowRect[4]);
  EXPECT_EQ(1, ProgramState.ModifiedFlag);
}

TEST_F(MainFrameTest, SmallSavedSizeStillShowsTheWholePanel) {
  auto* frame = new MainFrame(StartWindow, "KELVRIX [Untitled.kxo]", wxPoint(0, 0),
                              wxSize(400, 300));
  const wxSize client = frame->GetClientSize();
  const wxSize needed = frame->panel->GetBestSize();
  EXPECT_GE(client.x, needed.x);
  EXPECT_GE(client.y, needed.y);
  // Guards the test's own premise: if the panel fitted into 400 pixels, the two checks above would
  // pass without the frame having grown.
  EXPECT_GT(needed.x, 400);
}

// The widths are measured in the toolkit's fonts: a cell value of ten
// characters and the symmetry line of a long symbol show whole.
TEST_F(MainFrameTest, CellFieldsAndTheSymmetryLineShowTheirWholeText) {
  MakeSilicon();
  Structures[0].Cell[5] = 120 * DegToRadFactor();
  std::strcpy(Structures[0].HMSymbol, "P 42/n 21/c 2/m :2");
  MainFrame* frame = Open();
  MainPanel* panel = frame->panel;
  for (int k = 0; k < 6; ++k) {
    auto* field = kxtest::Control<wxTextCtrl>(*panel, kCellFieldId + k);
    ASSERT_NE(nullptr, field);
    // ChangeValue sets the text without sending a text event, so measuring the field does not
    // count as an edit by the user. Both sample values have ten characters but may differ in
    // width, so each is measured.
    field->ChangeValue("-12.345678");
    EXPECT_GE(field->GetClientSize().x, field->GetTextExtent("-12.345678").x) << k;
    EXPECT_GE(field->GetClientSize().x, field->GetTextExtent("120.000000").x) << k;
  }
  auto* line = kxtest::Control<wxStaticText>(*panel, kSymmetryLineId);
  ASSERT_NE(nullptr, line);
  EXPECT_EQ("Symmetry - Space group: P 42/n 21/c 2/m :2", line->GetLabel());
  EXPECT_GE(line->GetSize().x, line->GetTextExtent(line->GetLabel()).x);
  // This text is never put into the line. The check shows that the width is reserved for a long
  // custom symbol and not just fitted to the label shown now.
  EXPECT_GE(line->GetSize().x,
            line->GetTextExtent("Symmetry - Custom: P 63/m 2/m 2/c (a-b,a+b,c)").x);
}

TEST_F(MainFrameTest, GoesWithTheStartWindow) {
  Open();
  // Close(true) can't be refused. Both windows are deleted in the idle step that follows, the main
  // frame as a child of the start window, and each clears its global pointer.
  StartWindow->Close(true);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(nullptr, StartWindow);
  EXPECT_EQ(nullptr, MainWindow);
}

// One row describes one entry: the menu it belongs to, its zero-based position, and what it must
// carry. A null label means a separator, and then the id and help text are not looked at.
struct MenuItemCase {
  const char* menu;
  int position;
  int id;
  const char* label;
  const char* help;
};

// Rows of other menus are skipped, so one table serves all calls. The rows used are counted and
// compared with the menu's size, so an added entry fails as surely as a lost one: Settings has two
// rows, and a third item there would be reported at the end.
void ExpectItems(wxMenu* menu, const char* menuTitle, const MenuItemCase* cases, size_t count) {
  ASSERT_NE(nullptr, menu);
  size_t seen = 0;
  for (size_t k = 0; k < count; ++k) {
    const MenuItemCase& c = cases[k];
    if (std::string(c.menu) != menuTitle) continue;
    ++seen;
    // The position is checked first because the entry fetched below is used without a null test. A
    // failed ASSERT leaves this helper only, and the calling test goes on with its next menu.
    ASSERT_LT(static_cast<size_t>(c.position), menu->GetMenuItemCount()) << c.label;
    wxMenuItem* item = menu->FindItemByPosition(c.position);
    if (!c.label) {
      EXPECT_TRUE(item->IsSeparator()) << menuTitle << " " << c.position;
      continue;
    }
    EXPECT_EQ(c.id, item->GetId()) << c.label;
    // GetItemLabel returns the raw label with its ampersand, tab and shortcut, so a changed
    // shortcut such as "Ctrl+N" fails here as well.
    EXPECT_EQ(c.label, item->GetItemLabel()) << menuTitle << " " << c.position;
    EXPECT_EQ(c.help, item->GetHelp()) << c.label;
  }
  EXPECT_EQ(seen, menu->GetMenuItemCount()) << menuTitle;
}

TEST_F(MainFrameTest, MenuBarCarriesEveryItemWithItsId) {
  MainFrame* frame = Open();
  wxMenuBar* bar = frame->GetMenuBar();
  ASSERT_EQ(frame->menuBar, bar);
  const char* titles[] = {"&File", "&Input", "&Diffraction", "&Settings", "&Window", "&Help"};
  ASSERT_EQ(6u, bar->GetMenuCount());
  for (int k = 0; k < 6; ++k) EXPECT_EQ(titles[k], bar->GetMenuLabel(k)) << k;

  // Ids can't be worked out from positions. In the Export menu DBWS comes before LHPM although
  // their ids are 18874 and 18873, and in the Window menu 18810 stands at position 2. A new or
  // moved entry needs its row, and the positions of the rows after it, changed by hand.
  const MenuItemCase cases[] = {
      {"File", 0, 18814, "&New\tCtrl+N", "Enter data for a new KELVRIX file"},
      {"File", 1, 18822, "&Open\tCtrl+O", ""},
      {"File", 2, 18815, "&Save\tCtrl+S", ""},
      {"File", 3, 18816, "&Save As", ""},
      {"File", 4, 18817, "&Close\tCtrl+X", ""},
      {"File", 5, 0, nullptr, nullptr},
      {"File", 6, 18852, "&Open Recent File", ""},
      {"File", 7, 0, nullptr, nullptr},
      {"File", 8, 18852, "&Import File...", ""},
      {"File", 9, 18868, "&Export File...", ""},
      {"File", 10, 0, nullptr, nullptr},
      {"File", 11, 18853, "&Page Set&up...", ""},
      {"File", 12, 0, nullptr, nullptr},
      {"File", 13, 18821, "Quit\tCtrl+Q", ""},
      {"Input", 0, 18818, "&Title/Axes...", ""},
      {"Input", 1, 18819, "&Symmetry...", ""},
      {"Input", 2, 18794, "&Transformed to Input...", ""},
      {"Input", 3, 18820, "&Bond Lengths and Angles...", ""},
      {"Diffraction", 0, 18865, "Font for Diffraction", ""},
      {"Diffraction", 1, 0, nullptr, nullptr},
      {"Diffraction", 2, 18866, "Powder Diffraction", ""},
      {"Diffraction", 3, 18867, "Precession Diffraction", ""},
      {"Settings", 0, 24567, "&Read archive RAVEZO...", ""},
      {"Settings", 1, 24568, "&Save archive RAVEZO...", ""},
      {"Window", 0, 18804, "&Main Window", ""},
      {"Window", 1, 18805, "&Transformed Data Text Window", ""},
      {"Window", 2, 18810, "&Powder Pattern Window - Old Atoms", ""},
      {"Window", 3, 18812, "&Precession Pattern Window - Old Atoms", ""},
      {"Window", 4, 18806, "&Powder Diffraction Text Window - Old Atoms", ""},
      {"Window", 5, 18808, "&Bonds and Angles Text Window - Old Atoms", ""},
      {"Window", 6, 18811, "&Powder Pattern Window - New Atoms", ""},
      {"Window", 7, 18813, "&Precession Pattern Window - New Atoms", ""},
      {"Window", 8, 18807, "&Powder Diffraction Text Window - New Atoms", ""},
      {"Window", 9, 18809, "&Bonds and Angles Text Window - New Atoms", ""},
      {"Help", 0, 18823, "&KELVRIX Help Topics...\tCtrl+H", "Show Help Topics"},
      {"Help", 1, 0, nullptr, nullptr},
      {"Help", 2, 24561, "&About KELVRIX...\tCtrl+A", "Show About dialog"},
      {"Import", 0, 18825, "Free-Form .INP", ""},
      {"Import", 1, 18826, "CCDC FDAT", ""},
      {"Import", 2, 18827, "SHELX .INS", ""},
      {"Import", 3, 18828, "CIF", ""},
      {"Import", 4, 18829, "DBWS", ""},
      {"Import", 5, 18830, "LHPM", ""},
      {"Import", 6, 18831, "ICSD - RETRIEVE", ""},
      {"Import", 7, 18832, "ICSD - CANSND", ""},
      {"Import", 8, 18833, "ICSD - Original", ""},
      {"Import", 9, 18843, "ICSD - FINDIT", ""},
      {"Import", 10, 18834, "ORTEP", ""},
      {"Import", 11, 18839, "XTLVIEW", ""},
      {"Import", 12, 18835, "RIETAN", ""},
      {"Import", 13, 18836, "GSAS", ""},
      {"Import", 14, 18837, "AM MINERAL", ""},
      {"Import", 15, 18838, "FULLPROF", ""},
      {"Import", 16, 18840, "PDB", ""},
      {"Import", 17, 18841, "QUILM", ""},
      {"Import", 18, 18845, "DORMEK .DMK", ""},
      {"Import", 19, 18846, "Kestovarnik", ""},
      {"Import", 20, 18847, "WIEN2K", ""},
      {"Export", 0, 18869, "Free-Form .INP", ""},
      {"Export", 1, 18877, "CCDC FDAT", ""},
      {"Export", 2, 18871, "SHELX .INS", ""},
      {"Export", 3, 18872, "CIF", ""},
      {"Export", 4, 18874, "DBWS", ""},
      {"Export", 5, 18873, "LHPM", ""},
      {"Export", 6, 18870, "ICSD - RETRIEVE", ""},
      {"Export", 7, 18876, "ICSD - CANSND", ""},
      {"Export", 8, 18878, "ICSD - Original", ""},
      {"Export", 9, 18879, "ORTEP", ""},
      {"Export", 10, 18880, "RIETAN", ""},
      {"Export", 11, 18875, "GSAS", ""},
      {"Export", 12, 18881, "FULLPROF", ""},
      {"Export", 13, 18882, "Kestovarnik", ""},
  };
  const size_t count = sizeof cases / sizeof cases[0];
  ExpectItems(bar->GetMenu(0), "File", cases, count);
  ExpectItems(bar->GetMenu(1), "Input", cases, count);
  ExpectItems(bar->GetMenu(2), "Diffraction", cases, count);
  ExpectItems(bar->GetMenu(3), "Settings", cases, count);
  ExpectItems(bar->GetMenu(4), "Window", cases, count);
  ExpectItems(bar->GetMenu(5), "Help", cases, count);
  ExpectItems(frame->importMenu, "Import", cases, count);
  ExpectItems(frame->exportMenu, "Export", cases, count);
  // The submenus are reached by position because the recent-files entry and the import entry share
  // the id 18852, so a lookup by id could not tell them apart.
  EXPECT_EQ(frame->importMenu, bar->GetMenu(0)->FindItemByPosition(8)->GetSubMenu());
  EXPECT_EQ(frame->exportMenu, bar->GetMenu(0)->FindItemByPosition(9)->GetSubMenu());
  EXPECT_EQ(frame->recentMenu, bar->GetMenu(0)->FindItemByPosition(6)->GetSubMenu());
}

TEST_F(MainFrameTest, OpenRecentShowsTheFileHistory) {
  ProgramGui.FileHistory.AddFileToHistory("/data/quartz.kxo");
  ProgramGui.FileHistory.AddFileToHistory("/data/corundum.kxo");
  // The number of menus is taken before the frame opens, so the test checks the change the frame
  // makes and not an absolute count. The two files are already in the history by then, so the
  // frame must fill its new menu from existing entries.
  const size_t menusBefore = ProgramGui.FileHistory.GetMenus().GetCount();
  MainFrame* frame = Open();
  EXPECT_EQ(menusBefore + 1, ProgramGui.FileHistory.GetMenus().GetCount());
  ASSERT_EQ(2u, frame->recentMenu->GetMenuItemCount());
  // The history numbers its entries from wxID_FILE1, which is 5051, and puts the newest file
  // first, so corundum stands above quartz.
  EXPECT_EQ(5051, frame->recentMenu->FindItemByPosition(0)->GetId());
  EXPECT_TRUE(frame->recentMenu->FindItemByPosition(0)->GetItemLabelText().Contains("corundum"));
  // A file added later shows in the open menu too.
  ProgramGui.FileHistory.AddFileToHistory("/data/albite.kxo");
  EXPECT_EQ(3u, frame->recentMenu->GetMenuItemCount());
  frame->Close(true);
  // The frame, and with it the removal of its menu from the history, is finished in idle
  // processing. Adding a file before that would still reach the old menu.
  wxTheApp->ProcessIdle();
  // Once the window is gone the history no longer refers to its menu.
  ProgramGui.FileHistory.AddFileToHistory("/data/rocksalt.kxo");
  EXPECT_EQ(menusBefore, ProgramGui.FileHistory.GetMenus().GetCount());
}

// Runs the update-UI handlers of a menu as the library does before showing
// it, from the window that owns the menu.
void UpdateMenu(wxMenu* menu, wxWindow* owner) { menu->UpdateUI(owner); }

TEST_F(MainFrameTest, WindowMenuEnablesTheOpenResultWindowsOnly) {
  MainFrame* frame = Open();
  UpdateMenu(frame->windowMenu, frame);
  EXPECT_TRUE(frame->windowMenu->IsEnabled(18804));
  for (int id = 18805; id <= 18813; ++id) EXPECT_FALSE(frame->windowMenu->IsEnabled(id)) << id;

  // The powder pattern window of the transformed structure (slot 6, 18811).
  auto* pattern = new wxFrame(frame, wxID_ANY, "pattern");
  // The slot constant names the pattern window of the old atoms, and one more gives that of the
  // new atoms: 5 + 1 = 6. The window is registered by both a pointer and an open flag.
  frame->ChildWindows[kPowderPatternSlot + 1] = pattern;
  frame->ChildOpenFlags[kPowderPatternSlot + 1] = 1;
  UpdateMenu(frame->windowMenu, frame);
  for (int id = 18805; id <= 18813; ++id) {
    EXPECT_EQ(id == 18811, frame->windowMenu->IsEnabled(id)) << id;
  }

  // A text window's own Window menu is answered by the main window.
  auto* text = new wxFrame(frame, wxID_ANY, "listing");
  auto* textMenu = new wxMenu;
  AppendWindowMenuItems(textMenu);
  auto* textBar = new wxMenuBar;
  textBar->Append(textMenu, "&Window");
  text->SetMenuBar(textBar);
  // The plain text frame has no handler of its own for these ids. Its update and menu events climb
  // to its parent, the main frame, which answers from its register of result windows.
  UpdateMenu(textMenu, text);
  EXPECT_TRUE(textMenu->IsEnabled(18811));
  EXPECT_FALSE(textMenu->IsEnabled(18805));

  // Choosing the item, here from the text window, brings the window back.
  pattern->Hide();
  wxCommandEvent choose(wxEVT_MENU, 18811);
  choose.SetEventObject(text);
  text->ProcessWindowEvent(choose);
  EXPECT_TRUE(pattern->IsShown());

  // Once it is closed, its item is disabled and does nothing.
  frame->ChildOpenFlags[kPowderPatternSlot + 1] = 0;
  pattern->Hide();
  UpdateMenu(frame->windowMenu, frame);
  EXPECT_FALSE(frame->windowMenu->IsEnabled(18811));
  frame->ProcessWindowEvent(choose);
  EXPECT_FALSE(pattern->IsShown());

  // "Main Window" from the text window brings the main window back.
  frame->Hide();
  wxCommandEvent main(wxEVT_MENU, 18804);
  text->ProcessWindowEvent(main);
  EXPECT_TRUE(frame->IsShown());
}

// Item ids, register slots and geometry records are three separate numberings. Item 18805 uses
// slot 2 and record 0, while 18806 uses slot 0 and record 3. Ids outside 18805 to 18813 give slot
// -1, and that in turn gives record -1, so the two lookups can be chained without a test between
// them.
TEST_F(MainFrameTest, WindowMenuSlotsAndGeometryRecords) {
  struct Case {
    int id, slot, record;
  } cases[] = {
      {18804, -1, -1}, {18805, 2, 0}, {18806, 0, 3}, {18807, 1, 4}, {18808, 3, 1},
      {18809, 4, 2},   {18810, 5, 5}, {18811, 6, 6}, {18812, 7, 7}, {18813, 8, 8},
      {18814, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.slot, SlotOfWindowMenuItem(c.id)) << c.id;
    EXPECT_EQ(c.record, GeometryRecordOfSlot(c.slot)) << c.id;
  }
}

TEST_F(MainFrameTest, PanelShowsTheStructureWithoutMarkingItModified) {
  MakeSilicon();
  // Both values are set away from zero on purpose: the panel has to keep the selection of the
  // second atom, yet opening the frame has to switch the current set back to 0.
  ModelState.SelectedItem = 1;
  ModelState.CurrentSet = 1;
  MainFrame* frame = Open();
  MainPanel* panel = frame->panel;
  EXPECT_EQ(0, ModelState.CurrentSet);

  EXPECT_EQ("File: /data/Untitled.kxo", Line(panel, kFileLineId));
  EXPECT_EQ("Symmetry - Space group: F d -3 m", Line(panel, kSymmetryLineId));
  EXPECT_EQ("Silicon & friends", kxtest::FieldText(*panel, kTitleFieldId));
  // Numbers are shown without trailing zeros, and the radians of the model come back as whole
  // degrees.
  const char* cell[6] = {"5.4309", "5.4309", "5.4309", "90", "90", "90"};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(cell[k], kxtest::FieldText(*panel, kCellFieldId + k)) << k;

  wxListBox* list = kxtest::Control<wxListBox>(*panel, kAtomListId);
  ASSERT_NE(nullptr, list);
  EXPECT_EQ(panel->atomList, list);
  ASSERT_EQ(2u, list->GetCount());
  EXPECT_EQ("     1 Si1     14   0.12500   0.12500   0.12500   0.50   1.00    1",
            list->GetString(0));
  EXPECT_EQ("     2 Si2     14   0.37500   0.37500   0.37500   1.50   1.00    1",
            list->GetString(1));
  EXPECT_EQ(1, list->GetSelection());
  EXPECT_EQ("ORTEP 6, Biso = 1.500000", Line(panel, kTemperatureLineId));
  EXPECT_EQ("Vector:  0   0   1.5    Length: 1.500000 ", Line(panel, kVectorLineId));
  EXPECT_EQ(kAtomListHeader, Line(panel, kAtomListHeaderId));

  // Selecting the first atom shows its readout.
  list->SetSelection(0);
  wxCommandEvent select(wxEVT_LISTBOX, kAtomListId);
  select.SetInt(0);
  select.SetEventObject(list);
  list->ProcessWindowEvent(select);
  EXPECT_EQ(0, ModelState.SelectedItem);
  EXPECT_EQ(0, panel->SelectedListAtom());
  EXPECT_EQ("ORTEP 6, Biso = 0.500000", Line(panel, kTemperatureLineId));
  EXPECT_EQ("No vector", Line(panel, kVectorLineId));

  // Neither the first fill nor a refresh marks the structure modified, and
  // the title shows no mark.
  wxTheApp->ProcessIdle();
  RefreshMainPanel();
  wxTheApp->ProcessIdle();
  EXPECT_EQ(0, ProgramState.ModifiedFlag);
  EXPECT_EQ("KELVRIX [Untitled.kxo]", frame->GetTitle());

  // Editing the title alone does not mark it; editing a does, and the title
  // then carries the mark until the flag is cleared.
  kxtest::SetFieldText(*panel, kTitleFieldId, "Silicon");
  EXPECT_EQ(0, ProgramState.ModifiedFlag);
  kxtest::SetFieldText(*panel, kCellFieldId, "5.5");
  EXPECT_EQ(1, ProgramState.ModifiedFlag);
  wxTheApp->ProcessIdle();
  EXPECT_EQ("*KELVRIX [Untitled.kxo]", frame->GetTitle());
  // The flag is cleared directly, with no call to the frame. The title still loses its asterisk at
  // the next idle step, so it follows the flag and not the edits themselves.
  ProgramState.ModifiedFlag = 0;
  wxTheApp->ProcessIdle();
  EXPECT_EQ("KELVRIX [Untitled.kxo]", frame->GetTitle());
}

TEST_F(MainFrameTest, PanelShowsNothingOfAnEmptyStructure) {
  // An index of 0 points at no atom when the list is empty, so opening the panel has to turn it
  // into -1, the value for no selection.
  ModelState.SelectedItem = 0;
  MainFrame* frame = Open();
  EXPECT_EQ(0u, frame->panel->atomList->GetCount());
  EXPECT_EQ(-1, ModelState.SelectedItem);
  EXPECT_EQ("", Line(frame->panel, kSymmetryLineId));
  EXPECT_EQ("", Line(frame->panel, kTemperatureLineId));
  EXPECT_EQ("", Line(frame->panel, kVectorLineId));
  EXPECT_EQ(-1, frame->panel->SelectedListAtom());
}

TEST_F(MainFrameTest, StorePanelEditsTakesFieldsUpToTheFirstUnreadableOne) {
  // Fields are taken in the order title, a, b, c, alpha, beta, gamma, and reading stops at the
  // first bad one without undoing the earlier ones. With "x" in b, the title and a = 6 are stored,
  // while c = 7 and gamma = 100 are ignored. An empty field stops the reading in the same way as a
  // letter.
  struct Case {
    const char* name;
    const char* fields[7];   // title, a, b, c, alpha, beta, gamma; null: left as shown
    const char* title;
    double cell[6];          // angles in degrees
  } cases[] = {
      {"all read", {"Quartz", "4.9", "4.8", "5.4", "80", "95", "120"}, "Quartz",
       {4.9, 4.8, 5.4, 80, 95, 120}},
      {"a letter in b", {"Edited", "6", "x", "7", nullptr, nullptr, "100"}, "Edited",
       {6, 5.4309, 5.4309, 90, 90, 90}},
      {"empty alpha", {nullptr, "5", "5", "5", "", "70", nullptr}, "Silicon & friends",
       {5, 5, 5, 90, 90, 90}},
      {"untouched", {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
       "Silicon & friends", {5.4309, 5.4309, 5.4309, 90, 90, 90}},
  };
  MakeSilicon();
  MainFrame* frame = Open();
  for (const auto& c : cases) {
    // Model and fields are both put back for each case. Without the refresh, text typed for the
    // previous case would still be in the fields and be stored again.
    MakeSilicon();
    RefreshMainPanel();
    for (int k = 0; k < 7; ++k) {
      if (!c.fields[k]) continue;
      // Index 0 is the title and 1 to 6 are the cell fields, so k = 4 addresses kCellFieldId + 3,
      // alpha.
      kxtest::SetFieldText(*frame->panel, k == 0 ? kTitleFieldId : kCellFieldId + k - 1,
                           c.fields[k]);
    }
    // The other set is made current to show that the fields go to structure 0 regardless. The
    // check on Structures[1] at the end of the loop would catch a store that followed CurrentSet.
    ModelState.CurrentSet = 1;
    StorePanelEdits();
    EXPECT_STREQ(c.title, ModelState.Title) << c.name;
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(c.cell[k], Structures[0].Cell[k]) << c.name;
    for (int k = 3; k < 6; ++k) {
      EXPECT_DOUBLE_EQ(c.cell[k] * kDegToRad, Structures[0].Cell[k]) << c.name << " " << k;
    }
    EXPECT_EQ(0.0, Structures[1].Cell[0]) << c.name;
  }
}

TEST_F(MainFrameTest, PagingEntriesMoveTheListBetweenBlocks) {
  inat[0] = static_cast<InputAtom*>(std::calloc(1001, sizeof(InputAtom)));
  ModelState.InputAtomCount = ModelState.InputAtomCapacity = 1001;
  // A type of -1 is what the panel reports as "No temperature factor". The last atom alone gets
  // type 6, so the readout tells which side of the block boundary is selected.
  for (int i = 0; i < 1001; ++i) inat[0][i].OrtepType = -1;
  inat[0][1000].OrtepType = 6;
  inat[0][1000].IsoValue = 2.0;
  ModelState.SelectedItem = 0;
  MainFrame* frame = Open();
  wxListBox* list = frame->panel->atomList;
  // The list holds a block of 1000 atoms plus one paging entry, at index 1000. With 1001 atoms the
  // second block has a single atom.
  ASSERT_EQ(1001u, list->GetCount());
  EXPECT_EQ("Next block of 1000 (total no. atoms = 1001)", list->GetString(1000));

  auto choose = [list](int entry) {
    list->SetSelection(entry);
    wxCommandEvent select(wxEVT_LISTBOX, kAtomListId);
    select.SetInt(entry);
    select.SetEventObject(list);
    list->ProcessWindowEvent(select);
  };
  // The paging entry leads to the second block, whose entry 0 leads back. Atom 1000 is therefore
  // list entry 1, and SelectedListAtom has to allow for both the block start and the extra entry:
  // 1000 + 1 - 1 = 1000.
  choose(1000);
  ASSERT_EQ(2u, list->GetCount());
  EXPECT_EQ("Previous block of 1000 (total no. atoms = 1001)", list->GetString(0));
  EXPECT_EQ(1, list->GetSelection());
  EXPECT_EQ(1000, ModelState.SelectedItem);
  EXPECT_EQ(1000, frame->panel->SelectedListAtom());
  EXPECT_EQ("ORTEP 6, Biso = 2.000000", Line(frame->panel, kTemperatureLineId));

  // Going back selects the last atom before the boundary, 999, and not the top of the first block,
  // so the selection moves to the neighbouring atom.
  choose(0);
  ASSERT_EQ(1001u, list->GetCount());
  EXPECT_EQ(999, list->GetSelection());
  EXPECT_EQ(999, ModelState.SelectedItem);
  EXPECT_EQ("No temperature factor", Line(frame->panel, kTemperatureLineId));
}

TEST_F(MainFrameTest, CloseAsksOnlyWhenModifiedAndCancelKeepsTheWindow) {
  MainFrame* frame = Open();
  ProgramState.ModifiedFlag = 1;
  // Answers are scripted before the command is sent, because the question comes up while the event
  // is being handled.
  seam.ExpectQuestion("Untitled.kxo", "Save changes to file:", kx::MessageStyle::YesNoCancel,
                      kx::Answer::Cancel);
  wxCommandEvent close(wxEVT_MENU, 18817);
  frame->ProcessWindowEvent(close);
  // Idle runs even though nothing should close: a frame already marked for deletion would
  // disappear here, and the next check would see it.
  wxTheApp->ProcessIdle();
  EXPECT_EQ(frame, TheMainFrame());

  seam.ExpectQuestion("Untitled.kxo", "Save changes to file:", kx::MessageStyle::YesNoCancel,
                      kx::Answer::No);
  frame->ProcessWindowEvent(close);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(nullptr, MainWindow);
  EXPECT_TRUE(StartWindow->IsShown());

  // Not modified: closes without a question.
  ProgramState.ModifiedFlag = 0;
  frame = Open();
  frame->ProcessWindowEvent(close);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(nullptr, MainWindow);
}

TEST_F(MainFrameTest, QuitAnsweredNoLeavesEverythingAsItWas) {
  MainFrame* frame = Open();
  seam.ExpectQuestion("Are you sure you want to quit KELVRIX? ", "", kx::MessageStyle::YesNo,
                      kx::Answer::No);
  wxCommandEvent quit(wxEVT_MENU, 18821);
  frame->ProcessWindowEvent(quit);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(frame, TheMainFrame());
  // An ASSERT, because the rest of the test needs the start window alive. Answering Yes closes
  // that window, which takes the main frame with it.
  ASSERT_NE(nullptr, StartWindow);

  seam.ExpectQuestion("Are you sure you want to quit KELVRIX? ", "", kx::MessageStyle::YesNo,
                      kx::Answer::Yes);
  frame->ProcessWindowEvent(quit);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(nullptr, StartWindow);
  EXPECT_EQ(nullptr, MainWindow);
}

TEST_F(MainFrameTest, SaveWritesThePanelsEditsAndOpenReadsThemBack) {
  kxtest::TempDir dir;
  const std::string path = dir.File("silicon.kxo");
  // The name and path are set before the frame opens, so Save already has a target and asks for no
  // file name.
  std::strcpy(ProgramState.DataFilePath, path.c_str());
  std::strcpy(ProgramState.DataFileName, "silicon.kxo");
  MakeSilicon();
  MainFrame* frame = Open("KELVRIX [silicon.kxo]");
  kxtest::SetFieldText(*frame->panel, kCellFieldId, "6.125");
  kxtest::SetFieldText(*frame->panel, kCellFieldId + 5, "120");
  kxtest::SetFieldText(*frame->panel, kTitleFieldId, "Edited silicon");
  EXPECT_EQ(1, ProgramState.ModifiedFlag);
  wxCommandEvent save(wxEVT_MENU, 18815);
  frame->ProcessWindowEvent(save);
  EXPECT_EQ(0, ProgramState.ModifiedFlag);
  EXPECT_EQ("KELVRIX [silicon.kxo]", frame->GetTitle());
  EXPECT_STREQ(path.c_str(), ProgramState.DataFilePath);
  ASSERT_TRUE(std::filesystem::exists(path));

  // Read back into an emptied model, the panel shows the same fields.
  const wxString shownBefore[3] = {kxtest::FieldText(*frame->panel, kCellFieldId),
                                   kxtest::FieldText(*frame->panel, kCellFieldId + 5),
                                   frame->panel->atomList->GetString(1)};
  // The model is wiped after the shown texts were copied, so values that match afterwards can have
  // come from the file and not from memory. The atom array is kept, and setting its count to 0 is
  // enough to empty it.
  std::memset(static_cast<void*>(Structures), 0, sizeof Structures);
  std::memset(ModelState.Title, 0, sizeof ModelState.Title);
  ModelState.InputAtomCount = 0;
  ASSERT_EQ(1, rdfile(path.c_str()));
  EXPECT_DOUBLE_EQ(6.125, Structures[0].Cell[0]);
  // A typed 120 is 120 times the factor, and the file keeps it exactly.
  EXPECT_EQ(120.0 * DegToRadFactor(), Structures[0].Cell[5]);
  RefreshMainPanel();
  EXPECT_EQ(shownBefore[0], kxtest::FieldText(*frame->panel, kCellFieldId));
  EXPECT_EQ(shownBefore[1], kxtest::FieldText(*frame->panel, kCellFieldId + 5));
  EXPECT_EQ(shownBefore[2], frame->panel->atomList->GetString(1));
  EXPECT_EQ("Edited silicon", kxtest::FieldText(*frame->panel, kTitleFieldId));
  EXPECT_EQ("Symmetry - Space group: F d -3 m", Line(frame->panel, kSymmetryLineId));
}

TEST_F(MainFrameTest, FailedSaveKeepsTheModifiedMarkAndStopsClose) {
  // The folder doesn't exist, so opening the file for writing fails. The file name is left as
  // SetUp made it, and so the question further down still speaks of "Untitled.kxo".
  std::strcpy(ProgramState.DataFilePath, "/nonexistent-folder/x/silicon.kxo");
  MakeSilicon();
  MainFrame* frame = Open();
  ProgramState.ModifiedFlag = 1;
  seam.ExpectMessage("File open for write failed", "Message");
  EXPECT_FALSE(SaveDataFile());
  EXPECT_EQ(1, ProgramState.ModifiedFlag);

  // Close answered Yes: the save fails, so the window and structure stay.
  seam.ExpectQuestion("Untitled.kxo", "Save changes to file:", kx::MessageStyle::YesNoCancel,
                      kx::Answer::Yes);
  // The message follows the question, since the save starts after the Yes. The failed save has to
  // be passed back to the close command, or the edits would be lost with the window.
  seam.ExpectMessage("File open for write failed", "Message");
  wxCommandEvent close(wxEVT_MENU, 18817);
  frame->ProcessWindowEvent(close);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(frame, TheMainFrame());
  EXPECT_EQ(1, ProgramState.ModifiedFlag);
}

TEST_F(MainFrameTest, SaveAsNamesTheDocumentAndCancelChangesNothing) {
  kxtest::TempDir dir;
  MakeSilicon();
  ProgramState.DialogPath = dir.path();
  MainFrame* frame = Open();
  ProgramState.ModifiedFlag = 1;
  wxCommandEvent saveAs(wxEVT_MENU, 18816);

  // An empty path stands for a cancelled file dialog. Name, path, title and modified flag must
  // then all stay as they were.
  seam.ExpectSaveFile("");
  frame->ProcessWindowEvent(saveAs);
  EXPECT_STREQ("Untitled.kxo", ProgramState.DataFileName);
  EXPECT_STREQ("/data/Untitled.kxo", ProgramState.DataFilePath);
  EXPECT_EQ("KELVRIX [Untitled.kxo]", frame->GetTitle());
  EXPECT_EQ(1, ProgramState.ModifiedFlag);

  // A name typed without extension gets ".kxo".
  seam.ExpectSaveFile(dir.File("si"));
  frame->ProcessWindowEvent(saveAs);
  // The request made last is the one for "si". Its folder comes from DialogPath, set at the start
  // of the test, and its suggested name from the document's current file name.
  const kx::FileRequest& asked = seam.fileRequests.back();
  EXPECT_EQ("Save a KELVRIX Data File", asked.title);
  EXPECT_EQ(dir.path(), asked.folder);
  EXPECT_EQ("Untitled.kxo", asked.defaultName);
  EXPECT_EQ("KELVRIX data files (*.kxo)|*.kxo;*.KXO", asked.filter);
  EXPECT_TRUE(asked.overwritePrompt);
  const std::string path = dir.File("si.kxo");
  EXPECT_STREQ(path.c_str(), ProgramState.DataFilePath);
  EXPECT_STREQ("si.kxo", ProgramState.DataFileName);
  EXPECT_EQ(dir.path(), ProgramState.DialogPath);
  EXPECT_STREQ(dir.path().c_str(), ProgramState.DataFolder);
  EXPECT_EQ(0, ProgramState.ModifiedFlag);
  wxTheApp->ProcessIdle();
  EXPECT_EQ("KELVRIX [si.kxo]", frame->GetTitle());
  EXPECT_TRUE(std::filesystem::exists(path));
  // The history must have an entry before entry 0 is read. That entry is the newest, so it has to
  // be the full path with the added extension.
  ASSERT_LE(1u, ProgramGui.FileHistory.GetCount());
  EXPECT_EQ(path, ProgramGui.FileHistory.GetHistoryFile(0).utf8_string());
  // The panel shows the new path at its next refresh.
  EXPECT_EQ("File: /data/Untitled.kxo", Line(frame->panel, kFileLineId));
  RefreshMainPanel();
  EXPECT_EQ("File: " + path, Line(frame->panel, kFileLineId).utf8_string());
}

}  // namespace
