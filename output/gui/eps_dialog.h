// "PostScript Output" (resource "STR_OUTPUT_POSTSCRIPT"), titled
// "EPS File Output - " and the picture's name: where the picture of a
// pattern window goes as EPS (printer or file), its frame or the full page,
// the orientation and colour. "Settings..." opens the PostScript settings.
#pragma once

#include <wx/string.h>

#include "app/base/gui/validialog.h"
#include "output/eps_output.h"

constexpr int kEpsPreviewCheckId = 18492;
constexpr int kEpsColorCheckId = 18485;
constexpr int kEpsBackgroundCheckId = 18481;
constexpr int kEpsDestinationRadioId = 18468;
constexpr int kEpsOutputTypeRadioId = 18469;
constexpr int kEpsOrientationRadioId = 18490;
constexpr int kEpsSettingsButtonId = 18493;
constexpr int kEpsUnitsRadioId = 18484;
constexpr int kEpsSizeAcrossFieldId = 18488;
constexpr int kEpsOffsetAcrossFieldId = 18486;
constexpr int kEpsSizeDownFieldId = 18489;
constexpr int kEpsOffsetDownFieldId = 18487;
constexpr int kEpsMemoryLabelId = 18494;
constexpr int kEpsMemoryFieldId = 18491;
constexpr int kEpsBitmapNoteId = 18495;

class Cpostsc : public Validialog {
 public:
  ~Cpostsc() override;

  wxString PictureName;
  int Flag = 0;
  EpsDialogValues Values;

  void CreateControls();

 private:
  void OnPostScriptSettings(wxCommandEvent& event);
  void OnUnitsChanged(wxCommandEvent& event);

  wxDECLARE_EVENT_TABLE();
};

// Shows the EPS settings over `parent`, stores them on OK and writes picture
// `kind` (1 powder, 2 precession) drawn by `draw`. 1 after OK (the file has
// been written, or its writing has said what went wrong); 0 after Cancel or
// when the dialog cannot be created. `flag` is kept in the dialog.
int RunPostScriptOutput(Cpostsc& dialog, int flag, int kind, wxWindow* parent,
                        const wxString& name, const EpsPictureDrawer& draw);
