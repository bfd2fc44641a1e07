// Times the FullProf reader on control files of 2,000, 20,000 and 200,000
// atoms (a control head of one phase and the block that the program's
// FullProf writer writes for general positions of P 1 21/c 1), and the GSAS
// reader on an experiment file of 999 atoms, the most that its AT%3d
// records number. Prints the time per atom of the parse alone and of the
// whole import (FinishImport included); the FullProf time per atom at
// 200,000 atoms should stay within 1.5 times that at 20,000. iotbx's pcr
// parser (the one outside reader at hand) echoes every line and reads no
// atom lines of the JBT 10 layout, so no outside time is printed beside it.
//
//   kx_gsas_fullprof_bench           the files, in a temporary folder
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "formats/fullprof_reader.h"
#include "formats/fullprof_writer.h"
#include "formats/gsas_reader.h"
#include "formats/gsas_writer.h"
#include "tools/bench/bench_support.h"

namespace {

const char kControlHead[] =
    "COMM bench\n"
    "   0   0   1   0   0   0   0   0   0   0   0   0   0   0   0   0   0\n"
    "0 0 1 1 1 0 0 0 1 1 0 0 1 4 2 0 0\n"
    "1.5406 1.5444 0.5 60.0 5.0 0.0 0.0 50.0 0.0\n"
    "20 0.01 1.00 1.00 1.00 1.00 10.0 0.1 100.0 0 0\n"
    "0\n"
    "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0\n"
    "0.0 0.0 0.0 0.0 0.0 0.0\n"
    "0.0 0.0 0.0 0.0 0.0 0.0\n";

// Labels of at most three digits, as GSAS numbers its atoms.
bool WriteLargeFile(const std::string& path, int atoms, bool gsas) {
  bench::LargeAtoms kind;
  kind.labelWrap = 999;
  return bench::WriteLargeFile(path, atoms, kind, bench::CellWriterSteps(),
                               gsas ? WriteGsasLines : WriteFullprofLines, gsas ? nullptr : kControlHead);
}

using Timing = bench::ImportTiming;

bool TimeFile(const std::string& path, bool gsas, int runs, Timing& best) {
  ReaderSteps steps;
  steps.Code = gsas ? 12 : 14;
  if (bench::TimeBestImport(steps, gsas ? ReadGsasFile : ReadFullprofFile, path, runs, best)) return true;
  std::printf("%s: not imported\n", path.c_str());
  return false;
}

}  // namespace

int main() {
  const std::string folder = bench::MakeTempFolder("gsas_fullprof_bench");
  if (folder.empty()) return 1;
  std::vector<Timing> timings;
  for (int atoms : {2000, 20000, 200000}) {
    const std::string path = folder + "/atoms" + std::to_string(atoms) + ".pcr";
    if (!WriteLargeFile(path, atoms, false)) return 1;
    Timing t;
    if (!TimeFile(path, false, 3, t)) return 1;
    bench::PrintImportTiming(path, t);
    timings.push_back(t);
    std::remove(path.c_str());
  }
  const std::string gsas = folder + "/atoms999.exp";
  Timing g;
  if (!WriteLargeFile(gsas, 999, true) || !TimeFile(gsas, true, 3, g)) return 1;
  bench::PrintImportTiming(gsas, g);
  std::remove(gsas.c_str());
  rmdir(folder.c_str());
  const double parseRatio = (timings[2].parseMs / timings[2].atoms) / (timings[1].parseMs / timings[1].atoms);
  const double ratio = (timings[2].importMs / timings[2].atoms) / (timings[1].importMs / timings[1].atoms);
  std::printf("FullProf time per atom at 200,000 / at 20,000: parse %.2f, import %.2f (at most 1.5)\n", parseRatio,
              ratio);
  return ratio <= 1.5 && parseRatio <= 1.5 ? 0 : 2;
}
