// The fixture of the pattern drawing tests: factory settings, the scattering
// factors in a program folder of their own, the pattern font, and what the
// patterns leave behind released.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "diffraction/powder_pattern.h"
#include "diffraction/precession_drawing.h"
#include "diffraction/scattering_factors.h"
#include "model/reflections.h"
#include "model/unit_cell_atoms.h"
#include "tests/diffraction/diffraction_support.h"

namespace kxtest {

class PatternTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
    dir.Write("SCATFAC.DAT", ReadWholeFile(SourceDataFolder() + "/SCATFAC.DAT"));
    UseProgramFolder(dir.path());
    PatternSettings.DiffractionFont.Size = 12;
  }
  void TearDown() override {
    ClearPrecessionCache();
    ReleaseScatteringFactors();
    ReleaseUnitCellAtoms();
    KxTest::TearDown();
  }

  // The rock-salt powder pattern with the factory settings (Cu K-alpha mean,
  // 0..60 degrees).
  static void CalculateRockSaltPowder() {
    BuildNaCl();
    ModelState.ReflectionCountLimit = kMaxReflections;
    ModelState.ReflectionThetaMax = 0.5 * PowderSettings.PowderTwoThetaMax;
    SetPowderWavelengths();
    ASSERT_TRUE(CalculatePowderPattern());
  }

  TempDir dir;
};

}  // namespace kxtest
