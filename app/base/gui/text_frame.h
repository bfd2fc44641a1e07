// The text window: one editable text report (a listing or any text file) in
// the text font, saved to its file or to another one.
#pragma once

#include <cstdint>
#include <string>

#include <wx/frame.h>

class wxMenu;
class wxMenuBar;
class wxTextCtrl;

// Menu ids of the text window.
constexpr int kTextCloseId = 18449;
constexpr int kTextSaveId = 18450;
constexpr int kTextSaveAsId = 18451;
constexpr int kTextPrintId = 18444;
constexpr int kTextPageSetupId = 18441;
constexpr int kTextPageMarginsId = 18442;
constexpr int kTextCutId = 18445;
constexpr int kTextCopyId = 18446;
constexpr int kTextPasteId = 18447;
constexpr int kTextSelectAllId = 18448;
constexpr int kTextHelpTopicsId = 18439;
constexpr int kTextAboutId = 24561;
constexpr int kTextFontId = 18455;

// The file most recently loaded into a text window; Print prints it.
extern std::string TextFilePath;

class TextFrame : public wxFrame {
 public:
  // Opens and shows a window on the file at `path`. `geometry` (x, y, width,
  // height, flag) is where it opens, clamped to the screen, and receives the
  // window's place and size when it closes; `openFlag` is true while the
  // window exists. Both belong to the caller and must outlive the window.
  // `style` is not used: the window always has the default frame style.
  TextFrame(int32_t* geometry, bool* openFlag, const std::string& path, wxWindow* parent,
            wxWindowID id, const wxString& title, long style = wxDEFAULT_FRAME_STYLE);
  ~TextFrame() override;

  wxTextCtrl* Text() const { return text_; }
  const std::string& FilePath() const { return filePath_; }
  // True once the window has been closed (its destruction is pending).
  bool IsClosed() const { return closed_; }

  // Loads the file into the text control, replacing its text without asking,
  // and makes it the window's file and TextFilePath.
  void Load(const std::string& path);
  // Saves the text to `path`; false after "The text couldn't be saved.".
  bool SaveTo(const std::string& path);

  // Save As: asks for a file name and saves there.
  void SaveTextAs();
  // Font: the font chooser on the text font, then the font on the whole text.
  void ChooseTextFont();

 private:
  void ApplyTextFont(bool wholeText);

  void OnClose(wxCloseEvent& event);
  void OnCloseItem(wxCommandEvent& event);
  void OnSave(wxCommandEvent& event);
  void OnSaveAs(wxCommandEvent& event);
  void OnPrint(wxCommandEvent& event);
  void OnPageSetupItem(wxCommandEvent& event);
  void OnPageMarginsItem(wxCommandEvent& event);
  void OnCut(wxCommandEvent& event);
  void OnCopy(wxCommandEvent& event);
  void OnPaste(wxCommandEvent& event);
  void OnSelectAll(wxCommandEvent& event);
  void OnUpdateCut(wxUpdateUIEvent& event);
  void OnUpdateCopy(wxUpdateUIEvent& event);
  void OnUpdatePaste(wxUpdateUIEvent& event);
  void OnFont(wxCommandEvent& event);
  void OnHelpTopicsItem(wxCommandEvent& event);
  void OnAboutItem(wxCommandEvent& event);

  wxTextCtrl* text_ = nullptr;
  std::string filePath_;
  wxMenu* fileMenu_ = nullptr;
  wxMenu* editMenu_ = nullptr;
  wxMenu* helpMenu_ = nullptr;
  wxMenu* windowMenu_ = nullptr;
  wxMenuBar* menuBar_ = nullptr;
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  int height_ = 0;
  int32_t* geometry_ = nullptr;
  bool* openFlag_ = nullptr;
  bool closed_ = false;

  wxDECLARE_EVENT_TABLE();
};

// Loads `path` into an open text window (the edits there are dropped without
// asking) and makes it the window's file and TextFilePath. The title stays.
void ReloadTextFrame(TextFrame* frame, const std::string& path);

// Closes every text window (of `owner`, or all), each asking about its
// unsaved edits first. The windows that own text windows call it before they
// go, so that no edit is dropped with them. False when a window stayed open
// because its edits could not be saved.
bool CloseTextWindows(wxWindow* owner = nullptr);

// The listing window that the desktop handed over (a listing file opened
// from the file manager), null when there is none.
extern TextFrame* TextWindow;
