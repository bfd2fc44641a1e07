// What the benchmarks of tools/bench share: the clock, a fresh model before
// each import, a large structure written by one of the program's writers,
// the best of several timed imports, a folder for the files they write, the
// sizes and ratio of the per-atom benchmarks, the outside scripts (whether
// their package is there, their path, their run beside the program's times)
// and the cubic P1 cells handed to an outside script with the times it
// reads back.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "app/base/program_state.h"
#include "app/factory_defaults.h"
#include "formats/reader_protocol.h"
#include "formats/writer_protocol.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "model/structure_symmetry.h"

#ifndef KX_SOURCE_DIR
#define KX_SOURCE_DIR "."
#endif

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

// How the atoms of a large benchmark structure are made: labels number
// from 0 and repeat past `labelWrap`; the ORTEP type of the isotropic value
// and the range it is drawn from; whether the record names its group by
// symbol, as an import leaves it.
struct LargeAtoms {
  int labelWrap = 99999;
  int ortepType = 6;  // B
  double isoLow = 0.5;
  double isoSpan = 2.0;
  bool namesGroup = false;
};

// A fresh model holding `atoms` atoms C, N, O, S in general positions of
// P 1 21/c 1 (a 61, 67, 73 angstrom cell, beta 101.5), drawn from a fixed
// seed so that every run writes the same file; false when the group is not
// set.
inline bool MakeLargeStructure(int atoms, const LargeAtoms& kind) {
  Fresh();
  ResetStructureForImport(0);
  StructureRecord& s = Structures[0];
  const double cell[6] = {61.0, 67.0, 73.0, 90.0, 101.5, 90.0};
  for (int i = 0; i < 6; ++i) s.Cell[i] = i < 3 ? cell[i] : cell[i] * ProgramState.MathConstants.DegToRad;
  s.CrystalSystem = 2;
  std::strcpy(ModelState.Title, "bench");
  if (kind.namesGroup) std::strcpy(s.HMSymbol, "P 1 21/c 1");
  if (SetSpaceGroupFromSymbol("P 1 21/c 1", 0, 0, 1) != 0) return false;
  s.SymbolKind = 0;
  s.SymmetryOption = 1;
  GrowAtomArray(atoms);
  unsigned state = 12345u;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return 0.02 + 0.96 * ((state >> 8) & 0xFFFF) / 65536.0;
  };
  static const char* const kElements[] = {"C", "N", "O", "S"};
  for (int i = 0; i < atoms; ++i) {
    InputAtom a{};
    const char* e = kElements[i % 4];
    std::snprintf(a.Label, sizeof a.Label, "%s%d", e, i % kind.labelWrap);
    std::strcpy(a.Occupants[0].Label, a.Label);
    std::strcpy(a.Occupants[0].Element, e);
    a.Occupants[0].Occupancy = 1.0;
    a.OccupantCount = 1;
    a.OrtepType = kind.ortepType;
    a.IsoValue = kind.isoLow + kind.isoSpan * next();
    for (double& p : a.Position) p = next();
    AddImportedAtom(a, a.Label, e);
  }
  return true;
}

// Writes the large structure of `atoms` atoms (MakeLargeStructure) to
// `path` with the writer `core` and its `steps`, after the text `head` when
// one is given; false when it could not be made or written.
inline bool WriteLargeFile(const std::string& path, int atoms, const LargeAtoms& kind, const WriterSteps& steps,
                           const WriterCore& core, const char* head = nullptr) {
  if (!MakeLargeStructure(atoms, kind)) return false;
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  if (head) std::fputs(head, out);
  WriteExportToStream(steps, core, out);
  return std::fclose(out) == 0;
}

// The steps of a writer that needs the reciprocal cell and the atoms of the
// unit cell.
inline WriterSteps CellWriterSteps() {
  WriterSteps steps;
  steps.NeedsReciprocalCell = true;
  steps.NeedsUnitCellAtoms = true;
  return steps;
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

// Prints the atoms of `path` and the best parse and import (ImportTiming),
// each in milliseconds and per atom.
inline void PrintImportTiming(const std::string& path, const ImportTiming& t) {
  std::printf("%s: %d atoms\n  parse   %9.3f ms  %7.3f us/atom\n  import  %9.3f ms  %7.3f us/atom\n",
              path.c_str(), static_cast<int>(t.atoms), t.parseMs, 1000.0 * t.parseMs / t.atoms, t.importMs,
              1000.0 * t.importMs / t.atoms);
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

// True when Debian's python3 is there and runs `statement` (an import of
// the outside package a benchmark compares with).
inline bool HasPython(const std::string& statement) {
  return access("/usr/bin/python3", X_OK) == 0 &&
         std::system(("/usr/bin/python3 -c '" + statement + "' >/dev/null 2>&1").c_str()) == 0;
}

// True unless the first argument is `noFlag` ("--no-gemmi", say), and
// python3 runs `statement` (HasPython).
inline bool UsesOutside(int argc, char** argv, const char* noFlag, const std::string& statement) {
  return !(argc >= 2 && std::strcmp(argv[1], noFlag) == 0) && HasPython(statement);
}

// The sizes of the benchmarks that check the time per atom stays flat,
// and the imports timed at each.
struct PerAtomSize {
  int atoms;
  int runs;
};
constexpr PerAtomSize kPerAtomSizes[3] = {{2000, 7}, {20000, 5}, {200000, 3}};

// Prints the ratio of the best times per atom at 200,000 and at 20,000
// atoms (kPerAtomSizes); true when it stays within 1.5.
inline bool PrintPerAtomRatio(const double (&perAtom)[3]) {
  const double ratio = perAtom[2] / perAtom[1];
  std::printf("per-atom time at 200000 / at 20000 atoms: %.2f (%s 1.5)\n", ratio,
              ratio <= 1.5 ? "within" : "over");
  return ratio <= 1.5;
}

// The path of the outside script `name` in tools/bench of the sources.
inline std::string OutsideScript(const std::string& name) {
  return std::string(KX_SOURCE_DIR) + "/tools/bench/" + name;
}

// Runs the outside script `name` on `path` with `runs` runs, its lines
// going to the output after the program's own; "  TOOL failed" when it
// fails.
inline void RunOutsideScript(const std::string& name, int runs, const std::string& path, const char* tool) {
  const std::string command = "/usr/bin/python3 '" + OutsideScript(name) + "' --runs " + std::to_string(runs) +
                              " '" + path + "'";
  std::fflush(stdout);
  if (std::system(command.c_str()) != 0) std::printf("  %-7s failed\n", tool);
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
