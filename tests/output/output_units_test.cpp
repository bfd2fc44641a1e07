/*
 * Checks how ConvertOutputUnits rewrites a dialog's fields when another unit is chosen. The view
 * carries the lengths and the units they are in, the settings carry a resolution for each kind of
 * output, and one call may change both. Several tests therefore call it repeatedly on the same
 * view, each call starting from the units and resolution that the last one left.
 */
#include "output/output_units.h"

#include "app/base/output_settings.h"
#include "app/factory_defaults.h"
#include "tests/support/kx_test.h"

namespace {

// Radio box entries of the dialogs with dots.
enum { kDots = 0, kInches = 1, kCentimetres = 2 };

class OutputUnitsTest : public kxtest::KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    SetWindowAndOutputDefaults();
  }
  // Fills lengths in the order given and counts them in lengthCount; the list must fit into
  // lengths. The other fields keep their defaults until a test sets them.
  static OutputUnitsView View(int previousUnits, std::initializer_list<double> lengths) {
    OutputUnitsView view;
    view.previousUnits = previousUnits;
    for (double length : lengths) view.lengths[view.lengthCount++] = length;
    return view;
  }
  GraphicsOutputSettings& o = OutputSettings;
};

TEST_F(OutputUnitsTest, PictFieldResolutionIsStoredAtOnceAndDotsShowOne) {
  o.PictResolution = 72.0;
  OutputUnitsView view = View(kUnitsInches, {2.0, 1.5});
  // The typed 150 must win over the stored 72: 2.0 inches become 300 dots, where 72 would give
  // 144.
  view.resolutionField = 150.0;
  ConvertOutputUnits(OutputUnitsDialog::Pict, view, kDots, o);
  EXPECT_DOUBLE_EQ(300.0, view.lengths[0]);
  EXPECT_DOUBLE_EQ(225.0, view.lengths[1]);
  EXPECT_DOUBLE_EQ(1.0, view.resolutionField);
  EXPECT_EQ(kUnitsDots, view.previousUnits);
  // Stored in the settings: a Cancel of the dialog leaves it there.
  EXPECT_DOUBLE_EQ(150.0, o.PictResolution);

  // From dots the stored resolution is used as it is.
  ConvertOutputUnits(OutputUnitsDialog::Pict, view, kCentimetres, o);
  // 300 dots at 150 per inch are 2 inches, or 5.08 cm; the field now shows dots per centimetre,
  // about 59.06.
  EXPECT_DOUBLE_EQ(2.0 * 2.54, view.lengths[0]);
  EXPECT_DOUBLE_EQ(150.0 / 2.54, view.resolutionField);
  EXPECT_DOUBLE_EQ(150.0, o.PictResolution);

  // From centimetres the field times 2.54 becomes the resolution.
  view.resolutionField = 100.0;
  ConvertOutputUnits(OutputUnitsDialog::Pict, view, kInches, o);
  EXPECT_DOUBLE_EQ(254.0, o.PictResolution);
  EXPECT_DOUBLE_EQ(254.0, view.resolutionField);
  EXPECT_DOUBLE_EQ(2.0, view.lengths[0]);
}

TEST_F(OutputUnitsTest, RasterKeepsItsOwnResolution) {
  // The two resolutions differ so that a mix-up shows: 3 inches are 288 dots at the typed 96, but
  // 900 at 300.
  o.PictResolution = 300.0;
  o.RasterResolution = 72.0;
  OutputUnitsView view = View(kUnitsInches, {3.0, 3.0});
  view.resolutionField = 96.0;
  ConvertOutputUnits(OutputUnitsDialog::Raster, view, kDots, o);
  EXPECT_DOUBLE_EQ(288.0, view.lengths[0]);
  EXPECT_DOUBLE_EQ(96.0, o.RasterResolution);
  EXPECT_DOUBLE_EQ(300.0, o.PictResolution);
}

TEST_F(OutputUnitsTest, PostScriptResolutionBelow50Becomes300First) {
  o.PostScriptResolution = 20.0;
  o.MaximumMemoryKB = 512;
  // With the resolution raised from 20 to 300 before the division, 600 dots are 2 inches; at 20
  // they would be 30.
  OutputUnitsView view = View(kUnitsDots, {600.0, 300.0, 0.0, 150.0});
  view.maximumMemoryField = 9999;  // typed, not stored
  ConvertOutputUnits(OutputUnitsDialog::PostScript, view, kInches, o);
  EXPECT_DOUBLE_EQ(300.0, o.PostScriptResolution);
  EXPECT_DOUBLE_EQ(2.0, view.lengths[0]);
  EXPECT_DOUBLE_EQ(1.0, view.lengths[1]);
  EXPECT_DOUBLE_EQ(0.0, view.lengths[2]);
  EXPECT_DOUBLE_EQ(0.5, view.lengths[3]);
  // The field is refilled from the settings, so the typed 9999 is lost.
  EXPECT_EQ(512, view.maximumMemoryField);
  EXPECT_EQ(kUnitsInches, view.previousUnits);

  o.PostScriptResolution = 50.0;  // 50 itself is kept
  ConvertOutputUnits(OutputUnitsDialog::PostScript, view, kDots, o);
  EXPECT_DOUBLE_EQ(50.0, o.PostScriptResolution);
  // The lengths are in inches since the call above: 2 inches at 50 per inch are 100 dots.
  EXPECT_DOUBLE_EQ(100.0, view.lengths[0]);
}

TEST_F(OutputUnitsTest, PrintInchesToCentimetresAndBackGivesTheTypedValues) {
  OutputUnitsView view = View(kPrintInches, {4.25, 3.1, 0.3, 1.7});
  ConvertOutputUnits(OutputUnitsDialog::Print, view, kPrintCentimetres, o);
  EXPECT_DOUBLE_EQ(4.25 * 2.54, view.lengths[0]);
  EXPECT_EQ(kPrintCentimetres, view.previousUnits);
  ConvertOutputUnits(OutputUnitsDialog::Print, view, kPrintInches, o);
  const double typed[4] = {4.25, 3.1, 0.3, 1.7};
  // Multiplying by 2.54 and dividing again may round the last binary digits, hence a tolerance
  // instead of equality.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(typed[i], view.lengths[i], 1e-12) << i;
  EXPECT_EQ(kPrintInches, view.previousUnits);
}

TEST_F(OutputUnitsTest, PenPlotterDotsArePlotterUnits) {
  o.PlotterUnitsPerInch = 250.0;
  // 2.54 cm are one inch and so 250 plotter units; 5.08 cm are 500.
  OutputUnitsView view = View(kUnitsCentimetres, {2.54, 5.08});
  ConvertOutputUnits(OutputUnitsDialog::PenPlotter, view, kDots, o);
  EXPECT_DOUBLE_EQ(250.0, view.lengths[0]);
  EXPECT_DOUBLE_EQ(500.0, view.lengths[1]);
}

TEST_F(OutputUnitsTest, ChoosingTheSameUnitsChangesNothing) {
  o.PostScriptResolution = 300.0;
  OutputUnitsView view = View(kUnitsCentimetres, {1.25, 7.5});
  ConvertOutputUnits(OutputUnitsDialog::PostScript, view, kCentimetres, o);
  EXPECT_DOUBLE_EQ(1.25, view.lengths[0]);
  EXPECT_DOUBLE_EQ(7.5, view.lengths[1]);
}

}  // namespace
