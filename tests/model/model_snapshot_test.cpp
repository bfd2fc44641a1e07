/*
 * Takes a snapshot of the model, overwrites the title and the pattern settings, restores the
 * snapshot and expects each changed value back. The settings live in three globals besides
 * ModelState, so a snapshot of the structure alone would not pass.
 */
#include "model/model_snapshot.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/pattern_settings.h"
#include "tests/support/kx_test.h"

namespace {

using ModelSnapshotTest = kxtest::KxTest;

TEST_F(ModelSnapshotTest, PatternSettingsComeBackWithTheStructure) {
  PowderSettings.PowderFwhm = 0.12;
  PowderSettings.PowderWavelengths[0] = 1.5418;
  PrecessionSettings.PrecessionAngle = 25.0;
  PrecessionSettings.PrecessionLevel = 1;
  PatternSettings.DefaultTemperatureFactor = 2.0;
  PatternSettings.LastPatternType = 2;
  std::strcpy(PatternSettings.DiffractionFont.FaceName, "times");
  std::strcpy(ModelState.Title, "quartz");
  // Has to be taken before the first overwrite, since it is the only place the old values remain.
  const ModelSnapshot before = TakeModelSnapshot();

  // What a reader writes of the pattern settings before it fails.
  PowderSettings.PowderFwhm = 0.5;
  PowderSettings.PowderWavelengths[0] = 0.71;
  PrecessionSettings.PrecessionAngle = 10.0;
  PrecessionSettings.PrecessionLevel = 3;
  PatternSettings.DefaultTemperatureFactor = 9.0;
  PatternSettings.LastPatternType = 1;
  // Longer than "times", so a restore that copied the letters without their end would leave a tail
  // behind.
  std::strcpy(PatternSettings.DiffractionFont.FaceName, "courier");
  std::strcpy(ModelState.Title, "garbled");
  ASSERT_TRUE(RestoreModelSnapshot(before));

  EXPECT_EQ(0.12, PowderSettings.PowderFwhm);
  EXPECT_EQ(1.5418, PowderSettings.PowderWavelengths[0]);
  EXPECT_EQ(25.0, PrecessionSettings.PrecessionAngle);
  EXPECT_EQ(1, PrecessionSettings.PrecessionLevel);
  EXPECT_EQ(2.0, PatternSettings.DefaultTemperatureFactor);
  EXPECT_EQ(2, PatternSettings.LastPatternType);
  EXPECT_STREQ("times", PatternSettings.DiffractionFont.FaceName);
  EXPECT_STREQ("quartz", ModelState.Title);
}

}  // namespace
