// Times the QUILM reader on generated files of 2,000, 20,000 and 200,000
// atoms, numeric (version 4.95, the test generator's layout) and keyword,
// and prints the time per atom of the parse and of the whole import. The
// time per atom at 200,000 atoms should stay within 1.5 times that at
// 20,000. No outside program reads QUILM files, so there is no outside time
// to print beside it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/factory_defaults.h"
#include "formats/quilm_reader.h"
#include "formats/reader_protocol.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tests/formats/quilm_files.h"
#include "tools/bench/bench_support.h"

namespace {


// Checks that import time grows in step with the number of atoms, for two layouts of the same
// format. For each layout and size, main makes atoms with Atoms, turns them into text with
// quilm_test::Write or KeywordFile, saves the text and has Time import it three times. The third
// size is then compared with the second. The exit code is 1 when a step fails and 2 when a ratio
// is too high.
std::vector<quilm_test::Atom> Atoms(int n) {
  std::vector<quilm_test::Atom> atoms;
  unsigned state = 12345u;
  // A fixed start value gives the same coordinates in each run. Sixteen bits of the state are
  // scaled to 0.02 up to just under 0.98; the first draw is 56342, which gives 0.8453.
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return 0.02 + 0.96 * ((state >> 8) & 0xFFFF) / 65536.0;
  };
  for (int i = 0; i < n; ++i) {
    quilm_test::Atom a = quilm_test::SampleAtoms()[i % 2];
    // Numbers wrap at 9999 to keep labels short. As 9999 is odd, atom 9999 is Cl0, and a whole
    // label first repeats at atom 19998, again Na0.
    a.label = (i % 2 ? "Cl" : "Na") + std::to_string(i % 9999);
    for (double& x : a.xyz) x = next();
    atoms.push_back(a);
  }
  return atoms;
}

// Writes three records per atom, after a header with the same edges and four symmetry operations
// that main gives the numeric file.
std::string KeywordFile(const std::vector<quilm_test::Atom>& atoms) {
  std::string out = "QMUNIV2\nTITL   bench\nGNFP1  61 67 73 90 101.5 90\nCSPGP  P 1 21/c 1\n"
                    "SYMXYZ X,Y,Z\nSYMXYZ -X,1/2+Y,1/2-Z\nSYMXYZ -X,-Y,-Z\nSYMXYZ X,1/2-Y,1/2+Z\n";
  char line[256];
  for (const quilm_test::Atom& a : atoms) {
    std::snprintf(line, sizeof line, "ATBAS1 %s %d %.6f %.6f %.6f %.3f 0.0\n", a.label.c_str(), a.type, a.xyz[0],
                  a.xyz[1], a.xyz[2], a.radius);
    out += line;
    std::snprintf(line, sizeof line, "ATBAS2 %d %d %d 0 0 0 0.0 %d %d %d %d %d %d\n", a.patterns[0],
                  a.patterns[1], a.patterns[2], a.colours[0], a.colours[1], a.colours[2], a.colours[3],
                  a.colours[4], a.colours[5]);
    out += line;
    std::snprintf(line, sizeof line, "ATTFS  6 1.5 0 0 0 0 0\n");
    out += line;
  }
  return out;
}

using Timing = bench::ImportTiming;

bool Time(const std::string& path, Timing& best) {
  ReaderSteps steps;
  steps.Code = 16;
  return bench::TimeBestImport(steps, ReadQuilmFile, path, 3, best);
}

}  // namespace

int main(int argc, char** argv) {
  // Line buffering shows each result as soon as it is ready, even when the output goes to a pipe.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::vector<int> sizes = {2000, 20000, 200000};
  // Other sizes are taken only as a full set of three, since the ratios below use timings[1] and
  // timings[2].
  if (argc == 4) sizes = {std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3])};
  const std::string folder = bench::MakeTempFolder("quilm_bench");
  if (folder.empty()) return 1;
  int status = 0;
  for (const char* variant : {"numeric", "keyword"}) {
    std::vector<Timing> timings;
    for (int n : sizes) {
      const std::vector<quilm_test::Atom> atoms = Atoms(n);
      std::string text;
      if (std::strcmp(variant, "numeric") == 0) {
        quilm_test::NumericFile f;
        f.operatorLines = {"X,Y,Z;-X,1/2+Y,1/2-Z;", "-X,-Y,-Z;X,1/2-Y,1/2+Z;"};
        f.cell[0] = 61, f.cell[1] = 67, f.cell[2] = 73;
        f.atoms = atoms;
        text = quilm_test::Write(f);
      } else {
        text = KeywordFile(atoms);
      }
      const std::string path = folder + "/" + variant + std::to_string(n) + ".str";
      std::FILE* out = std::fopen(path.c_str(), "w");
      if (!out) return 1;
      std::fputs(text.c_str(), out);
      std::fclose(out);
      Timing t;
      if (!Time(path, t)) {
        std::printf("%s: not imported\n", path.c_str());
        return 1;
      }
      // Each file goes once it is timed, because rmdir at the end removes only an empty folder.
      std::remove(path.c_str());
      std::printf("%s %d atoms: parse %9.3f ms %7.3f us/atom, import %9.3f ms %7.3f us/atom\n", variant, t.atoms,
                  t.parseMs, 1000.0 * t.parseMs / t.atoms, t.importMs, 1000.0 * t.importMs / t.atoms);
      timings.push_back(t);
    }
    // For example, 20 ms for 20,000 atoms and 280 ms for 200,000 are 1.0 and 1.4 us per atom, a
    // ratio of 1.4, which passes.
    const double parse = (timings[2].parseMs / timings[2].atoms) / (timings[1].parseMs / timings[1].atoms);
    const double whole = (timings[2].importMs / timings[2].atoms) / (timings[1].importMs / timings[1].atoms);
    std::printf("%s: time per atom at 200,000 / at 20,000: parse %.2f, import %.2f (at most 1.5)\n", variant,
                parse, whole);
    // The status is kept while the other layout still runs, so a later good result doesn't clear
    // it.
    if (parse > 1.5 || whole > 1.5) status = 2;
  }
  rmdir(folder.c_str());
  return status;
}
