// What the two pattern windows share: the File, Window and Help menus with
// their fixed ids and their print and picture outputs, the
// Help Topics and Window items passed to the main window, the cross-hair,
// the slot's open flag and the geometry record kept when the window goes.
#pragma once

#include <cstdint>

#include <wx/frame.h>

class DrawingPort;
class PostScriptEmitter;
class wxMenu;
class wxMenuBar;

// Menu ids of the pattern windows.
enum PatternWindowMenuId {
  kPatternCloseId = 18817,
  kPatternPrintId = 18795,
  kPatternPageSetupId = 18853,
  kPatternPageMarginsId = 18854,
  kPatternPictId = 18862,
  kPatternRasterId = 18863,
  kPatternPostScriptId = 18864,
  kPatternHelpTopicsId = 18823,
  kPatternAboutId = 24561,
};

class PatternFrame : public wxFrame {
 public:
  struct Labels {
    const char* close;
    const char* print;
    bool aboutFirst;       // About above Help Topics, without shortcuts
  };

  // The window of the structure CurrentSet names, for the result-window
  // slot `slotBase` + set. `openFlag` (the main window's flag of that slot,
  // may be null) is set while the window exists.
  PatternFrame(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size,
               bool* openFlag, int slotBase, const Labels& labels);
  // Keeps the window's place and size in its geometry record and clears the
  // open flag while the main window exists.
  ~PatternFrame() override;

  int Set() const { return set_; }

 protected:
  // The PostScript item: the window's structure made current, then the EPS
  // dialog and output of picture `kind` named `name`.
  void RunPostScriptItem(int kind, const char* name);

  // A paint handler's drawing: the window's structure made current and its
  // picture drawn by `draw` on a white window at the client size, the
  // screen's dots per inch. Nothing while an output is using the model state.
  using PatternDrawing = int (*)(DrawingPort* port, PostScriptEmitter* emitter, int width,
                                 int height, int postscript, double dpi, int top);
  void PaintPattern(PatternDrawing draw);

  int set_ = 0;

 private:
  void OnCloseItem(wxCommandEvent& event);
  void OnPageSetupItem(wxCommandEvent& event);
  void OnPageMarginsItem(wxCommandEvent& event);
  void OnAboutItem(wxCommandEvent& event);
  void OnRasterItem(wxCommandEvent& event);
  void OnPictItem(wxCommandEvent& event);
  void OnPassToMainWindow(wxCommandEvent& event);
  void OnUpdatePassToMainWindow(wxUpdateUIEvent& event);
  void OnSizePattern(wxSizeEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  // The name the PNG and PICT dialogs give the window's picture.
  const char* PictureName() const;

  wxMenu* fileMenu_ = nullptr;
  wxMenu* windowMenu_ = nullptr;
  wxMenu* helpMenu_ = nullptr;
  wxMenuBar* menuBar_ = nullptr;
  bool* openFlag_ = nullptr;
  int32_t* geometry_ = nullptr;
  int pictureKind_ = 1;  // 1 powder, 2 precession

  wxDECLARE_EVENT_TABLE();
};
