// A small dialog built the way every dialog of the program is built, for the
// tests of the dialog framework: numeric fields of the three kinds, a text, a
// choice, a radio box and a check box, and a field inside a static box.
#pragma once

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/gui/validialog.h"
#include "app/base/program_state.h"

namespace kxtest {

// The ids count up from the first one, so an entry added in the middle shifts those after it.
enum SampleIds {
  kCountField = 18501,
  kCellField,
  kScaleField,
  kTitleField,
  kBoxedField,
  kKindChoice,
  kSideRadio,
  kShowCheck,
  kMoreButton,
};

// The defaults lie inside the limits set in BindAll (4 in 1 to 192, 5.431 in 0.1 to 1000, 90 in 1
// to 179), so an untouched dialog passes OK. Tests also compare against these numbers after a
// refused OK or a Cancel.
struct SampleSettings {
  int count = 4;
  double cell = 5.431;
  float scale = 1.5f;
  double boxed = 90.0;
  wxString title = "silicon";
  int kind = 1;
  int side = 0;
  bool show = false;
};

// The bindings hold pointers into values, so an accepted OK writes there. Set the values before
// the dialog is shown, as that is when the fields are filled.
class SampleDialog : public Validialog {
 public:
  SampleSettings values;

  void Build(bool withHelp = true) {
    // Falls back to 4 while the program's border is zero or negative, so the dialog can be built
    // without the defaults being set.
    const int border = ProgramState.DialogBorder > 0 ? ProgramState.DialogBorder : 4;
    auto* outer = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* buttons = withHelp
                              ? BuildButtonRow(this, {kHelpButtonId, wxID_CANCEL, wxID_OK}, border)
                              : BuildButtonRow(this, {wxID_CANCEL, wxID_OK}, border);
    AddButtonRow(outer, buttons, 5);

    auto* grid = new wxFlexGridSizer(2, 2, 2);
    grid->Add(MakeStaticText(this, wxID_ANY, "Count:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    // The last argument is a placeholder text, which the bound member replaces when the dialog is
    // shown.
    grid->Add(MakeTextField(this, kCountField, "IDC_COUNT"), 0, wxALL, border);
    grid->Add(MakeStaticText(this, wxID_ANY, "Cell edge:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    grid->Add(MakeTextField(this, kCellField, "IDC_CELL"), 0, wxALL, border);
    grid->Add(MakeStaticText(this, wxID_ANY, "Scale:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    grid->Add(MakeTextField(this, kScaleField, "IDC_SCALE"), 0, wxALL, border);
    grid->Add(MakeStaticText(this, wxID_ANY, "Title:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    grid->Add(MakeTextField(this, kTitleField, "IDC_TITLE", wxSize(200, -1)), 0, wxALL, border);
    outer->Add(grid, 0, wxALL, border);

    // The controls of this group are children of the static box and not of the dialog. A message
    // about the field in it therefore has to look further up than the direct parent.
    auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this, "Angle");
    box->Add(MakeStaticText(box->GetStaticBox(), wxID_ANY, "Gamma:"), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, border);
    box->Add(MakeTextField(box->GetStaticBox(), kBoxedField, "IDC_GAMMA"), 0, wxALL, border);
    outer->Add(box, 0, wxALL | wxEXPAND, border);

    wxArrayString kinds;
    kinds.Add("Powder");
    kinds.Add("Precession");
    kinds.Add("Both");
    outer->Add(MakeChoice(this, kKindChoice, kinds), 0, wxALL, border);
    const wxString sides[] = {"Old", "New"};
    outer->Add(new wxRadioBox(this, kSideRadio, "Structure", wxDefaultPosition, wxDefaultSize, 2,
                              sides),
               0, wxALL, border);
    outer->Add(new wxCheckBox(this, kShowCheck, "Show the list"), 0, wxALL, border);
    FinishDialogLayout(this, outer, true);
  }

  // Run this after Build, which makes the controls looked up here by id. In the numeric bindings
  // the argument after the member switches the range check on with 1 and off with 0, so the
  // scale's limits of 0 have no effect.
  void BindAll() {
    BindInt(kCountField, &values.count, 1, 1, 192);
    BindDouble(kCellField, &values.cell, 1, 0.1, 1000.0);
    BindFloat(kScaleField, &values.scale, 0, 0.0f, 0.0f);
    BindDouble(kBoxedField, &values.boxed, 1, 1.0, 179.0);
    BindString(kTitleField, &values.title, 1, 80);
    BindChoice(this, kKindChoice, &values.kind);
    BindRadioBox(this, kSideRadio, &values.side);
    BindCheckBox(this, kShowCheck, &values.show);
  }
};

// The runner of the sample dialog: copies the settings in, runs the dialog
// and copies them back after OK.
inline int RunSampleDialog(SampleDialog& dialog, wxWindow* parent, SampleSettings& settings,
                           const std::string& resourceName = "STR_SAMPLE") {
  // The dialog edits its own copy, so a Cancel leaves the caller's settings as they were.
  dialog.values = settings;
  // A dialog that cannot be created gives 0, the same result as Cancel.
  if (!dialog.CreateValidialog(parent, "Sample settings", resourceName)) return 0;
  dialog.Build();
  dialog.BindAll();
  if (dialog.ShowModalWithDefault() != wxID_OK) return 0;
  settings = dialog.values;
  return 1;
}

}  // namespace kxtest
