/*
 * Runs the powder pattern settings dialog on its own copy of the caller's members.
 * ShowPowderDialog fills the copy, creates the window, builds and binds the controls, and copies
 * the members back on OK alone. Most controls are bound to fields by address, but the five
 * radiation buttons are kept by hand: BuildControls switches on the initial one, and
 * OnRadiationButton moves the selection and stores its index. Registration lets callers reach the
 * dialog through the registry with just the members and a parent handle.
 */
#include "diffraction/gui/powder_dialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/dialog_registry.h"

// wxID_ANY catches the radio button events of the whole dialog, so the handler has to sort out the
// five radiation ids itself.
wxBEGIN_EVENT_TABLE(Cpowder, Validialog)
  EVT_RADIOBUTTON(wxID_ANY, Cpowder::OnRadiationButton)
wxEND_EVENT_TABLE()

namespace {

constexpr int kBorder = 5;
constexpr int kTightBorder = 2;

void AddItem(wxSizer* sizer, wxWindow* item, int border = kBorder) {
  sizer->Add(item, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
}

}  // namespace

// Creates the controls row by row, then binds them to Members, then sets the radiation button. The
// binding and lookup steps name controls by id, so a control must exist before its step. The
// window itself must already have been created, because it is the parent of every control.
void Cpowder::BuildControls() {
  auto* outer = new wxBoxSizer(wxVERTICAL);

  // Row 1: which atoms.
  auto* row1 = new wxBoxSizer(wxHORIZONTAL);
  AddItem(row1, MakeTwoChoiceBox(this, kPowderWhichAtomsRadio, "Which atoms", "Original atoms",
                             "Transformed atoms"));
  outer->Add(row1, 0, wxALL, kTightBorder);

  // Row 2: output, graph type and the buttons.
  auto* row2 = new wxBoxSizer(wxHORIZONTAL);
  AddItem(row2, MakeTwoChoiceBox(this, kPowderOutputRadio, "Type of output", "Listing", "Graph"));
  row2->Add(20, 20);
  AddItem(row2, MakeTwoChoiceBox(this, kPowderGraphTypeRadio, "Type of graph", "Bars", "Curve"));
  row2->Add(10, 20);
  wxBoxSizer* buttons = BuildButtonRow(this, {kHelpButtonId, wxID_CANCEL, wxID_OK}, kBorder);
  row2->Add(buttons, 0, wxALL | wxALIGN_CENTER_VERTICAL, kTightBorder);
  outer->Add(row2, 0, wxALL, kTightBorder);

  // Row 3: the 2-theta range and profile on the left, the radiation on the right.
  auto* row3 = new wxBoxSizer(wxHORIZONTAL);
  // Two columns filled in the order of adding, so each label must be followed directly by its
  // field.
  auto* left = new wxFlexGridSizer(2);
  const wxSize narrow(47, -1), wide(56, -1), medium(48, -1);
  struct Field {
    const char* label;
    int id;
    const char* placeholder;
  };
  const Field leftFields[] = {{"2 Theta minimum: ", kPowderTwoThetaMinField, "IDC_EDITTHMIN"},
                              {"2 Theta maximum: ", kPowderTwoThetaMaxField, "IDC_EDITTHMAX"},
                              {"Vertical scale factor: ", kPowderScaleField, "IDC_EDITSC"},
                              {"FWHM (deg):", kPowderFwhmField, "IDC_EDITFWHM"}};
  for (const Field& f : leftFields) {
    AddItem(left, MakeStaticText(this, kPowderLabel, f.label), kTightBorder);
    AddItem(left, MakeTextField(this, f.id, f.placeholder, narrow), kTightBorder);
  }
  row3->Add(left, 0, wxALL | wxALIGN_CENTER_VERTICAL, kTightBorder);
  row3->Add(20, 20);

  // Three columns filled row by row, so each radiation button needs exactly two more items after
  // it. The blank labels in the Ka1/Ka2 row hold those places; without them the Ka/Kb button would
  // move up into that row and shift everything after it.
  auto* right = new wxFlexGridSizer(3);
  auto radio = [this](int id, const char* label) {
    // OnRadiationButton keeps the five one group whatever grouping the
    // toolkit gives buttons with other controls between them.
    return new wxRadioButton(this, id, label, wxDefaultPosition, wxDefaultSize,
                             id == kPowderFirstRadiation ? wxRB_GROUP : 0);
  };
  // The position in this list is what the choice control exchanges with Members.Tube, so the order
  // is part of the stored value: Cr is 0, Cu is 4 and Ag is 6. A new tube put anywhere but at the
  // end changes the meaning of existing values.
  wxArrayString tubes;
  for (const char* t : {"Cr 2.29", "Fe 1.94", "Co 1.79", "Ni 1.66", "Cu 1.54", "Mo 0.71", "Ag 0.56"})
    tubes.Add(t);
  AddItem(right, radio(kPowderFirstRadiation, "Ka - average"), kTightBorder);
  AddItem(right, MakeStaticText(this, kPowderLabel, "Radiation:"), kTightBorder);
  AddItem(right, MakeChoice(this, kPowderTubeChoice, tubes), kTightBorder);
  AddItem(right, radio(kPowderFirstRadiation + 1, "Ka1/Ka2"), kTightBorder);
  AddItem(right, MakeStaticText(this, kPowderBlankLabel, "  "), kTightBorder);
  AddItem(right, MakeStaticText(this, kPowderBlankLabel, "  "), kTightBorder);
  AddItem(right, radio(kPowderFirstRadiation + 2, "Ka/Kb"), kTightBorder);
  AddItem(right, MakeStaticText(this, kPowderLabel, "Beta Intensity:"), kTightBorder);
  AddItem(right, MakeTextField(this, kPowderBetaField, "IDC_EDITRELINT", wide), kTightBorder);
  AddItem(right, radio(kPowderFirstRadiation + 3, "Specified X-ray    "), kTightBorder);
  AddItem(right, MakeStaticText(this, kPowderBlankLabel, "Wavelength:"), kTightBorder);
  AddItem(right, MakeTextField(this, kPowderXrayField, "IDC_EDITXLAMB", wide), kTightBorder);
  AddItem(right, radio(kPowderFirstRadiation + 4, "Neutrons"), kTightBorder);
  AddItem(right, MakeStaticText(this, kPowderBlankLabel, "Wavelength:"), kTightBorder);
  AddItem(right, MakeTextField(this, kPowderNeutronField, "IDC_EDITNLAM", wide), kTightBorder);
  row3->Add(right, 0, wxALL | wxALIGN_CENTER_VERTICAL, kTightBorder);
  outer->Add(row3, 0, wxALL, kTightBorder);

  // Row 4: default B and the line width.
  auto* row4 = new wxBoxSizer(wxHORIZONTAL);
  AddItem(row4, MakeStaticText(this, kPowderLabel, "Default temperature factor (B):"), kTightBorder);
  AddItem(row4, MakeTextField(this, kPowderDefaultBField, "IDC_EDITDTF", medium), kTightBorder);
  row4->Add(40, 10);
  AddItem(row4, MakeStaticText(this, kPowderLineWidthLabel, "Line width (in.): "), kTightBorder);
  AddItem(row4, MakeTextField(this, kPowderLineWidthField, "IDC_EDITLW", medium), kTightBorder);
  outer->Add(row4, 0, wxALL, kTightBorder);

  // Row 5: scaling and the index option.
  auto* row5 = new wxBoxSizer(wxHORIZONTAL);
  AddItem(row5, MakeTwoChoiceBox(this, kPowderScalingRadio, "Scaling", "Fit in window", "Fixed scale - "));
  AddItem(row5, MakeStaticText(this, kPowderDegreesLabel, "deg./in."), kTightBorder);
  AddItem(row5, MakeTextField(this, kPowderDegreesField, "IDC_EDITDEGIN", wide), kTightBorder);
  row5->Add(40, 10);
  AddItem(row5, new wxCheckBox(this, kPowderIndexGraphCheck, "Index graph"));
  outer->Add(row5, 0, wxALL, kTightBorder);

  FinishDialogLayout(this, outer, true);

  const int unchecked = 0;
  const double low = -1e10, high = 1e10;
  // The bindings take addresses of fields inside this dialog's Members, so the dialog object must
  // stay in place while they are in use. All ten numeric fields get the same wide bounds; nothing
  // here holds a field to a narrower range of its own.
  BindDouble(kPowderTwoThetaMinField, &Members.TwoThetaMin, unchecked, low, high);
  BindDouble(kPowderTwoThetaMaxField, &Members.TwoThetaMax, unchecked, low, high);
  BindDouble(kPowderScaleField, &Members.VerticalScale, unchecked, low, high);
  BindDouble(kPowderFwhmField, &Members.Fwhm, unchecked, low, high);
  BindDouble(kPowderBetaField, &Members.BetaIntensity, unchecked, low, high);
  BindDouble(kPowderXrayField, &Members.XrayWavelength, unchecked, low, high);
  BindDouble(kPowderNeutronField, &Members.NeutronWavelength, unchecked, low, high);
  BindDouble(kPowderDefaultBField, &Members.DefaultB, unchecked, low, high);
  BindDouble(kPowderLineWidthField, &Members.LineWidth, unchecked, low, high);
  BindDouble(kPowderDegreesField, &Members.DegreesPerInch, unchecked, low, high);
  BindChoice(this, kPowderTubeChoice, &Members.Tube);
  BindRadioBox(this, kPowderOutputRadio, &Members.OutputType);
  BindRadioBox(this, kPowderScalingRadio, &Members.Scaling);
  BindRadioBox(this, kPowderGraphTypeRadio, &Members.GraphType);
  BindRadioBox(this, kPowderWhichAtomsRadio, &Members.WhichAtoms);
  BindCheckBox(this, kPowderIndexGraphCheck, &Members.IndexGraph);

  // Radiation has no binding, so its button is switched on here. A value of 2 selects
  // kPowderFirstRadiation + 2, the Ka/Kb button; a value outside the group leaves the buttons as
  // they were created.
  if (Members.Radiation >= 0 && Members.Radiation <= kPowderLastRadiation - kPowderFirstRadiation) {
    if (auto* on = dynamic_cast<wxRadioButton*>(FindWindow(kPowderFirstRadiation + Members.Radiation)))
      on->SetValue(true);
  }
}

// Replaces the texts given to these two labels when they were built, so it must run after
// BuildControls.
void Cpowder::UpdateLineWidthLabel() {
  SetItemLabel(kPowderLineWidthLabel, "Line width (in):");
  SetItemLabel(kPowderDegreesLabel, "deg/in");
}

// Moves the selection to the clicked button and keeps Members.Radiation in step. With Radiation 0,
// a click on kPowderFirstRadiation + 3 switches that button on, the first one off if it is still
// on, and stores 3.
void Cpowder::OnRadiationButton(wxCommandEvent& event) {
  const int id = event.GetId();
  if (id < kPowderFirstRadiation || id > kPowderLastRadiation) {
    // Not a radiation button: Skip leaves the event to other handlers, and the selection stays as
    // it is.
    event.Skip();
    return;
  }
  const int current = kPowderFirstRadiation + Members.Radiation;
  if (id == current) {
    // The button stays on.
    if (auto* button = dynamic_cast<wxRadioButton*>(FindWindow(id))) button->SetValue(true);
    return;
  }
  // On first: a toolkit that groups the buttons switches the old one off
  // itself (and may refuse to switch a grouped button off directly).
  if (auto* button = dynamic_cast<wxRadioButton*>(FindWindow(id))) button->SetValue(true);
  if (auto* old = dynamic_cast<wxRadioButton*>(FindWindow(current)))
    if (old->GetValue()) old->SetValue(false);
  // Stored at the click and not at OK; a cancelled dialog still leaves the caller's value alone,
  // because ShowPowderDialog then does not copy Members back.
  Members.Radiation = id - kPowderFirstRadiation;
}

int ShowPowderDialog(Cpowder& dialog, PowderDialogMembers& members, wxWindow* parent) {
  // Copied before the controls are built, because BuildControls reads Radiation to choose the
  // initial button.
  dialog.Members = members;
  // A window that cannot be created gives the same 0 as a cancelled dialog, so the caller cannot
  // tell the two apart; members is unchanged in both cases.
  if (!dialog.CreateValidialog(parent, "Powder Diffraction", kPowderDialogName)) return 0;
  dialog.BuildControls();
  dialog.UpdateLineWidthLabel();
  if (dialog.ShowModalWithDefault() != wxID_OK) return 0;
  members = dialog.Members;
  return 1;
}

void RegisterPowderDialog() {
  // Each call makes a fresh dialog on the stack, so nothing carries over between showings except
  // what the caller keeps in members. The handle must hold a wxWindow pointer or null, as the cast
  // does not check it.
  kx::RegisterDialog(kPowderDialog, [](PowderDialogMembers& members, kx::WindowHandle parent) {
    Cpowder dialog;
    return ShowPowderDialog(dialog, members, static_cast<wxWindow*>(parent));
  });
}
