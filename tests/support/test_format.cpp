/*
 * Supplies a whole extra format: a table row, a reader and a writer that only counts. The row
 * carries pointers to both functions; a read goes from ImportNewFormatFile through
 * RunReaderProtocol to ParseNewFormat, which fills the header and adds the atoms. The run counters
 * are global and nothing here sets them back to zero.
 */
#include "tests/support/test_format.h"

#include <cstdio>
#include <cstring>

#include "app/base/text_utils.h"
#include "formats/import_framework.h"
#include "formats/reader_protocol.h"
#include "model/import_build.h"
#include "model/structure.h"

namespace kxtest {

int NewFormatImports = 0;
int NewFormatWrites = 0;

namespace {

int32_t ParseNewFormat(ReaderContext& context) {
  ImportHeader& h = context.header;
  char line[kDataLineSize];
  // A line that matches neither pattern in full is passed over without an error. "cell 5 5 5"
  // still writes Cell[0] to Cell[2] but leaves CellGiven as it was.
  while (ReadDataLine(line)) {
    char label[16] = {};
    InputAtom atom{};
    if (std::sscanf(line, "cell %lf %lf %lf %lf %lf %lf", &h.Cell[0], &h.Cell[1], &h.Cell[2],
                    &h.Cell[3], &h.Cell[4], &h.Cell[5]) == 6) {
      h.CellGiven = 1;
    } else if (std::sscanf(line, "atom %15s %lf %lf %lf", label, &atom.Position[0],
                           &atom.Position[1], &atom.Position[2]) == 4) {
      kx::CopyToField(atom.Label, label);
      kx::CopyToField(atom.Occupants[0].Label, label);
      atom.Occupants[0].Occupancy = 1.0;
      atom.OccupantCount = 1;
      atom.OrtepType = -1;
      // A refused atom ends the read with 0, before any symmetry is given.
      if (!AddImportedAtom(atom, label, "")) return 0;
    }
  }
  AddSymmetryLine("X,Y,Z");
  h.OperatorsGiven = 1;
  return 1;
}

}  // namespace

FormatRow NewFormatRow() {
  return {kNewFormatCode, kNewFormatName, ".tfz", "Test format", 22, "TEST FORMAT",
          {21, kNewImportItemId}, {14, kNewExportItemId}, &ImportNewFormatFile,
          &WriteNewFormatFile, "U/B", "beta", kRefinementNote};
}

int32_t ImportNewFormatFile(const char* fileName) {
  ++NewFormatImports;
  ReaderSteps steps;
  steps.Code = kNewFormatCode;
  return RunReaderProtocol(steps, fileName, ParseNewFormat);
}

void WriteNewFormatFile() { ++NewFormatWrites; }

}  // namespace kxtest
