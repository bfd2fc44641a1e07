// Times the bond lengths and angles listing ("All atoms", central-ligand
// limit 3 A) of P1 cells of 2,000 and 20,000 atoms at 10 cubic angstrom per
// atom, beside python3-ase's neighbor_list on the same cells
// (tools/bench/bonds_outside_bench.py, which the benchmark runs). Fails when
// the 20,000-atom listing takes more than 15 times the 2,000-atom one.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/base/program_state.h"
#include "app/factory_defaults.h"
#include "model/structure.h"
#include "tests/support/operator_fixture.h"
#include "tools/bench/bench_support.h"
#include "transform/bonds_listing.h"

namespace {

using Cell = bench::CubicCell;

// The seed is fixed, so a given n yields the same atoms in each run. Bits 8 to 23 of the state
// give coordinates from 0 to 65535/65536, never 1.
std::vector<InputAtom> RandomAtoms(int n) {
  std::vector<InputAtom> atoms;
  unsigned state = 20261219u;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return ((state >> 8) & 0xFFFF) / 65536.0;
  };
  for (int i = 0; i < n; ++i) {
    // Declarators are evaluated in order, so x, y and z take successive draws; calls placed in an
    // argument list would have no fixed order.
    const double x = next(), y = next(), z = next();
    atoms.push_back(kxtest::MakeAtom("C", x, y, z, 6));
  }
  return atoms;
}

// Loads the cell with the identity as its one symmetry operation, then times the listing alone.
// Gives the best of five runs in seconds, or -1 at the first listing that fails.
double ListingSeconds(const Cell& cell, const std::vector<InputAtom>& atoms) {
  kxtest::SetAtomArray(0, atoms);
  kxtest::SetCellAndSymmetry(Structures[0], {cell.edge, cell.edge, cell.edge, 90, 90, 90}, 1, 1,
                             {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}}});
  ModelState.CurrentSet = 0;
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    if (!ListBondsAndAngles(-1)) return -1.0;
    const auto end = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(end - start).count());
  }
  return best;
}

}  // namespace

int main() {
  InitImportFormats();
  SetFactoryDefaults();
  // Set after the factory defaults so that these values are the ones in force.
  ModelState.BondOptions.DistanceLimits[0] = 3.0;
  ModelState.BondOptions.AtomSet = 0;

  const std::string folder = bench::MakeTempFolder("bonds_bench");
  if (folder.empty()) return 1;
  std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s", folder.c_str());

  // The edge is the cube root of 10 n, about 27.1 and 58.5 angstrom. Equal density keeps the
  // neighbours per atom alike, so linear work gives a ratio near 10 and comparing all pairs one
  // near 100.
  const std::vector<Cell> cells = {{2000, std::cbrt(2000 * 10.0)}, {20000, std::cbrt(20000 * 10.0)}};
  std::vector<double> ours;
  for (const Cell& cell : cells) {
    const std::vector<InputAtom> atoms = RandomAtoms(cell.atoms);
    // Both cells must be on disk before the outside script runs on the folder.
    bench::WriteCubicCell(folder + "/p1_" + std::to_string(cell.atoms) + ".txt", cell, atoms);
    ours.push_back(ListingSeconds(cell, atoms));
  }

  const std::string script = bench::OutsideScript("bonds_outside_bench.py");
  std::map<int, double> outside = bench::OutsideTimes(script, folder, "python3-ase");

  // An outside time that is absent prints as -1 and does not affect the exit status.
  for (size_t i = 0; i < cells.size(); ++i) {
    std::printf("P1, %6d atoms, limit 3 A: listing %8.3f s   ase neighbor_list %8.3f s\n", cells[i].atoms,
                ours[i], outside.count(cells[i].atoms) ? outside[cells[i].atoms] : -1.0);
  }
  const double ratio = ours[1] / ours[0];
  std::printf("20,000 / 2,000 atoms: %.1f times (target at most 15)\n", ratio);
  // The folder goes only after the script's times have been read from it.
  std::system(("rm -rf " + folder).c_str());
  return ratio <= 15.0 ? 0 : 1;
}
