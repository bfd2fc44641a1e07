// Times GenerateUnitCellAtoms on two structures: 200 atoms in general
// positions of Fm-3m (192 positions each) and 5,000 atoms in P 21 21 21.
// Prints the best and the median of several runs in milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "model/structure.h"
#include "model/unit_cell_atoms.h"
#include "tests/support/operator_fixture.h"

namespace {

// Deterministic coordinates in (0.02, 0.98), away from special positions.
std::vector<InputAtom> GeneralAtoms(int n) {
  std::vector<InputAtom> atoms;
  unsigned state = 12345u;
  // Unsigned arithmetic wraps, so the fixed seed gives the same atoms on each run. The 16 bits
  // taken from the state map 0 to 0.02 and 65535 to just under 0.98.
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return 0.02 + 0.96 * ((state >> 8) & 0xFFFF) / 65536.0;
  };
  for (int i = 0; i < n; ++i) {
    const double x = next(), y = next(), z = next();
    atoms.push_back(kxtest::MakeAtom("A", x, y, z, 1 + i % 90));
  }
  return atoms;
}

// Times the structure that was last set up in ModelState, so the atoms and the symmetry must be
// set before the call.
void Time(const char* name, int runs) {
  std::vector<double> ms;
  for (int r = 0; r < runs; ++r) {
    // Allocation stays outside the timed span, so only the generation is measured.
    AllocUnitCellAtoms();
    const auto start = std::chrono::steady_clock::now();
    GenerateUnitCellAtoms(0, &ModelState.InputAtomCount, &ModelState.UnitCellAtomCount);
    const auto end = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(ms.begin(), ms.end());
  // With the 21 runs that main asks for, the median is entry 10 of the sorted times, with ten on
  // either side.
  std::printf("%-44s %6d atoms in cell  best %8.3f ms  median %8.3f ms\n", name,
              ModelState.UnitCellAtomCount, ms.front(), ms[ms.size() / 2]);
}

}  // namespace

int main() {
  const int runs = 21;
  const std::vector<std::array<double, 3>> fCentring = {{0, 0, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}, {0.5, 0.5, 0}};

  kxtest::SetAtomArray(0, GeneralAtoms(200));
  // The same 192 positions are reached in two ways: here as 24 x 2 x 4 from lines, centre and F
  // vectors, and next with each operator written out.
  kxtest::SetCellAndSymmetry(Structures[0], {20, 20, 20, 90, 90, 90}, 5, 0, kxtest::CubicRotations(true));
  Time("Fm-3m, 200 atoms (24 lines, centre, F)", runs);
  kxtest::SetCellAndSymmetry(Structures[0], {20, 20, 20, 90, 90, 90}, 1, 1,
                             kxtest::WithTranslations(kxtest::CubicRotations(false), fCentring));
  Time("Fm-3m, 200 atoms (192 lines)", runs);

  kxtest::SetAtomArray(0, GeneralAtoms(5000));
  kxtest::SetCellAndSymmetry(Structures[0], {30, 40, 50, 90, 90, 90}, 1, 1, kxtest::P212121Operators());
  Time("P212121, 5000 atoms", runs);

  ReleaseUnitCellAtoms();
  // Clearing each pointer leaves nothing in inat that refers to freed memory.
  for (auto*& array : inat) {
    std::free(array);
    array = nullptr;
  }
  return 0;
}
