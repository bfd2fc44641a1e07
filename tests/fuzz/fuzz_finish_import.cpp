// The building of the structure from what an import reader found: a header,
// atoms and operator lines made from the input as a reader makes them from
// a file (texts cut to their fields, numbers as a file can give them, NaN
// and infinities among them), for each import type that the building treats
// in its own way, then FinishImport. The atoms and the operators built stay
// within their arrays.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "app/factory_defaults.h"
#include "formats/import_framework.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tests/fuzz/support/fuzz_input.h"

namespace {

// Up to twice the field's size is drawn, so texts too long for the field occur. For a field of 6,
// up to 12 characters are drawn and at most 5 kept. A zero byte among them ends the text early,
// because the copy goes through c_str().
template <size_t N>
void Text(FuzzedDataProvider& in, char (&field)[N]) {
  std::string text = in.ConsumeRandomLengthString(2 * N);
  std::strncpy(field, text.c_str(), N - 1);
  field[N - 1] = '\0';
}

// Three of the eight choices give NaN or an infinity, one gives a finite double of any size, and
// the other four stay within -200 to 200. Once the input is used up the choice falls to 0, so
// every later number is NaN.
double Real(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: return std::numeric_limits<double>::quiet_NaN();
    case 1: return std::numeric_limits<double>::infinity();
    case 2: return -std::numeric_limits<double>::infinity();
    case 3: return in.ConsumeFloatingPoint<double>();
    default: return in.ConsumeFloatingPointInRange(-200.0, 200.0);
  }
}

void Reals(FuzzedDataProvider& in, double* values, size_t count) {
  for (size_t i = 0; i < count; ++i) values[i] = Real(in);
}

// The order of the draws decides how bytes map to members, so moving or adding one changes what a
// saved input means.
void FillHeader(FuzzedDataProvider& in, ImportHeader& h) {
  Text(in, h.HMSymbol);
  Text(in, h.HallSymbol);
  Text(in, h.NumberText);
  Text(in, h.PointGroupSchoenflies);
  Text(in, h.PointGroupHM);
  Text(in, h.LatticeLetter);
  Text(in, h.Title);
  // Half the draws stay at 0 to 231, one past each end of the valid numbers 1 to 230; the rest may
  // be any 32-bit value, negative ones included.
  h.ITNumber = in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 231) : in.ConsumeIntegral<int32_t>();
  h.CrystalSystem = in.ConsumeIntegralInRange(0, 8);
  h.CentreOption = in.ConsumeIntegralInRange(0, 1);
  h.RhombohedralCode = in.ConsumeIntegralInRange(0, 2);
  h.LatticeCentring = in.ConsumeIntegralInRange(0, 7);
  h.OffOriginInversion = in.ConsumeIntegralInRange(0, 1);
  h.UniqueAxis = in.ConsumeIntegralInRange(0, 2);
  Reals(in, h.Cell, 6);
  h.CellGiven = in.ConsumeBool();
  h.OperatorsGiven = in.ConsumeBool();
  h.CartesianGiven = in.ConsumeBool();
  h.DrawingMode = in.ConsumeBool() ? 6 : 0;
  Reals(in, &h.CartesianMatrix[0][0], 9);
  Reals(in, h.CartesianShift, 3);
}

void AddAtom(FuzzedDataProvider& in) {
  static const int32_t kOrtepTypes[] = {-1, 0, 6, 7, 8, 10};
  // The zeroed atom supplies the terminator of Label, since the copy below never writes its last
  // byte.
  InputAtom a{};
  std::string label = in.ConsumeRandomLengthString(12);
  std::string type = in.ConsumeRandomLengthString(12);
  std::strncpy(a.Label, label.c_str(), sizeof a.Label - 1);
  Text(in, a.ElementText);
  Reals(in, a.Position, 3);
  a.IsoValue = Real(in);
  Reals(in, a.Aniso, 6);
  a.OrtepType = in.PickValueInArray(kOrtepTypes);
  // The upper limit keeps the loop below inside Occupants.
  a.OccupantCount = in.ConsumeIntegralInRange(1, kMaxOccupants);
  for (int k = 0; k < a.OccupantCount; ++k) {
    SiteOccupant& o = a.Occupants[k];
    Text(in, o.Label);
    Text(in, o.Element);
    o.Occupancy = Real(in);
    o.Charge = Real(in);
  }
  // The label and type go in uncut, up to 12 characters, while a.Label holds the cut copy.
  AddImportedAtom(a, label.c_str(), type.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int32_t kCodes[] = {1, kFormatShelx, kFormatCif, kFormatDbws, kFormatLhpm,
                                   kFormatFullProf, kFormatPdb};
  kxfuzz::Input input(data, size);
  FuzzedDataProvider in(data, size);
  InitImportFormats();
  SetFactoryDefaults();
  SetImportType(in.PickValueInArray(kCodes));
  ResetStructureForImport(0);

  ImportHeader header{};
  FillHeader(in, header);
  int atoms = in.ConsumeIntegralInRange(0, 40);
  for (int i = 0; i < atoms; ++i) AddAtom(in);
  int lines = in.ConsumeIntegralInRange(0, 200);
  // The loop stops when the bytes run out, as each further draw would only add an empty line.
  for (int i = 0; i < lines && in.remaining_bytes() > 0; ++i)
    AddSymmetryLine(in.ConsumeRandomLengthString(40).c_str());

  FinishImport(in.ConsumeBool(), header);

  const StructureRecord& s = Structures[0];
  kxfuzz::Check(s.LineCount >= 0 && s.LineCount <= kMaxOperatorLines,
                "the operator lines stay within their array");
  kxfuzz::Check(s.BuiltMatrixCount >= 0 && s.BuiltMatrixCount <= kMaxOperatorLines,
                "the built operators stay within their arrays");
  return 0;
}
