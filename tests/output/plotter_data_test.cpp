/*
 * Checks how plotter settings are loaded from the PPLOT file into the global output settings, and
 * how the plotter kind is worked out from them. The fixture points the program folder at a
 * temporary directory, so each test decides whether PPLOT exists there and what it holds. A read
 * is skipped when the requested kind is already current, so tests reset PlotterKind before a read
 * that must reach the file. Expected error messages are announced before the call that raises
 * them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/base/output_settings.h"
#include "app/base/program_state.h"
#include "app/factory_defaults.h"
#include "output/plotter_data.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

class PlotterDataTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    SetWindowAndOutputDefaults();
    FinishDefaultsAfterArchive();
    // The folder starts without a PPLOT; a test that needs one writes it first.
    UseFolder(dir.path());
  }
  void UseFolder(const std::string& folder) {
    std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s",
                  folder.c_str());
  }
  void WritePplot(const std::string& text) { dir.Write("PPLOT", text); }
  std::string Fixture() { return kxtest::ReadWholeFile(kxtest::Fixture("output/pplot/PPLOT")); }
  // Refers to the global settings, so a change made through o is what ReadPlotterData sees.
  GraphicsOutputSettings& o = OutputSettings;
  kxtest::TempDir dir;
};

TEST_F(PlotterDataTest, TheFactoryValuesAre250UnitsPerInchAndNoPlotter) {
  EXPECT_EQ(250.0, o.PlotterUnitsPerInch);
  EXPECT_EQ(0, o.PlotterType);
  EXPECT_STREQ("", o.PlotterName);
  EXPECT_EQ(kPlotterNone, PlotterKindOfSettings(o));
}

TEST_F(PlotterDataTest, EachKindReadsItsOwnRecord) {
  WritePplot(Fixture());
  // Must differ from the kind asked for, or nothing would be read.
  o.PlotterKind = kPlotterNone;
  ReadPlotterData(kPlotterHpgl);
  EXPECT_STREQ("HP7475A", o.PlotterName);
  EXPECT_EQ(5180.0, o.PlotterCentreX);
  EXPECT_EQ(3800.0, o.PlotterCentreY);
  EXPECT_EQ(1016.0, o.PlotterUnitsPerInch);
  EXPECT_EQ(2, o.PlotterType);
  EXPECT_STREQ("PU", o.PlotterMovePenUp);
  EXPECT_STREQ("PD", o.PlotterMovePenDown);
  EXPECT_STREQ(";", o.PlotterTerminator);
  EXPECT_STREQ("PU", o.PlotterRaisePen);
  EXPECT_STREQ("VS", o.PlotterPenSpeed);
  EXPECT_STREQ("SP", o.PlotterChangePen);
  EXPECT_STREQ("IN;SP1;", o.PlotterStartPlot);
  EXPECT_STREQ("SP0;", o.PlotterEndPlot);
  EXPECT_EQ(kPlotterHpgl, PlotterKindOfSettings(o));

  ReadPlotterData(kPlotterApple410);
  EXPECT_STREQ("APPLE410", o.PlotterName);
  EXPECT_EQ(20.0, o.PlotterFinishY);
  EXPECT_STREQ("LONGERENDPLO", o.PlotterEndPlot);  // cut to 12
  EXPECT_EQ(kPlotterApple410, PlotterKindOfSettings(o));

  ReadPlotterData(kPlotterComrex);
  EXPECT_STREQ("COMREX", o.PlotterName);
  EXPECT_EQ(400.0, o.PlotterUnitsPerInch);
  EXPECT_STREQ("MOVEPE", o.PlotterMovePenUp);      // cut to 6
  EXPECT_STREQ(";;", o.PlotterTerminator);         // cut to 2
  EXPECT_EQ(kPlotterComrex, o.PlotterKind);
}

TEST_F(PlotterDataTest, TheCurrentKindReadsNothingAndNoPlotterSetsTypeZero) {
  o.PlotterKind = kPlotterHpgl;
  ReadPlotterData(kPlotterHpgl);  // no PPLOT needed: nothing is opened
  // The name is still empty, which shows that no record was loaded.
  EXPECT_STREQ("", o.PlotterName);
  o.PlotterType = 2;
  ReadPlotterData(kPlotterNone);
  EXPECT_EQ(0, o.PlotterType);
  EXPECT_EQ(kPlotterNone, o.PlotterKind);
}

TEST_F(PlotterDataTest, MissingShortAndOtherAreTold) {
  o.PlotterKind = kPlotterNone;
  seam.ExpectMessage("Error opening PPLOT", "Error");
  ReadPlotterData(kPlotterHpgl);
  // The kind changes even though the file could not be opened. A second request for it would
  // therefore be skipped, which is why each step below sets the kind back first.
  EXPECT_EQ(kPlotterHpgl, o.PlotterKind);

  WritePplot(Fixture());
  o.PlotterKind = kPlotterNone;
  seam.ExpectMessage("Error reading PPLOT", "Error");
  ReadPlotterData(kPlotterOther);
  EXPECT_STREQ("", o.PlotterName);

  // A record cut short: the fields read before keep their values.
  WritePplot("HP7475A\n5180.0 3800.0 1016.0\n0.0 0.0\n2 PU PD\n");
  o.PlotterKind = kPlotterNone;
  seam.ExpectMessage("Error reading PPLOT", "Error");
  ReadPlotterData(kPlotterHpgl);
  EXPECT_STREQ("HP7475A", o.PlotterName);
  EXPECT_EQ(1016.0, o.PlotterUnitsPerInch);
  EXPECT_STREQ("PD", o.PlotterMovePenDown);
  // The record ends after "PD", so the terminator is the first field left as it was.
  EXPECT_STREQ("", o.PlotterTerminator);

  // Too few lines for the kind's record.
  WritePplot("HP7475A\n1 2 3\n");
  o.PlotterKind = kPlotterNone;
  seam.ExpectMessage("Error reading PPLOT", "Error");
  ReadPlotterData(kPlotterComrex);

  // A number where a number is wanted is missing.
  WritePplot("HP7475A\nwide 3800.0 1016.0\n");
  o.PlotterKind = kPlotterNone;
  // A marker value: still finding 7.0 afterwards shows that the unreadable "wide" did not
  // overwrite the field.
  o.PlotterCentreX = 7.0;
  seam.ExpectMessage("Error reading PPLOT", "Error");
  ReadPlotterData(kPlotterHpgl);
  EXPECT_EQ(7.0, o.PlotterCentreX);
}

TEST_F(PlotterDataTest, TheKindFollowsTheNameExactly) {
  // The type is held at 1 while the name varies. Case matters: "HPGL" gives 0 but "hpgl" gives 3,
  // like the empty name.
  o.PlotterType = 1;
  const struct {
    const char* name;
    int kind;
  } cases[] = {{"HP7475A", 0}, {"HPGL", 0}, {"APPLE410", 1}, {"COMREX", 2},
               {"hpgl", 3},    {"None", 3}, {"", 3}};
  for (const auto& c : cases) {
    std::snprintf(o.PlotterName, sizeof o.PlotterName, "%s", c.name);
    EXPECT_EQ(c.kind, PlotterKindOfSettings(o)) << c.name;
  }
}

}  // namespace
