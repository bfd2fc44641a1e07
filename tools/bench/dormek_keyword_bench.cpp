// Times the DORMEK and keyword atom-list readers on files of 2,000, 20,000
// and 200,000 atoms (P 1, atoms at distinct random places), and prints the
// time per atom of the parse alone and of the whole import (FinishImport
// included). The time per atom at 200,000 atoms should stay within 1.5
// times that at 20,000. No outside program reads either format, so there is
// no outside time to print beside it.
//
//   kx_dormek_keyword_bench              both formats at the three sizes
//   kx_dormek_keyword_bench FILE...      reads the files given (by extension)
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "formats/dormek_reader.h"
#include "formats/import_framework.h"
#include "formats/keyword_list_reader.h"
#include "formats/reader_protocol.h"
#include "model/structure.h"
#include "model/structure_ops.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Clears the global model state that a previous import left behind, so that a run neither adds to
// old atoms nor reports an old count. TimeFile calls it before each run.
void Fresh() {
  ClearStructureData();
  ModelState = ModelStateRecord{};
  InitImportFormats();
  SetFactoryDefaults();
}

// Pairs a reader with the two functions that write its test input: what `head` and `atom` print
// must be text that `parse` accepts, so change them together.
struct Format {
  const char* name;
  const char* extension;
  int32_t code;
  int32_t centreOption;
  int32_t (*parse)(ReaderContext&);
  std::string (*head)();
  std::string (*atom)(int index, const char* element, const double p[3]);
};

std::string DormekHead() {
  // The CELL angles are in radians here (1.5707963 is 90 degrees), while KeywordHead gives its
  // angles in degrees.
  return "bench\nVERS 1.0\nSYM1 0 0 0 1 1 0 0 0 0 0 1\nINTN P 1\n"
         "CELL 61.0 67.0 73.0 1.5707963 1.7715535 1.5707963\n";
}

std::string DormekAtom(int index, const char* element, const double p[3]) {
  char line[128];
  // The serial number runs on, but the label number wraps to stay within four digits: index 9999
  // gets serial 10000 and label number 0.
  std::snprintf(line, sizeof line, "ATOM %d %s%d 0 %.6f %.6f %.6f\n", index + 1, element, index % 9999,
                p[0], p[1], p[2]);
  return line;
}

std::string KeywordHead() {
  return "title bench\nspace P 1\na    = 61.0 b = 67.0 c = 73.0\n"
         "alpha= 90.0 beta = 101.5 gamma = 90.0\nrmax = 6.0\natom\n";
}

std::string KeywordAtom(int index, const char* element, const double p[3]) {
  char line[128];
  // The element field is padded and cut to six characters. Five decimals still separate
  // neighbouring generator steps, which are about 0.0000146 apart.
  std::snprintf(line, sizeof line, "%-6.6s %10.5f %10.5f %10.5f %s%d (%s)\n", element, p[0], p[1], p[2],
                element, index % 9999, element);
  return line;
}

const Format kFormats[] = {
    {"DORMEK", ".dmk", kImportDormekDmk, 1, ReadDormekFile, DormekHead, DormekAtom},
    {"keyword list", ".inp", kImportKeywordAtoms, 0, ReadKeywordListFile, KeywordHead, KeywordAtom},
};

bool WriteLargeFile(const Format& format, const std::string& path, int atoms) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) return false;
  std::fputs(format.head().c_str(), out);
  // The fixed seed makes each call produce the same sequence, so both formats get the same
  // positions and runs can be compared.
  unsigned state = 12345u;
  auto next = [&state] {
    // Sixteen bits of the state are scaled to 0.02 up to just below 0.98, keeping atoms off the
    // cell faces; a middle value of 32768 gives 0.5.
    state = state * 1103515245u + 12345u;
    return 0.02 + 0.96 * ((state >> 8) & 0xFFFF) / 65536.0;
  };
  static const char* const kElements[] = {"C", "N", "O", "S"};
  for (int i = 0; i < atoms; ++i) {
    // A braced list is evaluated left to right, so x, y and z take successive values in that
    // order.
    const double p[3] = {next(), next(), next()};
    std::fputs(format.atom(i, kElements[i % 4], p).c_str(), out);
  }
  if (format.code == kImportKeywordAtoms) std::fputs("------\n", out);
  // Buffered text may only reach the disk here, so a failed close counts as a failed write.
  return std::fclose(out) == 0;
}

struct Timing {
  int32_t atoms = 0;
  double parseMs = 0.0;
  double importMs = 0.0;
};

// Keeps the lowest parse and import times separately, so the two may come from different runs.
// Needs at least one run to fill `best`, and stops at the first failed import.
bool TimeFile(const Format& format, const std::string& path, int runs, Timing& best) {
  for (int r = 0; r < runs; ++r) {
    Fresh();
    double parseMs = 0.0;
    ReaderSteps steps;
    steps.Code = format.code;
    steps.HeaderCentreOption = format.centreOption;
    const auto start = Clock::now();
    // The parse is timed inside the callback, so its time is also part of the import time.
    const int32_t ok = RunReaderProtocol(steps, path.c_str(), [&parseMs, &format](ReaderContext& c) {
      const auto a = Clock::now();
      const int32_t result = format.parse(c);
      parseMs = Ms(a, Clock::now());
      return result;
    });
    const double importMs = Ms(start, Clock::now());
    if (!ok) {
      std::printf("%s: not imported\n", path.c_str());
      return false;
    }
    // The first run must be stored unconditionally, because `best` starts at zero and no time
    // would be lower.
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

// Matches the ending case-sensitively. The length test keeps the subtraction from wrapping and
// rejects a name that is only an extension.
const Format* FormatOf(const std::string& path) {
  for (const Format& f : kFormats) {
    const std::size_t n = std::strlen(f.extension);
    if (path.size() > n && path.compare(path.size() - n, n, f.extension) == 0) return &f;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files(argv + 1, argv + argc);
  if (!files.empty()) {
    for (const std::string& f : files) {
      const Format* format = FormatOf(f);
      Timing t;
      if (!format) std::printf("%s: neither .dmk nor .inp\n", f.c_str());
      else if (TimeFile(*format, f, 3, t)) Print(f, t);
    }
    return 0;
  }
  // Must be a writable array, since mkdtemp replaces the X characters in place.
  char folder[] = "/tmp/kx_dormek_keyword_bench_XXXXXX";
  if (!mkdtemp(folder)) return 1;
  bool within = true;
  for (const Format& format : kFormats) {
    std::printf("== %s\n", format.name);
    std::vector<Timing> timings;
    for (int atoms : {2000, 20000, 200000}) {
      const std::string path = std::string(folder) + "/atoms" + std::to_string(atoms) + format.extension;
      if (!WriteLargeFile(format, path, atoms)) return 1;
      Timing t;
      if (!TimeFile(format, path, 3, t)) return 1;
      Print(path, t);
      timings.push_back(t);
      // The folder has to be empty for the rmdir at the end to remove it.
      std::remove(path.c_str());
    }
    // Indexes 2 and 1 are the 200,000 and 20,000 atom runs. For example, 500 ms against 40 ms is
    // 2.5 against 2.0 us per atom, a ratio of 1.25.
    const double parseRatio =
        (timings[2].parseMs / timings[2].atoms) / (timings[1].parseMs / timings[1].atoms);
    const double ratio = (timings[2].importMs / timings[2].atoms) / (timings[1].importMs / timings[1].atoms);
    std::printf("time per atom at 200,000 / at 20,000: parse %.2f, import %.2f (at most 1.5)\n", parseRatio,
                ratio);
    within = within && ratio <= 1.5 && parseRatio <= 1.5;
  }
  rmdir(folder);
  // Status 2 means a ratio went over the limit; 1 is kept for a folder, write or import failure.
  return within ? 0 : 2;
}
