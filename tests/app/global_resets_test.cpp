/*
 * Checks that clearing the program's global records brings them back to zero and null between
 * tests. Functions registered with RegisterGlobalReset are run by ResetRegisteredGlobals, each
 * once per walk even if registered twice. The second test dirties records of several layers first,
 * so that a zero afterwards shows the reset reached them.
 */
#include "app/base/global_resets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "app/base/output_settings.h"
#include "app/base/program_state.h"
#include "model/pattern_settings.h"
#include "model/structure.h"
#include "model/unit_cell_atoms.h"
#include "tests/support/kx_test.h"

namespace {

int calls = 0;
void CountCall() { ++calls; }

template <typename T>
bool AllZero(const T& record) {
  // Looks at raw bytes, so padding counts as well and a record passes only if its whole storage
  // was cleared.
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&record);
  for (std::size_t i = 0; i < sizeof record; ++i)
    if (bytes[i] != 0) return false;
  return true;
}

TEST(GlobalResetsTest, AFunctionRegisteredTwiceRunsOncePerWalk) {
  calls = 0;
  kx::RegisterGlobalReset(&CountCall);
  kx::RegisterGlobalReset(&CountCall);
  // The registration stays after a walk, so the second walk raises the count to 2, not 3 or 4.
  kx::ResetRegisteredGlobals();
  EXPECT_EQ(1, calls);
  kx::ResetRegisteredGlobals();
  EXPECT_EQ(2, calls);
}

TEST(GlobalResetsTest, ResetAllGlobalsClearsTheRecordsOfEveryLayer) {
  // A nonzero byte in every position exposes any part of the records the reset leaves out.
  std::memset(static_cast<void*>(Structures), 0x5a, sizeof Structures);
  ModelState.InputAtomCapacity = 4;
  inat[0] = static_cast<InputAtom*>(std::calloc(4, sizeof(InputAtom)));
  PowderSettings.PowderFwhm = 0.3;
  PrecessionSettings.PrecessionLevel = 2;
  PatternSettings.LastPatternType = 1;
  PatternSettings.DiffractionFont.Size = 12;
  OutputSettings.PostScriptFontScale = 1.5;
  OutputSettings.ShowPrintDialog = 1;
  ProgramState.ModifiedFlag = 1;
  OldCellListedCount = 7;

  kxtest::ResetAllGlobals();

  EXPECT_TRUE(AllZero(Structures));
  EXPECT_EQ(nullptr, inat[0]);
  EXPECT_EQ(0, ModelState.InputAtomCapacity);
  EXPECT_EQ(0.0, PowderSettings.PowderFwhm);
  EXPECT_EQ(0, PrecessionSettings.PrecessionLevel);
  EXPECT_EQ(0, PatternSettings.LastPatternType);
  EXPECT_EQ(0, PatternSettings.DiffractionFont.Size);
  EXPECT_EQ(0.0, OutputSettings.PostScriptFontScale);
  EXPECT_EQ(0, OutputSettings.ShowPrintDialog);
  EXPECT_EQ(0, ProgramState.ModifiedFlag);
  EXPECT_EQ(0, OldCellListedCount);
}

}  // namespace
