// "PostScript Transfer Function" (resource "STR_TRANSFER"): the eleven
// values of the grey transfer table.
#pragma once

#include "app/base/gui/validialog.h"

constexpr int kTransferEntryCount = 11;

// Field ids of the nominal greys 0.0, 0.1, ..., 1.0 (the 0.1 and 0.2 fields
// have their ids the other way round).
constexpr int kTransferFieldIds[kTransferEntryCount] = {18540, 18542, 18541, 18543, 18544, 18545,
                                                        18546, 18547, 18548, 18549, 18550};

class Ctransfer : public Validialog {
 public:
  ~Ctransfer() override;

  // Entry k: the grey written for the nominal grey k/10.
  double Values[kTransferEntryCount] = {};

  void CreateControls();

 private:
  wxDECLARE_EVENT_TABLE();
};

// Shows PostScriptTransfer and stores the edited values back on OK, each
// between 0.0 and 1.0 (the fields refuse others). 1 after OK; 0 after Cancel
// or when the dialog cannot be created.
int EditTransferFunction(Ctransfer& dialog, wxWindow* parent);
