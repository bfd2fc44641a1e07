#include "diffraction/gui/powder_window.h"

#include <wx/dcclient.h>
#include <wx/gdicmn.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "app/base/gui/shared_commands.h"
#include "app/base/gui/window_geometry.h"
#include "app/base/gui/wx_strings.h"
#include "app/base/output_settings.h"
#include "app/base/program_state.h"
#include "app/base/window_handles.h"
#include "app/base/window_slots.h"
#include "diffraction/powder_drawing.h"
#include "model/structure.h"
#include "output/output_state.h"
#include "platform/gui/window_proxy.h"
#include "platform/gui/wx_drawing_port.h"
#include "platform/window_documents.h"

wxBEGIN_EVENT_TABLE(powframe, wxFrame)
  EVT_MENU(kPatternCloseId, powframe::OnCloseItem)
  EVT_MENU(kPatternAboutId, powframe::OnAboutItem)
  EVT_MENU(kPatternPageSetupId, powframe::OnPageSetupItem)
  EVT_MENU(kPatternPageMarginsId, powframe::OnPageMarginsItem)
  EVT_MENU(kPatternHelpTopicsId, powframe::OnPassToMainWindow)
  EVT_MENU_RANGE(kMainWindowItemId, kLastResultWindowItemId, powframe::OnPassToMainWindow)
  EVT_UPDATE_UI_RANGE(kFirstResultWindowItemId, kLastResultWindowItemId,
                      powframe::OnUpdatePassToMainWindow)
  EVT_PAINT(powframe::OnPaintPowder)
  EVT_SIZE(powframe::OnSizePowder)
  EVT_CLOSE(powframe::OnCloseWindow)
  EVT_MOTION(powframe::OnPatternMotion)
wxEND_EVENT_TABLE()

namespace {

int32_t* GeometryOfSet(int set) {
  return ModelState.ChildWindowRects[GeometryRecordOfSlot(kPowderPatternSlot + set)];
}

}  // namespace

powframe::powframe(wxWindow* parent, const wxString& title, const wxPoint& position,
                   const wxSize& size, bool* openFlag)
    : wxFrame(parent, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE, "frame"),
      openFlag_(openFlag) {
  SetWindowProxyFile(this, ProgramState.DataFilePath);

  fileMenu_ = new wxMenu;
  fileMenu_->Append(kPatternCloseId, "&Close\tAlt-W");
  fileMenu_->AppendSeparator();
  fileMenu_->Append(kPatternPrintId, "&Print\tAlt-P");
  fileMenu_->Append(kPatternPageSetupId, "&Page Set&up...");
  fileMenu_->AppendSeparator();
  fileMenu_->Append(kPatternPostScriptId, "PostScript...");
  fileMenu_->Append(kPatternRasterId, "&Raster File...");
  fileMenu_->Append(kPatternPictId, "&PICT-Clipboard...");

  windowMenu_ = new wxMenu;
  AppendWindowMenuItems(windowMenu_);

  helpMenu_ = new wxMenu;
  helpMenu_->Append(kPatternHelpTopicsId, "&KELVRIX Help Topics...\tCtrl+H", "Show Help Topics");
  helpMenu_->AppendSeparator();
  helpMenu_->Append(kPatternAboutId, "&About KELVRIX...\tCtrl+A", "Show about dialog");

  menuBar_ = new wxMenuBar;
  menuBar_->Append(fileMenu_, "&File");
  menuBar_->Append(windowMenu_, "&Window");
  menuBar_->Append(helpMenu_, "&Help");
  SetMenuBar(menuBar_);
  // The print and picture outputs are not there yet.
  for (int id : {kPatternPrintId, kPatternPostScriptId, kPatternRasterId, kPatternPictId}) {
    menuBar_->Enable(id, false);
  }

  wxStatusBar* status = CreateStatusBar(1, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
  status->SetStatusText("Status bar text", 0);
  SetCursor(wxCursor(wxCURSOR_CROSS));
  SetBackgroundColour(*wxWHITE);

  set_ = ModelState.CurrentSet == 1 ? 1 : 0;
  if (openFlag_) *openFlag_ = true;
}

powframe::~powframe() {
  ForgetWindowDocument(this);
  KeepWindowRect(*this, GeometryOfSet(set_));
  // The main window's flags go with it when it is torn down first.
  if (MainWindow != nullptr && openFlag_) *openFlag_ = false;
}

void powframe::OnCloseItem(wxCommandEvent&) { Close(true); }

void powframe::OnPageSetupItem(wxCommandEvent&) { ::OnPageSetup(); }

void powframe::OnPageMarginsItem(wxCommandEvent&) { ::OnPageMargins(); }

void powframe::OnAboutItem(wxCommandEvent&) { ::OnAbout(); }

// Help Topics and the Window items are the main window's commands.
void powframe::OnPassToMainWindow(wxCommandEvent& event) {
  if (auto* main = static_cast<wxWindow*>(MainWindow)) main->GetEventHandler()->ProcessEvent(event);
}

void powframe::OnUpdatePassToMainWindow(wxUpdateUIEvent& event) {
  auto* main = static_cast<wxWindow*>(MainWindow);
  if (main == nullptr) {
    event.Enable(false);
    return;
  }
  main->GetEventHandler()->ProcessEvent(event);
}

void powframe::OnPaintPowder(wxPaintEvent&) {
  wxPaintDC dc(this);
  // An output of a pattern window is using the model state.
  if (OutputSettings.OutputInProgress) return;
  ModelState.CurrentSet = set_;
  const wxSize client = GetClientSize();
  SetScreenDrawingState(OutputSettings, wxDisplayDepth());
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  WxDrawingPort port(dc);
  DrawPowderPattern(&port, nullptr, client.x, client.y, 0, kScreenDotsPerInch, 0);
}

void powframe::OnSizePowder(wxSizeEvent& event) {
  Refresh(true);
  event.Skip();
}

void powframe::OnCloseWindow(wxCloseEvent&) {
  Hide();
  Destroy();
}

void powframe::OnPatternMotion(wxMouseEvent& event) {
  const std::string readout = PowderPointerReadout(set_, event.GetX(), event.GetY());
  if (!readout.empty()) SetStatusText(ToWxString(readout), 0);
  event.Skip();
}
