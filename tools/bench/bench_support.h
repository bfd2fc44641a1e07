// What the benchmarks of tools/bench share: the clock, a fresh model before
// each import, the best of several timed imports, a folder for the files
// they write, and the cubic P1 cells handed to an outside script with the
// times it reads back.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <stdlib.h>

#include "app/factory_defaults.h"
#include "formats/reader_protocol.h"
#include "model/structure.h"
#include "model/structure_ops.h"

namespace bench {

using Clock = std::chrono::steady_clock;

// Milliseconds from `a` to `b`.
inline double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Seconds since `start`.
inline double Seconds(const Clock::time_point& start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// No structure, and the settings of a fresh start.
inline void Fresh() {
  ClearStructureData();
  ModelState = ModelStateRecord{};
  InitImportFormats();
  SetFactoryDefaults();
}

// The best of several imports, the parse step and the whole import each at
// its best, and the atoms imported.
struct ImportTiming {
  int32_t atoms = 0;
  double parseMs = 0.0;
  double importMs = 0.0;
};

// Imports `path` `runs` times through the reader protocol with `steps`,
// each on a fresh model, timing the parse step `parse` apart; false at the
// first import that fails.
inline bool TimeBestImport(const ReaderSteps& steps, int32_t (*parse)(ReaderContext&), const std::string& path,
                           int runs, ImportTiming& best) {
  for (int r = 0; r < runs; ++r) {
    Fresh();
    double parseMs = 0.0;
    const auto start = Clock::now();
    const int32_t ok = RunReaderProtocol(steps, path.c_str(), [&parseMs, parse](ReaderContext& c) {
      const auto a = Clock::now();
      const int32_t result = parse(c);
      parseMs = Ms(a, Clock::now());
      return result;
    });
    const double importMs = Ms(start, Clock::now());
    if (!ok) return false;
    if (r == 0 || importMs < best.importMs) best.importMs = importMs;
    if (r == 0 || parseMs < best.parseMs) best.parseMs = parseMs;
    best.atoms = ModelState.InputAtomCount;
  }
  return true;
}

// A new folder /tmp/kx_NAME_XXXXXX for the files a benchmark writes; empty
// when none could be made.
inline std::string MakeTempFolder(const std::string& name) {
  std::string pattern = "/tmp/kx_" + name + "_XXXXXX";
  if (!mkdtemp(&pattern[0])) return std::string();
  return pattern;
}

// The folder named by the first argument, else a new one (MakeTempFolder).
inline std::string FolderArgument(int argc, char** argv, const std::string& name) {
  return argc > 1 ? std::string(argv[1]) : MakeTempFolder(name);
}

// A cubic P1 cell of `atoms` atoms with edge `edge` (angstrom).
struct CubicCell {
  int atoms;
  double edge;
};

// Writes the cell for an outside script: its edge on the first line, then
// "x y z Z" (fractional coordinates and atomic number) for each atom.
inline void WriteCubicCell(const std::string& path, const CubicCell& cell,
                           const std::vector<InputAtom>& atoms) {
  std::ofstream out(path);
  out.precision(17);
  out << cell.edge << "\n";
  for (const InputAtom& a : atoms)
    out << a.Position[0] << " " << a.Position[1] << " " << a.Position[2] << " " << a.TypeNumber << "\n";
}

// Runs the outside script `script` on `folder` with Debian's python3 and
// reads the "<atoms> <seconds>" lines of the times.txt it writes there. Where
// the script fails, no times and a message naming the packages it `needs`.
inline std::map<int, double> OutsideTimes(const std::string& script, const std::string& folder,
                                          const char* needs) {
  std::map<int, double> times;
  if (std::system(("/usr/bin/python3 " + script + " " + folder).c_str()) == 0) {
    std::ifstream in(folder + "/times.txt");
    int n;
    double seconds;
    while (in >> n >> seconds) times[n] = seconds;
  } else {
    std::fprintf(stderr, "The outside benchmark failed (%s needed).\n", needs);
  }
  return times;
}

}  // namespace bench
