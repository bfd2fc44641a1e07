#include "app/gui/init_frame.h"

#include "app/extension_hooks.h"
#include "app/program_state.h"

InitFrame* StartWindow = nullptr;

wxBEGIN_EVENT_TABLE(InitFrame, wxFrame)
  EVT_CLOSE(InitFrame::OnCloseStartWindow)
wxEND_EVENT_TABLE()

InitFrame::InitFrame(wxWindow* parent, const wxString& title, const wxPoint& position,
                     const wxSize& size)
    : wxFrame(parent, wxID_ANY, title, position, size, wxDEFAULT_FRAME_STYLE, "frame") {}

InitFrame::~InitFrame() {
  if (StartWindow == this) StartWindow = nullptr;
}

// Closing the start window ends the program: its position and size are kept
// for the settings, and every other window goes with it as its child.
void InitFrame::OnCloseStartWindow(wxCloseEvent& event) {
  if (VetoStartWindowClose()) {
    if (event.CanVeto()) event.Veto();
    return;
  }
  const wxPoint position = GetPosition();
  const wxSize size = GetSize();
  ProgramState.StartWindowRect[0] = position.x;
  ProgramState.StartWindowRect[1] = position.y;
  ProgramState.StartWindowRect[2] = size.x;
  ProgramState.StartWindowRect[3] = size.y;
  ProgramState.StartWindowRect[4] = 0;
  Destroy();
  if (StartWindow == this) StartWindow = nullptr;
}

InitPanel::InitPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                     long style, const wxString& name)
    : wxPanel(parent, id, position, size, style, name) {}

InitPanel::~InitPanel() = default;
