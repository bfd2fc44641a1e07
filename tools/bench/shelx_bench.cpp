// Times the SHELX reader beside python3-cctbx. It writes .ins files of 2,000,
// 20,000 and 200,000 atoms (P 21/c, isotropic U) into a temporary folder,
// imports each several times and prints the best and the median of the whole
// import and the time per atom, and beside each file the time cctbx's
// xray.structure.from_shelx takes (tools/bench/cctbx_shelx_bench.py, when
// /usr/bin/python3 has cctbx). It ends with the ratio of the per-atom times
// at 200,000 and 20,000 atoms, which should stay within 1.5 (the reader is
// linear in the atoms), and removes its folder.
//
//   kx_shelx_bench             all files
//   kx_shelx_bench --no-cctbx  without the cctbx timings
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/factory_defaults.h"
#include "formats/import_framework.h"
#include "formats/reader_protocol.h"
#include "formats/shelx_reader.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tools/bench/bench_support.h"

namespace {

using bench::Clock;
using bench::Fresh;
using bench::Ms;

// Atoms C, N, O, S in general positions of P 21/c, with isotropic U; labels
// of at most four characters, as SHELX has them, in residues of 1,000 atoms.
bool WriteIns(const std::string& path, int atoms) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  std::fprintf(out, "TITL bench\nCELL 0.71073 61.0 67.0 73.0 90.0 101.5 90.0\nZERR 4 0 0 0 0 0 0\n"
                    "LATT 1\nSYMM -X, 0.5+Y, 0.5-Z\nSFAC C N O S\nUNIT 1 1 1 1\nFVAR 1.0\n");
  static const char kElements[4] = {'C', 'N', 'O', 'S'};
  unsigned state = 12345u;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return 0.02 + 0.96 * ((state >> 8) & 0xFFFF) / 65536.0;
  };
  for (int i = 0; i < atoms; ++i) {
    // A residue of 1,000 atoms, so that every label is one of its residue.
    if (i % 1000 == 0) std::fprintf(out, "RESI %d ALA\n", i / 1000 + 1);
    const double x = next(), y = next(), z = next(), u = 0.01 + 0.03 * next();
    std::fprintf(out, "%c%-3d %d %.5f %.5f %.5f 11.00000 %.5f\n", kElements[i % 4], i % 1000,
                 i % 4 + 1, x, y, z, u);
  }
  std::fprintf(out, "HKLF 4\nEND\n");
  return std::fclose(out) == 0;
}

struct Timing {
  double best = 0.0, median = 0.0;
  int atoms = 0;
};

Timing TimeImport(const std::string& path, int runs) {
  std::vector<double> times;
  Timing t;
  for (int r = 0; r < runs; ++r) {
    Fresh();
    ReaderSteps steps;
    steps.Code = kImportShelx;
    steps.ResetMode = 2;
    steps.ReserveAtoms = 20;
    steps.HeaderCentreOption = 0;
    const auto start = Clock::now();
    const int32_t ok = RunReaderProtocol(steps, path.c_str(), ReadShelxFile);
    times.push_back(Ms(start, Clock::now()));
    if (!ok) {
      std::printf("%s: not imported\n", path.c_str());
      return t;
    }
    t.atoms = ModelState.InputAtomCount;
  }
  std::sort(times.begin(), times.end());
  t.best = times.front();
  t.median = times[times.size() / 2];
  std::printf("%s: %d atoms\n  program best %9.3f ms  median %9.3f ms  (%.3f us per atom)\n",
              path.c_str(), t.atoms, t.best, t.median, 1000.0 * t.best / std::max(1, t.atoms));
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const bool cctbx = bench::UsesOutside(argc, argv, "--no-cctbx", "from cctbx import xray");
  const std::string dir = bench::MakeTempFolder("shelx_bench");
  if (dir.empty()) return 1;
  const auto& sizes = bench::kPerAtomSizes;
  double perAtom[3] = {};
  int status = 0;
  for (int i = 0; i < 3; ++i) {
    const std::string path = dir + "/atoms" + std::to_string(sizes[i].atoms) + ".ins";
    if (!WriteIns(path, sizes[i].atoms)) {
      status = 1;
      break;
    }
    const Timing t = TimeImport(path, sizes[i].runs);
    std::remove(path.c_str());
    if (t.atoms == 0) {
      status = 1;
      break;
    }
    perAtom[i] = t.best / t.atoms;
    if (cctbx) {
      WriteIns(path, sizes[i].atoms);
      bench::RunOutsideScript("cctbx_shelx_bench.py", sizes[i].atoms > 100000 ? 1 : 3, path, "cctbx");
      std::remove(path.c_str());
    }
  }
  rmdir(dir.c_str());
  if (status) return status;
  return bench::PrintPerAtomRatio(perAtom) ? 0 : 2;
}
