// Times the PDB and WIEN2k struct readers. It writes PDB files of 2,000,
// 20,000 and 200,000 atoms and a WIEN2k struct file of 999 atoms (the most
// its three-column atom count holds) into a temporary folder, imports each
// several times and prints the best and the median of the whole import and
// the time per atom; beside each PDB file the time python3-gemmi takes to
// read it (tools/bench/gemmi_pdb_bench.py, when /usr/bin/python3 has gemmi).
// It ends with the ratio of the per-atom times at 200,000 and 20,000 atoms,
// which should stay within 1.5 (the reader is linear in the atoms).
//
//   kx_pdb_wien2k_bench            all files
//   kx_pdb_wien2k_bench --no-gemmi without the gemmi timings
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "app/factory_defaults.h"
#include "formats/import_framework.h"
#include "formats/pdb_reader.h"
#include "formats/reader_protocol.h"
#include "formats/wien2k_reader.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tools/bench/bench_support.h"

namespace {

using bench::Clock;
using bench::Fresh;
using bench::Ms;

struct Random {
  unsigned state = 12345u;
  double Next() {
    state = state * 1103515245u + 12345u;
    return ((state >> 8) & 0xFFFF) / 65536.0;
  }
};

// A protein-like file: residues of N, CA, C, O in a box of 100 x 110 x 120
// angstrom, P 21 21 21, with its SCALE records.
bool WritePdb(const std::string& path, int atoms) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  std::fprintf(out, "HEADER    BENCHMARK                               01-JAN-00   1BEN\n");
  std::fprintf(out, "CRYST1  100.000  110.000  120.000  90.00  90.00  90.00 P 21 21 21    4\n");
  std::fprintf(out, "SCALE1      0.010000  0.000000  0.000000        0.00000\n");
  std::fprintf(out, "SCALE2      0.000000  0.009091  0.000000        0.00000\n");
  std::fprintf(out, "SCALE3      0.000000  0.000000  0.008333        0.00000\n");
  static const char* const kNames[4] = {" N  ", " CA ", " C  ", " O  "};
  static const char* const kElements[4] = {" N", " C", " C", " O"};
  Random random;
  for (int i = 0; i < atoms; ++i) {
    const int k = i % 4;
    std::fprintf(out, "ATOM  %5d %-4s ALA %c%4d    %8.3f%8.3f%8.3f%6.2f%6.2f          %2s\n",
                 (i + 1) % 100000, kNames[k], 'A' + (i / 40000) % 26, (i / 4) % 10000 + 1,
                 100.0 * random.Next(), 110.0 * random.Next(), 120.0 * random.Next(), 1.0,
                 20.0, kElements[k]);
  }
  std::fprintf(out, "END\n");
  return std::fclose(out) == 0;
}

// 999 atoms in P1, each of multiplicity 1, with the identity as its one
// operation.
bool WriteStruct(const std::string& path) {
  const int atoms = 999;
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  std::fprintf(out, "bench\nP   LATTICE,NONEQUIV.ATOMS:%3d  1_P1\nMODE OF CALC=RELA unit=bohr\n",
               atoms);
  std::fprintf(out, " 40.000000 40.000000 40.000000 90.000000 90.000000 90.000000\n");
  Random random;
  for (int i = 0; i < atoms; ++i) {
    std::fprintf(out, "ATOM%4d: X=%10.8f Y=%10.8f Z=%10.8f\n", -(i + 1), random.Next(),
                 random.Next(), random.Next());
    std::fprintf(out, "          MULT= 1          ISPLIT= 8\n");
    std::fprintf(out, "Si%-4d     NPT=  781  R0=0.00010000 RMT=    2.1000   Z: 14.0\n", i % 10000);
    std::fprintf(out, "LOCAL ROT MATRIX:    1.0000000 0.0000000 0.0000000\n"
                      "                     0.0000000 1.0000000 0.0000000\n"
                      "                     0.0000000 0.0000000 1.0000000\n");
  }
  std::fprintf(out, "   1      NUMBER OF SYMMETRY OPERATIONS\n"
                    " 1 0 0 0.0000000\n 0 1 0 0.0000000\n 0 0 1 0.0000000\n       1\n");
  return std::fclose(out) == 0;
}

// Best and median of `runs` imports, in milliseconds; the atoms imported.
struct Timing {
  double best = 0.0, median = 0.0;
  int atoms = 0;
};

// The parse step of a reader, for timing it apart from the whole import.
using Parse = int32_t (*)(ReaderContext&);

Timing TimeImport(int32_t code, int32_t centre, Parse parse, const std::string& path, int runs) {
  std::vector<double> times, parses;
  Timing t;
  for (int r = 0; r < runs; ++r) {
    Fresh();
    ReaderSteps steps;
    steps.Code = code;
    steps.ReserveAtoms = 500;
    steps.HeaderCentreOption = centre;
    double parseMs = 0.0;
    const auto start = Clock::now();
    const int32_t ok = RunReaderProtocol(steps, path.c_str(), [&](ReaderContext& c) {
      const auto a = Clock::now();
      const int32_t read = parse(c);
      parseMs = Ms(a, Clock::now());
      return read;
    });
    times.push_back(Ms(start, Clock::now()));
    parses.push_back(parseMs);
    if (!ok) {
      std::printf("%s: not imported\n", path.c_str());
      return t;
    }
    t.atoms = ModelState.InputAtomCount;
  }
  std::sort(times.begin(), times.end());
  std::sort(parses.begin(), parses.end());
  t.best = times.front();
  t.median = times[times.size() / 2];
  std::printf("%s: %d atoms\n  parse   best %9.3f ms  median %9.3f ms\n"
              "  import  best %9.3f ms  median %9.3f ms  (%.3f us per atom)\n",
              path.c_str(), t.atoms, parses.front(), parses[parses.size() / 2], t.best, t.median,
              1000.0 * t.best / std::max(1, t.atoms));
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  // Large blocks always come fresh from the system, as in a program's first
  // import: without this the C library keeps the blocks of the smaller files
  // for the next run, and only the largest file pays for new memory.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
  const bool gemmi = bench::UsesOutside(argc, argv, "--no-gemmi", "import gemmi");
  const std::string dir = bench::MakeTempFolder("pdb_bench");
  if (dir.empty()) return 1;

  const auto& sizes = bench::kPerAtomSizes;
  double perAtom[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::string path = dir + "/atoms" + std::to_string(sizes[i].atoms) + ".pdb";
    if (!WritePdb(path, sizes[i].atoms)) return 1;
    const Timing t = TimeImport(kImportPdb, 0, ParsePdbFile, path, sizes[i].runs);
    if (t.atoms == 0) return 1;
    perAtom[i] = t.best / t.atoms;
    if (gemmi) bench::RunOutsideScript("gemmi_pdb_bench.py", sizes[i].runs, path, "gemmi");
    std::remove(path.c_str());
  }
  const bool flat = bench::PrintPerAtomRatio(perAtom);

  const std::string wien = dir + "/atoms999.struct";
  if (!WriteStruct(wien)) return 1;
  TimeImport(kImportWien2k, 1, ParseWien2kFile, wien, 7);
  std::remove(wien.c_str());
  rmdir(dir.c_str());
  return flat ? 0 : 2;
}
