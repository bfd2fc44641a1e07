// "Construct Molecule from Z-matrix" (resource "ZMATRIX"): the Z-matrix
// editor. Ten grid rows page through the elements of the Z-matrix store;
// the elements are inserted, deleted, moved and cleared, read from and
// written to .zmt files, oriented by three vectors and converted into the
// "ZMAT.ATD" report window.
#pragma once

#include "app/base/gui/validialog.h"

class wxCheckBox;
class wxSpinEvent;
class wxTextCtrl;

constexpr int kZmOrientationFirstId = 10110;  // 10110..10118: O, V, P
constexpr int kZmReplaceId = 10119;
constexpr int kZmReadId = 10120;
constexpr int kZmWriteId = 10121;
constexpr int kZmShowId = 10124;
constexpr int kZmSpinId = 10125;
constexpr int kZmMoveDownId = 10126;
constexpr int kZmInsertId = 10127;
constexpr int kZmAddId = 10128;
constexpr int kZmClearId = 10129;
constexpr int kZmMoveUpId = 10130;
constexpr int kZmDeleteId = 10131;
constexpr int kZmFirstRowCheckId = 10132;     // 10132..10141
constexpr int kZmDefaultsId = 18558;

// The columns of a grid row.
enum ZmatrixColumn {
  kZmLabel, kZmType, kZmBondAtom, kZmDistance, kZmAngleAtom, kZmAngle, kZmDihedralAtom,
  kZmDihedral, kZmColumns
};

class Czmatrix : public Validialog {
 public:
  static constexpr int kVisibleRows = 10;
  ~Czmatrix() override;

  int RowCount = kVisibleRows;
  int PageOffset = 0;   // first visible element, 0-based
  int SelectedRow = 0;  // 0..9 within the page
  double Orientation[9] = {};  // O, V, P

  void LayoutZmatrixDialog();
  void FillZmatrixGrid();
  void ShowZmatrixRowNumbers();
  // Takes the typed values into the store; false when room for a row could
  // not be had (the rows before it are taken).
  bool ReadZmatrixGrid();

  void SelectZmatrixRow(int row);
  void InsertZmatrixElement();
  void DeleteZmatrixElement();
  void ClearZmatrix();
  void MoveZmatrixElementDown();
  void MoveZmatrixElementUp();
  void ScrollZmatrixDown();
  void ScrollZmatrixUp();
  void SetDefaultOrientation();

  wxTextCtrl* Field(int row, int column) const { return fields_[row][column]; }
  wxCheckBox* RowCheck(int row) const { return checks_[row]; }

  // "Replace" and "Add": no action in this program.
  virtual void ReplaceAtoms();
  virtual void AddAtoms();

 private:
  void Refresh();
  void OnSpinUp(wxSpinEvent& event);
  void OnSpinDown(wxSpinEvent& event);
  void OnMoveUp(wxCommandEvent& event);
  void OnMoveDown(wxCommandEvent& event);
  void OnInsert(wxCommandEvent& event);
  void OnDelete(wxCommandEvent& event);
  void OnClear(wxCommandEvent& event);
  void OnRead(wxCommandEvent& event);
  void OnWrite(wxCommandEvent& event);
  void OnShow(wxCommandEvent& event);
  void OnDefaults(wxCommandEvent& event);
  void OnReplace(wxCommandEvent& event);
  void OnAdd(wxCommandEvent& event);
  void OnRowCheck(wxCommandEvent& event);

  wxCheckBox* checks_[kVisibleRows] = {};
  wxTextCtrl* fields_[kVisibleRows][kZmColumns] = {};

  wxDECLARE_EVENT_TABLE();
};

// Opens the editor on the store (initialised at the first opening). It has
// no OK button: "Done" ends it as Cancel, so the result is false.
bool RunZmatrixDialog(Czmatrix& dialog, wxWindow* parent);
