// Times the readers of the fixed-column formats: for each format it writes
// a file of a given number of atoms, imports it a few times and prints the
// best time per atom. Later formats add a row to kFormats.
//
//   kx_reader_bench                 every format at its default atom counts
//   kx_reader_bench FORMAT N...     one format ("dbws", "lhpm") at those counts
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "formats/dbws_lhpm_reader.h"
#include "formats/import_framework.h"
#include "model/structure.h"

namespace {

using Clock = std::chrono::steady_clock;

// A DBWS or LHPM control file of one P1 phase with `atoms` atoms at
// distinct places (the I4 count holds at most 9,999).
std::string ControlFile(bool lhpm, int atoms) {
  const char* zeros = "     0.0     0.0     0.0     0.0     0.0     0.0\n";
  std::string f = "bench\n   0   0   1   0   0   0\n0\n0.0\n0\n0\n\n0.0\n0.0\nbench phase\n";
  char line[128];
  std::snprintf(line, sizeof line, "%4d\nP 1\n", atoms);
  f += line;
  for (int i = 0; i < atoms; ++i) {
    std::snprintf(line, sizeof line, "C%-3d    0 C    %8.5f%8.5f%8.5f 1.00000 1.00000\n", i % 1000,
                  (i % 97) / 97.0, ((i / 97) % 97) / 97.0, (i / 9409) / 97.0 + 0.001);
    f += line;
    if (!lhpm) f += "                     0.0     0.0     0.0     0.0     0.0\n";
    f += zeros;
    if (!lhpm) f += zeros;
  }
  f += lhpm ? "1.0\n1.0\n" : "1.0\n0.0\n1.0\n0.0\n";
  f += " 30.0000 30.0000 30.0000 80.0000 85.0000 95.0000\n";
  if (!lhpm) {
    f += "\n";
    for (int i = 0; i < 8; ++i) f += "0\n";
  } else {
    f += "0\n0\n";
    for (int i = 0; i < atoms; ++i) f += "0\n0\n";
    f += "0\n0\n0\n0\n0\n";
  }
  return f;
}

struct BenchFormat {
  const char* name;
  std::function<std::string(int)> write;
  std::function<int32_t(const char*)> import;
  std::vector<int> counts;
};

const std::vector<BenchFormat>& Formats() {
  static const std::vector<BenchFormat> formats = {
      {"dbws", [](int n) { return ControlFile(false, n); }, ImportDbwsFile, {1000, 9999}},
      {"lhpm", [](int n) { return ControlFile(true, n); }, ImportLhpmFile, {1000, 9999}},
  };
  return formats;
}

// Best time per atom (microseconds) of a few imports.
double TimePerAtom(const BenchFormat& format, int atoms) {
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                           "/kx_reader_bench_" + format.name;
  {
    const std::string text = format.write(atoms);
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return -1;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  double best = 1e300;
  for (int run = 0; run < 5; ++run) {
    const auto t0 = Clock::now();
    const int32_t ok = format.import(path.c_str());
    const auto t1 = Clock::now();
    if (!ok || ModelState.InputAtomCount != atoms) {
      std::fprintf(stderr, "%s: the import of %d atoms failed (%d read)\n", format.name, atoms,
                   static_cast<int>(ModelState.InputAtomCount));
      break;
    }
    best = std::min(best, std::chrono::duration<double, std::micro>(t1 - t0).count() / atoms);
  }
  std::remove(path.c_str());
  return best;
}

void Run(const BenchFormat& format, const std::vector<int>& counts) {
  double first = 0;
  for (int n : counts) {
    const double t = TimePerAtom(format, n);
    if (first == 0) first = t;
    std::printf("%-6s %7d atoms  %8.3f us/atom  (%.2f x the first count)\n", format.name, n, t,
                first > 0 ? t / first : 0.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  InitImportFormats();
  SetFactoryDefaults();
  if (argc > 1) {
    for (const BenchFormat& f : Formats()) {
      if (std::strcmp(f.name, argv[1]) != 0) continue;
      std::vector<int> counts;
      for (int i = 2; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
      Run(f, counts.empty() ? f.counts : counts);
      return 0;
    }
    std::fprintf(stderr, "unknown format %s\n", argv[1]);
    return 1;
  }
  for (const BenchFormat& f : Formats()) Run(f, f.counts);
  return 0;
}
