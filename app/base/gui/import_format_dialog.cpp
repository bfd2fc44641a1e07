/*
 * Shows the import menu as a drop-down in a modal dialog and turns the chosen position into an
 * import type code. The position goes from ProgramState into dialog.Position, through the bound
 * choice, and back into ProgramState after OK.
 */
#include "app/base/gui/import_format_dialog.h"

#include <wx/choice.h>
#include <wx/stattext.h>

#include "app/base/program_state.h"
#include "app/base/gui/wx_strings.h"
#include "app/base/program_state.h"

int ChooseImportFormat(Cbutimport& dialog, wxWindow* parent) {
  dialog.Position = ProgramState.ImportMenuPosition;
  if (!dialog.CreateValidialog(parent, "Import a File", "IMPLIST")) return -1;

  auto* outer = new wxBoxSizer(wxVERTICAL);
  AddButtonRow(outer,
               BuildButtonRow(&dialog, {kHelpButtonId, wxID_CANCEL, wxID_OK},
                              ProgramState.DialogBorder),
               5);
  // The menu's count comes from the settings: never more names than the
  // code table holds.
  int count = ProgramState.ImportMenuCount;
  if (count < 0) count = 0;
  if (count > kImportMenuCapacity) count = kImportMenuCapacity;
  wxArrayString names;
  for (int i = 0; i < count; ++i) names.Add(ToWxString(ProgramState.ImportMenuNames[i]));
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(MakeStaticText(&dialog, kImportFormatLabelId, "File format:"), 0,
           wxALL | wxALIGN_CENTER_VERTICAL, 5);
  row->Add(MakeChoice(&dialog, kImportFormatChoiceId, names), 0, wxALL, 5);
  outer->Add(row);
  FinishDialogLayout(&dialog, outer, true);

  // Bound once the choice exists and before the dialog is shown, so that it opens on
  // dialog.Position.
  BindChoice(&dialog, kImportFormatChoiceId, &dialog.Position);
  if (dialog.ShowModalWithDefault() != wxID_OK) return -1;
  // An empty menu leaves no position to take a code from.
  if (dialog.Position < 0 || dialog.Position >= count) return -1;
  // Stored only after the range check, so Cancel or an unusable position leaves the remembered one
  // alone.
  ProgramState.ImportMenuPosition = dialog.Position;
  return ProgramState.ImportMenuCodes[dialog.Position];
}
