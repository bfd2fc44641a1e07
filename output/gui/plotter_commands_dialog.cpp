/*
 * Edits the command strings, type and dimensions of a pen plotter. EditPlotterCommands copies
 * OutputSettings into the dialog's members, builds the window and its controls, binds each field
 * to a member and shows the dialog. Only OK copies the members back, so Cancel leaves the settings
 * as they were. Two values are converted on the way in and back again on the way out: the centre
 * appears as a maximum, and units per inch as units per user length.
 */
#include "output/gui/plotter_commands_dialog.h"

#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <string>

#include "app/base/gui/wx_strings.h"
#include "app/base/output_settings.h"
#include "app/base/text_utils.h"

namespace {

constexpr char kResourceName[] = "STR_PPCOMMAND";

// A typed command cut to its field.
template <std::size_t N>
void StoreCommand(char (&field)[N], const wxString& text, std::size_t limit) {
  // The text is cut before the copy: with a limit of 6, "ABCDEFGH" is stored as "ABCDEF".
  kx::CopyToField(field, ToStdString(text).substr(0, limit));
}

// A zero or negative factor counts as 1, which also keeps the division on storing defined.
double LengthFactor(const GraphicsOutputSettings& o) {
  return o.LengthUnitFactor > 0.0 ? o.LengthUnitFactor : 1.0;
}

}  // namespace

wxBEGIN_EVENT_TABLE(Cppcomm, Validialog)
wxEND_EVENT_TABLE()

Cppcomm::~Cppcomm() = default;

// Runs after CreateValidialog and before the binding, because the fields and labels are addressed
// by the ids given here.
void Cppcomm::CreateControls() {
  const int border = DialogBorder();
  const int cell = wxALL | wxALIGN_CENTER_VERTICAL;
  auto* outer = new wxBoxSizer(wxVERTICAL);

  auto* top = new wxBoxSizer(wxHORIZONTAL);
  // The label is a placeholder; EditPlotterCommands replaces it with the plotter's name.
  top->Add(MakeStaticText(this, kPpcNameLabelId, "HPGL Plotters"), 0, cell, border);
  top->AddStretchSpacer();
  top->Add(new wxButton(this, kHelpButtonId, "Help"), 0, cell, border);
  top->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, cell, border);
  top->Add(new wxButton(this, wxID_OK, "OK"), 0, cell, border);
  outer->Add(top, 0, wxEXPAND | wxALL, border);

  auto* body = new wxBoxSizer(wxHORIZONTAL);
  auto* commands = new wxStaticBoxSizer(wxVERTICAL, this, "Commands (max. characters)");
  // The fields are children of the static box itself, not of the dialog, as wxWidgets expects for
  // controls placed inside one.
  wxWindow* box = commands->GetStaticBox();
  auto* grid = new wxFlexGridSizer(2, 0, 0);
  // The number in each label is the field's limit. The same number stands in the BindString call
  // and in the StoreCommand call of EditPlotterCommands, so a change has to be made in all three
  // places.
  const struct {
    int id;
    const char* label;
    const char* placeholder;
    int width;
  } fields[] = {
      {kPpcMovePenUpId, "Move - pen up (6):", "IDC_EDITPPMA", 70},
      {kPpcMovePenDownId, "Move - pen down (6):", "IDC_EDITPPDA", 70},
      {kPpcRaisePenId, "Raise pen (6):", "IDC_EDITPPPU", 70},
      {kPpcPenSpeedId, "Pen speed (6):", "IDC_EDITPPVS", 70},
      {kPpcChangePenId, "Change pen (6):", "IDC_EDITPPCP", 70},
      {kPpcStartPlotId, "Start plot (12):", "IDC_EDITPPIN", 120},
      {kPpcEndPlotId, "End plot (12):", "IDC_EDITPPST", 120},
      {kPpcTerminatorId, "Terminator(2):", "IDC_EDITPPT", 40},
  };
  for (const auto& f : fields) {
    grid->Add(MakeStaticText(box, wxID_STATIC, f.label), 0, cell, border);
    grid->Add(MakeTextField(box, f.id, f.placeholder, wxSize(f.width, -1)), 0, cell, border);
  }
  commands->Add(grid, 0, wxALL, border);
  body->Add(commands, 0, wxALL, border);

  auto* right = new wxBoxSizer(wxVERTICAL);
  // The order matters: the entry's index plus 1 is stored as PlotterType, so Single-pen is 1 and
  // Multiple-pen is 2.
  const wxString types[] = {"Single-pen", "Multiple-pen"};
  right->Add(new wxRadioBox(this, kPpcTypeRadioId, "Type", wxDefaultPosition, wxDefaultSize, 2,
                            types, 1, wxRA_SPECIFY_COLS),
             0, wxALL, border);
  auto* parameters = new wxStaticBoxSizer(wxVERTICAL, this, "Parameters (plotter units)");
  wxWindow* pbox = parameters->GetStaticBox();
  auto* pgrid = new wxFlexGridSizer(2, 0, 0);
  const struct {
    int id;
    const char* label;
    const char* placeholder;
  } numbers[] = {
      {kPpcMaximumXId, "Maximum x:", "IDC_EDITXPCEN"},
      {kPpcMaximumYId, "Maximum y:", "IDC_EDITYPCEN"},
      {kPpcFinishXId, "x at finish:", "IDC_EDITXPFIN"},
      {kPpcFinishYId, "y at finish:", "IDC_EDITYPFIN"},
  };
  for (const auto& n : numbers) {
    pgrid->Add(MakeStaticText(pbox, wxID_STATIC, n.label), 0, cell, border);
    pgrid->Add(MakeTextField(pbox, n.id, n.placeholder, wxSize(80, -1)), 0, cell, border);
  }
  // Also a placeholder; the unit's name is filled in from LengthUnitNames before the dialog is
  // shown.
  pgrid->Add(MakeStaticText(pbox, kPpcUnitsLabelId, "Units/cm.:"), 0, cell, border);
  pgrid->Add(MakeTextField(pbox, kPpcUnitsFieldId, "IDC_EDITDPIP", wxSize(80, -1)), 0, cell,
             border);
  parameters->Add(pgrid, 0, wxALL, border);
  right->Add(parameters, 0, wxALL, border);
  body->Add(right, 0, wxALL, border);
  outer->Add(body, 0, wxALL, border);
  FinishDialogLayout(this, outer, true);
}

bool EditPlotterCommands(Cppcomm& dialog, wxWindow* parent) {
  GraphicsOutputSettings& o = OutputSettings;
  const double factor = LengthFactor(o);
  dialog.MovePenUp = ToWxString(FieldText(o.PlotterMovePenUp));
  dialog.MovePenDown = ToWxString(FieldText(o.PlotterMovePenDown));
  dialog.RaisePen = ToWxString(FieldText(o.PlotterRaisePen));
  dialog.PenSpeed = ToWxString(FieldText(o.PlotterPenSpeed));
  dialog.ChangePen = ToWxString(FieldText(o.PlotterChangePen));
  dialog.StartPlot = ToWxString(FieldText(o.PlotterStartPlot));
  dialog.EndPlot = ToWxString(FieldText(o.PlotterEndPlot));
  dialog.Terminator = ToWxString(FieldText(o.PlotterTerminator));
  // The settings hold the centre while the user edits the full extent: a centre of 5000 is shown
  // as 10000 and halved again on OK.
  dialog.MaximumX = 2.0 * o.PlotterCentreX;
  dialog.MaximumY = 2.0 * o.PlotterCentreY;
  dialog.FinishX = o.PlotterFinishX;
  dialog.FinishY = o.PlotterFinishY;
  // Without a plotter type the radio box shows the first entry.
  dialog.TypeIndex = (o.PlotterType == 2) ? 1 : 0;
  // The factor is the length of the user's unit in inches. With 1 / 2.54 for centimetres, 1016
  // units per inch are shown as 400 units per centimetre.
  dialog.UnitsPerLength = o.PlotterUnitsPerInch * factor;
  if (!dialog.CreateValidialog(parent, "Pen Plotter Commands", kResourceName)) return false;
  dialog.CreateControls();
  // The last argument is the length limit of the field and matches the cut made on storing.
  dialog.BindString(kPpcMovePenUpId, &dialog.MovePenUp, 0, 6);
  dialog.BindString(kPpcMovePenDownId, &dialog.MovePenDown, 0, 6);
  dialog.BindString(kPpcRaisePenId, &dialog.RaisePen, 0, 6);
  dialog.BindString(kPpcPenSpeedId, &dialog.PenSpeed, 0, 6);
  dialog.BindString(kPpcChangePenId, &dialog.ChangePen, 0, 6);
  dialog.BindString(kPpcStartPlotId, &dialog.StartPlot, 0, 12);
  dialog.BindString(kPpcEndPlotId, &dialog.EndPlot, 0, 12);
  dialog.BindString(kPpcTerminatorId, &dialog.Terminator, 0, 2);
  BindRadioBox(&dialog, kPpcTypeRadioId, &dialog.TypeIndex);
  dialog.BindDouble(kPpcMaximumXId, &dialog.MaximumX, 0, 0.0, 0.0);
  dialog.BindDouble(kPpcMaximumYId, &dialog.MaximumY, 0, 0.0, 0.0);
  dialog.BindDouble(kPpcFinishXId, &dialog.FinishX, 0, 0.0, 0.0);
  dialog.BindDouble(kPpcFinishYId, &dialog.FinishY, 0, 0.0, 0.0);
  dialog.BindDouble(kPpcUnitsFieldId, &dialog.UnitsPerLength, 0, 0.0, 0.0);
  dialog.SetItemLabel(kPpcNameLabelId, ToWxString(FieldText(o.PlotterName)));
  // An index other than 1 selects the first name, which keeps the array access within the two
  // units.
  const int unit = (o.LengthUnitIndex == 1) ? 1 : 0;
  dialog.SetItemLabel(kPpcUnitsLabelId, "Units/" + ToWxString(FieldText(o.LengthUnitNames[unit])));
  if (dialog.ShowModalWithDefault() != wxID_OK) return false;

  // From here on the settings change. Each limit repeats the one bound above, so the stored
  // command is cut to it whatever the field delivered.
  StoreCommand(o.PlotterMovePenUp, dialog.MovePenUp, 6);
  StoreCommand(o.PlotterMovePenDown, dialog.MovePenDown, 6);
  StoreCommand(o.PlotterRaisePen, dialog.RaisePen, 6);
  StoreCommand(o.PlotterPenSpeed, dialog.PenSpeed, 6);
  StoreCommand(o.PlotterChangePen, dialog.ChangePen, 6);
  StoreCommand(o.PlotterStartPlot, dialog.StartPlot, 12);
  StoreCommand(o.PlotterEndPlot, dialog.EndPlot, 12);
  StoreCommand(o.PlotterTerminator, dialog.Terminator, 2);
  o.PlotterCentreX = dialog.MaximumX / 2.0;
  o.PlotterCentreY = dialog.MaximumY / 2.0;
  o.PlotterFinishX = dialog.FinishX;
  o.PlotterFinishY = dialog.FinishY;
  // OK writes 1 or 2, so a plotter that had type 0 gets the type shown in the radio box even if
  // the user did not touch it.
  o.PlotterType = dialog.TypeIndex + 1;
  // Divides by the same factor that was read at the start, so an unedited value returns to what it
  // was, apart from rounding: 400 units per centimetre become 1016 per inch.
  o.PlotterUnitsPerInch = dialog.UnitsPerLength / factor;
  return true;
}
