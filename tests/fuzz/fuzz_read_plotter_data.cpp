// The reading of PPLOT for each plotter kind: every text field stays within
// its limit and terminated, whatever the file holds.
// fuzz-seeds: output/pplot
// fuzz-dict: pplot.dict
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/base/output_settings.h"
#include "app/base/program_state.h"
#include "output/plotter_data.h"
#include "tests/fuzz/support/fuzz_input.h"

namespace {

// The search for the NUL is bounded by N, so strlen runs only on a field that has one and cannot
// leave the array. The limit leaves out the NUL: with 6, a text of six characters passes and one
// of seven fails.
template <std::size_t N>
bool Within(const char (&field)[N], std::size_t limit) {
  const void* end = std::memchr(field, 0, N);
  return end && std::strlen(field) <= limit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  input.File("PPLOT");
  // ReadPlotterData is given no path, so the program folder is set before the first read.
  std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s",
                kxfuzz::TempFolder().c_str());
  // Kind 0 comes again at the end, to be read over what kind 4 left.
  for (int kind : {0, 1, 2, 3, 4, 0}) {
    // No kind in the list is -1, so the stored kind differs from the one asked for at each read.
    OutputSettings.PlotterKind = -1;
    ReadPlotterData(kind);
    const GraphicsOutputSettings& o = OutputSettings;
    kxfuzz::Check(Within(o.PlotterName, 20) && Within(o.PlotterMovePenUp, 6) &&
                      Within(o.PlotterMovePenDown, 6) && Within(o.PlotterRaisePen, 6) &&
                      Within(o.PlotterPenSpeed, 6) && Within(o.PlotterChangePen, 6) &&
                      Within(o.PlotterStartPlot, 12) && Within(o.PlotterEndPlot, 12) &&
                      Within(o.PlotterTerminator, 2),
                  "every field within its limit");
  }
  return 0;
}
