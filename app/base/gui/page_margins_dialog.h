// The page-margins dialog of the Page Margins command ("STR_MACMARG").
#pragma once

#include "app/base/gui/validialog.h"

constexpr int kMarginLabelId = 18471;
constexpr int kLeftMarginId = 18473;
constexpr int kRightMarginId = 18474;
constexpr int kTopMarginId = 18475;
constexpr int kBottomMarginId = 18476;

class Cmacmarg : public Validialog {
 public:
  // Whole millimetres.
  int Left = 0;
  int Right = 0;
  int Top = 0;
  int Bottom = 0;
};

// Shows ProgramState.PrintMargins (inches) in whole millimetres, rounded half
// away from zero, and stores the edited millimetres back in inches after OK.
// 1 after OK, 0 otherwise. Any whole number is accepted, negative ones too.
int EditPageMargins(Cmacmarg& dialog, wxWindow* parent);
