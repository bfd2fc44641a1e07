// Times the "Full unit cells" transformation making 2 x 2 x 2 supercells
// (matrix 2 0 0 / 0 2 0 / 0 0 2, new cell in P1) of P1 cells of 250 and
// 2,500 atoms at 10 cubic angstrom per atom, beside python3-ase's
// make_supercell on the same cells (tools/bench/full_cell_outside_bench.py,
// which the benchmark runs): the median of 11 runs of each, the two cells
// in turn. The atoms sit on a jittered grid, none within the tolerance of
// another, so every one of the 8 N positions is kept. The smaller cell is
// run once more with every search a scan of the whole array.
// Fails when the 20,000-atom run takes more than 10 times the 2,000-atom one.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/base/program_state.h"
#include "app/factory_defaults.h"
#include "model/structure.h"
#include "model/unit_cell_atoms.h"
#include "tests/support/operator_fixture.h"
#include "tools/bench/bench_support.h"
#include "transform/full_cell.h"
#include "transform/transform_run.h"

namespace {

using Cell = bench::CubicCell;

const std::vector<kxtest::IntegerOperator> kIdentity = {{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}}};

// n points of a k x k x k grid (k^3 >= n) in a fixed random order, each
// moved by up to 0.15 of the grid step along each axis.
std::vector<InputAtom> GridAtoms(int n) {
  int k = 1;
  while (k * k * k < n) ++k;
  std::vector<int> points(static_cast<size_t>(k) * k * k);
  for (size_t i = 0; i < points.size(); ++i) points[i] = static_cast<int>(i);
  std::mt19937 random(20261219u);
  std::shuffle(points.begin(), points.end(), random);
  std::uniform_real_distribution<double> jitter(-0.15, 0.15);
  std::vector<InputAtom> atoms;
  const int types[3] = {8, 14, 26};
  for (int i = 0; i < n; ++i) {
    const int p = points[static_cast<size_t>(i)];
    const double x = (p % k + 0.5 + jitter(random)) / k;
    const double y = (p / k % k + 0.5 + jitter(random)) / k;
    const double z = (p / (k * k) + 0.5 + jitter(random)) / k;
    atoms.push_back(kxtest::MakeAtom("A", x, y, z, types[i % 3]));
  }
  return atoms;
}

// The median of `runs` transformations, in seconds; -1 when one went wrong.
double TransformSeconds(const Cell& cell, const std::vector<InputAtom>& atoms, int runs) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    kxtest::SetAtomArray(0, atoms);
    const std::array<double, 6> cellDegrees = {cell.edge, cell.edge, cell.edge, 90, 90, 90};
    kxtest::SetCellAndSymmetry(Structures[0], cellDegrees, 1, 1, kIdentity);
    kxtest::SetCellAndSymmetry(Structures[1], cellDegrees, 1, 1, kIdentity);
    ModelState.CurrentSet = 0;
    ModelState.ApplyTo = 2;
    ModelState.NewCellSymmetry = -1;
    std::memset(ModelState.TransformMatrix, 0, sizeof ModelState.TransformMatrix);
    for (int k = 0; k < 3; ++k) ModelState.TransformMatrix[k][k] = 2.0;
    const auto start = bench::Clock::now();
    const bool ran = RunTransformation();
    const double seconds = bench::Seconds(start);
    if (!ran || ModelState.TransformedAtomCount != 8 * cell.atoms) {
      std::fprintf(stderr, "%d atoms: %d transformed atoms, %d expected\n", cell.atoms,
                   ModelState.TransformedAtomCount, 8 * cell.atoms);
      return -1.0;
    }
    times.push_back(seconds);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  InitImportFormats();
  SetFactoryDefaults();
  const std::string folder = bench::MakeTempFolder("full_cell_bench");
  if (folder.empty()) return 1;
  std::snprintf(ProgramState.DataFileName, sizeof ProgramState.DataFileName, "%s", "cell.kxo");
  std::snprintf(ProgramState.DataFilePath, sizeof ProgramState.DataFilePath, "%s/cell.kxo", folder.c_str());

  const std::vector<Cell> cells = {{250, std::cbrt(250 * 10.0)}, {2500, std::cbrt(2500 * 10.0)}};
  std::vector<std::vector<InputAtom>> atoms;
  for (const Cell& cell : cells) {
    atoms.push_back(GridAtoms(cell.atoms));
    bench::WriteCubicCell(folder + "/p1_" + std::to_string(cell.atoms) + ".txt", cell, atoms.back());
  }
  // The two cells in turn, so that a busy machine slows both alike; the
  // median of each.
  std::vector<std::vector<double>> times(cells.size());
  for (int run = 0; run < 11; ++run)
    for (size_t i = 0; i < cells.size(); ++i) times[i].push_back(TransformSeconds(cells[i], atoms[i], 1));
  std::vector<double> ours;
  for (std::vector<double>& t : times) {
    std::sort(t.begin(), t.end());
    ours.push_back(t.front() < 0.0 ? -1.0 : t[t.size() / 2]);
  }
  // The smaller cell once more with every search a scan of the whole array.
  FullCellScansInOrder() = true;
  const double scanned = TransformSeconds(cells[0], atoms[0], 1);
  FullCellScansInOrder() = false;

  const std::string script = bench::OutsideScript("full_cell_outside_bench.py");
  std::map<int, double> outside = bench::OutsideTimes(script, folder, "python3-ase");

  for (size_t i = 0; i < cells.size(); ++i)
    std::printf("P1, %5d atoms -> 2 x 2 x 2, %6d atoms: transformation %8.3f s   ase make_supercell %8.4f s\n",
                cells[i].atoms, 8 * cells[i].atoms, ours[i],
                outside.count(cells[i].atoms) ? outside[cells[i].atoms] : -1.0);
  std::printf("P1, %5d atoms -> 2 x 2 x 2 with every search a scan in order: %8.3f s\n", cells[0].atoms, scanned);
  const double ratio = ours[0] > 0.0 && ours[1] > 0.0 ? ours[1] / ours[0] : 1e30;
  std::printf("20,000 / 2,000 atoms: %.1f times (target at most 10)\n", ratio);
  std::system(("rm -rf " + folder).c_str());
  return ratio <= 10.0 ? 0 : 1;
}
