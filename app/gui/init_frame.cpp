/*
 * Builds the start window with its menus, help and button panel, and turns each choice into a call
 * of a document command. The panel's buttons send their events up to the frame, so buttons and
 * menu items meet in the same handlers. The import list works by position: the panel fills it from
 * ProgramState, and the frame uses the chosen position to find the import code. The frame lends
 * itself to global state, namely the window pointers, the file history and the help hook, and has
 * to withdraw from each before it is gone.
 */
#include "app/gui/init_frame.h"

#include "app/base/gui/window_geometry.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/htmlfilt.h>
#include <wx/html/htmlwin.h>
#include <wx/stream.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "app/base/app_config.h"
#include "app/extension_hooks.h"
#include "app/factory_defaults.h"
#include "app/gui/archive_menu.h"
#include "app/gui/document_commands.h"
#include "app/base/gui/import_format_dialog.h"
#include "app/base/gui/program_gui_state.h"
#include "app/base/gui/text_frame.h"
#include "app/base/gui/wx_strings.h"
#include "app/base/program_folder.h"
#include "app/base/gui/wx_user_seam.h"
#include "app/base/program_state.h"
#include "app/settings_menu.h"
#include "app/base/user_seam.h"
#include "app/base/window_handles.h"
#include "platform/gui/window_proxy.h"
#include "platform/gui/print_service.h"
#include "platform/window_documents.h"

// Used as the parent of dialogs and of the main window; set to null on closing so that nothing is
// parented to a dying frame.
InitFrame* StartWindow = nullptr;

// Command events travel from a control to its parents, which is why the buttons created by
// InitPanel can be handled in this table.
wxBEGIN_EVENT_TABLE(InitFrame, wxFrame)
  EVT_BUTTON(kHelpButtonIdStart, InitFrame::OnHelpButton)
  EVT_MENU(kNewItemId, InitFrame::OnNew)
  EVT_MENU(kExitItemId, InitFrame::OnQuit)
  EVT_MENU(kOpenItemId, InitFrame::OnOpen)
  EVT_MENU(kAboutItemId, InitFrame::OnAboutItem)
  EVT_MENU(kHelpTopicsItemId, InitFrame::OnHelpTopics)
  EVT_CLOSE(InitFrame::OnCloseStartWindow)
  EVT_BUTTON(kQuitButtonId, InitFrame::OnQuit)
  EVT_MENU(kImportFileItemId, InitFrame::OnImportFileMenu)
  EVT_MENU(kPageSetupItemId, InitFrame::OnPageSetupItem)
  EVT_MENU(kPageMarginsItemId, InitFrame::OnPageMarginsItem)
  EVT_MENU_RANGE(kRecentFileFirstId, kRecentFileLastId, InitFrame::OnRecentFile)
  EVT_MENU_RANGE(kArchiveMenuFirstId, kArchiveMenuLastId, InitFrame::OnArchiveMenu)
  EVT_BUTTON(kNewButtonId, InitFrame::OnNew)
  EVT_BUTTON(kOpenButtonId, InitFrame::OnOpen)
  EVT_BUTTON(kImportButtonId, InitFrame::OnImportButton)
wxEND_EVENT_TABLE()

namespace {

const std::string& ProductName() { return ProgramState.ProductIdentity[kProductName]; }

// The desktop's type database may name .htm files XHTML, which the HTML
// window would show as plain text: the help book's pages are read as HTML
// by their extension.
class HelpPageFilter : public wxHtmlFilter {
 public:
  // Either the ending or the MIME type is enough, and both are compared in lower case, so
  // "INDEX.HTM" is accepted whatever type the desktop reports.
  bool CanRead(const wxFSFile& file) const override {
    const wxString location = file.GetLocation().Lower();
    return location.EndsWith(".htm") || location.EndsWith(".html") ||
           file.GetMimeType().Lower().Contains("html");
  }
  // Collects the whole page before converting it, so that a multibyte character lying across two
  // reads is not split. A file without a stream gives an empty page.
  wxString ReadFile(const wxFSFile& file) const override {
    wxInputStream* in = file.GetStream();
    if (!in) return wxString();
    std::string bytes;
    char buffer[4096];
    while (in->CanRead()) {
      in->Read(buffer, sizeof buffer);
      // The last read is usually short: 10000 bytes arrive as 4096, 4096 and 1808. Appending the
      // full buffer would add stale bytes.
      const size_t got = in->LastRead();
      // Ends the loop when a stream still claims to be readable but delivers nothing.
      if (got == 0) break;
      bytes.append(buffer, got);
    }
    return ToWxString(bytes);
  }
};

// Filters belong to all HTML windows of the process, so one is enough however many start windows
// are made.
void AddHelpPageFilter() {
  static bool added = false;
  if (added) return;
  wxHtmlWindow::AddFilter(new HelpPageFilter);  // owned by the HTML library
  added = true;
}

}  // namespace

// Continues even when the help book can't be added: the user gets a message and the window works
// without it.
InitFrame::InitFrame(wxWindow* parent, const wxString& title, const wxPoint& position,
                     const wxSize& size)
    : wxFrame(parent, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE, "frame") {
  StartWindowHandle = this;
  AddHelpPageFilter();
  // With no parent window given, the help window is independent of this frame, so
  // OnCloseStartWindow has to close it itself.
  Help = new wxHtmlHelpController(wxHF_DEFAULT_STYLE, nullptr);
  // GTK has no application menu to register the About item with; it stays
  // in the Help menu.
  ClearPageFormat();

  SetWindowProxyFile(this, ProgramState.ProductIdentity[kGenericName]);

  FileMenu = new wxMenu;
  FileMenu->Append(kNewItemId, "&New\tCtrl+N", ToWxString("Enter data for a new " + ProductName() + " file"));
  FileMenu->Append(kOpenItemId, "&Open\tCtrl+O", wxEmptyString);
  FileMenu->AppendSeparator();
  RecentMenu = new wxMenu;
  FileMenu->Append(kOpenRecentItemId, "&Open Recent File", RecentMenu, wxEmptyString);
  // UseMenu makes later additions to the history appear in this menu, while AddFilesToMenu shows
  // the entries already there. The history does not own the menu.
  ProgramGui.FileHistory.UseMenu(RecentMenu);
  ProgramGui.FileHistory.AddFilesToMenu(RecentMenu);
  FileMenu->AppendSeparator();
  FileMenu->Append(kImportFileItemId, "&Import File...", "Import a data file");
  FileMenu->AppendSeparator();
  FileMenu->Append(kPageSetupItemId, "&Page Set&up...", wxEmptyString);
  FileMenu->AppendSeparator();
  FileMenu->Append(kExitItemId, "E&xit\tCtrl+X", wxEmptyString);

  SettingsMenu = new wxMenu;
  AppendArchiveMenuItems(SettingsMenu);

  HelpMenu = new wxMenu;
  HelpMenu->Append(kHelpTopicsItemId, ToWxString("&" + ProductName() + " Help Topics...\tCtrl+H"),
                   "Show Help Topics");
  HelpMenu->AppendSeparator();
  HelpMenu->Append(kAboutItemId, ToWxString("&About " + ProductName() + "...\tCtrl+A"),
                   "Show About dialog");

  MenuBar = new wxMenuBar;
  MenuBar->Append(FileMenu, "&File");
  MenuBar->Append(SettingsMenu, "&Settings");
  MenuBar->Append(HelpMenu, "&Help");
  // From here the frame owns the bar, and the bar owns the menus and their submenu, so none of
  // them is deleted by hand.
  SetMenuBar(MenuBar);

  SetWorkingFolder(ProgramState.ProgramFolder);
  // Lets the help window load and keep its own layout; without a configuration object this is left
  // out.
  if (AppConfig) Help->UseConfig(AppConfig, wxEmptyString);

  const std::string book = ProgramState.ProductIdentity[kHelpBookFileName];
  bool added = false;
  {
    wxLogNull quiet;  // the failure is reported below, once
    // The path is built from the program folder and so does not depend on the working folder.
    added = Help->AddBook(ToWxString(std::string(ProgramState.ProgramFolder) + "/html/" + book));
  }
  if (!added) {
    kx::Message("Failed adding book html/" + book, "Error");
  }
  // The %s is left in place for the help window, which puts the title of the current page there.
  Help->SetTitleFormat(ToWxString(ProductName() + " Help: %s"));

  // The function keeps a plain pointer to this frame, so it must not outlive it; the destructor
  // takes it away.
  ProgramUserSeam().helpPageShower = [this](const std::string& page) {
    return DisplayHelpPage(ToWxString(page));
  };
}

// Runs before the base class destroys the menus, so the global objects can still be detached from
// them in an orderly way.
InitFrame::~InitFrame() {
  ForgetWindowDocument(this);
  ProgramUserSeam().helpPageShower = nullptr;
  // The history outlives this frame and would otherwise go on updating a deleted menu.
  if (RecentMenu) ProgramGui.FileHistory.RemoveMenu(RecentMenu);
  delete Help;
  Help = nullptr;
  // The comparison keeps the pointer intact if it already names another start window.
  if (StartWindow == this) StartWindow = nullptr;
  if (StartWindowHandle == this) StartWindowHandle = nullptr;
}

bool InitFrame::DisplayHelpPage(const wxString& page) {
  if (!Help) return false;
  wxLogNull quiet;  // a page the book lacks shows the book's index instead
  return Help->Display(page);
}

// Closing the start window ends the program: its position and size are kept
// for the settings, and every other window goes with it as its child. The
// structure is not saved; the text windows ask about their edits first.
void InitFrame::OnCloseStartWindow(wxCloseEvent& event) {
  if (VetoStartWindowClose()) {
    if (event.CanVeto()) event.Veto();
    return;
  }
  // The text windows are asked in either case, but a refusal stops the closing only if the event
  // can be vetoed. A close forced by OnQuit cannot be, so it goes on.
  if (!CloseTextWindows() && event.CanVeto()) {
    event.Veto();
    return;
  }
  if (Help) {
    // GetFrame gives null when the help window has not been opened, and then there is nothing to
    // close.
    if (wxHtmlHelpFrame* helpFrame = Help->GetFrame()) helpFrame->Close(true);
  }
  // Must come before Destroy, while the frame still has its position and size.
  KeepWindowRect(*this, ProgramState.StartWindowRect);
  ProgramState.StartWindowRect[4] = 0;
  Destroy();
  // Destroy only queues a top-level window for deletion, so the destructor may run later. Clearing
  // the pointers now keeps code that runs in between from using the frame.
  if (StartWindow == this) StartWindow = nullptr;
  if (StartWindowHandle == this) StartWindowHandle = nullptr;
}

void InitFrame::OnHelpButton(wxCommandEvent&) { ShowHelpTopic("index.htm"); }

void InitFrame::OnHelpTopics(wxCommandEvent&) { ShowHelpTopic("index.htm"); }

void InitFrame::OnNew(wxCommandEvent&) { NewStructure(); }

void InitFrame::OnOpen(wxCommandEvent&) { OpenStructureFile(); }

// True forces the close: OnCloseStartWindow still runs, but the event can't be vetoed.
void InitFrame::OnQuit(wxCommandEvent&) { Close(true); }

void InitFrame::OnAboutItem(wxCommandEvent&) { OnAbout(); }

void InitFrame::OnImportFileMenu(wxCommandEvent&) {
  Cbutimport dialog;
  const int code = ChooseImportFormat(dialog, this);
  // A negative code means that no format was chosen, and the structure shown is left alone.
  if (code >= 0) ImportStructureFile(code);
}

void InitFrame::OnPageSetupItem(wxCommandEvent&) { OnPageSetup(); }

void InitFrame::OnPageMarginsItem(wxCommandEvent&) { OnPageMargins(); }

// Turns the menu id into a position counted from 0: 5053 becomes entry 2.
void InitFrame::OnRecentFile(wxCommandEvent& event) { OpenRecentFile(event.GetId() - kRecentFileFirstId); }

// The leading :: picks the free function; without it the name would mean this member. The id is
// passed unchanged, as the free function subtracts the first id itself.
void InitFrame::OnArchiveMenu(wxCommandEvent& event) {
  ::OnArchiveMenu(event.GetId());
}

void InitFrame::OnImportButton(wxCommandEvent&) {
  if (!Panel || !Panel->ImportChoice) return;
  const int position = Panel->ImportChoice->GetSelection();
  // An empty selection is reported as a negative position, and the upper test keeps the index
  // inside the filled part of the codes.
  if (position < 0 || position >= ProgramState.ImportMenuCount) return;
  // Remembered so that a panel built later starts on the same format.
  ProgramState.ImportMenuPosition = position;
  ImportStructureFile(ProgramState.ImportMenuCodes[position]);
}

namespace {

// The layout's sizes are the least a control gets: a text or list that needs
// more room in the desktop's font is given its full size.
wxSize AtLeast(wxWindow* control, const wxSize& size) {
  // Width and height are compared separately: 130 by 20 asked and 150 by 17 needed gives 150 by
  // 20.
  const wxSize best = control->GetBestSize();
  return wxSize(std::max(size.x, best.x), std::max(size.y, best.y));
}

// The size is corrected after creation because the best size can only be asked of an existing
// control.
wxStaticText* Label(wxWindow* parent, const wxString& text, const wxPoint& at, const wxSize& size) {
  auto* label = new wxStaticText(parent, wxID_ANY, text, at, size);
  label->SetSize(AtLeast(label, size));
  return label;
}

}  // namespace

// Places the controls by hand in rows 28 pixels apart, from 30 to 142. The panel owns them as its
// children, so only the import list, which is read later, is kept in a member.
InitPanel::InitPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                     long style, const wxString& name)
    : wxPanel(parent, id, position, size, style, name) {
  const std::string& product = ProgramState.ProductIdentity[kProductName];
  Label(this, "No data present - select option below", wxPoint(14, 6), wxSize(260, 20));
  new wxButton(this, kNewButtonId, "New", wxPoint(14, 30), wxSize(80, 20));
  Label(this, "Enter a new data set", wxPoint(104, 30), wxSize(130, 20));
  new wxButton(this, kOpenButtonId, "Open", wxPoint(14, 58), wxSize(80, 20));
  Label(this, "Open an old data file", wxPoint(104, 58), wxSize(130, 20));
  new wxButton(this, kImportButtonId, "Import", wxPoint(14, 86), wxSize(80, 20));
  // The default is written back to ProgramState, so later readers get the same label.
  if (ProgramState.ImportPanelLabel.empty()) ProgramState.ImportPanelLabel = "Import a structure file";
  wxStaticText* importLabel =
      Label(this, ToWxString(ProgramState.ImportPanelLabel), wxPoint(104, 86), wxSize(130, 20));

  wxArrayString names;
  // Keeps the loop inside the name array even if the stored count is negative or too large.
  const int count = std::clamp(ProgramState.ImportMenuCount, 0, kImportMenuCapacity);
  // No name is skipped or sorted, because the position in the list is later used as the index into
  // ImportMenuCodes.
  for (int i = 0; i < count; ++i) names.Add(ToWxString(ProgramState.ImportMenuNames[i]));
  ImportChoice = new wxChoice(this, kImportChoiceId, wxPoint(242, 86), wxSize(120, 20), names);
  if (count > 0) {
    const int at = ProgramState.ImportMenuPosition;
    // A remembered position that no longer fits the list falls back to the first entry.
    ImportChoice->SetSelection(at >= 0 && at < count ? at : 0);
  }
  // Beside its label and centred on the row of the Import button.
  const wxSize choiceSize = AtLeast(ImportChoice, wxSize(120, 20));
  // A label 130 wide ends at 233, and 8 more is 241, so the list stays at 242; a label 150 wide
  // ends at 253 and moves it to 261.
  const int choiceX = std::max(242, importLabel->GetRect().GetRight() + 8);
  // Half of the extra height goes above the row: a list 30 high starts at 81, one 20 high at 86.
  ImportChoice->SetSize(choiceX, 86 - (choiceSize.y - 20) / 2, choiceSize.x, choiceSize.y);

  new wxButton(this, kQuitButtonId, "Quit", wxPoint(14, 114), wxSize(80, 20));
  Label(this, ToWxString("Exit " + product), wxPoint(104, 114), wxSize(120, 20));
  new wxButton(this, kHelpButtonIdStart, "Help", wxPoint(14, 142), wxSize(80, 20));

  wxBitmap picture(10, 10);
  {
    wxLogNull quiet;  // a missing picture leaves the place empty
    wxBitmap loaded;
    // Loading a PNG needs its image handler to be registered by this time; otherwise it fails like
    // a missing file.
    if (loaded.LoadFile(ToWxString(std::string(ProgramState.ProgramFolder) + "/DEFAULT.PNG"),
                        wxBITMAP_TYPE_PNG) &&
        loaded.IsOk()) {
      picture = loaded;
    } else {
      picture = wxBitmap();
    }
  }
  new wxStaticBitmap(this, wxID_ANY, picture.IsOk() ? picture : wxNullBitmap, wxPoint(10, 180),
                     picture.IsOk() ? picture.GetSize() : wxDefaultSize);
}

InitPanel::~InitPanel() = default;
