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
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "formats/fullprof_reader.h"
#include "formats/fullprof_writer.h"
#include "formats/gsas_reader.h"
#include "formats/gsas_writer.h"
#include "formats/reader_protocol.h"
#include "formats/writer_protocol.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "model/structure_symmetry.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void Fresh() {
  ClearStructureData();
  ModelState = ModelStateRecord{};
  InitImportFormats();
  SetFactoryDefaults();
}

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

bool WriteLargeFile(const std::string& path, int atoms, bool gsas) {
  Fresh();
  ResetStructureForImport(0);
  StructureRecord& s = Structures[0];
  const double cell[6] = {61.0, 67.0, 73.0, 90.0, 101.5, 90.0};
  for (int i = 0; i < 6; ++i) s.Cell[i] = i < 3 ? cell[i] : cell[i] * ProgramState.MathConstants.DegToRad;
  s.CrystalSystem = 2;
  std::strcpy(ModelState.Title, "bench");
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
    std::snprintf(a.Label, sizeof a.Label, "%s%d", e, i % 999);
    std::strcpy(a.Occupants[0].Label, a.Label);
    std::strcpy(a.Occupants[0].Element, e);
    a.Occupants[0].Occupancy = 1.0;
    a.OccupantCount = 1;
    a.OrtepType = 6;
    a.IsoValue = 0.5 + 2.0 * next();
    for (double& p : a.Position) p = next();
    AddImportedAtom(a, a.Label, e);
  }
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  if (!gsas) std::fputs(kControlHead, out);
  WriterSteps steps;
  steps.NeedsReciprocalCell = true;
  steps.NeedsUnitCellAtoms = true;
  WriteExportToStream(steps, gsas ? WriteGsasLines : WriteFullprofLines, out);
  return std::fclose(out) == 0;
}

struct Timing {
  int32_t atoms = 0;
  double parseMs = 0.0;
  double importMs = 0.0;
};

bool TimeFile(const std::string& path, bool gsas, int runs, Timing& best) {
  for (int r = 0; r < runs; ++r) {
    Fresh();
    double parseMs = 0.0;
    ReaderSteps steps;
    steps.Code = gsas ? 12 : 14;
    const auto start = Clock::now();
    const int32_t ok = RunReaderProtocol(steps, path.c_str(), [&parseMs, gsas](ReaderContext& c) {
      const auto a = Clock::now();
      const int32_t result = gsas ? ReadGsasFile(c) : ReadFullprofFile(c);
      parseMs = Ms(a, Clock::now());
      return result;
    });
    const double importMs = Ms(start, Clock::now());
    if (!ok) {
      std::printf("%s: not imported\n", path.c_str());
      return false;
    }
    if (r == 0 || importMs < best.importMs) best.importMs = importMs;
    if (r == 0 || parseMs < best.parseMs) best.parseMs = parseMs;
    best.atoms = ModelState.InputAtomCount;
  }
  return true;
}

void Print(const std::string& path, const Timing& t) {
  std::printf("%s: %d atoms\n  parse   %9.3f ms  %7.3f us/atom\n  import  %9.3f ms  %7.3f us/atom\n",
              path.c_str(), static_cast<int>(t.atoms), t.parseMs, 1000.0 * t.parseMs / t.atoms, t.importMs,
              1000.0 * t.importMs / t.atoms);
}

}  // namespace

int main() {
  char folder[] = "/tmp/kx_gsas_fullprof_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  std::vector<Timing> timings;
  for (int atoms : {2000, 20000, 200000}) {
    const std::string path = std::string(folder) + "/atoms" + std::to_string(atoms) + ".pcr";
    if (!WriteLargeFile(path, atoms, false)) return 1;
    Timing t;
    if (!TimeFile(path, false, 3, t)) return 1;
    Print(path, t);
    timings.push_back(t);
    std::remove(path.c_str());
  }
  const std::string gsas = std::string(folder) + "/atoms999.exp";
  Timing g;
  if (!WriteLargeFile(gsas, 999, true) || !TimeFile(gsas, true, 3, g)) return 1;
  Print(gsas, g);
  std::remove(gsas.c_str());
  rmdir(folder);
  const double parseRatio = (timings[2].parseMs / timings[2].atoms) / (timings[1].parseMs / timings[1].atoms);
  const double ratio = (timings[2].importMs / timings[2].atoms) / (timings[1].importMs / timings[1].atoms);
  std::printf("FullProf time per atom at 200,000 / at 20,000: parse %.2f, import %.2f (at most 1.5)\n", parseRatio,
              ratio);
  return ratio <= 1.5 && parseRatio <= 1.5 ? 0 : 2;
}
