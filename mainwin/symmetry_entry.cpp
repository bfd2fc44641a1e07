/*
 * Carries the choices of the symmetry dialogs into the current structure record and back. The Load
 * functions turn codes outside their range into a default choice, and the storing functions check
 * the range again before they write. Operator lines have no copy of their own: they are edited in
 * the record, where the valid indexes run from 0 to the count less 1. A structure gets its
 * symmetry either from a symbol, through AssignSpaceGroupEntry, or from those lines, through
 * AcceptCustomSymmetry.
 */
#include "mainwin/symmetry_entry.h"

#include <cstdio>
#include <cstring>

#include "app/base/alerts.h"
#include "app/base/text_utils.h"
#include "model/record_arrays.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "model/structure_symmetry.h"

namespace {

std::string Trimmed(const std::string& text) { return std::string(TrimBlanksAndTabs(text)); }

int LineLimit() {
  // The program's limit counts only from 1 to the array size; 0 or a larger value gives the array
  // size.
  const int limit = ModelState.MaxOperatorLines;
  return limit > 0 && limit <= kMaxOperatorLines ? limit : kMaxOperatorLines;
}

// The record's count, kept inside its array.
int Lines(const StructureRecord& s) {
  return s.LineCount < 0 ? 0 : (s.LineCount > kMaxOperatorLines ? kMaxOperatorLines : s.LineCount);
}

}  // namespace

int SymmetryOptionIndex() { return CurrentStructureRecord().SymmetryOption > 1 ? 1 : 0; }

int SymmetryOptionOfIndex(int index) { return index == 1 ? 4 : 1; }

SpaceGroupEntry LoadSpaceGroupEntry() {
  const StructureRecord& s = CurrentStructureRecord();
  SpaceGroupEntry e;
  e.HMSymbol = FieldText(s.HMSymbol);
  e.HallSymbol = FieldText(s.HallSymbol);
  e.NumberText = FieldText(s.NumberText);
  e.SymbolKind = s.SymbolKind >= 0 && s.SymbolKind <= 2 ? s.SymbolKind : 0;
  // The record counts the other way round: a nonzero volume is entry 0 and a zero is entry 1.
  // AssignSpaceGroupEntry turns it back the same way.
  e.VolumeIndex = 1 - (s.TablesVolume != 0 ? 1 : 0);
  return e;
}

int AssignSpaceGroupEntry(const SpaceGroupEntry& entry) {
  StructureRecord& s = CurrentStructureRecord();
  s.SymbolKind = entry.SymbolKind >= 0 && entry.SymbolKind <= 2 ? entry.SymbolKind : 0;
  s.TablesVolume = 1 - (entry.VolumeIndex != 0 ? 1 : 0);
  std::string symbol;
  // Only the field of the chosen kind is written; the other two keep their text. The cut comes
  // before the trim, so leading blanks use up part of the length.
  switch (s.SymbolKind) {
    case 1:
      symbol = Trimmed(entry.HallSymbol.substr(0, kSymbolTextLength));
      kx::CopyToField(s.HallSymbol, symbol);
      break;
    case 2:
      symbol = Trimmed(entry.NumberText.substr(0, kNumberTextLength));
      kx::CopyToField(s.NumberText, symbol);
      break;
    default:
      symbol = Trimmed(entry.HMSymbol.substr(0, kSymbolTextLength));
      kx::CopyToField(s.HMSymbol, symbol);
      break;
  }
  BusyCursorOn();
  const int failed = SetSpaceGroupFromSymbol(symbol.c_str(), s.SymbolKind, s.TablesVolume, 1);
  // Turned off before the result is tested, so that a refused symbol does not leave the busy
  // cursor on. The kind, volume and text stored above stay in the record in either case.
  BusyCursorOff();
  if (failed) return 0;
  StructureRecord& after = CurrentStructureRecord();
  after.MatricesBuilt = 0;
  after.SymmetryOption = 1;
  return 1;
}

void ClearSymmetryOption() { CurrentStructureRecord().SymmetryOption = 0; }

CustomSymmetryEntry LoadCustomSymmetryEntry() {
  const StructureRecord& s = CurrentStructureRecord();
  CustomSymmetryEntry e;
  e.HMSymbol = FieldText(s.HMSymbol);
  e.CentreOption = s.CentreOption == 0 ? 0 : 1;
  // Centring code 3 gives entry 2; StoreCustomSymmetryEntry adds the 1 again.
  e.LatticeIndex = s.LatticeCentring >= 1 && s.LatticeCentring <= 7 ? s.LatticeCentring - 1 : 0;
  return e;
}

void StoreCustomSymmetryEntry(const CustomSymmetryEntry& entry) {
  StructureRecord& s = CurrentStructureRecord();
  kx::CopyToField(s.HMSymbol, entry.HMSymbol.substr(0, kSymbolTextLength));
  s.CentreOption = entry.CentreOption == 0 ? 0 : 1;
  s.LatticeCentring =
      (entry.LatticeIndex >= 0 && entry.LatticeIndex <= 6 ? entry.LatticeIndex : 0) + 1;
}

int OperatorLineCount() { return Lines(CurrentStructureRecord()); }

std::string OperatorLine(int index) {
  const StructureRecord& s = CurrentStructureRecord();
  if (index < 0 || index >= Lines(s)) return "";
  return FieldText(s.OperatorLines[index]);
}

std::string OperatorListRow(int index) {
  char number[16];
  std::snprintf(number, sizeof number, "%3d", index + 1);
  return std::string(number) + "  " + OperatorLine(index);
}

void SetOperatorLine(int index, const std::string& text) {
  StructureRecord& s = CurrentStructureRecord();
  if (index < 0 || index >= Lines(s)) return;
  kx::CopyToField(s.OperatorLines[index], text.substr(0, kOperatorLineLength));
}

int AppendOperatorLine() {
  StructureRecord& s = CurrentStructureRecord();
  const int limit = LineLimit();
  if (Lines(s) >= limit) {
    WarnLimitReached(limit, "lines of symmetry operators");
    return -1;
  }
  const int index = Lines(s);
  s.LineCount = index + 1;
  // Clears the whole slot, so that no earlier text in it shows up as the new line.
  std::memset(s.OperatorLines[index], 0, kOperatorLineSize);
  return index;
}

void DeleteOperatorLine(int index) {
  StructureRecord& s = CurrentStructureRecord();
  const int n = Lines(s);
  if (index < 0 || index >= n) return;
  for (int i = index; i + 1 < n; ++i)
    std::memcpy(s.OperatorLines[i], s.OperatorLines[i + 1], kOperatorLineSize);
  std::memset(s.OperatorLines[n - 1], 0, kOperatorLineSize);
  s.LineCount = n - 1;
}

void AcceptCustomSymmetry(const CustomSymmetryEntry& entry) {
  StoreCustomSymmetryEntry(entry);
  StructureRecord& s = CurrentStructureRecord();
  s.SymmetryOption = 4;
  // The entry, the option and the zeroed count are in the record before the parse, which takes no
  // arguments. MatricesBuilt is set only after it, whereas AssignSpaceGroupEntry leaves it at 0.
  s.BuiltMatrixCount = 0;
  ParseSymmetryOperators();
  CurrentStructureRecord().MatricesBuilt = 1;
}
