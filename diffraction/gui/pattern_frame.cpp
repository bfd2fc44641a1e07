/*
 * Builds the common frame of a pattern window and ties it to one structure set chosen at
 * construction. Screen painting and the raster, PICT and PostScript outputs first put that set
 * back into the shared ModelState.CurrentSet, where other windows may have left another value.
 * Painting uses a drawing function passed in by the caller, while the outputs hand a drawer to
 * their dialog runner. Closing hides and destroys the frame, and the destructor then saves its
 * geometry and clears its open flag.
 */
#include "diffraction/gui/pattern_frame.h"

#include <wx/dcclient.h>
#include <wx/gdicmn.h>
#include <wx/menu.h>

#include "app/base/gui/shared_commands.h"
#include "app/base/gui/window_geometry.h"
#include "app/base/output_settings.h"
#include "app/base/program_state.h"
#include "app/base/window_handles.h"
#include "app/base/window_slots.h"
#include "diffraction/band_picture.h"
#include "diffraction/eps_picture.h"
#include "model/structure.h"
#include "output/gui/eps_dialog.h"
#include "output/gui/pict_dialog.h"
#include "output/gui/png_raster_dialog.h"
#include "output/output_state.h"
#include "platform/gui/wx_drawing_port.h"
#include "platform/gui/window_proxy.h"
#include "platform/window_documents.h"

// The print and PostScript ids have no entry here, so those two menu items act only when a derived
// window or another handler takes them.
wxBEGIN_EVENT_TABLE(PatternFrame, wxFrame)
  EVT_MENU(kPatternCloseId, PatternFrame::OnCloseItem)
  EVT_MENU(kPatternAboutId, PatternFrame::OnAboutItem)
  EVT_MENU(kPatternPageSetupId, PatternFrame::OnPageSetupItem)
  EVT_MENU(kPatternPageMarginsId, PatternFrame::OnPageMarginsItem)
  EVT_MENU(kPatternRasterId, PatternFrame::OnRasterItem)
  EVT_MENU(kPatternPictId, PatternFrame::OnPictItem)
  EVT_MENU(kPatternHelpTopicsId, PatternFrame::OnPassToMainWindow)
  EVT_MENU_RANGE(kMainWindowItemId, kLastResultWindowItemId, PatternFrame::OnPassToMainWindow)
  EVT_UPDATE_UI_RANGE(kFirstResultWindowItemId, kLastResultWindowItemId,
                      PatternFrame::OnUpdatePassToMainWindow)
  EVT_SIZE(PatternFrame::OnSizePattern)
  EVT_CLOSE(PatternFrame::OnCloseWindow)
wxEND_EVENT_TABLE()

PatternFrame::PatternFrame(wxWindow* parent, const wxString& title, const wxPoint& position,
                           const wxSize& size, bool* openFlag, int slotBase, const Labels& labels)
    : wxFrame(parent, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE, "frame"),
      openFlag_(openFlag) {
  SetWindowProxyFile(this, ProgramState.DataFilePath);

  fileMenu_ = new wxMenu;
  fileMenu_->Append(kPatternCloseId, labels.close);
  fileMenu_->AppendSeparator();
  fileMenu_->Append(kPatternPrintId, labels.print);
  fileMenu_->Append(kPatternPageSetupId, "&Page Set&up...");
  fileMenu_->AppendSeparator();
  fileMenu_->Append(kPatternPostScriptId, "PostScript...");
  fileMenu_->Append(kPatternRasterId, "&Raster File...");
  fileMenu_->Append(kPatternPictId, "&PICT-Clipboard...");

  windowMenu_ = new wxMenu;
  AppendWindowMenuItems(windowMenu_);

  helpMenu_ = new wxMenu;
  if (labels.aboutFirst) {
    helpMenu_->Append(kPatternAboutId, "&About KELVRIX...", "Show about dialog");
    helpMenu_->Append(kPatternHelpTopicsId, "&KELVRIX Help Topics...", "Show Help Topics");
  } else {
    helpMenu_->Append(kPatternHelpTopicsId, "&KELVRIX Help Topics...\tCtrl+H", "Show Help Topics");
    helpMenu_->AppendSeparator();
    helpMenu_->Append(kPatternAboutId, "&About KELVRIX...\tCtrl+A", "Show about dialog");
  }

  menuBar_ = new wxMenuBar;
  menuBar_->Append(fileMenu_, "&File");
  menuBar_->Append(windowMenu_, "&Window");
  menuBar_->Append(helpMenu_, "&Help");
  SetMenuBar(menuBar_);
  SetCursor(wxCursor(wxCURSOR_CROSS));
  SetBackgroundColour(*wxWHITE);

  // Any CurrentSet other than 1 becomes 0, so the slot sum below can only reach slotBase or
  // slotBase + 1. The value is fixed for the window's life, whatever CurrentSet becomes later.
  set_ = ModelState.CurrentSet == 1 ? 1 : 0;
  pictureKind_ = slotBase == kPrecessionPatternSlot ? 2 : 1;
  // This pointer is kept until the destructor passes it to KeepWindowRect, so the record in
  // ModelState must outlive the frame.
  geometry_ = ModelState.ChildWindowRects[GeometryRecordOfSlot(slotBase + set_)];
  if (openFlag_) *openFlag_ = true;
}

PatternFrame::~PatternFrame() {
  ForgetWindowDocument(this);
  KeepWindowRect(*this, geometry_);
  // The main window's flags go with it when it is torn down first.
  if (MainWindow != nullptr && openFlag_) *openFlag_ = false;
}

void PatternFrame::RunPostScriptItem(int kind, const char* name) {
  ModelState.CurrentSet = set_;
  Cpostsc dialog;
  RunPostScriptOutput(dialog, 0, kind, this, name, DrawPatternEpsPicture);
}

void PatternFrame::PaintPattern(PatternDrawing draw) {
  // The paint DC is created before the early return because a paint handler must always make one;
  // on Windows the area would otherwise stay invalid and paint events would keep coming.
  wxPaintDC dc(this);
  // An output of a pattern window is using the model state.
  if (OutputSettings.OutputInProgress) return;
  // Set only after the output test, since changing CurrentSet during an output could switch the
  // structure being drawn.
  ModelState.CurrentSet = set_;
  const wxSize client = GetClientSize();
  SetScreenDrawingState(OutputSettings, wxDisplayDepth());
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  WxDrawingPort port(dc);
  // The 0 after the client size is the postscript argument, marking a screen drawing; the printed
  // and file pictures pass 1 there.
  draw(&port, nullptr, client.x, client.y, 0, kScreenDotsPerInch, 0);
}

void PatternFrame::OnCloseItem(wxCommandEvent&) { Close(true); }

void PatternFrame::OnPageSetupItem(wxCommandEvent&) { ::OnPageSetup(); }

void PatternFrame::OnPageMarginsItem(wxCommandEvent&) { ::OnPageMargins(); }

void PatternFrame::OnAboutItem(wxCommandEvent&) { ::OnAbout(); }

const char* PatternFrame::PictureName() const {
  return pictureKind_ == 2 ? "Precession Diffraction" : "Powder Diffraction";
}

// The PNG file of the window's own picture.
void PatternFrame::OnRasterItem(wxCommandEvent&) {
  ModelState.CurrentSet = set_;
  Craster dialog;
  RunRasterOutput(dialog, pictureKind_, this, PictureName(), DrawPatternOnPort);
}

// The PICT file or clipboard picture of the window's own picture.
void PatternFrame::OnPictItem(wxCommandEvent&) {
  ModelState.CurrentSet = set_;
  Cpict dialog;
  RunPictOutput(dialog, pictureKind_, this, PictureName(), DrawPatternOnPort);
}

// Help Topics and the Window items are the main window's commands.
void PatternFrame::OnPassToMainWindow(wxCommandEvent& event) {
  // Handing the event straight to the main window's handler bypasses this frame's own table.
  // Without a main window the command is dropped.
  if (auto* main = static_cast<wxWindow*>(MainWindow)) main->GetEventHandler()->ProcessEvent(event);
}

void PatternFrame::OnUpdatePassToMainWindow(wxUpdateUIEvent& event) {
  auto* main = static_cast<wxWindow*>(MainWindow);
  if (main == nullptr) {
    event.Enable(false);
    return;
  }
  // The main window sets the enabled or checked state on this same event object, and wxWidgets
  // then applies it to this frame's menu item.
  main->GetEventHandler()->ProcessEvent(event);
}

void PatternFrame::OnSizePattern(wxSizeEvent& event) {
  // The picture is drawn to the client size, so a resize must repaint the whole window and not
  // just the newly exposed strip. Skip lets the default frame sizing run as well.
  Refresh(true);
  event.Skip();
}

void PatternFrame::OnCloseWindow(wxCloseEvent&) {
  // Destroy delays the deletion of a top-level window until pending events are handled, so Hide
  // takes it off the screen at once.
  Hide();
  Destroy();
}
