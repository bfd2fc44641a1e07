/*
 * Builds the main window with its menus and panel and passes each menu, button and key event to
 * the command that serves it. The global MainWindow ties the window to the rest of the program:
 * the constructor sets it as its last step, the destructor clears it, and the free functions that
 * refresh or store the panel do nothing while it is null. Result windows live in numbered slots,
 * where ChildOpenFlags tells whether the pointer in ChildWindows may be used. The start window is
 * hidden while this window exists and comes back when it is destroyed.
 */
#include "mainwin/gui/main_frame.h"


#include <algorithm>
#include <utility>
#include <vector>

#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "app/gui/archive_menu.h"
#include "app/gui/document_commands.h"
#include "app/gui/main_window_factory.h"
#include "app/gui/init_frame.h"
#include "app/base/gui/text_frame.h"
#include "app/base/gui/program_gui_state.h"
#include "app/base/gui/wx_strings.h"
#include "app/base/program_state.h"
#include "app/base/user_seam.h"
#include "app/base/window_handles.h"
#include "formats/format_table.h"
#include "mainwin/export_command.h"
#include "mainwin/gui/main_panel.h"
#include "platform/gui/window_proxy.h"
#include "platform/window_documents.h"
#include "app/base/gui/window_geometry.h"
#include "platform/gui/print_service.h"

namespace {

// Menu ids of the main window (the Window menu's are in window_slots.h).
enum MainMenuId {
  kNewId = 18814,
  kOpenId = 18822,
  kSaveId = 18815,
  kSaveAsId = 18816,
  kCloseId = 18817,
  kRecentSubmenuId = 18852,   // also the Import submenu's item
  kExportSubmenuId = 18868,
  kPageSetupId = 18853,
  kPageMarginsId = 18854,
  kQuitId = 18821,
  kTitleAxesId = 18818,
  kSymmetryId = 18819,
  kNewToOldId = 18794,
  kBondsId = 18820,
  kDiffractionFontId = 18865,
  kPowderId = 18866,
  kPrecessionId = 18867,
  kHelpTopicsId = 18823,
  kAboutId = 24561,
  // These nine ids are wxWidgets' wxID_FILE1 to wxID_FILE9, the ones wxFileHistory uses by
  // default; OnRecentFile turns them into indexes from 0.
  kFirstRecentId = 5051,
  kLastRecentId = 5059,
  kFirstArchiveId = 24567,
  kLastArchiveId = 24575,
};

// The panel's buttons of New to Old and Symmetry.
constexpr int kNewToOldButton = 6023;
// Button events climb from the panel to its parent, which is how the frame's event table receives
// them.
constexpr int kSymmetryButton = 6007;

}  // namespace

// New to Old has one handler for menu and button, but Symmetry has two, because the button sets
// CurrentSet to 0 first. The import and export items are missing here, since their ids come from
// the format table and are bound in the constructor.
wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
  EVT_MENU(kNewId, MainFrame::OnNew)
  EVT_MENU(kOpenId, MainFrame::OnOpen)
  EVT_MENU(kSaveId, MainFrame::OnSave)
  EVT_MENU(kSaveAsId, MainFrame::OnSaveAs)
  EVT_MENU(kCloseId, MainFrame::OnCloseFile)
  EVT_MENU_RANGE(kFirstRecentId, kLastRecentId, MainFrame::OnRecentFile)
  EVT_MENU(kPageSetupId, MainFrame::OnPageSetup)
  EVT_MENU(kPageMarginsId, MainFrame::OnPageMargins)
  EVT_MENU(kQuitId, MainFrame::OnQuit)
  EVT_MENU_RANGE(kFirstArchiveId, kLastArchiveId, MainFrame::OnArchiveMenu)
  EVT_MENU(kMainWindowItemId, MainFrame::OnMainWindowItem)
  EVT_MENU_RANGE(kFirstResultWindowItemId, kLastResultWindowItemId, MainFrame::OnWindowMenu)
  EVT_UPDATE_UI_RANGE(kFirstResultWindowItemId, kLastResultWindowItemId,
                      MainFrame::OnUpdateWindowMenu)
  EVT_MENU(kHelpTopicsId, MainFrame::OnMainHelpTopics)
  EVT_MENU(kAboutId, MainFrame::OnAbout)
  EVT_MENU(kTitleAxesId, MainFrame::OnTitleAxes)
  EVT_MENU(kSymmetryId, MainFrame::OnSymmetryMenu)
  EVT_BUTTON(kSymmetryButton, MainFrame::OnSymmetryButton)
  EVT_MENU(kNewToOldId, MainFrame::OnNewToOld)
  EVT_MENU(kBondsId, MainFrame::OnBondsMenu)
  EVT_BUTTON(kNewToOldButton, MainFrame::OnNewToOld)
  EVT_BUTTON(kTransformButtonId, MainFrame::OnTransform)
  EVT_MENU(kPowderId, MainFrame::OnPowderPattern)
  EVT_MENU(kDiffractionFontId, MainFrame::OnDiffractionFont)
  EVT_MENU(kPrecessionId, MainFrame::OnPrecessionPattern)
  EVT_CHAR_HOOK(MainFrame::OnCharHook)
  EVT_CLOSE(MainFrame::OnCloseMainFrame)
  EVT_IDLE(MainFrame::OnIdleShowModified)
wxEND_EVENT_TABLE()

MainFrame::MainFrame(wxWindow* parent, const wxString& title, const wxPoint& position,
                     const wxSize& size)
    : wxFrame(parent, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE, "frame") {
  // Commands and the Window menu test these flags before they use a slot, so all must start
  // cleared.
  for (int k = 0; k < kResultWindowSlots; ++k) {
    ChildOpenFlags[k] = false;
    ChildWindows[k] = nullptr;
  }
  panel = new MainPanel(this, wxID_ANY, wxPoint(60, 60), wxSize(800, 600), 0, "Kelvrix Main");

  // The desktop has no application menu: About stays in the Help menu. A new
  // main window starts without a page format.
  ClearPageFormat();
  SetWindowProxyFile(this, ProgramState.DataFilePath);

  fileMenu = new wxMenu;
  fileMenu->Append(kNewId, "&New\tCtrl+N", "Enter data for a new KELVRIX file");
  fileMenu->Append(kOpenId, "&Open\tCtrl+O", "");
  fileMenu->Append(kSaveId, "&Save\tCtrl+S", "");
  fileMenu->Append(kSaveAsId, "&Save As", "");
  fileMenu->Append(kCloseId, "&Close\tCtrl+X", "");
  fileMenu->AppendSeparator();
  recentMenu = new wxMenu;
  fileMenu->Append(kRecentSubmenuId, "&Open Recent File", recentMenu, "");
  fileMenu->AppendSeparator();
  // The Import and Export submenus are the format table's.
  const std::vector<FormatMenuEntry> importItems = ImportMenuEntries();
  // Both lists are kept until the menu bar exists, because they are gone through again below to
  // enable the items.
  const std::vector<FormatMenuEntry> exportItems = ExportMenuEntries();
  importMenu = new wxMenu;
  for (const FormatMenuEntry& item : importItems) {
    importMenu->Append(item.id, ToWxString(item.label ? item.label : ""), "");
    // Every format item goes to the same handler, which finds the format again from the event's
    // id.
    Bind(wxEVT_MENU, &MainFrame::OnImportFormat, this, item.id);
  }
  fileMenu->Append(kRecentSubmenuId, "&Import File...", importMenu, "");
  exportMenu = new wxMenu;
  for (const FormatMenuEntry& item : exportItems) {
    exportMenu->Append(item.id, ToWxString(item.label ? item.label : ""), "");
    Bind(wxEVT_MENU, &MainFrame::OnExportFormat, this, item.id);
  }
  fileMenu->Append(kExportSubmenuId, "&Export File...", exportMenu, "");
  fileMenu->AppendSeparator();
  fileMenu->Append(kPageSetupId, "&Page Set&up...", "");
  fileMenu->AppendSeparator();
  fileMenu->Append(kQuitId, "Quit\tCtrl+Q", "");

  // UseMenu only registers the menu for later additions; AddFilesToMenu puts in the files already
  // known. From here on the history holds a pointer to this window's menu, which historyAttached_
  // records.
  ProgramGui.FileHistory.UseMenu(recentMenu);
  ProgramGui.FileHistory.AddFilesToMenu(recentMenu);
  historyAttached_ = true;

  inputMenu = new wxMenu;
  inputMenu->Append(kTitleAxesId, "&Title/Axes...", "");
  inputMenu->Append(kSymmetryId, "&Symmetry...", "");
  inputMenu->Append(kNewToOldId, "&Transformed to Input...", "");
  inputMenu->Append(kBondsId, "&Bond Lengths and Angles...", "");

  diffractionMenu = new wxMenu;
  diffractionMenu->Append(kDiffractionFontId, "Font for Diffraction", "");
  diffractionMenu->AppendSeparator();
  diffractionMenu->Append(kPowderId, "Powder Diffraction", "");
  diffractionMenu->Append(kPrecessionId, "Precession Diffraction", "");

  settingsMenu = new wxMenu;
  AppendArchiveMenuItems(settingsMenu);

  windowMenu = new wxMenu;
  AppendWindowMenuItems(windowMenu);

  helpMenu = new wxMenu;
  helpMenu->Append(kHelpTopicsId, "&KELVRIX Help Topics...\tCtrl+H", "Show Help Topics");
  helpMenu->AppendSeparator();
  helpMenu->Append(kAboutId, "&About KELVRIX...\tCtrl+A", "Show About dialog");

  menuBar = new wxMenuBar;
  menuBar->Append(fileMenu, "&File");
  menuBar->Append(inputMenu, "&Input");
  menuBar->Append(diffractionMenu, "&Diffraction");
  menuBar->Append(settingsMenu, "&Settings");
  menuBar->Append(windowMenu, "&Window");
  menuBar->Append(helpMenu, "&Help");
  // The frame now owns the bar and, through it, the menus; the menu members are only borrowed
  // pointers.
  SetMenuBar(menuBar);

  // Import items are live for the formats that have a reader.
  for (const FormatMenuEntry& item : importItems) {
    // Enable looks items up by id in the menus of the bar, so this must come after they have been
    // appended. A format without a table row is disabled like one without a reader.
    const FormatRow* row = FindFormat(item.code);
    menuBar->Enable(item.id, row != nullptr && row->reader != nullptr);
  }
  // Export items are live for the formats that have a writer.
  for (const FormatMenuEntry& item : exportItems) {
    menuBar->Enable(item.id, ExportWriterFor(item.code) != nullptr);
  }

  // The size given is the client size, as the closed window keeps it
  // (KeepWindowRect). A saved size too small for the panel (the first run
  // has none) would show only a corner of it: the window opens large enough
  // for the panel.
  const wxSize needed = panel->GetBestSize();
  // Width and height are decided separately: a saved 500 x 700 with a panel needing 640 x 480
  // opens at 640 x 700.
  SetClientSize(std::max(size.x, needed.x), std::max(size.y, needed.y));

  if (StartWindow) StartWindow->Hide();
  // Set last, so that TheMainFrame does not hand out a window still being built.
  MainWindow = this;
}

MainFrame::~MainFrame() {
  // Does nothing after a normal close, which has already detached the history; it serves a frame
  // destroyed without a close event. The menu still exists here, as the base class deletes it
  // later.
  DetachFileHistory();
  ForgetWindowDocument(this);
  // When the program ends, the start window is itself being deleted and must not be shown again.
  if (StartWindow && !StartWindow->IsBeingDeleted()) StartWindow->Show();
  // Destruction can come after a newer main window has registered itself; the test keeps that
  // one's entry.
  if (MainWindow == static_cast<kx::WindowHandle>(this)) MainWindow = nullptr;
}

void MainFrame::DetachFileHistory() {
  if (!historyAttached_) return;
  // The history belongs to ProgramGui and outlives this window, so without this it would keep a
  // pointer to a deleted menu.
  ProgramGui.FileHistory.RemoveMenu(recentMenu);
  historyAttached_ = false;
}

// The cast is unchecked: MainWindow must hold a MainFrame or null and nothing else.
MainFrame* TheMainFrame() { return static_cast<MainFrame*>(MainWindow); }

void RefreshMainPanel() {
  if (MainFrame* frame = TheMainFrame()) RefreshMainPanel(frame->panel);
}

void RegisterMainWindow() {
  // Other code reaches the main window through these four functions and needs no knowledge of
  // MainFrame. Find gives null while no main window is open.
  MainWindowFactory factory;
  factory.find = []() -> wxFrame* { return TheMainFrame(); };
  factory.create = [](wxWindow* parent, const wxString& title, const wxPoint& pos,
                      const wxSize& size) -> wxFrame* { return new MainFrame(parent, title, pos, size); };
  factory.refresh = []() { RefreshMainPanel(); };
  factory.save = []() { return SaveDataFile(); };
  RegisterMainWindowFactory(std::move(factory));
  RegisterMainWindowDialogs();
}

// Commands call this before they read or save the structure, so that values typed in the panel are
// included.
void StorePanelEdits() {
  if (MainFrame* frame = TheMainFrame()) StorePanelEdits(frame->panel);
}

void SelectWindow(wxWindow* window) {
  if (!window) return;
  if (auto* top = dynamic_cast<wxTopLevelWindow*>(window)) {
    // A minimised window is restored first, so that raising it brings it into view.
    if (top->IsIconized()) top->Iconize(false);
  }
  window->Show();
  window->Raise();
  window->SetFocus();
}

// ------------------------------------------------------------ File commands

void MainFrame::OnNew(wxCommandEvent&) { NewStructure(); }

void MainFrame::OnOpen(wxCommandEvent&) { OpenStructureFile(); }

void MainFrame::OnSave(wxCommandEvent&) { SaveDataFile(); }

void MainFrame::OnSaveAs(wxCommandEvent&) { SaveDataFileAs(); }

void MainFrame::OnCloseFile(wxCommandEvent&) {
  // The panel's controls are read before ModifiedFlag is tested and before any save.
  panel->TransferDataFromWindow();
  if (ProgramState.ModifiedFlag) {
    const kx::Answer answer =
        kx::Message(ProgramState.DataFileName, "Save changes to file:",
                    kx::MessageStyle::YesNoCancel, kx::MessageIcon::None, true, nullptr);
    if (answer == kx::Answer::Cancel) return;
    // A save that did not happen keeps the structure on screen.
    if (answer == kx::Answer::Yes && !SaveDataFile()) return;
  }
  // Reached with nothing to save, after a successful save, or after No, which drops the changes.
  // The false lets OnCloseMainFrame still veto the close.
  Close(false);
}

// Id 5053, for example, is index 2, the third file in the list.
void MainFrame::OnRecentFile(wxCommandEvent& event) { OpenRecentFile(event.GetId() - kFirstRecentId); }

void MainFrame::OnImportFormat(wxCommandEvent& event) {
  const int32_t code = ImportCodeOfMenuItem(event.GetId());
  // A negative code means that the id belongs to no format; 0 is a valid code.
  if (code >= 0) ImportStructureFile(code);
}

void MainFrame::OnExportFormat(wxCommandEvent& event) {
  const int32_t code = ExportCodeOfMenuItem(event.GetId());
  // Storing the panel's edits is passed along as a callback, so the export command decides when it
  // happens.
  if (code >= 0) RunExportCommand(code, this, [] { StorePanelEdits(); });
}

// The :: selects the free function; inside the class the plain name finds this handler.
void MainFrame::OnPageSetup(wxCommandEvent&) { ::OnPageSetup(); }

void MainFrame::OnPageMargins(wxCommandEvent&) { ::OnPageMargins(); }

void MainFrame::OnQuit(wxCommandEvent&) {
  const kx::Answer answer =
      kx::Message("Are you sure you want to quit KELVRIX? ", "", kx::MessageStyle::YesNo,
                  kx::MessageIcon::None, true, nullptr);
  if (answer != kx::Answer::Yes) return;
  // Closing the start window ends the program; this window goes with it.
  if (StartWindow) StartWindow->Close(true);
}

void MainFrame::OnArchiveMenu(wxCommandEvent& event) { ::OnArchiveMenu(event.GetId()); }

// -------------------------------------------------------------- Window menu

void MainFrame::OnMainWindowItem(wxCommandEvent&) { SelectWindow(this); }

void MainFrame::OnWindowMenu(wxCommandEvent& event) {
  const int slot = SlotOfWindowMenuItem(event.GetId());
  // The flag is tested before the pointer is used, because a pointer in a slot says nothing about
  // whether its window is still open.
  if (slot < 0 || !ChildOpenFlags[slot]) return;
  SelectWindow(ChildWindows[slot]);
}

void MainFrame::OnUpdateWindowMenu(wxUpdateUIEvent& event) {
  const int slot = SlotOfWindowMenuItem(event.GetId());
  // The slot test must stand before the array access, as a negative slot would index outside the
  // array.
  event.Enable(MainWindow != nullptr && slot >= 0 && ChildOpenFlags[slot] != 0);
}

// --------------------------------------------------------------------- Help

void MainFrame::OnMainHelpTopics(wxCommandEvent&) { ShowHelpTopic("index.htm"); }

void MainFrame::OnAbout(wxCommandEvent&) { ::OnAbout(); }

// ---------------------------------------------------------------- Closing

// Never vetoed and asks nothing: the geometry is kept for the next main
// window and the frame goes.
void MainFrame::OnCloseMainFrame(wxCloseEvent& event) {
  // The text windows go with this window: each asks about its edits first.
  if (!CloseTextWindows(this) && event.CanVeto()) {
    // A text window that refuses to close keeps this window open too, but only if the close may be
    // vetoed; after a forced close the frame goes regardless.
    event.Veto();
    return;
  }
  // The geometry has to be read while the window still exists; the constructor takes the size back
  // as a client size.
  KeepWindowRect(*this, ProgramState.MainWindowRect);
  DetachFileHistory();
  Destroy();
}

// Ctrl+X and Ctrl+A are the accelerators of Close and About, and the
// desktop gives accelerators the keys first: while a text field has the
// focus they cut and select in it instead.
void MainFrame::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  // The modifiers must be Ctrl alone, so Ctrl+Shift+A is passed on.
  if (event.GetModifiers() == wxMOD_CONTROL && (key == 'X' || key == 'A')) {
    if (auto* text = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus())) {
      // A text field with the focus in another top-level window is left to that window.
      if (wxGetTopLevelParent(text) == this) {
        if (key == 'X') {
          text->Cut();
        } else {
          text->SelectAll();
        }
        // Returning without Skip uses up the key, so the accelerator does not also close the file
        // or open About.
        return;
      }
    }
  }
  // Every other key must be skipped, or it would never reach the controls.
  event.Skip();
}

// The title shows the structure's unsaved changes.
void MainFrame::OnIdleShowModified(wxIdleEvent& event) {
  // Skip lets wxWidgets go on with its own idle work.
  event.Skip();
  // Commands set ModifiedFlag without telling the window, so its mark is brought up to date at
  // each idle event.
  ShowWindowModified(this, ProgramState.ModifiedFlag != 0);
}
