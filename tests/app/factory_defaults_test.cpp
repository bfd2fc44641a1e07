/*
 * Runs the start-up default steps in order and compares the global settings they leave with tables
 * of expected values. Numbers, texts, keywords, import formats and menu order are checked after a
 * plain run. Other tests put values in place first, or between the factory step and the finishing
 * step, to see which are kept, copied or repaired. The records are globals, so a test that runs
 * the steps more than once resets them in between.
 */
#include "app/factory_defaults.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/base/program_state.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"
#include "model/pattern_settings.h"
#include "app/base/output_settings.h"

namespace {

using kxtest::KxTest;

// Start-up's sequence of the headless default steps, with a stand-in for
// the persisted settings between the last two.
void RunDefaults(const std::function<void()>& archive = [] {}) {
  // The order matters: the factory values have to be in place before the settings override them,
  // and the finishing step has to see the values that were read.
  InitImportFormats();
  SetProductIdentity();
  SetWindowAndOutputDefaults();
  SetFactoryDefaults();
  // Whatever this callback stores replaces a factory value and still passes through the finishing
  // step, which builds the number formats and repairs the fonts. The default callback does
  // nothing, so a plain run shows the factory values alone.
  archive();
  FinishDefaultsAfterArchive();
}

class FactoryDefaultsTest : public KxTest {};

// One row of the numeric table. The value is fetched by a function when the row is checked, and
// integers and floating-point fields alike are compared as double, which holds a 32-bit integer
// exactly.
struct NumberCase {
  const char* field;
  std::function<double()> actual;
  double expected;
};

TEST_F(FactoryDefaultsTest, EveryNumericFactoryValue) {
  RunDefaults();
  // These are references to the globals, not copies, so the rows below read the live records.
  const ModelStateRecord& m = ModelState;
  const PowderSettingsRecord& pw = PowderSettings;
  const PrecessionSettingsRecord& pr = PrecessionSettings;
  const PatternSettingsRecord& pt = PatternSettings;
  const ProgramStateRecord& p = ProgramState;
  const GraphicsOutputSettings& o = OutputSettings;
  // The rows pin exact values, so a changed default has to be changed here as well. DegToRad is
  // 3.1415927 / 180 and differs from a full-precision pi / 180 in the tenth decimal (0.0174532927
  // against 0.0174532925), so computing it from a more exact pi would fail. The grey 13158600 is
  // 200 in each colour byte, and the white 16777215 is 255 in each. The font sizes are those found
  // after the finishing step has repaired the records.
  const std::vector<NumberCase> cases = {
      {"PositionTolerance", [&] { return p.MathConstants.PositionTolerance; }, 0.0005},
      {"DegToRad", [&] { return p.MathConstants.DegToRad; }, 0.01745329277777778},
      {"BeepEnabled", [&] { return p.BeepEnabled; }, 1},
      {"DialogBorder", [&] { return p.DialogBorder; }, 4},
      {"ListFontSize", [&] { return p.ListFontSize; }, 9},
      {"StartWindowRect x", [&] { return p.StartWindowRect[0]; }, 10},
      {"StartWindowRect y", [&] { return p.StartWindowRect[1]; }, 10},
      {"StartWindowRect width", [&] { return p.StartWindowRect[2]; }, 500},
      {"StartWindowRect height", [&] { return p.StartWindowRect[3]; }, 400},
      {"StartWindowRect flag", [&] { return p.StartWindowRect[4]; }, 0},
      {"ImportMenuCount", [&] { return p.ImportMenuCount; }, 22},
      // output settings
      {"CentimetresPerInch", [&] { return o.CentimetresPerInch; }, 2.54},
      {"LengthUnitIndex", [&] { return o.LengthUnitIndex; }, 0},
      {"LengthUnitFactor", [&] { return o.LengthUnitFactor; }, 1.0},
      {"RasterGreyColour", [&] { return o.RasterGreyColour; }, 13158600},
      {"PictUnitsCode", [&] { return o.PictUnitsCode; }, 2},
      {"RasterFormat", [&] { return o.RasterFormat; }, 1},
      {"RasterSizeAcross", [&] { return o.RasterSizeAcross; }, 3.0},
      {"RasterSizeDown", [&] { return o.RasterSizeDown; }, 3.0},
      {"OutputUnits", [&] { return o.OutputUnits; }, 1},
      {"RasterResolution", [&] { return o.RasterResolution; }, 72.0},
      {"PostScriptPageWidth", [&] { return o.PostScriptPageWidth; }, 8.5},
      {"PostScriptPageHeight", [&] { return o.PostScriptPageHeight; }, 11.0},
      {"PostScriptMarginAcross", [&] { return o.PostScriptMarginAcross; }, 0.25},
      {"PostScriptMarginDown", [&] { return o.PostScriptMarginDown; }, 0.5},
      {"PostScriptResolution", [&] { return o.PostScriptResolution; }, 300.0},
      {"PostScriptTransfer[0]", [&] { return o.PostScriptTransfer[0]; }, 0.0},
      {"PostScriptTransfer[3]", [&] { return o.PostScriptTransfer[3]; }, 0.3},
      {"PostScriptTransfer[9]", [&] { return o.PostScriptTransfer[9]; }, 0.9},
      {"PostScriptTransfer[10] keeps white white", [&] { return o.PostScriptTransfer[10]; }, 1.0},
      {"EpsSizeAcross", [&] { return o.EpsSizeAcross; }, 4.0},
      {"EpsSizeDown", [&] { return o.EpsSizeDown; }, 4.0},
      {"EpsOffsetAcross", [&] { return o.EpsOffsetAcross; }, 0.0},
      {"OutputResolution", [&] { return o.OutputResolution; }, 300.0},
      // A zero PICT resolution would draw at 0 dpi: 300 and a 4 x 3 in frame.
      {"PictResolution", [&] { return o.PictResolution; }, 300.0},
      {"PictSizeAcross", [&] { return o.PictSizeAcross; }, 4.0},
      {"PictSizeDown", [&] { return o.PictSizeDown; }, 3.0},
      {"PostScriptTransferMode", [&] { return o.PostScriptTransferMode; }, 0},
      {"DrawingResolution", [&] { return o.DrawingResolution; }, 96.0},
      {"PlotterUnitsPerInch", [&] { return o.PlotterUnitsPerInch; }, 250.0},
      // model settings
      {"Decimals", [&] { return m.Decimals; }, 6},
      {"PostScriptFontScale", [&] { return o.PostScriptFontScale; }, 1.0},
      {"HklColumns h", [&] { return m.HklColumns[0]; }, 1},
      {"HklColumns k", [&] { return m.HklColumns[1]; }, 2},
      {"HklColumns l", [&] { return m.HklColumns[2]; }, 3},
      {"InstructionKeywordCount", [&] { return m.InstructionKeywordCount; }, 67},
      {"MaxOperatorLines", [&] { return m.MaxOperatorLines; }, 192},
      {"MaxDataSets", [&] { return m.MaxDataSets; }, 100},
      {"SymmetryOnVectors", [&] { return m.SymmetryOnVectors; }, 0},
      {"TransformTolerance", [&] { return m.TransformTolerance; }, 0.4},
      {"BondOptions one-atom choice", [&] { return m.BondOptions.OneAtomChoice; }, 0},
      {"BondOptions atom set", [&] { return m.BondOptions.AtomSet; }, 0},
      {"BondOptions central-ligand", [&] { return m.BondOptions.DistanceLimits[0]; }, 2.6},
      {"BondOptions ligand-ligand", [&] { return m.BondOptions.DistanceLimits[1]; }, 3.6},
      {"BondOptions angles", [&] { return m.BondOptions.DistanceLimits[2]; }, 2.6},
      {"ExportOptions aniso", [&] { return m.ExportOptions.AnisoPreference; }, 0},
      {"ExportOptions iso", [&] { return m.ExportOptions.IsoPreference; }, 0},
      {"ExportOptions convert", [&] { return m.ExportOptions.ConvertMode; }, 0},
      {"ExportOptions remove", [&] { return m.ExportOptions.RemoveMultipleOccupancies; }, 0},
      {"CurrentSet", [&] { return m.CurrentSet; }, 0},
      {"NewCellSymmetry", [&] { return m.NewCellSymmetry; }, 0},
      {"FindsymTolerance", [&] { return m.FindsymTolerance; }, 2e-05},
      {"ApplyTo", [&] { return m.ApplyTo; }, 2},
      // pattern settings
      {"PrecessionAngle", [&] { return pr.PrecessionAngle; }, 30.0},
      {"PrecessionFixedFactor", [&] { return pr.PrecessionFixedFactor; }, 1.0},
      {"PrecessionFilmDistance", [&] { return pr.PrecessionFilmDistance; }, 60.0},
      {"PrecessionRadiation (Mo)", [&] { return pr.PrecessionRadiation; }, 5},
      {"PrecessionFitInWindow", [&] { return pr.PrecessionFitInWindow; }, 1},
      {"PrecessionHorizontalAxis", [&] { return pr.PrecessionHorizontalAxis; }, 0},
      {"PrecessionOtherAxis", [&] { return pr.PrecessionOtherAxis; }, 1},
      {"PrecessionLevel", [&] { return pr.PrecessionLevel; }, 0},
      {"PowderOutputType", [&] { return pw.PowderOutputType; }, 1},
      {"PowderRadiation (Cu)", [&] { return pw.PowderRadiation; }, 4},
      {"PowderGraphType", [&] { return pw.PowderGraphType; }, 1},
      {"PowderFwhm", [&] { return pw.PowderFwhm; }, 0.2},
      {"PowderTwoThetaMax", [&] { return pw.PowderTwoThetaMax; }, 60.0},
      {"PowderTwoThetaMin", [&] { return pw.PowderTwoThetaMin; }, 0.0},
      {"PowderVerticalScale", [&] { return pw.PowderVerticalScale; }, 1.0},
      {"PowderWavelengths[0]", [&] { return pw.PowderWavelengths[0]; }, 1.5418},
      {"PowderRadiationMode", [&] { return pw.PowderRadiationMode; }, 0},
      {"PowderXrayWavelength", [&] { return pw.PowderXrayWavelength; }, 1.075},
      {"PowderBetaIntensity", [&] { return pw.PowderBetaIntensity; }, 0.2},
      {"PrecessionIntensityFactor", [&] { return pr.PrecessionIntensityFactor; }, 1.0},
      {"PrecessionShowGrid", [&] { return pr.PrecessionShowGrid; }, 1},
      {"PowderLineWidth", [&] { return pw.PowderLineWidth; }, 0.0},
      {"DefaultTemperatureFactor", [&] { return pt.DefaultTemperatureFactor; }, 2.0},
      {"PowderScaling", [&] { return pw.PowderScaling; }, 0},
      {"PowderDegreesPerInch", [&] { return pw.PowderDegreesPerInch; }, 8.0},
      {"PrecessionLorentzPolarization", [&] { return pr.PrecessionLorentzPolarization; }, 1},
      {"PrecessionShowExtinctions", [&] { return pr.PrecessionShowExtinctions; }, 0},
      {"PowderIndexGraph", [&] { return pw.PowderIndexGraph; }, 1},
      // fonts
      {"TextFontSettings size after repair", [&] { return p.TextFontSettings.Size; }, 10},
      {"TextFontSettings colour (white)", [&] { return p.TextFontSettings.Colour; }, 16777215},
      {"TextFontSettings weight", [&] { return p.TextFontSettings.Weight; }, 40},
      {"TextFontSettings italic", [&] { return p.TextFontSettings.Italic; }, 0},
      {"TextFontSettings second reserved word", [&] { return p.TextFontSettings.ReservedWords[1]; }, 1},
      {"TextFontSettings seventh reserved word", [&] { return p.TextFontSettings.ReservedWords[6]; }, 1},
      {"DiffractionFont size after repair", [&] { return pt.DiffractionFont.Size; }, 10},
      {"DiffractionFont weight", [&] { return pt.DiffractionFont.Weight; }, 40},
  };
  // The comparison allows a few units in the last place, enough for rounding but not for a
  // different constant. A failure does not stop the loop, so one run names each wrong field.
  for (const NumberCase& c : cases) EXPECT_DOUBLE_EQ(c.expected, c.actual()) << c.field;
}

// One row of the text table. Unlike the numeric rows it holds a copy of the value, taken when the
// table is built.
struct TextCase {
  const char* field;
  std::string actual;
  std::string expected;
};

TEST_F(FactoryDefaultsTest, EveryTextFactoryValue) {
  // Has to come before the table, because the rows copy their texts at once.
  RunDefaults();
  const ModelStateRecord& m = ModelState;
  const PatternSettingsRecord& pt = PatternSettings;
  const GraphicsOutputSettings& o = OutputSettings;
  const ProgramStateRecord& p = ProgramState;
  // Of the version text only the first seven characters are compared, the length of KELVRIX, so
  // the rest may change without touching this test. A shorter text gives a shorter piece and fails
  // the comparison.
  const std::vector<TextCase> cases = {
      {"product name", p.ProductIdentity[kProductName], "KELVRIX"},
      {"data extension", p.ProductIdentity[kDataExtension], ".KXO"},
      {"listing extension", p.ProductIdentity[kListingExtension], ".KXD"},
      {"version begins with the product name", p.ProductIdentity[kVersionText].substr(0, 7),
       "KELVRIX"},
      {"CreatorCode", p.CreatorCode, "KLVX"},
      {"ImportPanelLabel", p.ImportPanelLabel, "Import a structure file"},
      {"LengthUnitNames[0]", OutputSettings.LengthUnitNames[0], "in."},
      {"LengthUnitNames[1]", OutputSettings.LengthUnitNames[1], "cm."},
      {"NumberFormat", m.NumberFormat, "%10.6f"},
      {"SpacedNumberFormat", m.SpacedNumberFormat, " %10.6f"},
      {"PostScriptFontName", o.PostScriptFontName, "Times-Roman"},
      {"TextFontSettings face", p.TextFontSettings.FaceName, "Monaco"},
      {"TextFontSettings second face", p.TextFontSettings.SecondFaceName, "Courier"},
      {"DiffractionFont face", pt.DiffractionFont.FaceName, "times"},
      {"DiffractionFont second face", pt.DiffractionFont.SecondFaceName, "Courier"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.expected, c.actual) << c.field;
  // The slots 0 to 7 are checked only for having some text; the exact texts of the named ones are
  // in the table above.
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(p.ProductIdentity[i].empty()) << "identity " << i;
}

TEST_F(FactoryDefaultsTest, KeywordListHas67EntriesFromZerrToDollarH) {
  // Entries past the 67th belong to the reader's additions and stay as they are.
  std::snprintf(ModelState.InstructionKeywords[67], 5, "%s", "ABCD");
  RunDefaults();
  // Joining the entries checks their spelling and order in one comparison. Each entry is followed
  // by a space, the last one too, so the expected text also ends with one.
  const std::string all = [] {
    std::string s;
    for (int i = 0; i < ModelState.InstructionKeywordCount; ++i)
      s += std::string(ModelState.InstructionKeywords[i]) + " ";
    return s;
  }();
  EXPECT_EQ(
      "ZERR SFAC DISP UNIT L.S. ACTA OMIT ANIS WGHT DFIX EXTI CONF FMAP PLAN HFIX EQIV RTAB "
      "MPLA FVAR LAUE REM MORE TIME EADP RESI MOVE AFIX LIST SIZE TEMP WPDB BOND SPEC DELU "
      "CHIV SAME SAMU BIND FREE PART SUMP SWAT BASF FRAG FEND GRID MOLE TWIN MERG SHEL CGLS "
      "DAMP SLIM FLAT BLOC SIMU ISOR SADI CONN BUMP DEFS FACE EMPI HOPE DMAT SKIP $H. ",
      all);
  // Entries are numbered from 0, so the 67th is at index 66 and index 67 is the first one the
  // defaults must leave alone.
  ASSERT_EQ(67, ModelState.InstructionKeywordCount);
  EXPECT_STREQ("ZERR", ModelState.InstructionKeywords[0]);
  EXPECT_STREQ("$H.", ModelState.InstructionKeywords[66]);
  EXPECT_STREQ("ABCD", ModelState.InstructionKeywords[67]);
}

// Checks two tables that are linked by the format code: names and extensions are indexed by the
// code itself, while the menu has an order of its own and stores the code for each position.
TEST_F(FactoryDefaultsTest, ImportFormatTableAndMenuOrder) {
  RunDefaults();
  struct FormatCase {
    int code;
    const char* name;
    const char* extension;
  };
  // An extension does not identify a format: codes 0 and 20 share .inp, and codes 6 and 8 share
  // .ret. Code 26 is expected to be empty, so the named formats end at 25.
  const FormatCase formats[] = {
      {0, "FreeForm (.INP)", ".inp"}, {1, "CCDC FDAT", ".fdt"},      {2, "SHELX-93", ".ins"},
      {3, "CIF", ".cif"},             {4, "DBWS", ".dbw"},           {5, "LHPM", ".lhp"},
      {6, "ICSD-RETRIEVE", ".ret"},   {7, "ICSD-CAN/SND", ".cry"},   {8, "ICSD-Original", ".ret"},
      {9, "ORTEP", ".ort"},           {10, "XTLVIEW", ".xtl"},       {11, "RIETAN", ".xyz"},
      {12, "GSAS", ".exp"},           {13, "Am Mineral", ".amc"},    {14, "FULLPROF", ".pcr"},
      {15, "PDB", ".pdb"},            {16, "QUILM", ".str"},         {17, "DORMEKZ (.MOT)", ".mot"},
      {18, "DORMEKZ (.DMK)", ".dmk"}, {19, "ICSD-FINDIT", ".fnd"},   {20, "Kestovarnik", ".inp"},
      {21, "WIEN2K", ".stw"},         {22, "IZA (zeolites)", ".iza"}, {23, "GAUSSIAN .FCHK", ".fch"},
      {24, "GAUSSIAN .LOG", ".log"},  {25, "ADF .ADF", ".adf"},      {26, "", ""},
  };
  // The code is used directly as the index, so moving a format in the table would change what a
  // stored code means.
  for (const FormatCase& f : formats) {
    EXPECT_STREQ(f.name, ProgramState.ImportFormatNames[f.code]) << "code " << f.code;
    EXPECT_STREQ(f.extension, ProgramState.ImportFormatExtensions[f.code]) << "code " << f.code;
  }

  struct MenuCase {
    const char* label;
    int code;
  };
  // Position and code part ways after the ninth entry: ICSD - FINDIT, code 19, stands at position
  // 9 and moves ORTEP, code 9, to position 10. Codes 17, 23, 24 and 25 have a format name but no
  // menu entry, which leaves 22 of the 26 named formats. A menu choice therefore has to go through
  // ImportMenuCodes.
  const MenuCase menu[] = {
      {"Free-Form .INP", 0},  {"CCDC FDAT", 1},      {"SHELX .INS", 2},      {"CIF", 3},
      {"DBWS", 4},            {"LHPM", 5},           {"ICSD - RETRIEVE", 6}, {"ICSD - CANSND", 7},
      {"ICSD - Original", 8}, {"ICSD - FINDIT", 19}, {"ORTEP", 9},          {"XTLVIEW", 10},
      {"RIETAN", 11},         {"GSAS", 12},          {"AM MINERAL", 13},     {"FULLPROF", 14},
      {"PDB", 15},            {"QUILM", 16},         {"DORMEKZ .DMK", 18},   {"Kestovarnik", 20},
      {"WIEN2K", 21},         {"IZA zeolites", 22},
  };
  // Stops the test when the count differs, since the loop below relies on 22 filled positions.
  ASSERT_EQ(22, ProgramState.ImportMenuCount);
  for (int pos = 0; pos < 22; ++pos) {
    EXPECT_EQ(menu[pos].label, ProgramState.ImportMenuNames[pos]) << "position " << pos;
    EXPECT_EQ(menu[pos].code, ProgramState.ImportMenuCodes[pos]) << "position " << pos;
  }
}

// Runs the defaults twice, with the main window record empty and then filled, to show that the
// child records are taken from it and not from constants.
TEST_F(FactoryDefaultsTest, ChildWindowRecordsCopyTheMainWindowRecord) {
  // Without persisted settings the main window record is all zeros, and so
  // are the nine copies.
  RunDefaults();
  for (const WindowRect& rect : ModelState.ChildWindowRects)
    for (int i = 0; i < 5; ++i) EXPECT_EQ(0, rect[i]);

  // Without the reset the second run would start from the records left by the first.
  kxtest::ResetAllGlobals();
  // The five values all differ, so a copy that swaps or drops a field fails. The record is filled
  // before the first default step, so the test also shows that none of the steps replaces it
  // before it is copied.
  const int32_t main_rect[5] = {30, 40, 700, 500, 1};
  std::memcpy(ProgramState.MainWindowRect, main_rect, sizeof main_rect);
  RunDefaults();
  for (const WindowRect& rect : ModelState.ChildWindowRects)
    for (int i = 0; i < 5; ++i) EXPECT_EQ(main_rect[i], rect[i]);
}

// Checks that both number formats are built from the decimals in force after the settings are
// read, and that the decimals themselves are brought into the range 0 to 15.
TEST_F(FactoryDefaultsTest, NumberFormatsFollowTheDecimalsRead) {
  // `decimals` is the value read from the settings, and `kept` is what the record must hold
  // afterwards.
  struct Case {
    int32_t decimals;
    const char* format;
    const char* spaced;
    int32_t kept;
  };
  // The field width is the number of decimals plus 4: 6 gives %10.6f and 15 gives %19.15f. The
  // spaced form is the same conversion after one blank. Values below 0 are treated as 0 and values
  // above 15 as 15, before the width is worked out, so INT32_MAX cannot overflow the addition.
  const Case cases[] = {
      {6, "%10.6f", " %10.6f", 6},
      {8, "%12.8f", " %12.8f", 8},
      {3, "%7.3f", " %7.3f", 3},
      {0, "%4.0f", " %4.0f", 0},
      // Values no listing can use are brought into range, so that the
      // formats stay valid conversions of bounded width.
      {-3, "%4.0f", " %4.0f", 0},
      {INT32_MIN, "%4.0f", " %4.0f", 0},
      {1000000, "%19.15f", " %19.15f", 15},
      {INT32_MAX, "%19.15f", " %19.15f", 15},
  };
  for (const Case& c : cases) {
    kxtest::ResetAllGlobals();
    // The decimals are set between the factory step and the finishing step; set any earlier, they
    // would be replaced by the factory value 6.
    RunDefaults([&] { ModelState.Decimals = c.decimals; });
    EXPECT_STREQ(c.format, ModelState.NumberFormat) << c.decimals;
    EXPECT_STREQ(c.spaced, ModelState.SpacedNumberFormat) << c.decimals;
    EXPECT_EQ(c.kept, ModelState.Decimals) << c.decimals;
    // The widest format prints 19 characters here, well within the buffer.
    char printed[64];
    std::snprintf(printed, sizeof printed, ModelState.NumberFormat, 1.5);
    // The number 1.5 is shorter than the field at each tested precision, so padding brings it to
    // the full width. With 6 decimals, 1.500000 has 8 characters and is padded to 10; with 0
    // decimals it prints as a single digit padded to 4.
    EXPECT_EQ(static_cast<size_t>(ModelState.Decimals + 4), std::strlen(printed)) << c.decimals;
  }
}

// Puts the same faulty size and face into the text font and the diffraction font, and expects the
// finishing step to repair both by the same rules.
TEST_F(FactoryDefaultsTest, FontsReadFromTheSettingsAreRepaired) {
  struct Case {
    int32_t size;
    const char* face;
    int32_t size_after;
    const char* face_after;
  };
  // The sign is dropped first and the minimum of 6 applied next: -12 becomes 12, while 3 and -4
  // both become 6. INT32_MIN cannot be negated in 32 bits and ends as INT32_MAX. An empty face
  // becomes Times in both fonts, even in the text font, whose factory face is Monaco. A size or
  // face that is already valid stays as it was read.
  const Case cases[] = {
      {-12, "Geneva", 12, "Geneva"}, {3, "Geneva", 6, "Geneva"},   {-4, "", 6, "Times"},
      {6, "", 6, "Times"},           {0, "Monaco", 6, "Monaco"},   {14, "Helvetica", 14, "Helvetica"},
      {INT32_MIN, "Geneva", INT32_MAX, "Geneva"},
  };
  for (const Case& c : cases) {
    // Each case starts from cleared records, so a repaired font from the case before cannot hide a
    // missing repair.
    kxtest::ResetAllGlobals();
    RunDefaults([&] {
      // The list holds pointers, so the loop changes the global records themselves.
      for (FontRecord* font : {&ProgramState.TextFontSettings, &PatternSettings.DiffractionFont}) {
        font->Size = c.size;
        // Cuts a face name that is too long for its field and still ends it with a terminator.
        std::snprintf(font->FaceName, sizeof font->FaceName, "%s", c.face);
      }
    });
    for (const FontRecord* font : {&ProgramState.TextFontSettings, &PatternSettings.DiffractionFont}) {
      EXPECT_EQ(c.size_after, font->Size) << c.size << " '" << c.face << "'";
      EXPECT_STREQ(c.face_after, font->FaceName) << c.size << " '" << c.face << "'";
    }
  }
}

// The finishing step must leave these three values alone. Each differs from its factory value
// (300, 96 and 250), so a step that set the defaults again would be noticed.
TEST_F(FactoryDefaultsTest, ResolutionsReadFromTheSettingsAreKept) {
  RunDefaults([] {
    OutputSettings.OutputResolution = 600.0;
    OutputSettings.DrawingResolution = 72.0;
    OutputSettings.PlotterUnitsPerInch = 400.0;
  });
  // Exact comparison is right here: the values are whole numbers that a double holds exactly, and
  // they are only stored, not calculated.
  EXPECT_EQ(600.0, OutputSettings.OutputResolution);
  EXPECT_EQ(72.0, OutputSettings.DrawingResolution);
  EXPECT_EQ(400.0, OutputSettings.PlotterUnitsPerInch);
}

}  // namespace
