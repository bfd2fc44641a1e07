// Times the ICSD reader on RETRIEVE, CAN/SND, dated and FINDIT entries of 2,000, 20,000 and
// 200,000 atoms, each atom with its anisotropic row, and prints the time per
// atom of each size: the rows find their atoms through an index, so the time
// per atom stays flat as the entry grows. No outside program reads these
// layouts, so there is no outside time to print beside it.
//
//   kx_icsd_bench            all six files, in a temporary folder
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/base/program_state.h"
#include "app/factory_defaults.h"
#include "formats/icsd_import.h"
#include "formats/import_framework.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tools/bench/bench_support.h"

namespace {

using bench::Clock;
using bench::Fresh;
using bench::Ms;

const char* const kElements[] = {"C", "N", "O", "S", "P"};

// Positions spread over the cell so that no two atoms merge.
void Position(int i, int atoms, double xyz[3]) {
  const int side = static_cast<int>(std::cbrt(static_cast<double>(atoms))) + 1;
  xyz[0] = (i % side + 0.5) / side;
  xyz[1] = (i / side % side + 0.5) / side;
  xyz[2] = (i / side / side + 0.5) / side;
}

bool WriteRetrieve(const std::string& path, int atoms) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  std::fprintf(out, " COL  Collection Code 1\n NAME bench\n CELL a=90 b=95 c=99 a=90 b=90 g=90\n"
                    " SGR  P 1          (1)\n PARM Atom__No OxStat  Wyck -----X----- -----Y----- -----Z-----  -SOF-\n");
  for (int i = 0; i < atoms; ++i) {
    double p[3];
    Position(i, atoms, p);
    std::fprintf(out, "      %-4s %6d  0.000    1a %8.6f    %8.6f    %8.6f     1.00\n", kElements[i % 5],
                 i / 5 + 1, p[0], p[1], p[2]);
  }
  std::fprintf(out, "\n TF   Atom   U(1,1)  U(2,2)  U(3,3)  U(1,2)  U(1,3)  U(2,3)\n");
  for (int i = 0; i < atoms; ++i)
    std::fprintf(out, "      %-2s %6d   0.0100  0.0110  0.0120  0.0010  0.0020  0.0030\n", kElements[i % 5],
                 i / 5 + 1);
  return std::fclose(out) == 0;
}

// Element letters that make each atom's element and number unique in the
// dated and FINDIT rows, whose numbers have three digits (and FINDIT labels
// five characters): the element names the atom's thousand.
std::string UniqueElement(int i) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const int block = i / 999;
  std::string e(1, kLetters[block % 26]);
  e += static_cast<char>('a' + block / 26 % 26);
  return e;
}

bool WriteDatedUnique(const std::string& path, int atoms) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  std::fprintf(out, " COL  ICSD Collection Code 1  DATE=01-Jan-2000\n NAME bench\n"
                    " CELL a=90 b=95 c=99 a=90 b=90 g=90\n SGR  P 1\n PARM\n");
  for (int i = 0; i < atoms; ++i) {
    double p[3];
    Position(i, atoms, p);
    std::fprintf(out, "      %-4s%3d 0.000 1a %8.6f %8.6f %8.6f 1.0\n", UniqueElement(i).c_str(), 1 + i % 999,
                 p[0], p[1], p[2]);
  }
  std::fprintf(out, "      Atom U11      U22       U33       U12       U13       U23\n");
  for (int i = 0; i < atoms; ++i)
    std::fprintf(out, "      %-2s %3d   0.0100    0.0110    0.0120    0.0010    0.0020    0.0030\n",
                 UniqueElement(i).c_str(), 1 + i % 999);
  return std::fclose(out) == 0;
}

bool WriteFindit(const std::string& path, int atoms) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  std::fprintf(out, "*data for ICSD #1\nChem Name   bench\nUnit Cell   90 95 99 90 90 90\nSpace Group P 1\n"
                    "Atom  #  OX   SITE     x        y        z       SOF  H\n");
  for (int i = 0; i < atoms; ++i) {
    double p[3];
    Position(i, atoms, p);
    std::fprintf(out, " %-2s %3d  0.0  1 a   %8.6f %8.6f %8.6f 1.0   0\n", UniqueElement(i).c_str(), 1 + i % 999,
                 p[0], p[1], p[2]);
  }
  std::fprintf(out, "\nLbl  Type U11         U22         U33         U12         U13         U23\n");
  for (int i = 0; i < atoms; ++i) {
    char label[16];
    std::snprintf(label, sizeof label, "%s%d", UniqueElement(i).c_str(), 1 + i % 999);
    std::fprintf(out, "%-5.5s%-5.5s%-12s%-12s%-12s%-12s%-12s%-12s\n", label, "x", "0.0100", "0.0110",
                 "0.0120", "0.0010", "0.0020", "0.0030");
  }
  std::fprintf(out, "*end\n");
  return std::fclose(out) == 0;
}

// Labels of four characters: an element letter and three base-36 digits.
std::string CansndLabel(int i) {
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const int n = i / 5;
  std::string label = kElements[i % 5];
  label += kDigits[n / 1296 % 36];
  label += kDigits[n / 36 % 36];
  label += kDigits[n % 36];
  return label;
}

bool WriteCansnd(const std::string& path, int atoms) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  std::fprintf(out, "ID: 1\nNA: bench\nCE: a=90 b=95 c=99\n    alpha=90 beta=90 gamma=90 spgr=P1\n"
                    "AT COORDS: ATOM     X         Y         Z\n");
  for (int i = 0; i < atoms; ++i) {
    double p[3];
    Position(i, atoms, p);
    std::fprintf(out, "           %-6.6s  %9.6f %9.6f %9.6f\n", CansndLabel(i).c_str(), p[0], p[1], p[2]);
  }
  std::fprintf(out, "ANISOTROPIC TEMPERATURE FACTORS: U FORM\n");
  for (int i = 0; i < atoms; ++i)
    std::fprintf(out, "%-4.4s0.01        0.011       0.012       0.001       0.002       0.003       \n",
                 CansndLabel(i).c_str());
  std::fprintf(out, "-----\n");
  return std::fclose(out) == 0;
}

// The best of `runs` imports, in milliseconds; negative when not imported
// or when a row did not find its atom.
double Time(const std::string& path, int32_t code, int atoms, int runs) {
  std::vector<double> times;
  for (int r = 0; r < runs; ++r) {
    Fresh();
    const auto start = Clock::now();
    const int32_t ok = ImportIcsdFile(path.c_str(), code);
    const auto end = Clock::now();
    if (!ok || ModelState.InputAtomCount != atoms) return -1.0;
    for (int i = 0; i < atoms; ++i)
      if (inat[0][i].OrtepType != 8) return -1.0;
    times.push_back(Ms(start, end));
  }
  return *std::min_element(times.begin(), times.end());
}

}  // namespace

int main() {
  const std::string folder = bench::MakeTempFolder("icsd_bench");
  if (folder.empty()) return 1;
  struct Layout {
    const char* name;
    int32_t code;
    bool (*write)(const std::string&, int);
  } const layouts[] = {{"RETRIEVE", kImportIcsdRetrieve, WriteRetrieve},
                       {"CANSND", kImportIcsdCansnd, WriteCansnd},
                       {"dated", kImportIcsdRetrieve, WriteDatedUnique},
                       {"FINDIT", kImportIcsdFindit, WriteFindit}};
  int status = 0;
  for (const Layout& layout : layouts) {
    double perAtom20k = 0.0;
    for (int atoms : {2000, 20000, 200000}) {
      const std::string path = folder + "/" + layout.name + std::to_string(atoms);
      if (!layout.write(path, atoms)) return 1;
      const double ms = Time(path, layout.code, atoms, atoms >= 200000 ? 2 : 5);
      std::remove(path.c_str());
      if (ms < 0) {
        std::printf("%s %d atoms: not imported with every row\n", layout.name, atoms);
        status = 1;
        continue;
      }
      const double perAtom = ms * 1000.0 / atoms;
      std::printf("%-8s %7d atoms: %9.1f ms  %6.2f us per atom", layout.name, atoms, ms, perAtom);
      if (atoms == 20000) perAtom20k = perAtom;
      if (atoms == 200000 && perAtom20k > 0)
        std::printf("  (%.2f times the per-atom time at 20,000)", perAtom / perAtom20k);
      std::printf("\n");
    }
  }
  rmdir(folder.c_str());
  return status;
}
