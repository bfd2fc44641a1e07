// "Expand Layers": the expansion factor, the axis, the number of planes,
// where the gaps open and the boundary tolerance.
#pragma once

#include "app/base/gui/validialog.h"
#include "transform/expand_layers.h"

enum ExpandDialogIds {
  kExpandLabel = 6001,
  kExpandAxisRadio = 6053,
  kExpandFactorField = 6138,
  kExpandPlanesField = 6139,
  kExpandAtZeroCheck = 6140,
  kExpandToleranceField = 6141,
};

class Cexpand : public Validialog {
 public:
  ExpandSettingsRecord Members;

  // Builds the controls and binds them to Members (the window must exist).
  void LayoutExpandDialog();

 private:
  // OK: the fields taken, then a number of planes that the layer tables
  // cannot hold or a factor of 0 or less refused with the dialog left open.
  void OnExpandOk(wxCommandEvent& event);

  wxDECLARE_EVENT_TABLE();
};

// Runs the dialog on `members` over `parent`: 1 after OK (the members written
// back), 0 after Cancel or when the window cannot be created.
int ShowExpandDialog(Cexpand& dialog, ExpandSettingsRecord& members, wxWindow* parent);

// Registers ShowExpandDialog as the runner of kExpandDialog ("EXPAND");
// called once at start-up.
void RegisterExpandDialog();
