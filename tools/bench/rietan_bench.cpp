// Times the RIETAN reader on files of 2,000, 20,000 and 200,000 atoms that
// the program's RIETAN writer writes (general positions of P 1 21/c 1, with
// isotropic B), and prints the time per atom of the parse alone and of the
// whole import (FinishImport included). The time per atom at 200,000 atoms
// should stay within 1.5 times that at 20,000. No outside program reads
// RIETAN structure files, so there is no outside time to print beside it.
//
//   kx_rietan_bench              the three files, in a temporary folder
//   kx_rietan_bench --write N PATH  only writes a file of N atoms to PATH
//   kx_rietan_bench FILE...      reads the files given
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "formats/rietan_reader.h"
#include "formats/rietan_writer.h"
#include "tools/bench/bench_support.h"

namespace {

bool WriteLargeFile(const std::string& path, int atoms) {
  return bench::WriteLargeFile(path, atoms, bench::LargeAtoms{}, bench::CellWriterSteps(), WriteRietanLines);
}

using Timing = bench::ImportTiming;

// The best of `runs` imports (the parse and the whole import each at its best).
bool TimeFile(const std::string& path, int runs, Timing& best) {
  ReaderSteps steps;
  steps.Code = 11;
  steps.ResetMode = 2;
  if (bench::TimeBestImport(steps, ReadRietanFile, path, runs, best)) return true;
  std::printf("%s: not imported\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--write") == 0) {
    if (!WriteLargeFile(argv[3], std::atoi(argv[2]))) return 1;
    std::printf("%s written\n", argv[3]);
    return 0;
  }
  std::vector<std::string> files(argv + 1, argv + argc);
  if (!files.empty()) {
    for (const std::string& f : files) {
      Timing t;
      if (TimeFile(f, 3, t)) bench::PrintImportTiming(f, t);
    }
    return 0;
  }
  const std::string folder = bench::MakeTempFolder("rietan_bench");
  if (folder.empty()) return 1;
  std::vector<Timing> timings;
  for (int atoms : {2000, 20000, 200000}) {
    const std::string path = folder + "/atoms" + std::to_string(atoms) + ".xyz";
    if (!WriteLargeFile(path, atoms)) return 1;
    Timing t;
    if (!TimeFile(path, 3, t)) return 1;
    bench::PrintImportTiming(path, t);
    timings.push_back(t);
    std::remove(path.c_str());
  }
  rmdir(folder.c_str());
  const double parseRatio = (timings[2].parseMs / timings[2].atoms) / (timings[1].parseMs / timings[1].atoms);
  const double ratio = (timings[2].importMs / timings[2].atoms) / (timings[1].importMs / timings[1].atoms);
  std::printf("time per atom at 200,000 / at 20,000: parse %.2f, import %.2f (at most 1.5)\n", parseRatio, ratio);
  return ratio <= 1.5 && parseRatio <= 1.5 ? 0 : 2;
}
