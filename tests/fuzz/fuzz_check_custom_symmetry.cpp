// The operator lines a reader took from a file, one a line of the input
// (cut to their field as a reader cuts them), checked as the program checks
// custom symmetry: centring and inversion looked for (every question
// answered), the lines read by the engine and the symbols derived, then the
// operators built for the structure. Done once for lines given with their
// centre at the origin and once without.
// fuzz-seeds: spacegroups/operator-sets.txt blocks
// fuzz-dict: xyz.dict
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "app/factory_defaults.h"
#include "model/structure.h"
#include "model/structure_symmetry.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int centre : {1, 0}) {
    kxfuzz::Input input(data, size);
    SetFactoryDefaults();
    StructureRecord& s = Structures[0];
    std::istringstream lines(input.Bytes());
    int count = 0;
    for (std::string line; count < kMaxOperatorLines && std::getline(lines, line); ++count) {
      std::strncpy(s.OperatorLines[count], line.c_str(), kOperatorLineSize - 1);
      s.OperatorLines[count][kOperatorLineSize - 1] = '\0';
    }
    s.LineCount = count;
    s.CentreOption = centre;
    s.LatticeCentring = 1;
    s.SymmetryOption = 4;

    int checked = CheckCustomSymmetry();
    kxfuzz::Check(checked == 0 || checked == 1, "the result is 0 or 1");
    kxfuzz::Check(s.LineCount >= 0 && s.LineCount <= count, "lines are only ever removed");
    ParseSymmetryOperators();
    kxfuzz::Check(s.BuiltMatrixCount >= 0 && s.BuiltMatrixCount <= kMaxOperatorLines,
                  "the built operators stay within their arrays");
    kxfuzz::Check(s.BuiltOperatorTotal >= 0 && s.BuiltOperatorTotal <= 2 * kMaxOperatorLines,
                  "the built operators stay within their arrays");
  }
  return 0;
}
