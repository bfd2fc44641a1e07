// Times the readers of the fixed-column formats and of the DORMEK and
// keyword atom-list files, zeolite data sheets, American Mineralogist and
// XTLVIEW files: for each format it writes
// a file of a given number of atoms, imports it a few times and prints the
// best time per atom. Later formats add a row to Formats().
//
//   kx_reader_bench                 every format at its default atom counts
//   kx_reader_bench FORMAT N...     one format ("dbws", "lhpm", "ortep",
//                                   "fdat", "dormek", "keyword", "zeolite",
//                                   "ammin", "xtlview")
//                                   at those counts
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
#include "formats/am_mineral_reader.h"
#include "formats/dbws_lhpm_reader.h"
#include "formats/dormek_reader.h"
#include "formats/fdat_reader.h"
#include "formats/ortep_reader.h"
#include "formats/import_framework.h"
#include "formats/keyword_list_reader.h"
#include "formats/xtlview_reader.h"
#include "formats/zeolite_reader.h"
#include "model/structure.h"
#include "model/structure_ops.h"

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

// Atom `i` of `atoms` at a place of its own in the unit cell.
void PlaceOf(int i, double x[3]) {
  const int side = 60;  // 216,000 places
  x[0] = (i % side + 0.5) / side;
  x[1] = ((i / side) % side + 0.5) / side;
  x[2] = ((i / side / side) % side + 0.5) / side;
}

// An ORTEP file of a P1 cell with `atoms` isotropic atoms.
std::string OrtepFile(int atoms) {
  std::string f = "bench\n 30.00000 30.00000 30.00000 90.00000 90.00000 90.00000\n";
  f += "1    0.00000000  1  0  0     0.00000000  0  1  0     0.00000000  0  0  1\n";
  char line[160];
  for (int i = 0; i < atoms; ++i) {
    double x[3];
    PlaceOf(i, x);
    std::snprintf(line, sizeof line, "C%-5d   %9.6f%9.6f%9.6f%9.6f%9.6f        0\n", i % 100000, 0.0, 0.0,
                  x[0], x[1], x[2]);
    f += line;
    std::snprintf(line, sizeof line, "%c1.500000 0.000000 0.000000 0.000000 0.000000 0.000000        6\n",
                  i + 1 == atoms ? '1' : ' ');
    f += line;
  }
  return f;
}

// An FDAT entry of a P1 cell with `atoms` atoms (the i3 count holds 999).
std::string FdatFile(int atoms) {
  char line[200];
  std::snprintf(line, sizeof line,
                "#BENCHM0110     0        0  0  0  0  0  1  0%3d  0  0  01002000000000000000000\n", atoms);
  std::string f = line;
  f += " 30000 30000 30000  9000  9000  9000333222                    1P1\n";
  f += "211 0121 0112 0\n";
  for (int i = 0; i < atoms; ++i) {
    double x[3];
    PlaceOf(i, x);
    std::snprintf(line, sizeof line, "C%-4d%7d%7d%7d", i, static_cast<int>(x[0] * 1e5),
                  static_cast<int>(x[1] * 1e5), static_cast<int>(x[2] * 1e5));
    f += line;
    f += i % 3 == 2 || i + 1 == atoms ? "\n" : " ";
  }
  return f;
}

// A DORMEK file of a P1 cell with `atoms` atoms.
std::string DormekFile(int atoms) {
  std::string f = "bench\nVERS 1.0\nSYM1 0 0 0 1 1 0 0 0 0 0 1\nINTN P 1\n"
                  "CELL 30.0 30.0 30.0 1.5707963 1.5707963 1.5707963\n";
  char line[160];
  for (int i = 0; i < atoms; ++i) {
    double x[3];
    PlaceOf(i, x);
    std::snprintf(line, sizeof line, "ATOM %d C%d 6 %.6f %.6f %.6f\n", i + 1, i % 100000, x[0], x[1], x[2]);
    f += line;
  }
  return f;
}

// A keyword atom-list file of a P1 cell with `atoms` atoms, as the writer
// writes it.
std::string KeywordListFile(int atoms) {
  std::string f = "title bench\nspace P 1\na    = 30.000000 b = 30.000000 c = 30.000000\n"
                  "alpha= 90.000000 beta = 90.000000 gamma = 90.000000\nrmax = 6.0\ncore = C0\natom\n";
  char line[160];
  for (int i = 0; i < atoms; ++i) {
    double x[3];
    PlaceOf(i, x);
    std::snprintf(line, sizeof line, "C      %10.5f %10.5f %10.5f C%d (C)\n", x[0], x[1], x[2], i % 100000);
    f += line;
  }
  return f + "------\n";
}

// A zeolite data sheet of a P1 cell with `atoms` rows.
std::string ZeoliteSheet(int atoms) {
  std::string f = "BENCH\nMaterial name: bench\nCrystal data: Triclinic, group P1 (No. 1)\n"
                  "   a = 30.0000 A   b = 30.0000 A   c = 30.0000 A\n"
                  "   alpha = 90.000   beta = 90.000   gamma = 90.000\nAtomic coordinates\n";
  char line[160];
  for (int i = 0; i < atoms; ++i) {
    double x[3];
    PlaceOf(i, x);
    std::snprintf(line, sizeof line, "O%d O %.4f %.4f %.4f 1.0 1.50\n", i % 100000, x[0], x[1], x[2]);
    f += line;
  }
  return f;
}

// An American Mineralogist entry of a P1 cell with `atoms` rows.
std::string AmMineralFile(int atoms) {
  std::string f = "bench\n30.0 30.0 30.0 90 90 90 P1\natom      x      y      z   Biso\n";
  char line[160];
  for (int i = 0; i < atoms; ++i) {
    double x[3];
    PlaceOf(i, x);
    std::snprintf(line, sizeof line, "C%-3d%7.4f%7.4f%7.4f%7.2f\n", i % 1000, x[0], x[1], x[2], 1.5);
    f += line;
  }
  return f;
}

// An XTLVIEW entry of a P1 cell with `atoms` isotropic atoms.
std::string XtlviewFile(int atoms) {
  std::string f = "bench\nref\nSPACE GROUP: P1\n30 30 30 90 90 90 1\nISO\n";
  char line[160];
  for (int i = 0; i < atoms; ++i) {
    double x[3];
    PlaceOf(i, x);
    std::snprintf(line, sizeof line, "C%d\n%.6f %.6f %.6f\n", i % 10000, x[0], x[1], x[2]);
    f += line;
  }
  return f + "END\n";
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
      {"ortep", OrtepFile, ImportOrtepFile, {2000, 20000, 200000}},
      {"fdat", FdatFile, ImportFdatFile, {999}},
      {"dormek", DormekFile, ImportDormekFile, {2000, 20000, 200000}},
      {"keyword", KeywordListFile, ImportKeywordListFile, {2000, 20000, 200000}},
      {"zeolite", ZeoliteSheet, ImportZeoliteSheet, {2000, 20000, 200000}},
      {"ammin", AmMineralFile, ImportAmMineralFile, {2000, 20000, 200000}},
      {"xtlview", XtlviewFile, ImportXtlviewFile, {2000, 20000, 200000}},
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
    // The import keeps a copy of the structure it replaces: start from none,
    // so that only this file is timed.
    ClearStructureData();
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
  return best < 1e300 ? best : -1;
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
