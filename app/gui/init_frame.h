// The start window: the first window of the program, alive for the whole run
// and parent of every other window.
#pragma once

#include <wx/frame.h>
#include <wx/panel.h>

class InitPanel;

class InitFrame : public wxFrame {
 public:
  InitFrame(wxWindow* parent, const wxString& title, const wxPoint& position, const wxSize& size);
  ~InitFrame() override;

  InitPanel* Panel = nullptr;

 private:
  void OnCloseStartWindow(wxCloseEvent& event);
  wxDECLARE_EVENT_TABLE();
};

class InitPanel : public wxPanel {
 public:
  InitPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
            long style, const wxString& name);
  ~InitPanel() override;
};

extern InitFrame* StartWindow;
