/*
 * Lays out the precession settings form in six rows, ties each input to a field of Members and
 * runs the form modally. ShowPrecessionDialog copies the caller's values into Members, creates the
 * window, builds and binds the controls, and copies the values back only after OK. The bindings
 * hold addresses inside the dialog object, so that object has to outlive the modal run. The
 * registered runner lets other code open the form without knowing the window classes.
 */
#include "diffraction/gui/precession_dialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/dialog_registry.h"
#include "app/base/user_seam.h"

wxBEGIN_EVENT_TABLE(Cprecess, Validialog)
  EVT_BUTTON(wxID_OK, Cprecess::OnPrecessionOk)
wxEND_EVENT_TABLE()

namespace {

constexpr int kBorder = 5;
constexpr int kTightBorder = 2;

// Proportion 0 keeps an item at its own width when the row grows; the border applies to all four
// sides.
void AddItem(wxSizer* sizer, wxWindow* item, int border = kTightBorder) {
  sizer->Add(item, 0, wxALL | wxALIGN_CENTER_VERTICAL, border);
}

// Both axis choices are filled from this list, so the lists themselves do not stop the same axis
// from being picked twice.
wxArrayString Axes() {
  wxArrayString axes;
  for (const char* a : {"a*", "b*", "c*"}) axes.Add(a);
  return axes;
}

}  // namespace

void Cprecess::BuildControls() {
  auto* outer = new wxBoxSizer(wxVERTICAL);

  auto* row1 = new wxBoxSizer(wxHORIZONTAL);
  AddItem(row1, MakeTwoChoiceBox(this, kPrecessionWhichAtomsRadio, "Which atoms", "Original atoms",
                             "Transformed atoms"), kBorder);
  outer->Add(row1, 0, wxALL, kTightBorder);

  auto* row2 = new wxBoxSizer(wxHORIZONTAL);
  // The static texts all carry the id kPrecessionLabel, so a single text cannot be picked out by
  // its id.
  AddItem(row2, MakeStaticText(this, kPrecessionLabel, "Precession angle:"));
  AddItem(row2, MakeTextField(this, kPrecessionAngleField, "IDC_EDITANG", wxSize(47, -1)));
  // A fixed empty gap of 170 by 20 pixels that pushes the button row to the right of the angle
  // field.
  row2->Add(170, 20);
  row2->Add(BuildButtonRow(this, {kHelpButtonId, wxID_CANCEL, wxID_OK}, kBorder), 0,
            wxALL | wxALIGN_CENTER_VERTICAL, kTightBorder);
  outer->Add(row2, 0, wxALL, kTightBorder);

  auto* row3 = new wxBoxSizer(wxHORIZONTAL);
  AddItem(row3, MakeStaticText(this, kPrecessionLabel, "Crystal-film (mm):"));
  AddItem(row3, MakeTextField(this, kPrecessionFilmField, "IDC_EDITXTLF", wxSize(47, -1)));
  row3->Add(20, 10);
  wxArrayString tubes;
  for (const char* t : {"Cr 2.29", "Fe 1.94", "Co 1.79", "Ni 1.66", "Cu 1.54", "Mo 0.71", "Ag 0.56"})
    tubes.Add(t);
  AddItem(row3, MakeStaticText(this, kPrecessionLabel, "Radiation"));
  AddItem(row3, MakeChoice(this, kPrecessionTubeChoice, tubes));
  row3->Add(20, 10);
  AddItem(row3, MakeStaticText(this, kPrecessionLabel, "Intensity factor:"));
  AddItem(row3, MakeTextField(this, kPrecessionIntensityField, "IDC_EDITINTF", wxSize(55, -1)));
  outer->Add(row3, 0, wxALL, kTightBorder);

  auto* row4 = new wxBoxSizer(wxHORIZONTAL);
  AddItem(row4, MakeStaticText(this, kPrecessionLabel, "Horizontal axis:"));
  AddItem(row4, MakeChoice(this, kPrecessionHorizontalChoice, Axes()));
  row4->Add(20, 10);
  AddItem(row4, MakeStaticText(this, kPrecessionLabel, "Other axis:"));
  AddItem(row4, MakeChoice(this, kPrecessionOtherChoice, Axes()));
  row4->Add(20, 10);
  AddItem(row4, MakeStaticText(this, kPrecessionLabel, "Level:"));
  AddItem(row4, MakeTextField(this, kPrecessionLevelField, "IDC_EDIT2", wxSize(53, -1)));
  outer->Add(row4, 0, wxALL, kTightBorder);

  auto* row5 = new wxBoxSizer(wxHORIZONTAL);
  AddItem(row5, new wxCheckBox(this, kPrecessionGridCheck, "Show grid"), kBorder);
  row5->Add(20, 10);
  AddItem(row5, new wxCheckBox(this, kPrecessionLorentzCheck, "Do Lorentz-polarization "), kBorder);
  row5->Add(20, 10);
  AddItem(row5, new wxCheckBox(this, kPrecessionExtinctionsCheck, "Show extinctions"), kBorder);
  outer->Add(row5, 0, wxALL, kTightBorder);

  auto* row6 = new wxBoxSizer(wxHORIZONTAL);
  AddItem(row6, MakeTwoChoiceBox(this, kPrecessionScalingRadio, "Scaling", "Fit in window", "Fixed factor:"),
          kBorder);
  AddItem(row6, MakeTextField(this, kPrecessionFactorField, "IDC_EDITFACT", wxSize(56, -1)));
  row6->Add(40, 20);
  AddItem(row6, MakeStaticText(this, kPrecessionLabel, "Default temperature factor (B):"));
  AddItem(row6, MakeTextField(this, kPrecessionDefaultBField, "IDC_EDITDTF", wxSize(48, -1)));
  outer->Add(row6, 0, wxALL, kTightBorder);

  // The layout is finished before the bindings below, which look the controls up by id; a control
  // must therefore exist before its Bind call.
  FinishDialogLayout(this, outer, true);

  // The real-valued fields pass this flag as 0 with limits of plus and minus 1e10, so these calls
  // set no narrow range for angle, distance or factor.
  const int unchecked = 0;
  const double low = -1e10, high = 1e10;
  BindChoice(this, kPrecessionHorizontalChoice, &Members.HorizontalAxis);
  BindChoice(this, kPrecessionOtherChoice, &Members.OtherAxis);
  BindChoice(this, kPrecessionTubeChoice, &Members.Tube);
  BindDouble(kPrecessionAngleField, &Members.Angle, unchecked, low, high);
  BindDouble(kPrecessionFactorField, &Members.FixedFactor, unchecked, low, high);
  BindDouble(kPrecessionFilmField, &Members.FilmDistance, unchecked, low, high);
  BindDouble(kPrecessionIntensityField, &Members.IntensityFactor, unchecked, low, high);
  BindDouble(kPrecessionDefaultBField, &Members.DefaultB, unchecked, low, high);
  // Level differs from the fields above: it is an integer, its flag is 1 and its limits are 0 and
  // 100.
  BindInt(kPrecessionLevelField, &Members.Level, 1, 0, 100);
  BindRadioBox(this, kPrecessionScalingRadio, &Members.Scaling);
  BindRadioBox(this, kPrecessionWhichAtomsRadio, &Members.WhichAtoms);
  BindCheckBox(this, kPrecessionGridCheck, &Members.ShowGrid);
  BindCheckBox(this, kPrecessionLorentzCheck, &Members.LorentzPolarization);
  BindCheckBox(this, kPrecessionExtinctionsCheck, &Members.ShowExtinctions);
}

void Cprecess::OnPrecessionOk(wxCommandEvent&) {
  // The check is passed as a callable, so it reads Members when it is run and not when the handler
  // is entered. That matters because the typed values must have reached Members first.
  EndOkUnlessRefused([this] { return PrecessionOkRefusal(Members); });
}

int ShowPrecessionDialog(Cprecess& dialog, PrecessionDialogMembers& members, wxWindow* parent) {
  dialog.Members = members;
  // The controls take the dialog as their parent, so creation has to succeed before BuildControls.
  // On failure the caller's members are untouched.
  if (!dialog.CreateValidialog(parent, "Precession Pattern", kPrecessionDialogName)) return 0;
  dialog.BuildControls();
  if (dialog.ShowModalWithDefault() != wxID_OK) return 0;
  // Reached only after OK; a cancelled run leaves edits in dialog.Members and the caller's record
  // as it was.
  members = dialog.Members;
  return 1;
}

void RegisterPrecessionDialog() {
  // Each call gets a fresh dialog on the stack, so nothing carries over between runs except
  // through members. The handle must really be a wxWindow pointer, since the cast does not check
  // it.
  kx::RegisterDialog(kPrecessionDialog, [](PrecessionDialogMembers& members, kx::WindowHandle parent) {
    Cprecess dialog;
    return ShowPrecessionDialog(dialog, members, static_cast<wxWindow*>(parent));
  });
}
