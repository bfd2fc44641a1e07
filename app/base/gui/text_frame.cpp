/*
 * Runs the editable text windows: reads a file into a rich text control, tracks unsaved edits,
 * writes the text back and starts printing. The constructor builds the menus and the control and
 * then calls Load; the menu handlers lead to SaveTo, SaveTextAs, ChooseTextFont and PrintTextFile.
 * The control's modified flag decides whether OnClose asks about saving, and Load and a successful
 * SaveTo clear it. The windows share the text font record in ProgramState and the path in
 * TextFilePath.
 */
#include "app/base/gui/text_frame.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include <wx/filename.h>
#include <wx/font.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "app/base/gui/drawing_fonts.h"
#include "app/base/gui/shared_commands.h"
#include "app/base/gui/font_dialog.h"
#include "app/base/gui/wx_strings.h"
#include "app/base/program_folder.h"
#include "app/base/program_state.h"
#include "app/base/user_seam.h"
#include "platform/file_type.h"
#include "platform/gui/window_proxy.h"
#include "platform/window_documents.h"
#include "app/base/gui/text_print.h"
#include "app/base/output_settings.h"
#include "app/base/global_resets.h"
#include "app/base/gui/window_geometry.h"

std::string TextFilePath;

wxBEGIN_EVENT_TABLE(TextFrame, wxFrame)
  EVT_CLOSE(TextFrame::OnClose)
  EVT_MENU(kTextCloseId, TextFrame::OnCloseItem)
  EVT_MENU(kTextSaveId, TextFrame::OnSave)
  EVT_MENU(kTextSaveAsId, TextFrame::OnSaveAs)
  EVT_MENU(kTextPrintId, TextFrame::OnPrint)
  EVT_MENU(kTextPageSetupId, TextFrame::OnPageSetupItem)
  EVT_MENU(kTextPageMarginsId, TextFrame::OnPageMarginsItem)
  EVT_MENU(kTextCutId, TextFrame::OnCut)
  EVT_MENU(kTextCopyId, TextFrame::OnCopy)
  EVT_MENU(kTextPasteId, TextFrame::OnPaste)
  EVT_MENU(kTextSelectAllId, TextFrame::OnSelectAll)
  EVT_UPDATE_UI(kTextCutId, TextFrame::OnUpdateCut)
  EVT_UPDATE_UI(kTextCopyId, TextFrame::OnUpdateCopy)
  EVT_UPDATE_UI(kTextPasteId, TextFrame::OnUpdatePaste)
  EVT_MENU(kTextFontId, TextFrame::OnFont)
  EVT_MENU(kTextHelpTopicsId, TextFrame::OnHelpTopicsItem)
  EVT_MENU(kTextAboutId, TextFrame::OnAboutItem)
wxEND_EVENT_TABLE()

namespace {

// A saved place off the screen or a size that cannot be used opens the
// window at a safe place, 500 x 400.
wxRect TextWindowPlace(const int32_t* record) { return SavedWindowRect(record, 500, 400); }

// The text font: the record's size in points and its face, or the nearest
// installed face of its kind (a fixed-pitch one for "Monaco"), so that the
// listings' columns line up; a size of 0 would show no text at all and is
// the normal font's size instead.
wxFont TextFontOf(const FontRecord& record) { return MakeTextFont(record); }

// Binary mode keeps the line ends as they are on disk. An empty file succeeds with empty content;
// when the file does not open, content is left untouched.
bool ReadFileBytes(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

TextFrame::TextFrame(int32_t* geometry, bool* openFlag, const std::string& path, wxWindow* parent,
                     wxWindowID id, const wxString& title, long)
    : wxFrame(parent, id, title,
              TextWindowPlace(geometry).GetPosition(), TextWindowPlace(geometry).GetSize(),
              wxDEFAULT_FRAME_STYLE, "frame"),
      geometry_(geometry),
      openFlag_(openFlag) {
  // The window stands for its file; the title shows when it has unsaved edits.
  SetWindowProxyFile(this, path);
  fileMenu_ = new wxMenu;
  fileMenu_->Append(kTextCloseId, "&Close");
  fileMenu_->AppendSeparator();
  fileMenu_->Append(kTextSaveId, "&Save");
  fileMenu_->Append(kTextSaveAsId, "&Save As");
  fileMenu_->AppendSeparator();
  fileMenu_->Append(kTextPrintId, "&Print...", "Print");
  fileMenu_->Append(kTextPageSetupId, "&Page Set&up");
  fileMenu_->Append(kTextPageMarginsId, "Page Margins");
  fileMenu_->AppendSeparator();

  editMenu_ = new wxMenu;
  editMenu_->Append(kTextCutId, "Cu&t\tCtrl+X", "Cut");
  editMenu_->Append(kTextCopyId, "&Copy\tCtrl+C", "Copy");
  editMenu_->Append(kTextPasteId, "&Paste\tCtrl+V", "Paste");
  editMenu_->Append(kTextSelectAllId, "Select A&ll\tCtrl+A", "Select All");

  helpMenu_ = new wxMenu;
  helpMenu_->Append(kTextHelpTopicsId, "&Help Topics...\tCtrl+H", "Show Help Topics");
  helpMenu_->AppendSeparator();
  helpMenu_->Append(kTextAboutId, ToWxString("&About " + ProgramState.ProductIdentity[kProductName] + "..."),
                    "Show about dialog");

  windowMenu_ = new wxMenu;
  windowMenu_->Append(kTextFontId, "&Font...", "Change typeface and size");
  windowMenu_->AppendSeparator();
  AppendWindowMenuItems(windowMenu_);

  // The menu bar takes ownership of the menus and the frame takes the bar, so the destructor
  // deletes none of them.
  menuBar_ = new wxMenuBar;
  menuBar_->Append(fileMenu_, "&File");
  menuBar_->Append(editMenu_, "&Edit");
  menuBar_->Append(windowMenu_, "&Window");
  menuBar_->Append(helpMenu_, "&Help");
  SetMenuBar(menuBar_);

  text_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxPoint(0, 0), wxSize(504, 300),
                         wxTE_MULTILINE | wxTE_RICH2, wxDefaultValidator, "text");
  // The program fills the control without text events: every one is an edit.
  text_->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
    ShowWindowModified(this, true);
    event.Skip();
  });

  FontRecord& font = ProgramState.TextFontSettings;
  // A negative size is turned positive in the shared record itself: -12 becomes 12. INT32_MIN has
  // no positive counterpart in 32 bits and negating it would overflow, so it becomes INT32_MAX.
  if (font.Size < 0) font.Size = font.Size == INT32_MIN ? INT32_MAX : -font.Size;
  // The control is still empty, so only the font and the default style are set; Load restyles the
  // text once it is read.
  ApplyTextFont(false);

  Load(path);

  if (geometry_) RestoreWindowRect(*this, geometry_, 500, 400);
  Show();
  if (openFlag_) *openFlag_ = true;
  text_->DiscardEdits();
  text_->SetInsertionPoint(0);
}

TextFrame* TextWindow = nullptr;

// Handles both ways a window can go: after OnClose, which has already kept the place and set
// closed_, and with its parent, where that is still to be done. The wxFrame part is still alive in
// this body, so the window can be measured.
TextFrame::~TextFrame() {
  ForgetWindowDocument(this);
  // The listing window handed over by the desktop is remembered until it goes.
  if (TextWindow == this) TextWindow = nullptr;
  // A window torn down with its parent has had no close event: its place is
  // kept here.
  if (!closed_ && openFlag_ && *openFlag_) {
    KeepWindowRect(*this, geometry_);
    *openFlag_ = false;
  }
}

// Sets the font for the control and for text typed later; wholeText also restyles the text already
// there. Styling may set the modified flag, so a text that was clean before is marked clean again,
// while an edited one keeps its flag.
void TextFrame::ApplyTextFont(bool wholeText) {
  const wxFont font = TextFontOf(ProgramState.TextFontSettings);
  const wxTextAttr style(*wxBLACK, wxNullColour, font);
  // A change of font is no edit of the text.
  const bool edited = text_->IsModified();
  text_->SetFont(font);
  text_->SetDefaultStyle(style);
  if (wholeText) text_->SetStyle(0, text_->GetLastPosition(), style);
  if (!edited) text_->DiscardEdits();
}

void TextFrame::Load(const std::string& path) {
  filePath_ = path;
  TextFilePath = path;
  std::string content;
  if (!ReadFileBytes(path, content)) {
    text_->Clear();
    kx::Message("File couldn't be loaded.", "Error", kx::MessageStyle::Ok, kx::MessageIcon::Error);
  } else {
    // ChangeValue, unlike SetValue, sends no text event, so the handler bound in the constructor
    // does not run.
    text_->ChangeValue(ToWxString(content));
    ApplyTextFont(true);
  }
  // This runs after a failure too: Clear sends a text event, which turns the window's modified
  // mark on, and it must come off again.
  text_->DiscardEdits();
  ShowWindowModified(this, false);
}

bool TextFrame::SaveTo(const std::string& path) {
  const std::string content = ToStdString(text_->GetValue());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Closing flushes the buffer, so a full disk may show only here; that is why the stream is
  // tested once more afterwards. After a failure the edits stay marked as unsaved, and OnClose
  // relies on the false result to keep the window.
  if (out) out.close();
  if (!out) {
    kx::Message("The text couldn't be saved.", "Error", kx::MessageStyle::Ok, kx::MessageIcon::Error);
    return false;
  }
  text_->DiscardEdits();
  ShowWindowModified(this, false);
  return true;
}

void TextFrame::SaveTextAs() {
  kx::FileRequest request;
  request.save = true;
  request.title = "Save a Text File";
  request.folder = ProgramState.DialogPath;
  // The suggested name is the current file's name without folder and extension: "/data/run1.lst"
  // gives "run1".
  request.defaultName = ToFilePath(wxFileName(ToWxString(filePath_)).GetName());
  request.filter = "Text files (*.txt)|*.txt;*.TXT";
  request.overwritePrompt = true;
  const kx::FileAnswer answer = kx::Seam().ChooseFile(request);
  // A cancel ends here, before anything of the window has changed.
  if (!answer.chosen || answer.path.empty()) return;

  std::string path = answer.path;
  wxFileName chosen(ToWxString(path));
  // "notes" becomes "notes.txt", while "notes.log" stays as it is.
  if (!chosen.HasExt()) path += ".txt";
  filePath_ = path;
  if (!SaveTo(path)) return;
  SetFileTypeCreator(0, "TEXT", "ttxt", path.c_str());
  SetWindowProxyFile(this, path);
  SetTitle(ToWxString("Text file [" + ToFilePath(wxFileName(ToWxString(path)).GetFullName()) + "]"));
  SetWorkingFolder(ProgramState.DataFolder);
}

// The dialog works on the shared record, and its result is not looked at: the font is applied
// after a cancel too. Only this window is restyled here.
void TextFrame::ChooseTextFont() {
  RunFontDialog("Text Font", ProgramState.TextFontSettings, this);
  ApplyTextFont(true);
}

// Unsaved edits are offered for saving before the window goes. The question
// has no Cancel; only a save that fails keeps the window (and the edits).
void TextFrame::OnClose(wxCloseEvent& event) {
  if (text_->IsModified()) {
    const kx::Answer answer = kx::Message(filePath_, "Save changes to file:", kx::MessageStyle::YesNo);
    if (answer == kx::Answer::Yes && !SaveTo(filePath_)) {
      if (event.CanVeto()) event.Veto();
      return;
    }
  }
  KeepWindowRect(*this, geometry_);
  if (openFlag_) *openFlag_ = false;
  // A frame's Destroy only queues it for deletion, so the object lives on for a while. Until then
  // closed_ tells CloseTextWindows to pass it over, and later it keeps the destructor from saving
  // the place a second time.
  closed_ = true;
  Destroy();
}

// Forcing the close only means that the event cannot be vetoed. OnClose still runs and asks about
// unsaved edits, and after a failed save it keeps the window by returning before Destroy.
void TextFrame::OnCloseItem(wxCommandEvent&) { Close(true); }

void TextFrame::OnSave(wxCommandEvent&) { SaveTo(filePath_); }

void TextFrame::OnSaveAs(wxCommandEvent&) { SaveTextAs(); }

void TextFrame::OnPrint(wxCommandEvent&) {
  // The print dialog is switched on for this one run, and the setting is put back afterwards.
  const int32_t previous = OutputSettings.ShowPrintDialog;
  OutputSettings.ShowPrintDialog = 1;
  PrintTextFile();
  OutputSettings.ShowPrintDialog = previous;
}

void TextFrame::OnPageSetupItem(wxCommandEvent&) { OnPageSetup(); }

void TextFrame::OnPageMarginsItem(wxCommandEvent&) { OnPageMargins(); }

void TextFrame::OnCut(wxCommandEvent&) { text_->Cut(); }

void TextFrame::OnCopy(wxCommandEvent&) { text_->Copy(); }

void TextFrame::OnPaste(wxCommandEvent&) { text_->Paste(); }

void TextFrame::OnSelectAll(wxCommandEvent&) { text_->SetSelection(0, text_->GetLastPosition()); }

// wx sends these update events by itself, in idle time or when a menu opens, so Cut, Copy and
// Paste follow the selection and the clipboard without any tracking here.
void TextFrame::OnUpdateCut(wxUpdateUIEvent& event) { event.Enable(text_->CanCut()); }

void TextFrame::OnUpdateCopy(wxUpdateUIEvent& event) { event.Enable(text_->CanCopy()); }

void TextFrame::OnUpdatePaste(wxUpdateUIEvent& event) { event.Enable(text_->CanPaste()); }

void TextFrame::OnFont(wxCommandEvent&) { ChooseTextFont(); }

void TextFrame::OnHelpTopicsItem(wxCommandEvent&) { ShowHelpTopic("main_index.htm"); }

void TextFrame::OnAboutItem(wxCommandEvent&) { OnAbout(); }

void ReloadTextFrame(TextFrame* frame, const std::string& path) {
  if (!frame) return;
  frame->Load(path);
}

namespace {

// Walks up the parent chain starting at the window itself, so a window counts as its own, and an
// owner several levels up is found too.
bool OwnedBy(wxWindow* window, wxWindow* owner) {
  for (wxWindow* w = window; w; w = w->GetParent()) {
    if (w == owner) return true;
  }
  return false;
}

}  // namespace

// The frames are collected first, because closing them shows questions and runs handlers that can
// change wxTopLevelWindows during the walk. Frames already closed are left out, so nobody is asked
// twice. A failed save does not stop the loop: if the first of three windows stays open, the other
// two are still asked to close, and the result is false.
bool CloseTextWindows(wxWindow* owner) {
  std::vector<TextFrame*> frames;
  for (wxWindow* window : wxTopLevelWindows) {
    auto* frame = dynamic_cast<TextFrame*>(window);
    if (frame && !frame->IsClosed() && (!owner || OwnedBy(frame, owner))) frames.push_back(frame);
  }
  bool allClosed = true;
  for (TextFrame* frame : frames) {
    frame->Close();
    if (!frame->IsClosed()) allClosed = false;
  }
  return allClosed;
}

namespace {

void ResetTextFilePath() {
  TextFilePath.clear();
}

// Constructed during static initialisation, this object hands the reset function over without a
// call from elsewhere in this code.
const kx::GlobalReset resetTextFilePathAtLoad(ResetTextFilePath);

}  // namespace
