#include "diffraction/gui/precession_window.h"

#include <wx/dcclient.h>
#include <wx/gdicmn.h>
#include <wx/menu.h>

#include "app/base/gui/shared_commands.h"
#include "app/base/gui/window_geometry.h"
#include "app/base/output_settings.h"
#include "app/base/program_state.h"
#include "app/base/user_seam.h"
#include "app/base/window_handles.h"
#include "app/base/window_slots.h"
#include "diffraction/gui/powder_window.h"
#include "diffraction/precession_drawing.h"
#include "model/structure.h"
#include "output/output_state.h"
#include "platform/gui/window_proxy.h"
#include "platform/gui/wx_drawing_port.h"
#include "platform/window_documents.h"

wxBEGIN_EVENT_TABLE(preframe, wxFrame)
  EVT_MENU(kPatternCloseId, preframe::OnCloseItem)
  EVT_MENU(kPatternAboutId, preframe::OnAboutItem)
  EVT_MENU(kPatternPageSetupId, preframe::OnPageSetupItem)
  EVT_MENU(kPatternPageMarginsId, preframe::OnPageMarginsItem)
  EVT_MENU(kPatternHelpTopicsId, preframe::OnPassToMainWindow)
  EVT_MENU_RANGE(kMainWindowItemId, kLastResultWindowItemId, preframe::OnPassToMainWindow)
  EVT_UPDATE_UI_RANGE(kFirstResultWindowItemId, kLastResultWindowItemId,
                      preframe::OnUpdatePassToMainWindow)
  EVT_PAINT(preframe::OnPaintPrecession)
  EVT_SIZE(preframe::OnSizePrecession)
  EVT_CLOSE(preframe::OnCloseWindow)
  EVT_LEFT_DOWN(preframe::OnMouseDown)
  EVT_RIGHT_DOWN(preframe::OnMouseDown)
wxEND_EVENT_TABLE()

preframe::preframe(wxWindow* parent, const wxString& title, const wxPoint& position,
                   const wxSize& size, bool* openFlag)
    : wxFrame(parent, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE, "frame"),
      openFlag_(openFlag) {
  SetWindowProxyFile(this, ProgramState.DataFilePath);

  fileMenu_ = new wxMenu;
  fileMenu_->Append(kPatternCloseId, "&Close\tCtrl+W");
  fileMenu_->AppendSeparator();
  fileMenu_->Append(kPatternPrintId, "&Print\tCtrl+P");
  fileMenu_->Append(kPatternPageSetupId, "&Page Set&up...");
  fileMenu_->AppendSeparator();
  fileMenu_->Append(kPatternPostScriptId, "PostScript...");
  fileMenu_->Append(kPatternRasterId, "&Raster File...");
  fileMenu_->Append(kPatternPictId, "&PICT-Clipboard...");

  windowMenu_ = new wxMenu;
  AppendWindowMenuItems(windowMenu_);

  helpMenu_ = new wxMenu;
  helpMenu_->Append(kPatternAboutId, "&About KELVRIX...", "Show about dialog");
  helpMenu_->Append(kPatternHelpTopicsId, "&KELVRIX Help Topics...", "Show Help Topics");

  menuBar_ = new wxMenuBar;
  menuBar_->Append(fileMenu_, "&File");
  menuBar_->Append(windowMenu_, "&Window");
  menuBar_->Append(helpMenu_, "&Help");
  SetMenuBar(menuBar_);
  // The print and picture outputs are not there yet.
  for (int id : {kPatternPrintId, kPatternPostScriptId, kPatternRasterId, kPatternPictId}) {
    menuBar_->Enable(id, false);
  }
  SetCursor(wxCursor(wxCURSOR_CROSS));
  SetBackgroundColour(*wxWHITE);

  set_ = ModelState.CurrentSet == 1 ? 1 : 0;
  if (openFlag_) *openFlag_ = true;
}

preframe::~preframe() {
  ForgetWindowDocument(this);
  KeepWindowRect(*this, ModelState.ChildWindowRects[GeometryRecordOfSlot(kPrecessionPatternSlot + set_)]);
  if (MainWindow != nullptr && openFlag_) *openFlag_ = false;
}

void preframe::OnCloseItem(wxCommandEvent&) { Close(true); }

void preframe::OnPageSetupItem(wxCommandEvent&) { ::OnPageSetup(); }

void preframe::OnPageMarginsItem(wxCommandEvent&) { ::OnPageMargins(); }

void preframe::OnAboutItem(wxCommandEvent&) { ::OnAbout(); }

void preframe::OnPassToMainWindow(wxCommandEvent& event) {
  if (auto* main = static_cast<wxWindow*>(MainWindow)) main->GetEventHandler()->ProcessEvent(event);
}

void preframe::OnUpdatePassToMainWindow(wxUpdateUIEvent& event) {
  auto* main = static_cast<wxWindow*>(MainWindow);
  if (main == nullptr) {
    event.Enable(false);
    return;
  }
  main->GetEventHandler()->ProcessEvent(event);
}

void preframe::OnPaintPrecession(wxPaintEvent&) {
  wxPaintDC dc(this);
  if (OutputSettings.OutputInProgress) return;
  ModelState.CurrentSet = set_;
  const wxSize client = GetClientSize();
  SetScreenDrawingState(OutputSettings, wxDisplayDepth());
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  WxDrawingPort port(dc);
  DrawPrecessionPattern(&port, nullptr, client.x, client.y, 0, kScreenDotsPerInch, 0);
}

void preframe::OnSizePrecession(wxSizeEvent& event) {
  Refresh(true);
  event.Skip();
}

void preframe::OnCloseWindow(wxCloseEvent&) {
  Hide();
  Destroy();
}

void preframe::ShowReflectionData(int x, int y) {
  const std::string text = PrecessionReflectionText(set_, x, y);
  if (!text.empty()) kx::Message(text, "Reflection Data");
}

void preframe::OnMouseDown(wxMouseEvent& event) {
  ShowReflectionData(event.GetX(), event.GetY());
  event.Skip();
}
