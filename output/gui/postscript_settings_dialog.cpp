/*
 * Lets the user edit the PostScript part of the global OutputSettings in the user's length unit.
 * EditPostScriptSettings copies the stored values into the Cpsset fields, creates the window, has
 * CreateControls fill it and then binds the fields to their controls by id. After OK the
 * conversion is undone with the same factor and the settings are written. On Cancel they stay as
 * they were, except for a transfer table already accepted in the nested transfer-function dialog.
 */
#include "output/gui/postscript_settings_dialog.h"

#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/gui/wx_strings.h"
#include "app/base/output_settings.h"
#include "app/base/text_utils.h"
#include "output/gui/transfer_function_dialog.h"

namespace {

// The same name under which RegisterOutputDialogs registers this dialog's runner.
constexpr char kResourceName[] = "STR_OUTPUT_PSSET";

// The name of the user length unit ("in.").
wxString UnitName(const GraphicsOutputSettings& o) {
  // Only index 1 selects the second name; whatever else is stored falls back to the first, so
  // nothing beyond these two entries is read.
  const int index = (o.LengthUnitIndex == 1) ? 1 : 0;
  return ToWxString(FieldText(o.LengthUnitNames[index]));
}

}  // namespace

wxBEGIN_EVENT_TABLE(Cpsset, Validialog)
  EVT_BUTTON(kPsSetCustomFunctionId, Cpsset::OnSetCustomFunction)
wxEND_EVENT_TABLE()

Cpsset::~Cpsset() = default;

// Stacks the resolution and transfer mode beside the button column, the page box beside the
// preview choice, and a two-line note. It needs the window that CreateValidialog made, since the
// controls become its children.
void Cpsset::CreateControls() {
  const int border = DialogBorder();
  auto* outer = new wxBoxSizer(wxVERTICAL);

  auto* top = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  auto* resolution = new wxBoxSizer(wxHORIZONTAL);
  // Carries an id of its own because EditPostScriptSettings replaces this text with the user's
  // unit before the dialog is shown.
  resolution->Add(MakeStaticText(this, kPsResolutionLabelId, "Dots per inch:"), 0,
                  wxALL | wxALIGN_CENTER_VERTICAL, border);
  resolution->Add(MakeTextField(this, kPsResolutionFieldId, "IDC_EDITDPI", wxSize(60, -1)), 0,
                  wxALL | wxALIGN_CENTER_VERTICAL, border);
  left->Add(resolution, 0, wxALL, border);
  auto* transfer = new wxBoxSizer(wxHORIZONTAL);
  // The position in this list is the number kept in PostScriptTransferMode, so reordering the
  // texts would change what a stored value means.
  const wxString modes[] = {"Linear", "Custom"};
  transfer->Add(new wxRadioBox(this, kPsTransferModeRadioId, "Transfer function",
                               wxDefaultPosition, wxDefaultSize, 2, modes, 1, wxRA_SPECIFY_ROWS),
                0, wxALL | wxALIGN_CENTER_VERTICAL, border);
  transfer->Add(10, 20);
  transfer->Add(new wxButton(this, kPsSetCustomFunctionId, "Set Custom Function..."), 0,
                wxALL | wxALIGN_CENTER_VERTICAL, border);
  left->Add(transfer, 0, wxALL, border);
  top->Add(left, 0, wxALL, border);
  auto* buttons = BuildButtonColumn(this, {wxID_OK, wxID_CANCEL, kHelpButtonId}, border);
  top->Add(buttons, 0, wxALL, border);
  outer->Add(top, 0, wxALL, border);

  auto* pageRow = new wxBoxSizer(wxHORIZONTAL);
  auto* page = new wxStaticBoxSizer(wxVERTICAL, this, "Page ( in. )  ");
  wxWindow* box = page->GetStaticBox();
  // Three columns, filled row by row: a heading, then the across and the down value. The empty
  // label further down fills the corner so that "Across" and "Down" land under their fields.
  auto* grid = new wxFlexGridSizer(3, 0, 0);
  const int cell = wxALL | wxALIGN_CENTER_VERTICAL;
  grid->Add(MakeStaticText(box, wxID_STATIC, "Size:"), 0, cell, border);
  grid->Add(MakeTextField(box, kPsPageWidthFieldId, "IDC_EDITSZACR", wxSize(60, -1)), 0, cell,
            border);
  grid->Add(MakeTextField(box, kPsPageHeightFieldId, "IDC_EDITSZDWN", wxSize(60, -1)), 0, cell,
            border);
  grid->Add(MakeStaticText(box, wxID_STATIC, "Margin:"), 0, cell, border);
  grid->Add(MakeTextField(box, kPsMarginAcrossFieldId, "IDC_EDITOFACR", wxSize(60, -1)), 0, cell,
            border);
  grid->Add(MakeTextField(box, kPsMarginDownFieldId, "IDC_EDITOFDWN", wxSize(60, -1)), 0, cell,
            border);
  grid->Add(MakeStaticText(box, kPsEmptyLabelId, ""), 0, cell, border);
  grid->Add(MakeStaticText(box, wxID_STATIC, "Across"), 0, cell, border);
  grid->Add(MakeStaticText(box, wxID_STATIC, "Down"), 0, cell, border);
  page->Add(grid, 0, wxALL, border);
  pageRow->Add(page, 0, wxALL, border);
  const wxString previews[] = {"Screen", "b/w (1-bit)"};
  pageRow->Add(new wxRadioBox(this, kPsPreviewColourRadioId, "Preview color", wxDefaultPosition,
                              wxDefaultSize, 2, previews, 1, wxRA_SPECIFY_COLS),
               0, wxALL, border);
  outer->Add(pageRow, 0, wxALL, border);

  outer->Add(MakeStaticText(this, wxID_STATIC, "Note: units (in/cm) for this dialog are set in the"),
             0, wxLEFT | wxRIGHT, border + 5);
  outer->Add(MakeStaticText(this, wxID_STATIC, "Settings/Preferences dialog not the PostScript dialog"),
             0, wxLEFT | wxRIGHT | wxBOTTOM, border + 5);
  FinishDialogLayout(this, outer, true);
}

// Works on a fresh Ctransfer, which EditTransferFunction loads from the settings. Values accepted
// there go straight into the stored table, so cancelling the PostScript settings afterwards does
// not take them back.
void Cpsset::OnSetCustomFunction(wxCommandEvent&) {
  Ctransfer transfer;
  EditTransferFunction(transfer, this);
}

int EditPostScriptSettings(Cpsset& dialog, wxWindow* parent) {
  GraphicsOutputSettings& o = OutputSettings;
  // User units per inch. Lengths are multiplied by it, but the resolution is a count per length
  // and is divided: with 2.54, a 10 inch page width shows as 25.4 and 300 dots per inch as about
  // 118.11.
  const double factor = o.LengthUnitFactor;
  dialog.UnitLabel = ToWxString(FieldText(o.LengthUnitLabel));
  dialog.Resolution = o.PostScriptResolution / factor;
  dialog.MarginAcross = o.PostScriptMarginAcross * factor;
  dialog.MarginDown = o.PostScriptMarginDown * factor;
  dialog.PageWidth = o.PostScriptPageWidth * factor;
  dialog.PageHeight = o.PostScriptPageHeight * factor;
  dialog.TransferMode = o.PostScriptTransferMode;
  dialog.PreviewColour = o.EpsPreviewColour;
  if (!dialog.CreateValidialog(parent, "PostScript Settings", kResourceName)) return 0;
  dialog.CreateControls();
  dialog.BindDouble(kPsResolutionFieldId, &dialog.Resolution, 0, 0.0, 0.0);
  dialog.BindDouble(kPsMarginAcrossFieldId, &dialog.MarginAcross, 0, 0.0, 0.0);
  dialog.BindDouble(kPsMarginDownFieldId, &dialog.MarginDown, 0, 0.0, 0.0);
  dialog.BindDouble(kPsPageWidthFieldId, &dialog.PageWidth, 0, 0.0, 0.0);
  dialog.BindDouble(kPsPageHeightFieldId, &dialog.PageHeight, 0, 0.0, 0.0);
  BindRadioBox(&dialog, kPsTransferModeRadioId, &dialog.TransferMode);
  BindRadioBox(&dialog, kPsPreviewColourRadioId, &dialog.PreviewColour);
  dialog.SetItemLabel(kPsResolutionLabelId, "Dots per " + UnitName(o));
  // Until this point only the dialog's own copies have changed, so leaving here needs no undo.
  if (dialog.ShowModalWithDefault() != wxID_OK) return 0;

  kx::CopyToField(o.LengthUnitLabel, ToStdString(dialog.UnitLabel));
  // The inverse of the loading step: the resolution is now multiplied and the lengths are divided,
  // so 118.11 dots per centimetre return to about 300 per inch and 25.4 to 10 inches.
  o.PostScriptResolution = dialog.Resolution * factor;
  o.PostScriptPageWidth = dialog.PageWidth / factor;
  o.PostScriptPageHeight = dialog.PageHeight / factor;
  o.PostScriptMarginAcross = dialog.MarginAcross / factor;
  o.PostScriptMarginDown = dialog.MarginDown / factor;
  o.PostScriptTransferMode = dialog.TransferMode;
  o.EpsPreviewColour = dialog.PreviewColour;
  return 1;
}
