// Times the building of all settings of the table from their Hall symbols
// (reading, closure and completion with the Hall symbol written back).
//   kx_sg_bench [rounds]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "model/sg_complete.h"
#include "model/sg_error.h"
#include "model/sg_tables.h"

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
  if (rounds < 1) rounds = 1;
  SpaceGroupRecord sg;
  int failures = 0;
  long long operators = 0;
  auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < rounds; ++r) {
    for (int i = 0; i < kTabSgNameRows; ++i) {
      SgLastError = nullptr;
      if (BuildSpaceGroupFromSymbol(sg, TabSgName[i].HallSymbol, 1, 0, 1) != 0) ++failures;
      operators += sg.OrderL;
    }
  }
  auto stop = std::chrono::steady_clock::now();
  double seconds = std::chrono::duration<double>(stop - start).count();
  double groups = static_cast<double>(rounds) * kTabSgNameRows;
  std::printf("%d groups x %d rounds: %.3f ms per round, %.2f us per group (%lld operators, %d failures)\n",
              kTabSgNameRows, rounds, 1e3 * seconds / rounds, 1e6 * seconds / groups, operators,
              failures);
  return failures == 0 ? 0 : 1;
}
