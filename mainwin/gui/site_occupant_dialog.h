// "Atom Sharing a Site": one site occupant of an input atom.
#pragma once

#include "app/base/gui/validialog.h"

constexpr const char* kSiteOccupantDialogName = "SUBAT";

enum SiteOccupantDialogId {
  kOccupantTitleLine = 6008,
  kOccupantLabelField = 6079,
  kOccupantTypeField = 6080,
  kOccupantOccupancyField = 6094,
  kOccupantChargeField = 6095,
  kOccupantElementField = 6096,
  kOccupantScatteringField = 6097,
};

class Csubat : public Validialog {
 public:
  int atomIndex = 0;
  int occupantIndex = 0;
  wxString label;
  int type = 0;
  wxString element;
  double occupancy = 0;
  double charge = 0;
  int scattering = 0;

 private:
  void BuildControls();
  friend bool EditSiteOccupant(Csubat& dialog, int atom, int occupant, wxWindow* parent);
  wxDECLARE_EVENT_TABLE();
};

// Runs the dialog on occupant `occupant` of input atom `atom` (the caller
// has made room for it). True after OK: the occupant is stored, and the
// first occupant also names the atom and gives it its type.
bool EditSiteOccupant(Csubat& dialog, int atom, int occupant, wxWindow* parent);
