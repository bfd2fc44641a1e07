// Times the powder calculation and the structure factors against outside
// programs, which tools/bench/powder_outside_bench.py runs on the same
// structures:
//   - the whole powder calculation of a 1,000-atom Fm-3m cell (a = 25 A,
//     Cu K-alpha average, 2-theta up to 90 degrees) beside pymatgen's
//     XRDCalculator;
//   - StructureFactor of a 1,000-atom P1 cell (a = 25 A, U 0.01) for ~3,000
//     reflections beside python3-cctbx's direct sum (it1992 table), with the
//     largest difference of |F|.
// Usage: kx_powder_bench [folder]  (the folder receives the outside files;
// a temporary one by default). Build it in a Release tree for real times.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/base/program_state.h"
#include "app/factory_defaults.h"
#include "diffraction/powder_pattern.h"
#include "diffraction/scattering_factors.h"
#include "model/cell_metric.h"
#include "model/import_build.h"
#include "model/reflections.h"
#include "model/pattern_settings.h"
#include "model/structure.h"
#include "model/structure_symmetry.h"
#include "model/unit_cell_atoms.h"
#include "tests/support/operator_fixture.h"
#include "tools/bench/bench_support.h"

namespace {

// Times this program on atoms that an outside Python script has written, so both sides work on the
// same input. main runs the script, reads its times, then loads two cells in turn with Structure
// and times each calculation five times, keeping the fastest run. The cells share the global
// ModelState and Structures[0], so the first must be finished with before the second is loaded.
// The speed ratios are only printed and don't change the exit code.
struct Atom {
  int type;
  double x, y, z;
};

// Reads rows of type, x, y and z until the first that doesn't parse. A file that can't be opened
// gives an empty list, not an error.
std::vector<Atom> ReadAtoms(const std::string& path) {
  std::vector<Atom> atoms;
  std::ifstream in(path);
  Atom a{};
  while (in >> a.type >> a.x >> a.y >> a.z) atoms.push_back(a);
  return atoms;
}

// Replaces set 0 of the model by a cell of equal edges and right angles. The record is zeroed
// first, so nothing of the P1 cell is left in it when the Fm-3m cell follows. Each atom gets ortep
// and iso as given: 10 with 0.01 for P1, 6 with 2.0 for Fm-3m.
void Structure(const char* hm, double edge, const std::vector<Atom>& atoms, int ortep, double iso) {
  ModelState.CurrentSet = 0;
  StructureRecord& rec = Structures[0];
  std::memset(&rec, 0, sizeof rec);
  const double r = ProgramState.MathConstants.DegToRad;
  for (int i = 0; i < 3; ++i) {
    rec.Cell[i] = edge;
    // Angles are kept in radians in entries 3 to 5, after the edges: 90 degrees becomes about
    // 1.5708.
    rec.Cell[i + 3] = 90.0 * r;
  }
  AssignCrystalSystem();
  std::snprintf(rec.HMSymbol, sizeof rec.HMSymbol, "%s", hm);
  SetSpaceGroupFromSymbol(hm, 0, 0, 1);
  rec.MatricesBuilt = 0;
  std::vector<InputAtom> built;
  for (const Atom& a : atoms) {
    InputAtom atom = kxtest::MakeAtom("A", a.x, a.y, a.z, a.type);
    atom.OrtepType = ortep;
    atom.IsoValue = iso;
    built.push_back(atom);
  }
  kxtest::SetAtomArray(0, built);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = bench::FolderArgument(argc, argv, "powder_bench");
  if (folder.empty()) return 1;
  const std::string script = bench::OutsideScript("powder_outside_bench.py");
  std::printf("Running %s ...\n", script.c_str());
  if (std::system(("/usr/bin/python3 " + script + " " + folder).c_str()) != 0) {
    std::fprintf(stderr, "The outside benchmark failed (python3-cctbx and python3-pymatgen needed).\n");
    return 1;
  }
  std::map<std::string, double> outside;
  {
    std::ifstream in(folder + "/times.txt");
    std::string name;
    double seconds;
    // Takes what follows the number, so that the next name is read from a new line.
    std::string rest;
    while (in >> name >> seconds && std::getline(in, rest)) outside[name] = seconds;
  }

  InitImportFormats();
  SetFactoryDefaults();
  std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s/data", KX_SOURCE_DIR);

  // Structure factors of the P1 cell.
  Structure("P1", 25.0, ReadAtoms(folder + "/p1.txt"), 10, 0.01);
  ReciprocalCell();
  AllocUnitCellAtoms();
  GenerateUnitCellAtoms(0, &ModelState.InputAtomCount, &ModelState.UnitCellAtomCount);
  AllocScatteringFactors(kPowderScatteringRoom);
  ReadScatteringFactors();
  struct Reflection {
    int h, k, l;
    double f;
  };
  std::vector<Reflection> reflections;
  {
    std::ifstream in(folder + "/hkl.txt");
    Reflection r{};
    while (in >> r.h >> r.k >> r.l >> r.f) reflections.push_back(r);
  }
  std::vector<double> d(reflections.size());
  // The spacings are worked out before the clock starts, so they don't count in the times below.
  for (size_t i = 0; i < reflections.size(); ++i) d[i] = DSpacing(reflections[i].h, reflections[i].k, reflections[i].l);
  double best = 1e30, largest = 0.0, worst = 0.0;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    double sum = 0.0;
    std::vector<double> ours(reflections.size());
    for (size_t i = 0; i < reflections.size(); ++i) {
      double A, B;
      // StructureFactor returns the squared amplitude; the root makes it comparable with f from
      // hkl.txt.
      ours[i] = std::sqrt(StructureFactor(reflections[i].h, reflections[i].k, reflections[i].l, d[i], &A, &B));
      sum += ours[i];
    }
    best = std::min(best, bench::Seconds(start));
    // Runs after the time is taken. worst is an absolute difference, which the printout divides by
    // the largest outside value: 0.5 against 1000 shows as 0.0005.
    for (size_t i = 0; i < reflections.size(); ++i) {
      largest = std::max(largest, reflections[i].f);
      worst = std::max(worst, std::fabs(ours[i] - reflections[i].f));
    }
  }
  std::printf("\nStructureFactor, %d atoms in P1, %zu reflections:\n", ModelState.UnitCellAtomCount,
              reflections.size());
  std::printf("  KELVRIX        %8.4f s\n  cctbx direct   %8.4f s   (%.1fx)\n", best, outside["cctbx_direct"],
              outside["cctbx_direct"] / best);
  std::printf("  largest |F| difference %.3g of the largest |F| %.1f\n", worst / largest, largest);
  ReleaseScatteringFactors();
  ReleaseUnitCellAtoms();

  // The whole powder calculation of the Fm-3m cell.
  Structure("Fm-3m", 25.0, ReadAtoms(folder + "/fm3m.txt"), 6, 2.0);
  PowderSettings.PowderRadiationMode = 0;
  PowderSettings.PowderRadiation = 4;
  SetPowderWavelengths();
  PowderSettings.PowderTwoThetaMax = 90.0;
  // This limit is theta, half of the 90 degrees of 2-theta set above.
  ModelState.ReflectionThetaMax = 45.0;
  ModelState.ReflectionCountLimit = kMaxReflections;
  // best still holds the structure factor time, which would hide any slower powder run if it
  // stayed.
  best = 1e30;
  int cellAtoms = 0;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    CalculatePowderPattern();
    best = std::min(best, bench::Seconds(start));
  }
  // Builds the cell atoms again outside the timing, to get their number for the printout.
  AllocUnitCellAtoms();
  GenerateUnitCellAtoms(0, &ModelState.InputAtomCount, &ModelState.UnitCellAtomCount);
  cellAtoms = ModelState.UnitCellAtomCount;
  ReleaseUnitCellAtoms();
  std::printf("\nPowder pattern, %d atoms in Fm-3m, %d reflections to 2-theta 90:\n", cellAtoms,
              ModelState.ReflectionCounts[0]);
  std::printf("  KELVRIX        %8.4f s\n  pymatgen XRD   %8.4f s   (%.1fx)\n", best, outside["pymatgen_xrd"],
              outside["pymatgen_xrd"] / best);
  return 0;
}
