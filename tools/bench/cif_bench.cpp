// Times the CIF reader beside python3-gemmi. Without arguments it writes CIF
// files of 20,000 and 200,000 atoms with the program's own writer into a
// temporary folder (removed at the end) and, for each, prints side by side:
// the first import in a fresh process (cold) for the program and for gemmi
// (tools/bench/gemmi_cif_bench.py --once), the median of seven processes,
// then the best of several imports in one process (warm) for both, with the
// ratio of the program's time to gemmi's. With file arguments it times those
// files (a large mmCIF, say).
//
//   kx_cif_bench                   both files, cold and warm, beside gemmi
//   kx_cif_bench --no-gemmi        the same without gemmi
//   kx_cif_bench --write PATH [N]  only writes a file of N (20,000) atoms
//   kx_cif_bench FILE...           best and median of the files given
//   kx_cif_bench --once FILE...    one import of each (the cold run)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "formats/cif_reader.h"
#include "formats/cif_writer.h"
#include "tools/bench/bench_support.h"

namespace {

using bench::Clock;
using bench::Fresh;
using bench::Ms;

// Atoms in general positions of P 1 21/c 1, with isotropic U.
bool WriteLargeFile(const std::string& path, int atoms) {
  bench::LargeAtoms kind;
  kind.ortepType = 10;
  kind.isoLow = 0.01;
  kind.isoSpan = 0.03;
  kind.namesGroup = true;
  return bench::WriteLargeFile(path, atoms, kind, CifWriterSteps(), WriteCifCore);
}

// Best, median and atoms of `runs` imports of `path`; the parse alone and
// the whole import (FinishImport included) in milliseconds.
struct Timing {
  double parseBest = 0, parseMedian = 0, best = 0, median = 0;
  int32_t atoms = 0;
};

bool TimeFile(const std::string& path, int runs, Timing& t) {
  std::vector<double> parse, whole;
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
      return false;
    }
    t.atoms = ModelState.InputAtomCount;
    parse.push_back(parseMs);
    whole.push_back(Ms(start, end));
  }
  std::sort(parse.begin(), parse.end());
  std::sort(whole.begin(), whole.end());
  t.parseBest = parse.front();
  t.parseMedian = parse[parse.size() / 2];
  t.best = whole.front();
  t.median = whole[whole.size() / 2];
  return true;
}

void PrintTiming(const std::string& path, const Timing& t) {
  std::printf("%s: %d atoms\n  parse   best %9.3f ms  median %9.3f ms\n"
              "  import  best %9.3f ms  median %9.3f ms\n",
              path.c_str(), static_cast<int>(t.atoms), t.parseBest, t.parseMedian, t.best,
              t.median);
}

// The last number on the first line of `command`'s output that holds
// `word` (the milliseconds the line gives first), or -1.
double RunAndRead(const std::string& command, const char* word) {
  std::fflush(stdout);
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  char line[512];
  double value = -1;
  while (std::fgets(line, sizeof line, p)) {
    const char* at = std::strstr(line, word);
    if (value < 0 && at) value = std::strtod(at + std::strlen(word), nullptr);
  }
  pclose(p);
  return value;
}

// The median and the smallest of some timings; -1 when there are none.
double Median(std::vector<double> times) {
  if (times.empty()) return -1;
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

double Best(const std::vector<double>& times) {
  return times.empty() ? -1 : *std::min_element(times.begin(), times.end());
}

void Compare(const char* what, double own, double gemmi) {
  if (gemmi > 0)
    std::printf("  %-5s program %9.3f ms  gemmi %9.3f ms  ratio %.2f (target at most 1.0)\n",
                what, own, gemmi, own / gemmi);
  else
    std::printf("  %-5s program %9.3f ms\n", what, own);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--once") == 0) {
    for (int i = 2; i < argc; ++i) {
      Timing t;
      if (!TimeFile(argv[i], 1, t)) return 1;
      std::printf("  program first %9.3f ms  (%d atoms)\n", t.best, static_cast<int>(t.atoms));
    }
    return 0;
  }
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--write") == 0) {
    if (!WriteLargeFile(argv[2], argc == 4 ? std::atoi(argv[3]) : 20000)) return 1;
    std::printf("%s written\n", argv[2]);
    return 0;
  }
  const bool noGemmi = argc >= 2 && std::strcmp(argv[1], "--no-gemmi") == 0;
  if (argc >= 2 && !noGemmi) {
    for (int i = 1; i < argc; ++i) {
      Timing t;
      if (!TimeFile(argv[i], 7, t)) return 1;
      PrintTiming(argv[i], t);
    }
    return 0;
  }

  const bool gemmi = !noGemmi && bench::HasPython("import gemmi");
  const std::string folder = bench::MakeTempFolder("cif_bench");
  if (folder.empty()) return 1;
  const std::string self = argv[0];
  const std::string gemmiCommand = "/usr/bin/python3 '" + bench::OutsideScript("gemmi_cif_bench.py") + "'";
  int status = 0;
  for (int atoms : {20000, 200000}) {
    const std::string path = folder + "/atoms" + std::to_string(atoms) + ".cif";
    if (!WriteLargeFile(path, atoms)) {
      status = 1;
      break;
    }
    // Cold: the first import of a fresh process, in seven processes taken
    // in turns with gemmi's; the median is compared, since a first import
    // meets the machine's memory as it finds it and the best alone flatters.
    std::vector<double> coldOwnRuns, coldGemmiRuns;
    for (int run = 0; run < 7; ++run) {
      const double own = RunAndRead("'" + self + "' --once '" + path + "'", "first");
      if (own > 0) coldOwnRuns.push_back(own);
      if (gemmi) {
        const double g = RunAndRead(gemmiCommand + " --once '" + path + "'", "first");
        if (g > 0) coldGemmiRuns.push_back(g);
      }
    }
    const double coldOwn = Median(coldOwnRuns), coldGemmi = Median(coldGemmiRuns);
    // Warm: the best of several imports in one process, taken in turns with
    // gemmi's so that both see the same load of the machine.
    Timing own;
    double warmGemmi = -1;
    const int rounds = atoms > 100000 ? 3 : 5;
    for (int round = 0; round < rounds; ++round) {
      Timing t;
      if (!TimeFile(path, 3, t)) {
        status = 1;
        break;
      }
      if (round == 0 || t.best < own.best) own = t;
      if (gemmi) {
        const double g = RunAndRead(gemmiCommand + " --runs 3 '" + path + "'", "best");
        if (g > 0 && (warmGemmi < 0 || g < warmGemmi)) warmGemmi = g;
      }
    }
    std::printf("%d atoms (%s)\n", atoms, path.c_str());
    std::printf("  parse   program best %9.3f ms\n", own.parseBest);
    std::printf("  cold (first import, %zu processes): program best %9.3f ms", coldOwnRuns.size(),
                Best(coldOwnRuns));
    if (!coldGemmiRuns.empty()) std::printf("  gemmi best %9.3f ms", Best(coldGemmiRuns));
    std::printf("; medians:\n");
    Compare("cold", coldOwn, coldGemmi);
    Compare("warm", own.best, warmGemmi);
    std::remove(path.c_str());
  }
  rmdir(folder.c_str());
  return status;
}
