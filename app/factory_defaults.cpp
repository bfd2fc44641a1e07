/*
 * Fills the global settings records with their starting values in stages, then completes them once
 * persisted values have been read. Later stages build on earlier ones: the pattern font is a copy
 * of the text font, and the child window records are copies of the main window's rectangle. The
 * import menu built here is read again by the start window's panel, which relies on names and
 * codes sharing one index. The number formats are first written as fixed text and later derived
 * again from the decimals setting.
 */
#include "app/factory_defaults.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "app/base/colour.h"
#include "app/base/font_record.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "formats/format_table.h"
#include "model/structure_ops.h"
#include "model/structure.h"
#include "model/pattern_settings.h"
#include "app/base/output_settings.h"

namespace {

// Instruction lines that the SHELX reader passes over.
constexpr int kFactoryKeywordCount = 67;
// Five bytes hold four characters and the terminating zero; a shorter word such as "REM" is padded
// with zeros. The table is copied as one block, so its layout is part of the contract with
// ModelState.
const char kFactoryKeywords[kFactoryKeywordCount][5] = {
    "ZERR", "SFAC", "DISP", "UNIT", "L.S.", "ACTA", "OMIT", "ANIS", "WGHT", "DFIX",
    "EXTI", "CONF", "FMAP", "PLAN", "HFIX", "EQIV", "RTAB", "MPLA", "FVAR", "LAUE",
    "REM",  "MORE", "TIME", "EADP", "RESI", "MOVE", "AFIX", "LIST", "SIZE", "TEMP",
    "WPDB", "BOND", "SPEC", "DELU", "CHIV", "SAME", "SAMU", "BIND", "FREE", "PART",
    "SUMP", "SWAT", "BASF", "FRAG", "FEND", "GRID", "MOLE", "TWIN", "MERG", "SHEL",
    "CGLS", "DAMP", "SLIM", "FLAT", "BLOC", "SIMU", "ISOR", "SADI", "CONN", "BUMP",
    "DEFS", "FACE", "EMPI", "HOPE", "DMAT", "SKIP", "$H.",
};
// SetFactoryDefaults copies the table with a single memcpy, which puts each word in its place only
// while both sides use the same entry width.
static_assert(sizeof ModelState.InstructionKeywords[0] == sizeof kFactoryKeywords[0],
              "keyword entries of the same size");

}  // namespace

void InitImportFormats() {
  ProgramState.MathConstants.PositionTolerance = 0.0005;
  // Multiplying degrees by this gives radians: the 90 degrees of a new structure's cell become
  // about 1.5707963.
  ProgramState.MathConstants.DegToRad = 3.1415927 / 180.0;

  FontRecord& font = ProgramState.TextFontSettings;
  // Clears the whole record first, so members not named below hold zero and not the values of an
  // earlier call.
  font = FontRecord{};
  // The sign is dropped when the size is used, so this is a 10 point font.
  font.Size = -10;
  font.ReservedWords[1] = 1;
  font.ReservedWords[6] = 1;
  font.Colour = PackColour(255, 255, 255);
  kx::CopyToField(font.FaceName, "Monaco");
  kx::CopyToField(font.SecondFaceName, "Courier");
  font.Weight = 40;
  font.Italic = 0;
  font.ExtraWords0 = 0;
  font.ExtraWords1 = 0;
  font.ExtraWords2 = 0;

  ProgramState.BeepEnabled = 1;

  for (const FormatRow& row : FormatTable()) {
    // The code is the index into the fixed-size name and extension arrays, so a row outside their
    // range is passed over.
    if (row.code < 0 || row.code >= kImportCodeCapacity) continue;
    // A row without a name or an extension leaves that field as it was. If two rows share a code,
    // the later one overwrites the texts it supplies.
    if (row.name) kx::CopyToField(ProgramState.ImportFormatNames[row.code], row.name);
    if (row.extension) kx::CopyToField(ProgramState.ImportFormatExtensions[row.code], row.extension);
  }
}

void SetProductIdentity() {
  std::string* id = ProgramState.ProductIdentity;
  id[kProductName] = "KELVRIX";
  id[kHelpArchiveName] = "kelvrix.htb";
  id[kHelpBookFileName] = "kelvrix.hhp";
  // Both extensions need the dot and upper case, because ClassifyFinderFile compares them with the
  // last four characters of a file name after raising those to upper case.
  id[kDataExtension] = ".KXO";
  id[kListingExtension] = ".KXD";
  id[kVersionText] = "KELVRIX 1.0";
  id[kGenericName] = "kelvrix";
  id[kDateText] = "December 2026";
  kx::CopyToField(ProgramState.CreatorCode, "KLVX");
}

void SetWindowAndOutputDefaults() {
  GraphicsOutputSettings& out = OutputSettings;
  out.CentimetresPerInch = 2.54;
  kx::CopyToField(out.LengthUnitNames[0], "in.");
  kx::CopyToField(out.LengthUnitNames[1], "cm.");
  out.LengthUnitIndex = 0;
  out.LengthUnitFactor = 1.0;

  ProgramState.DialogBorder = 4;
  // In the order x, y, width, height, flag: a 500 by 400 window at (10, 10). The flag is also set
  // to 0 whenever the start window closes.
  const int32_t start_rect[5] = {10, 10, 500, 400, 0};
  std::memcpy(ProgramState.StartWindowRect, start_rect, sizeof start_rect);
  ProgramState.ImportPanelLabel = "Import a structure file";
  const std::vector<FormatMenuEntry> list = ImportListEntries();
  // Entries past the capacity of the menu arrays are dropped from the end of the list.
  const int count = std::min(static_cast<int>(list.size()), kImportMenuCapacity);
  for (int i = 0; i < count; ++i) {
    // A missing label becomes an empty name instead of being skipped, so that position i still
    // means the same entry in the names and in the codes.
    ProgramState.ImportMenuNames[i] = list[i].label ? list[i].label : "";
    ProgramState.ImportMenuCodes[i] = list[i].code;
  }
  // Readers take this as the number of valid positions, so it is the capped count and not the
  // length of the list.
  ProgramState.ImportMenuCount = count;

  out.RasterGreyColour = PackColour(200, 200, 200);
  out.PictUnitsCode = 2;
  out.RasterFormat = 1;
  out.RasterSizeAcross = 3.0;
  out.RasterSizeDown = 3.0;
  out.OutputUnits = 1;
  out.RasterResolution = 72.0;
  out.PostScriptPageWidth = 8.5;
  out.PostScriptPageHeight = 11.0;
  out.PostScriptMarginAcross = 0.25;
  out.PostScriptMarginDown = 0.5;
  out.PostScriptResolution = 300.0;
  // The identity grey transfer: entry k is the grey written for k/10, so that
  // white stays white (entry 10 is 1.0, not 0).
  for (int k = 0; k <= 10; ++k) out.PostScriptTransfer[k] = k / 10.0;
  // A PICT picture of 4 x 3 inches at 300 dots per inch, so that a first
  // PICT output draws at a real resolution.
  out.PictResolution = 300.0;
  // With the resolution above, this makes 1200 by 900 dots.
  out.PictSizeAcross = 4.0;
  out.PictSizeDown = 3.0;
  out.EpsSizeAcross = 4.0;
  out.EpsSizeDown = 4.0;
  out.EpsOffsetAcross = 0.0;
  out.EpsOffsetDown = 0.0;
}

// Needs TextFontSettings and MainWindowRect to hold their values already, since both are copied
// here. Calling it again discards the structure data as well as the settings.
void SetFactoryDefaults() {
  ModelStateRecord& m = ModelState;
  PowderSettingsRecord& pw = PowderSettings;
  PrecessionSettingsRecord& pr = PrecessionSettings;
  PatternSettingsRecord& pt = PatternSettings;
  GraphicsOutputSettings& o = OutputSettings;

  std::memcpy(m.InstructionKeywords, kFactoryKeywords, sizeof kFactoryKeywords);

  // Comes before the assignments below, so that whatever it resets in the same records still ends
  // with the factory value.
  ClearStructureData();

  // The decimals and the two format strings below must agree; these are the strings
  // RebuildNumberFormats makes for 6.
  m.Decimals = 6;
  kx::CopyToField(m.NumberFormat, "%10.6f");
  kx::CopyToField(m.SpacedNumberFormat, " %10.6f");
  kx::CopyToField(o.PostScriptFontName, "Times-Roman");
  o.PostScriptFontScale = 1.0;
  m.HklColumns[0] = 1;
  m.HklColumns[1] = 2;
  m.HklColumns[2] = 3;
  // The reference matters: with it, sizeof covers the whole rectangle and the copy lands in the
  // record itself. Each child record keeps the main rectangle as it is now and does not follow
  // later changes.
  for (WindowRect& rect : m.ChildWindowRects)
    std::memcpy(rect, ProgramState.MainWindowRect, sizeof rect);
  m.InstructionKeywordCount = kFactoryKeywordCount;
  m.MaxOperatorLines = kMaxOperatorLines;
  m.MaxDataSets = kMaxDataSets;
  m.SymmetryOnVectors = 0;
  m.TransformTolerance = 0.4;
  m.BondOptions.OneAtomChoice = 0;
  m.BondOptions.DistanceLimits[0] = 2.6;
  m.BondOptions.DistanceLimits[1] = 3.6;
  m.BondOptions.DistanceLimits[2] = 2.6;
  m.BondOptions.AtomSet = 0;
  m.ExportOptions.AnisoPreference = 0;
  m.ExportOptions.IsoPreference = 0;
  m.ExportOptions.ConvertMode = 0;
  m.ExportOptions.RemoveMultipleOccupancies = 0;
  m.CurrentSet = 0;
  m.NewCellSymmetry = 0;
  m.FindsymTolerance = 2e-05;
  // Copies the whole record before only the face is changed, so the pattern font keeps the text
  // font's size, weight, colour and second face.
  pt.DiffractionFont = ProgramState.TextFontSettings;
  kx::CopyToField(pt.DiffractionFont.FaceName, "times");
  m.ApplyTo = 2;
  ProgramState.ListFontSize = 9;

  pr.PrecessionAngle = 30.0;
  pr.PrecessionFixedFactor = 1.0;
  pr.PrecessionFilmDistance = 60.0;
  pr.PrecessionRadiation = 5;
  pr.PrecessionFitInWindow = 1;
  pr.PrecessionHorizontalAxis = 0;
  pr.PrecessionOtherAxis = 1;
  pr.PrecessionLevel = 0;
  pw.PowderOutputType = 1;
  pw.PowderRadiation = 4;
  pw.PowderGraphType = 1;
  pw.PowderFwhm = 0.2;
  pw.PowderTwoThetaMax = 60.0;
  pw.PowderTwoThetaMin = 0.0;
  pw.PowderVerticalScale = 1.0;
  pw.PowderWavelengths[0] = 1.5418;
  pw.PowderRadiationMode = 0;
  pw.PowderXrayWavelength = 1.075;
  pw.PowderBetaIntensity = 0.2;
  pr.PrecessionIntensityFactor = 1.0;
  pr.PrecessionShowGrid = 1;
  pw.PowderLineWidth = 0.0;
  pt.DefaultTemperatureFactor = 2.0;
  pw.PowderScaling = 0;
  pw.PowderDegreesPerInch = 8.0;
  pr.PrecessionLorentzPolarization = 1;
  pr.PrecessionShowExtinctions = 0;
  pw.PowderIndexGraph = 1;
}

// The width d+4 leaves room for a sign, two digits before the point and the point itself: with 6
// decimals, -12.345678 fills exactly 10 characters. A longer number is not cut; it only breaks the
// column.
void RebuildNumberFormats() {
  ModelStateRecord& m = ModelState;
  // The corrected value is stored back, so other users of Decimals see the same number the formats
  // were built from.
  if (m.Decimals < 0) m.Decimals = 0;
  if (m.Decimals > kMaxDecimals) m.Decimals = kMaxDecimals;
  // The doubled percent sign writes a literal one, so 15 decimals give "%19.15f".
  std::snprintf(m.NumberFormat, sizeof m.NumberFormat, "%%%d.%df", m.Decimals + 4, m.Decimals);
  std::snprintf(m.SpacedNumberFormat, sizeof m.SpacedNumberFormat, " %%%d.%df", m.Decimals + 4,
                m.Decimals);
}

// The formats are rebuilt here because the persisted Decimals may differ from the factory value
// they were written for.
void FinishDefaultsAfterArchive() {
  RebuildNumberFormats();
  FixFontRecord(PatternSettings.DiffractionFont, 0);
  FixFontRecord(ProgramState.TextFontSettings, 0);
  GraphicsOutputSettings& out = OutputSettings;
  // Exactly zero stands for not set in these three resolutions; any other value is kept. The
  // functions above leave all three alone.
  if (out.OutputResolution == 0.0) out.OutputResolution = 300.0;
  if (out.DrawingResolution == 0.0) out.DrawingResolution = 96.0;
  if (out.PlotterUnitsPerInch == 0.0) out.PlotterUnitsPerInch = 250.0;
}
