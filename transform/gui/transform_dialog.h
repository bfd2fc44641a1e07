// "Transform": the matrix, translations, tolerance and mode of a cell
// transformation, with the standard matrices, Clear, Invert Matrix, the
// symmetry of the new cell and the transformation of a reflection file.
#pragma once

#include "app/base/gui/validialog.h"
#include "transform/transform_settings.h"

constexpr const char* kTransformDialogName = "CONVERT";

enum TransformDialogId {
  kTransformSymmetryButton = 6007,
  kTransformSymmetryLine = 6008,
  kTransformDecimalsField = 6013,
  kTransformFirstColumnField = 6014,   // h 6014, k 6015, l 6021
  kTransformSecondColumnField = 6015,
  kTransformThirdColumnField = 6021,
  kTransformFirstMatrixField = 6031,   // 6031..6039 by rows
  kTransformFirstPostField = 6040,     // 6040..6042
  kTransformFirstPreMatrixField = 6043,  // 6043..6045
  kTransformToleranceField = 6046,
  kTransformFirstPreSymmetryField = 6047,  // 6047..6049
  kTransformClearButton = 6050,
  kTransformStandardChoice = 6051,
  kTransformHklButton = 6052,
  kTransformApplyRadio = 6053,
  kTransformVectorsCheck = 6055,
  kTransformInvertButton = 6155,
};

class CTransform : public Validialog {
 public:
  TransformValues values;

  // Shows record 1's symmetry in the symmetry line.
  void ShowNewCellSymmetry();

  bool TransferDataToWindow() override;

 private:
  void BuildControls();
  void Bind();
  void ShowStored();
  void OnNewCellSymmetry(wxCommandEvent& event);
  void OnStandardMatrix(wxCommandEvent& event);
  void OnClearTransformation(wxCommandEvent& event);
  void OnInvertMatrix(wxCommandEvent& event);
  void OnTransformHklFile(wxCommandEvent& event);

  friend int ShowTransformDialog(CTransform& dialog, wxWindow* parent);
  wxDECLARE_EVENT_TABLE();
};

// Runs the dialog over `parent`: after "Transform" the settings are stored
// (a tolerance below 1e-5 becomes 1e-5) and the transformation run; 1 then,
// 0 after Cancel, when the matrix is singular or the window cannot be made.
int ShowTransformDialog(CTransform& dialog, wxWindow* parent);
