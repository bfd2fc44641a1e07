// Times the CIF reader. Without arguments it writes a CIF of 20,000 atoms
// with the program's own writer and reads it; with file arguments it reads
// those (a large mmCIF file, say). For each file it prints the best and the
// median of several imports: the parse of the file alone and the whole
// import into the structure (FinishImport included).
//
//   kx_cif_bench                   the 20,000-atom file, in a temporary folder
//   kx_cif_bench --write PATH      only writes that file to PATH
//   kx_cif_bench FILE...           reads the files given
//   kx_cif_bench --once FILE...    reads each once (for timing whole processes)
//
// tools/bench/gemmi_cif_bench.py times gemmi on the same files.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "formats/cif_reader.h"
#include "formats/cif_writer.h"
#include "formats/reader_protocol.h"
#include "formats/writer_protocol.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "model/structure_symmetry.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

void Fresh() {
  ClearStructureData();
  ModelState = ModelStateRecord{};
  InitImportFormats();
  SetFactoryDefaults();
}

// 20,000 atoms in general positions of P 1 21/c 1, with isotropic U.
bool WriteLargeFile(const std::string& path, int atoms) {
  Fresh();
  ResetStructureForImport(0);
  StructureRecord& s = Structures[0];
  const double cell[6] = {61.0, 67.0, 73.0, 90.0, 101.5, 90.0};
  for (int i = 0; i < 6; ++i) s.Cell[i] = i < 3 ? cell[i] : cell[i] * 3.1415927 / 180.0;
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
    std::snprintf(a.Label, sizeof a.Label, "%s%d", e, i % 99999);
    std::strcpy(a.Occupants[0].Label, a.Label);
    std::strcpy(a.Occupants[0].Element, e);
    a.Occupants[0].Occupancy = 1.0;
    a.OccupantCount = 1;
    a.OrtepType = 10;
    a.IsoValue = 0.01 + 0.03 * next();
    for (double& p : a.Position) p = next();
    AddImportedAtom(a, a.Label, e);
  }
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  WriteExportToStream(CifWriterSteps(), WriteCifCore, out);
  return std::fclose(out) == 0;
}

void TimeFile(const std::string& path, int runs) {
  std::vector<double> parse, whole;
  int32_t atoms = 0;
  for (int r = 0; r < runs; ++r) {
    Fresh();
    double parseMs = 0.0;
    ReaderSteps steps;
    steps.Code = 3;
    const auto start = Clock::now();
    const int32_t ok = RunReaderProtocol(steps, path.c_str(), [&parseMs](ReaderContext& c) {
      const auto a = Clock::now();
      const int32_t result = ParseCifImport(c);
      parseMs = Ms(a, Clock::now());
      return result;
    });
    const auto end = Clock::now();
    if (!ok) {
      std::printf("%s: not imported\n", path.c_str());
      return;
    }
    atoms = ModelState.InputAtomCount;
    parse.push_back(parseMs);
    whole.push_back(Ms(start, end));
  }
  std::sort(parse.begin(), parse.end());
  std::sort(whole.begin(), whole.end());
  std::printf("%s: %d atoms\n  parse   best %9.3f ms  median %9.3f ms\n"
              "  import  best %9.3f ms  median %9.3f ms\n",
              path.c_str(), static_cast<int>(atoms), parse.front(), parse[parse.size() / 2],
              whole.front(), whole[whole.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  if (argc >= 2 && std::strcmp(argv[1], "--once") == 0) {
    runs = 1;
    --argc;
    ++argv;
  }
  if (argc == 3 && std::strcmp(argv[1], "--write") == 0) {
    if (!WriteLargeFile(argv[2], 20000)) return 1;
    std::printf("%s written\n", argv[2]);
    return 0;
  }
  std::vector<std::string> files(argv + 1, argv + argc);
  if (files.empty()) {
    char folder[] = "/tmp/kx_cif_bench_XXXXXX";
    if (!mkdtemp(folder)) return 1;
    files.push_back(std::string(folder) + "/atoms20000.cif");
    if (!WriteLargeFile(files.back(), 20000)) return 1;
  }
  for (const std::string& f : files) TimeFile(f, runs);
  return 0;
}
