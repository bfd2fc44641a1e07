#include "app/settings_archive.h"

#include <sys/xattr.h>
#include <unistd.h>
#include <wx/fileconf.h>
#include <wx/init.h>
#include <wx/memconf.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/base/app_config.h"
#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"
#include "model/pattern_settings.h"
#include "app/base/output_settings.h"

namespace {

using kxtest::KxTest;

// ---------------------------------------------------------------------------
// Every archived setting with its archive line and its place in the line.

enum class Kind {
  kInt,
  kFlag,      // written as 0 or 1
  kZeroFlag,  // always written as 0
  kReal,
  kText,  // a fixed text field (a word or a line)
};

struct Archived {
  int line;
  int index;  // place of the value in its line
  std::string name;
  Kind kind;
  void* at;
  size_t size;         // bytes of a text field
  bool inFile = true;  // false: kept by the configuration only
};

class FieldTable {
 public:
  FieldTable& Line(int line) {
    line_ = line;
    index_ = 0;
    return *this;
  }
  FieldTable& Int(int32_t& v, const std::string& name) { return Add(Kind::kInt, &v, 0, name); }
  FieldTable& Flag(int32_t& v, const std::string& name) { return Add(Kind::kFlag, &v, 0, name); }
  FieldTable& ZeroFlag(int32_t& v, const std::string& name) {
    return Add(Kind::kZeroFlag, &v, 0, name);
  }
  FieldTable& Real(double& v, const std::string& name) { return Add(Kind::kReal, &v, 0, name); }
  template <size_t N>
  FieldTable& Text(char (&field)[N], const std::string& name) {
    return Add(Kind::kText, field, N, name);
  }
  FieldTable& Skip() {  // a value of the line that repeats another
    ++index_;
    return *this;
  }
  FieldTable& ConfigOnly() {
    fields.back().inFile = false;
    return *this;
  }
  FieldTable& Window(int32_t (&rect)[5], const std::string& name, bool zeroFlag) {
    Int(rect[0], name + " x").Int(rect[1], name + " y");
    Int(rect[2], name + " width").Int(rect[3], name + " height");
    return zeroFlag ? ZeroFlag(rect[4], name + " flag") : Flag(rect[4], name + " flag");
  }
  std::vector<Archived> fields;

 private:
  FieldTable& Add(Kind kind, void* at, size_t size, const std::string& name) {
    fields.push_back({line_, index_++, name, kind, at, size});
    return *this;
  }
  int line_ = 0;
  int index_ = 0;
};

std::vector<Archived> ArchivedFields() {
  ProgramStateRecord& p = ProgramState;
  ModelStateRecord& m = ModelState;
  PowderSettingsRecord& pw = PowderSettings;
  PrecessionSettingsRecord& pr = PrecessionSettings;
  PatternSettingsRecord& pt = PatternSettings;
  GraphicsOutputSettings& o = OutputSettings;
  FontRecord& tf = p.TextFontSettings;
  FieldTable t;
  t.Line(1).Text(p.DataFolder, "DataFolder");
  t.Line(2);
  for (int code = 0; code < 20; ++code)
    t.Text(p.ImportFormatExtensions[code], "extension " + std::to_string(code));
  t.Line(5)
      .Int(m.ExportOptions.AnisoPreference, "AnisoPreference")
      .Int(m.ExportOptions.IsoPreference, "IsoPreference")
      .Int(m.ExportOptions.ConvertMode, "ConvertMode")
      .Int(m.ExportOptions.RemoveMultipleOccupancies, "RemoveMultipleOccupancies")
      .Int(m.BondOptions.AtomSet, "AtomSet")
      .Int(p.DataSets.AtomTypeSource, "AtomTypeSource")
      .Int(m.BondOptions.OneAtomChoice, "OneAtomChoice")
      .Int(p.DataSets.SymmetrySource, "SymmetrySource");
  t.Line(6)
      .Real(m.BondOptions.DistanceLimits[0], "DistanceLimits 0")
      .Real(m.BondOptions.DistanceLimits[1], "DistanceLimits 1")
      .Real(m.BondOptions.DistanceLimits[2], "DistanceLimits 2")
      .Real(m.TransformTolerance, "TransformTolerance")
      .Real(m.BondReserved, "BondReserved");
  t.Line(7).Text(tf.FaceName, "text FaceName");
  t.Line(8)
      .Int(tf.Size, "text Size")
      .Int(tf.ExtraWords0, "text ExtraWords0")
      .Int(tf.Weight, "text Weight")
      .Int(tf.Italic, "text Italic")
      .Int(tf.ExtraWords1, "text ExtraWords1")
      .Int(tf.ExtraWords2, "text ExtraWords2");
  t.Line(9)
      .Int(o.PrintArea, "PrintArea")
      .Int(o.OutputUnits, "OutputUnits")
      .Int(o.ShowPrintDialog, "ShowPrintDialog")
      .Int(o.PrintInColour, "PrintInColour")
      .Int(pw.PowderScaling, "PowderScaling");
  t.Line(10)
      .Real(o.FrameSizeAcross, "FrameSizeAcross")
      .Real(o.FrameSizeDown, "FrameSizeDown")
      .Real(o.FrameOffsetDown, "FrameOffsetDown")
      .Skip()
      .Real(pw.PowderDegreesPerInch, "PowderDegreesPerInch");
  t.Line(11).Window(p.MainWindowRect, "MainWindowRect", true);
  t.Line(12).Window(p.StartWindowRect, "StartWindowRect", true);
  for (int r = 0; r < 9; ++r)
    t.Line(13 + r).Window(m.ChildWindowRects[r], "ChildWindowRects " + std::to_string(r), false);
  t.Line(22).Text(o.LengthUnitLabel, "LengthUnitLabel");
  t.Line(23).Text(o.PostScriptFontName, "PostScriptFontName");
  t.Line(24).Text(pt.DiffractionFont.FaceName, "diffraction FaceName");
  t.Line(25)
      .Int(o.OutputPortrait, "OutputPortrait")
      .Int(o.PictImageType, "PictImageType")
      .Int(o.MaximumMemoryKB, "MaximumMemoryKB")
      .Int(o.RasterBitsPerPixel, "RasterBitsPerPixel")
      .Int(o.PictureKind, "PictureKind")
      .Int(o.LastOutputDevice, "LastOutputDevice")
      .Int(o.DirectPostScriptPrint, "DirectPostScriptPrint")
      .Int(o.BitmapPrint, "BitmapPrint")
      .Int(o.RasterCompress, "RasterCompress")
      .Int(o.RasterFormat, "RasterFormat");
  t.Line(26)
      .Int(o.PictColourDepth, "PictColourDepth")
      .Int(o.EpsBlackAndWhite, "EpsBlackAndWhite")
      .Int(o.EpsPortrait, "EpsPortrait")
      .Int(o.EpsDestination, "EpsDestination")
      .Int(o.EpsPreviewColour, "EpsPreviewColour")
      .Int(o.EpsScreenPreview, "EpsScreenPreview")
      .Int(o.EpsArea, "EpsArea")
      .Int(pr.PrecessionFitInWindow, "PrecessionFitInWindow")
      .Int(pt.DiffractionFont.Size, "diffraction Size");
  t.Line(27)
      .Real(o.RasterSizeAcross, "RasterSizeAcross")
      .Real(o.RasterSizeDown, "RasterSizeDown")
      .Real(o.RasterResolution, "RasterResolution")
      .Real(o.PictResolution, "PictResolution")
      .Real(o.PostScriptResolution, "PostScriptResolution")
      .Real(o.PostScriptPageWidth, "PostScriptPageWidth")
      .Real(o.PostScriptPageHeight, "PostScriptPageHeight")
      .Real(o.PostScriptMarginAcross, "PostScriptMarginAcross");
  t.Line(28)
      .Real(o.PostScriptMarginDown, "PostScriptMarginDown")
      .Real(o.EpsSizeAcross, "EpsSizeAcross")
      .Real(o.EpsSizeDown, "EpsSizeDown")
      .Real(o.EpsOffsetAcross, "EpsOffsetAcross")
      .Real(o.EpsOffsetDown, "EpsOffsetDown")
      .Real(o.PictSizeAcross, "PictSizeAcross")
      .Real(o.PictSizeDown, "PictSizeDown");
  t.Line(30)
      .Int(p.PaperId, "PaperId")
      .Real(p.PrintMargins[0], "PrintMargins right")
      .Real(p.PrintMargins[1], "PrintMargins left")
      .Real(p.PrintMargins[2], "PrintMargins top")
      .Real(p.PrintMargins[3], "PrintMargins bottom");
  t.Line(31).Window(p.TextWindowRect, "TextWindowRect", false);
  t.Line(32).Int(p.ImportMenuPosition, "ImportMenuPosition");
  t.Line(33)
      .Text(p.ImportFormatExtensions[20], "extension 20")
      .Text(p.ImportFormatExtensions[21], "extension 21");
  t.Line(34)
      .Int(m.HklColumns[0], "HklColumns h")
      .ConfigOnly()
      .Int(m.HklColumns[1], "HklColumns k")
      .ConfigOnly()
      .Int(m.HklColumns[2], "HklColumns l")
      .ConfigOnly()
      .Int(m.Decimals, "Decimals")
      .ConfigOnly();
  return t.fields;
}

std::string Current(const Archived& f) {
  char text[64];
  switch (f.kind) {
    case Kind::kInt:
    case Kind::kFlag:
    case Kind::kZeroFlag:
      return std::to_string(*static_cast<int32_t*>(f.at));
    case Kind::kReal:
      std::snprintf(text, sizeof text, "%.17g", *static_cast<double*>(f.at));
      return text;
    case Kind::kText:
      return std::string(static_cast<char*>(f.at), strnlen(static_cast<char*>(f.at), f.size));
  }
  return {};
}

// A value of its own for the i-th field, none of them a factory value.
void SetDistinct(const Archived& f, int i) {
  switch (f.kind) {
    case Kind::kInt:
      *static_cast<int32_t*>(f.at) = 200 + i;
      break;
    case Kind::kFlag:
      *static_cast<int32_t*>(f.at) = 5;
      break;
    case Kind::kZeroFlag:
      *static_cast<int32_t*>(f.at) = 7;
      break;
    case Kind::kReal:
      *static_cast<double*>(f.at) = 100.0 + 0.25 * (i + 1);
      break;
    case Kind::kText:
      if (f.size <= 5)
        std::snprintf(static_cast<char*>(f.at), f.size, "w%03d", i);
      else
        std::snprintf(static_cast<char*>(f.at), f.size, "Setting %d of line %d", i, f.line);
      break;
  }
}

// What the i-th field holds after a write and a read.
std::string DistinctAfterRoundTrip(const Archived& f, int i) {
  if (f.kind == Kind::kFlag) return "1";
  if (f.kind == Kind::kZeroFlag) return "0";
  // Compute the distinct value on a scratch copy of the field.
  std::vector<char> scratch(f.kind == Kind::kText ? f.size : 8, 0);
  Archived copy = f;
  copy.at = scratch.data();
  SetDistinct(copy, i);
  return Current(copy);
}

const std::vector<std::string> kFactoryKeywords = {
    "ZERR", "SFAC", "DISP", "UNIT", "L.S.", "ACTA", "OMIT", "ANIS", "WGHT", "DFIX", "EXTI", "CONF",
    "FMAP", "PLAN", "HFIX", "EQIV", "RTAB", "MPLA", "FVAR", "LAUE", "REM",  "MORE", "TIME", "EADP",
    "RESI", "MOVE", "AFIX", "LIST", "SIZE", "TEMP", "WPDB", "BOND", "SPEC", "DELU", "CHIV", "SAME",
    "SAMU", "BIND", "FREE", "PART", "SUMP", "SWAT", "BASF", "FRAG", "FEND", "GRID", "MOLE", "TWIN",
    "MERG", "SHEL", "CGLS", "DAMP", "SLIM", "FLAT", "BLOC", "SIMU", "ISOR", "SADI", "CONN", "BUMP",
    "DEFS", "FACE", "EMPI", "HOPE", "DMAT", "SKIP", "$H.",
};

const std::vector<std::string> kFactoryKeywordLines = {
    " ZERR SFAC DISP UNIT L.S. ACTA OMIT ANIS WGHT DFIX",
    " EXTI CONF FMAP PLAN HFIX EQIV RTAB MPLA FVAR LAUE",
    " REM MORE TIME EADP RESI MOVE AFIX LIST SIZE TEMP",
    " WPDB BOND SPEC DELU CHIV SAME SAMU BIND FREE PART",
    " SUMP SWAT BASF FRAG FEND GRID MOLE TWIN MERG SHEL",
    " CGLS DAMP SLIM FLAT BLOC SIMU ISOR SADI CONN BUMP",
    " DEFS FACE EMPI HOPE DMAT SKIP $H.",
};

void SetKeywords(const std::vector<std::string>& list) {
  ModelState.InstructionKeywordCount = static_cast<int32_t>(list.size());
  for (size_t k = 0; k < list.size(); ++k)
    std::snprintf(ModelState.InstructionKeywords[k], 5, "%s", list[k].c_str());
}

std::vector<std::string> Keywords() {
  std::vector<std::string> list;
  for (int k = 0; k < ModelState.InstructionKeywordCount && k < 100; ++k)
    list.emplace_back(ModelState.InstructionKeywords[k],
                      strnlen(ModelState.InstructionKeywords[k], 5));
  return list;
}

// Keywords of their own for the distinct archive: two full groups and three.
std::vector<std::string> DistinctKeywords() {
  std::vector<std::string> list;
  for (int k = 0; k < 23; ++k) {
    char word[8];
    std::snprintf(word, sizeof word, "K%03d", k);
    list.push_back(word);
  }
  return list;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  size_t start = line.find_first_not_of(' ');
  while (start != std::string::npos) {
    size_t end = line.find(' ', start);
    tokens.push_back(line.substr(start, end - start));
    start = end == std::string::npos ? end : line.find_first_not_of(' ', end);
  }
  return tokens;
}

std::string JoinTokens(const std::vector<std::string>& tokens, size_t from, size_t to) {
  std::string text;
  for (size_t i = from; i < to && i < tokens.size(); ++i) text += (i > from ? " " : "") + tokens[i];
  return text;
}

std::string JoinLines(const std::vector<std::string>& lines, const std::string& end = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

class ArchiveTest : public KxTest {
 protected:
  // The library's base services (standard paths of the file configuration).
  static void SetUpTestSuite() { library = new wxInitializer; }
  static void TearDownTestSuite() {
    delete library;
    library = nullptr;
  }
  static inline wxInitializer* library = nullptr;

  void SetUp() override {
    KxTest::SetUp();
    config = new wxMemoryConfig;
    Restart();
  }
  void TearDown() override {
    AppConfig = config;  // the reset deletes it
    config = nullptr;
    KxTest::TearDown();
  }

  // A new run up to the point where start-up reads the archive; the
  // configuration stays.
  void Restart() {
    AppConfig = nullptr;
    kxtest::ResetAllGlobals();
    AppConfig = config;
    std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s",
                  dir.path().c_str());
    ProgramState.PaperId = 1;
    InitImportFormats();
    SetProductIdentity();
    SetWindowAndOutputDefaults();
    SetFactoryDefaults();
  }

  // The value of every archived field now.
  std::vector<std::string> Snapshot() const {
    std::vector<std::string> values;
    for (const Archived& f : fields) values.push_back(Current(f));
    return values;
  }

  void FillDistinct() {
    for (size_t i = 0; i < fields.size(); ++i) SetDistinct(fields[i], static_cast<int>(i));
    SetKeywords(DistinctKeywords());
  }

  // Checks every field: `fresh(f)` says whether it holds the value written by
  // FillDistinct; otherwise it must hold `before`.
  void ExpectFields(const std::function<bool(const Archived&)>& fresh,
                    const std::vector<std::string>& before) const {
    for (size_t i = 0; i < fields.size(); ++i) {
      const Archived& f = fields[i];
      const std::string expected =
          fresh(f) ? DistinctAfterRoundTrip(f, static_cast<int>(i)) : before[i];
      EXPECT_EQ(Current(f), expected) << f.name << " (line " << f.line << ")";
    }
  }

  std::string ArchiveFile() const { return dir.File("RAVEZO"); }
  std::string FileText() const { return kxtest::ReadWholeFile(ArchiveFile()); }

  std::string Key(const std::string& key) const {
    bool expanding = config->IsExpandingEnvVars();
    config->SetExpandEnvVars(false);
    wxString value;
    bool found = config->Read(key, &value);
    config->SetExpandEnvVars(expanding);
    return found ? std::string(value.utf8_str()) : "<missing>";
  }

  kxtest::TempDir dir;
  wxMemoryConfig* config = nullptr;
  const std::vector<Archived> fields = ArchivedFields();
};

// Index of archive line n among the file's physical lines, with g keyword lines.
size_t PhysicalLine(int n, size_t g) {
  if (n <= 3) return static_cast<size_t>(n - 1);
  return static_cast<size_t>(n) - 2 + g;  // line 05 follows the keyword lines
}
constexpr size_t kDistinctKeywordLines = 3;

const char kOpenFailed[] = "Failed to open RAVEZO file";

// ---------------------------------------------------------------------------

struct Store {
  const char* name;
  bool file;
  std::function<void(ArchiveTest&)> write;
  std::function<void(ArchiveTest&)> read;
};

const std::vector<Store>& Stores() {
  static const std::vector<Store> stores = {
      {"RAVEZO file", true, [](ArchiveTest&) { WriteArchiveFile(); },
       [](ArchiveTest&) { ReadArchiveFile(); }},
      {"configuration", false, [](ArchiveTest&) { EXPECT_TRUE(WriteArchiveConfig()); },
       [](ArchiveTest&) { EXPECT_TRUE(ReadArchiveConfig()); }},
  };
  return stores;
}

TEST_F(ArchiveTest, EveryArchivedSettingSurvivesBothStores) {
  for (const Store& store : Stores()) {
    SCOPED_TRACE(store.name);
    Restart();
    const std::vector<std::string> defaults = Snapshot();
    FillDistinct();
    OutputSettings.FrameOffsetAcross = 9.5;  // on no line
    store.write(*this);
    EXPECT_EQ(ProgramState.MainWindowRect[4], 0);
    EXPECT_EQ(ProgramState.StartWindowRect[4], 0);

    Restart();
    store.read(*this);
    ExpectFields([&](const Archived& f) { return !store.file || f.inFile; }, defaults);
    EXPECT_EQ(Keywords(), DistinctKeywords());
    EXPECT_EQ(OutputSettings.FrameOffsetAcross, 0.0);
    EXPECT_EQ(ProgramState.DialogPath, std::string(ProgramState.DataFolder));
  }
}

// The configuration kept in a real file: values that begin or end with a
// blank come back as they were written.
TEST_F(ArchiveTest, ConfigurationFileKeepsTheArchive) {
  const std::string path = dir.File("kelvrix.ini");
  auto* stored =
      new wxFileConfig("KELVRIX", wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
  AppConfig = stored;
  FillDistinct();
  EXPECT_TRUE(WriteArchiveConfig());
  AppConfig = config;
  delete stored;

  Restart();
  const std::vector<std::string> defaults = Snapshot();
  auto* reopened =
      new wxFileConfig("KELVRIX", wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
  AppConfig = reopened;
  EXPECT_TRUE(ReadArchiveConfig());
  ExpectFields([](const Archived&) { return true; }, defaults);
  EXPECT_EQ(Keywords(), DistinctKeywords());
  AppConfig = config;
  delete reopened;
}

// Texts are kept byte for byte: UTF-8, other 8-bit bytes, quotes and
// backslashes, through a configuration file and through the RAVEZO file.
TEST_F(ArchiveTest, TextsKeepEveryByte) {
  const std::string folder = "/home/j\xc3\xbcrgen/\"quoted\" back\\slash/d\xe9j\xe0 ";
  const std::string path = dir.File("kelvrix.ini");
  auto* stored =
      new wxFileConfig("KELVRIX", wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
  AppConfig = stored;
  std::snprintf(ProgramState.DataFolder, sizeof ProgramState.DataFolder, "%s", folder.c_str());
  EXPECT_TRUE(WriteArchiveConfig());
  WriteArchiveFile();
  AppConfig = config;
  delete stored;

  Restart();
  auto* reopened =
      new wxFileConfig("KELVRIX", wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
  AppConfig = reopened;
  EXPECT_TRUE(ReadArchiveConfig());
  EXPECT_EQ(std::string(ProgramState.DataFolder), folder);
  AppConfig = config;
  delete reopened;

  Restart();
  ReadArchiveFile();
  EXPECT_EQ(std::string(ProgramState.DataFolder), folder.substr(0, folder.size() - 1))
      << "the file's line 01 loses its trailing blank";
}

// The exact text of both stores for the factory settings with a few windows
// and margins of their own.
TEST_F(ArchiveTest, BothStoresHoldTheLinesAsWritten) {
  const int32_t main[5] = {15, 25, 700, 500, 3};
  std::memcpy(ProgramState.MainWindowRect, main, sizeof main);
  const int32_t third[5] = {30, 40, 600, 450, 5};
  std::memcpy(ModelState.ChildWindowRects[2], third, sizeof third);
  const double margins[4] = {0.5, 0.25, 1.0, 0.75};
  std::memcpy(ProgramState.PrintMargins, margins, sizeof margins);

  WriteArchiveFile();
  EXPECT_TRUE(WriteArchiveConfig());

  std::vector<std::string> file = {
      "",
      " .inp .fdt .ins .cif .dbw .lhp .ret .cry .ret .ort .xtl .xyz .exp .amc .pcr .pdb .str "
      ".mot .dmk .fnd",
      " 67"};
  file.insert(file.end(), kFactoryKeywordLines.begin(), kFactoryKeywordLines.end());
  const std::vector<std::string> rest = {
      "0 0 0 0 0 0 0 0 ",
      "2.600000 3.600000 2.600000 0.400000 0.000000 ",
      "Monaco",
      "-10 0 40 0 0 0 ",
      "0 1 0 0 0",
      "0.000000 0.000000 0.000000 0.000000 8.000000",
      "15 25 700 500 0",
      "10 10 500 400 0",
      "0 0 0 0 0",
      "0 0 0 0 0",
      "30 40 600 450 1",
      "0 0 0 0 0",
      "0 0 0 0 0",
      "0 0 0 0 0",
      "0 0 0 0 0",
      "0 0 0 0 0",
      "0 0 0 0 0",
      "",
      "Times-Roman",
      "times",
      "0 0 0 0 0 0 0 0 0 1",
      "0 0 0 0 0 0 0 1 -10",
      "3.000000 3.000000 72.000000 300.000000 300.000000 8.500000 11.000000 0.250000",
      "0.500000 4.000000 4.000000 0.000000 0.000000 4.000000 3.000000",
      "",
      " 1 0.500000 0.250000 1.000000 0.750000",
      "0 0 0 0 0",
      "0",
      " .inp .stw",
  };
  file.insert(file.end(), rest.begin(), rest.end());
  EXPECT_EQ(FileText(), JoinLines(file));
  char type[8] = {};
  char creator[8] = {};
  if (getxattr(ArchiveFile().c_str(), "user.kelvrix.type", type, 4) >= 0 ||
      errno != ENOTSUP) {  // a file system that keeps the codes
    EXPECT_STREQ(type, "TEXT");
    getxattr(ArchiveFile().c_str(), "user.kelvrix.creator", creator, 4);
    EXPECT_STREQ(creator, "ttxt");
  }

  std::map<std::string, std::string> keys = {
      {"beginningscrptr", "present"},
      {"line01", ""},
      {"line02", file[1]},
      {"line03", " 67"},
      {"line04", kFactoryKeywordLines[6]},
      {"line05", "0 0 0 0 0 0 0 0 "},
      {"line06", "2.6 3.6 2.6 0.4 0 "},
      {"line07", "Monaco"},
      {"line08", "-10 0 40 0 0 0 "},
      {"line09", "0 1 0 0 0"},
      {"line10", "0 0 0 0 8"},
      {"line11", "15 25 700 500 0"},
      {"line12", "10 10 500 400 0"},
      {"line15", "30 40 600 450 1"},
      {"line22", ""},
      {"line23", "Times-Roman"},
      {"line24", "times"},
      {"line25", "0 0 0 0 0 0 0 0 0 1"},
      {"line26", "0 0 0 0 0 0 0 1 -10"},
      {"line27", "3 3 72 300 300 8.5 11 0.25"},
      {"line28", "0.5 4 4 0 0 4 3"},
      {"line29", ""},
      {"line30", " 1 0.500000 0.250000 1.000000 0.750000"},
      {"line31", "0 0 0 0 0"},
      {"line32", "0"},
      {"line33", " .inp .stw"},
      {"line34", "1 2 3 6"},
  };
  for (int r : {13, 14, 16, 17, 18, 19, 20, 21}) keys["line" + std::to_string(r)] = "0 0 0 0 0";
  for (int c = 1; c <= 7; ++c) keys["line04_" + std::to_string(c)] = kFactoryKeywordLines[c - 1];
  for (const auto& [key, value] : keys) EXPECT_EQ(Key("ravezo/" + key), value) << key;
  config->SetPath("/ravezo");
  EXPECT_EQ(config->GetNumberOfEntries(), keys.size());
  config->SetPath("/");

  // The empty data folder and unit label read back empty from both stores.
  for (const Store& store : Stores()) {
    SCOPED_TRACE(store.name);
    Restart();
    std::snprintf(ProgramState.DataFolder, sizeof ProgramState.DataFolder, "/elsewhere");
    store.read(*this);
    EXPECT_STREQ(ProgramState.DataFolder, "");
    EXPECT_EQ(ProgramState.DialogPath, "");
    EXPECT_EQ(Keywords(), kFactoryKeywords);
    EXPECT_EQ(ModelState.ChildWindowRects[2][0], 30);
    EXPECT_EQ(ModelState.ChildWindowRects[2][4], 1);
  }
}

struct KeywordCase {
  const char* name;
  std::vector<std::string> list;
  std::vector<std::string> kept;
  std::vector<std::string> groups;  // file lines and chunk keys alike
  std::string lastUnfinished;       // the "ravezo/line04" value
};

TEST_F(ArchiveTest, KeywordListInLinesOfTenAndChunkKeys) {
  const std::vector<std::string> first20(kFactoryKeywords.begin(), kFactoryKeywords.begin() + 20);
  const std::vector<KeywordCase> cases = {
      {"factory list", kFactoryKeywords, kFactoryKeywords, kFactoryKeywordLines,
       kFactoryKeywordLines[6]},
      {"twenty keywords", first20, first20, {kFactoryKeywordLines[0], kFactoryKeywordLines[1]}, ""},
      {"no keyword", {}, {}, {}, ""},
      {"keywords without letter or digit",
       {"ZERR", "$$", "##", "SFAC"},
       {"ZERR", "SFAC"},
       {" ZERR SFAC"},
       " ZERR SFAC"},
      {"an empty keyword", {"", "L.S.", "..", "$H."}, {"L.S.", "$H."}, {" L.S. $H."}, " L.S. $H."},
  };
  for (const KeywordCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    config->DeleteAll();
    SetKeywords(c.list);
    WriteArchiveFile();
    EXPECT_TRUE(WriteArchiveConfig());
    EXPECT_EQ(Keywords(), c.kept);

    const std::vector<std::string> lines = SplitLines(FileText());
    ASSERT_GT(lines.size(), 3 + c.groups.size());
    EXPECT_EQ(lines[2], " " + std::to_string(c.kept.size()));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.begin() + 3 + c.groups.size()),
              c.groups);
    EXPECT_EQ(lines[3 + c.groups.size()], "0 0 0 0 0 0 0 0 ");  // line 05
    EXPECT_EQ(Key("ravezo/line03"), " " + std::to_string(c.kept.size()));
    for (size_t g = 0; g < c.groups.size(); ++g)
      EXPECT_EQ(Key("ravezo/line04_" + std::to_string(g + 1)), c.groups[g]);
    EXPECT_EQ(Key("ravezo/line04_" + std::to_string(c.groups.size() + 1)), "<missing>");
    EXPECT_EQ(Key("ravezo/line04"), c.lastUnfinished);

    for (const Store& store : Stores()) {
      SCOPED_TRACE(store.name);
      Restart();
      SetKeywords({"OLD1", "OLD2"});
      store.read(*this);
      EXPECT_EQ(Keywords(), c.kept);
    }
  }
}

TEST_F(ArchiveTest, KeywordDollarHStaysLiteralWithVariableHSet) {
  ASSERT_EQ(setenv("H", "/home/expanded", 1), 0);
  for (bool expanding : {true, false}) {
    SCOPED_TRACE(expanding ? "configuration expands variables" : "expansion off");
    Restart();
    config->DeleteAll();
    config->SetExpandEnvVars(expanding);
    EXPECT_TRUE(WriteArchiveConfig());
    if (expanding) {  // a plain read would have taken the variable
      wxString plain;
      config->Read("ravezo/line04_7", &plain);
      EXPECT_NE(plain.Find("/home/expanded"), wxNOT_FOUND);
    }

    Restart();
    std::snprintf(ModelState.InstructionKeywords[66], 5, "XXXX");
    EXPECT_TRUE(ReadArchiveConfig());
    EXPECT_STREQ(ModelState.InstructionKeywords[66], "$H.");
    EXPECT_EQ(Keywords(), kFactoryKeywords);
    EXPECT_EQ(config->IsExpandingEnvVars(), expanding);
  }
  unsetenv("H");
}

// ---------------------------------------------------------------------------
// Damaged RAVEZO files.

struct CutCase {
  const char* name;
  std::function<std::string(const std::vector<std::string>&)> make;  // from the written lines
  int failedLine;
  // The fields read: lines before `line`, and the first `index` values of it.
  int line;
  int index;
};

std::string Through(const std::vector<std::string>& lines, int archiveLine) {
  const size_t end = PhysicalLine(archiveLine, kDistinctKeywordLines) + 1;
  return JoinLines(std::vector<std::string>(lines.begin(), lines.begin() + end));
}

TEST_F(ArchiveTest, DamagedFileStopsWithOneMessageAndKeepsWhatWasNotRead) {
  const size_t line10 = PhysicalLine(10, kDistinctKeywordLines);
  const size_t line05 = PhysicalLine(5, kDistinctKeywordLines);
  const std::vector<CutCase> cases = {
      {"cut after line 10", [](const auto& l) { return Through(l, 10); }, 11, 11, 0},
      {"cut after line 10 without its line end",
       [](const auto& l) {
         std::string text = Through(l, 10);
         return text.substr(0, text.size() - 1);
       },
       11, 11, 0},
      {"cut inside line 10 after two values",
       [&](const auto& l) { return Through(l, 9) + JoinTokens(Tokens(l[line10]), 0, 2); }, 10, 10,
       2},
      {"cut after line 09", [](const auto& l) { return Through(l, 9); }, 10, 10, 0},
      {"letters among the values of line 05",
       [&](const auto& l) {
         std::vector<std::string> bad = l;
         std::vector<std::string> values = Tokens(bad[line05]);
         values[2] = "x";
         bad[line05] = JoinTokens(values, 0, values.size());
         return JoinLines(bad);
       },
       5, 5, 2},
      {"cut inside the keyword lines",
       [](const auto& l) {
         return JoinLines({l[0], l[1], l[2], l[3]});
       },
       4, 4, 0},
      {"an empty file", [](const auto&) { return std::string(); }, 1, 1, 0},
      {"no line 33", [](const auto& l) { return Through(l, 32); }, 33, 33, 0},
      {"not a number among the reals of line 06",
       [](const auto& l) {
         std::vector<std::string> bad = l;
         std::vector<std::string> values = Tokens(bad[PhysicalLine(6, kDistinctKeywordLines)]);
         values[1] = "nan";
         bad[PhysicalLine(6, kDistinctKeywordLines)] = JoinTokens(values, 0, values.size());
         return JoinLines(bad);
       },
       6, 6, 1},
      {"a number too large for a real on line 27",
       [](const auto& l) {
         std::vector<std::string> bad = l;
         bad[PhysicalLine(27, kDistinctKeywordLines)] = "1e999 1 1 1 1 1 1 1";
         return JoinLines(bad);
       },
       27, 27, 0},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    FillDistinct();
    WriteArchiveFile();
    const std::vector<std::string> lines = SplitLines(FileText());
    dir.Write("RAVEZO", c.make(lines));

    Restart();
    const std::vector<std::string> before = Snapshot();
    char message[64];
    std::snprintf(message, sizeof message, "Error reading RAVEZO file, line: %02d ", c.failedLine);
    seam.ExpectMessage(message, "Message");
    ReadArchiveFile();
    seam.VerifyDone();
    ExpectFields(
        [&](const Archived& f) {
          return f.inFile && (f.line < c.line || (f.line == c.line && f.index < c.index));
        },
        before);
    if (c.line > 4) {
      EXPECT_EQ(Keywords(), DistinctKeywords());
    }
    if (c.line <= 3) {
      EXPECT_EQ(Keywords(), kFactoryKeywords);
    }
  }
}

// Hostile contents: nothing overruns or hangs, and the reading stops with its
// message.
TEST_F(ArchiveTest, HostileFileGivesTheReadingMessage) {
  struct Hostile {
    const char* name;
    std::string text;
    std::string message;
  };
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 37) % 256));
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += " .e" + std::to_string(i);
  const std::vector<Hostile> cases = {
      {"bytes of every value", binary, "Error reading RAVEZO file, line: 03 "},
      {"one line of a megabyte", std::string(1 << 20, 'x'), "Error reading RAVEZO file, line: 02 "},
      {"a keyword count of two thousand million", "\n" + twenty + "\n 2147483647\n A B C\n",
       "Error reading RAVEZO file, line: 04 "},
      {"a sign without digits", "\n" + twenty + "\n +\n", "Error reading RAVEZO file, line: 03 "},
      {"a point without digits", "\n" + twenty + "\n 1\n A\n . 0 0 0 0 0 0 0\n",
       "Error reading RAVEZO file, line: 05 "},
      // An extension that is only NUL bytes would be kept empty and written as
      // no word at all, shifting every value after it on the next start.
      {"an extension of NUL bytes", "\n .inp " + std::string(3, '\0') + twenty + "\n",
       "Error reading RAVEZO file, line: 02 "},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    dir.Write("RAVEZO", c.text);
    seam.ExpectMessage(c.message, "Message");
    ReadArchiveFile();
    seam.VerifyDone();
    EXPECT_LT(strnlen(ProgramState.DataFolder, sizeof ProgramState.DataFolder), 81u);
  }
}

// Files that read as the file written: the values of a line spread over two,
// any text on line 29, other line ends, extra blanks.
TEST_F(ArchiveTest, FileVariantsReadTheSame) {
  const size_t line05 = PhysicalLine(5, kDistinctKeywordLines);
  const size_t line29 = PhysicalLine(29, kDistinctKeywordLines);
  const size_t line30 = PhysicalLine(30, kDistinctKeywordLines);
  struct Variant {
    const char* name;
    std::function<std::string(std::vector<std::string>)> make;
  };
  const std::vector<Variant> variants = {
      {"line 05 over two lines",
       [&](std::vector<std::string> l) {
         const std::vector<std::string> values = Tokens(l[line05]);
         l[line05] = JoinTokens(values, 0, 3) + "\n   " + JoinTokens(values, 3, values.size());
         return JoinLines(l);
       }},
      {"lines 21 and 28 end in a value too many",
       [&](std::vector<std::string> l) {
         l[PhysicalLine(21, kDistinctKeywordLines)] += " 999";
         l[PhysicalLine(28, kDistinctKeywordLines)] += " 999";
         return JoinLines(l);
       }},
      {"line 29 holds text",
       [&](std::vector<std::string> l) {
         l[line29] = "anything 1 2 3";
         return JoinLines(l);
       }},
      {"CR LF line ends", [](std::vector<std::string> l) { return JoinLines(l, "\r\n"); }},
      {"CR line ends", [](std::vector<std::string> l) { return JoinLines(l, "\r"); }},
      {"LF CR line ends", [](std::vector<std::string> l) { return JoinLines(l, "\n\r"); }},
      {"blanks and tabs between values",
       [&](std::vector<std::string> l) {
         l[line30] = "\t  " + l[line30] + "   \t";
         return JoinLines(l);
       }},
  };
  FillDistinct();
  WriteArchiveFile();
  const std::vector<std::string> written = SplitLines(FileText());
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    dir.Write("RAVEZO", v.make(written));
    Restart();
    const std::vector<std::string> defaults = Snapshot();
    ReadArchiveFile();
    ExpectFields([](const Archived& f) { return f.inFile; }, defaults);
    EXPECT_EQ(Keywords(), DistinctKeywords());
  }
}

// A text longer than its field is cut and the rest of its line passed over:
// the lines after it are read as written.
TEST_F(ArchiveTest, LongTextLineIsCutWithoutShiftingTheRest) {
  std::string longText;
  for (int i = 0; i < 30; ++i) longText += "abcdefghi/";
  struct LongCase {
    int line;
    bool file;
    std::string text;
    std::string kept;
  };
  const std::vector<LongCase> cases = {
      {1, true, "   " + longText, longText.substr(0, 77)},  // 80 characters, blanks removed
      {1, false, longText, longText.substr(0, 255)},
      {7, true, longText, longText.substr(0, 63)},
      {7, false, longText, longText.substr(0, 63)},
      {22, true, longText, longText.substr(0, 4)},
      {22, false, longText, longText.substr(0, 4)},
      {23, true, longText, longText.substr(0, 63)},
      {24, true, longText, longText.substr(0, 63)},
      {24, false, longText, longText.substr(0, 63)},
  };
  for (const LongCase& c : cases) {
    SCOPED_TRACE((c.file ? "file line " : "configuration line ") + std::to_string(c.line));
    Restart();
    config->DeleteAll();
    FillDistinct();
    if (c.file) {
      WriteArchiveFile();
      std::vector<std::string> lines = SplitLines(FileText());
      lines[PhysicalLine(c.line, kDistinctKeywordLines)] = c.text;
      dir.Write("RAVEZO", JoinLines(lines));
    } else {
      EXPECT_TRUE(WriteArchiveConfig());
      char key[32];
      std::snprintf(key, sizeof key, "ravezo/line%02d", c.line);
      config->Write(key, wxString(c.text));
    }
    Restart();
    const std::vector<std::string> defaults = Snapshot();
    if (c.file)
      ReadArchiveFile();
    else
      EXPECT_TRUE(ReadArchiveConfig());
    for (size_t i = 0; i < fields.size(); ++i) {
      const Archived& f = fields[i];
      if (f.line == c.line) {
        EXPECT_EQ(Current(f), c.kept);
      } else if (f.inFile || !c.file) {
        EXPECT_EQ(Current(f), DistinctAfterRoundTrip(f, static_cast<int>(i))) << f.name;
      }
    }
    EXPECT_EQ(Keywords(), DistinctKeywords());
  }
}

// More than 100 keywords keep 100 and every word is consumed; a word longer
// than its field is cut and does not shift the next.
TEST_F(ArchiveTest, OverlongKeywordListAndWordsAreCut) {
  std::vector<std::string> words;
  for (int k = 0; k < 105; ++k) words.push_back("W" + std::to_string(k));
  words[3] = "ABCDEFGH";
  std::vector<std::string> expected(words.begin(), words.begin() + 100);
  expected[3] = "ABCD";

  // The file: line 03 says 105 and the keyword lines hold them.
  FillDistinct();
  WriteArchiveFile();
  std::vector<std::string> lines = SplitLines(FileText());
  lines[1] =
      " .e00 .e01 .longextension .e03 .e04 .e05 .e06 .e07 .e08 .e09 .e10 .e11 .e12 .e13 "
      ".e14 .e15 .e16 .e17 .e18 .e19";
  lines[2] = " 105";
  std::vector<std::string> edited(lines.begin(), lines.begin() + 3);
  std::string group;
  for (size_t k = 0; k < words.size(); ++k) {
    group += " " + words[k];
    if (k % 10 == 9 || k + 1 == words.size()) {
      edited.push_back(group);
      group.clear();
    }
  }
  edited.insert(edited.end(), lines.begin() + 3 + kDistinctKeywordLines, lines.end());
  dir.Write("RAVEZO", JoinLines(edited));
  Restart();
  ReadArchiveFile();
  EXPECT_EQ(Keywords(), expected);
  EXPECT_STREQ(ProgramState.ImportFormatExtensions[1], ".e01");
  EXPECT_STREQ(ProgramState.ImportFormatExtensions[2], ".lon");
  EXPECT_STREQ(ProgramState.ImportFormatExtensions[3], ".e03");
  EXPECT_STREQ(ProgramState.ImportFormatExtensions[19], ".e19");
  for (size_t i = 0; i < fields.size(); ++i) {  // nothing after them shifted
    const Archived& f = fields[i];
    if (f.inFile && f.line != 2) {
      EXPECT_EQ(Current(f), DistinctAfterRoundTrip(f, static_cast<int>(i))) << f.name;
    }
  }

  // The configuration: line 03 says 105 with eleven chunks.
  Restart();
  FillDistinct();
  EXPECT_TRUE(WriteArchiveConfig());
  config->Write("ravezo/line03", " 105");
  for (int c = 0; c < 11; ++c) {
    std::string chunk;
    for (int k = c * 10; k < c * 10 + 10 && k < 105; ++k) chunk += " " + words[k];
    config->Write("ravezo/line04_" + std::to_string(c + 1), wxString(chunk));
  }
  Restart();
  EXPECT_TRUE(ReadArchiveConfig());
  EXPECT_EQ(Keywords(), expected);
}

// ---------------------------------------------------------------------------
// The configuration store's own cases.

TEST_F(ArchiveTest, ConfigurationWithoutArchiveIsLeftToTheFile) {
  config->Write("other/key", "1");
  const std::vector<std::string> before = Snapshot();
  EXPECT_FALSE(ReadArchiveConfig());
  EXPECT_EQ(Snapshot(), before);

  AppConfig = nullptr;
  EXPECT_FALSE(ReadArchiveConfig());
}

struct ConfigDamage {
  const char* name;
  std::function<void(wxConfigBase&)> damage;
  std::set<int> untouched;  // lines whose settings keep their previous values
  const char* message;      // nullptr: none
};

TEST_F(ArchiveTest, DamagedConfigurationIsCountedAndKeepsWhatItCannotRead) {
  std::set<int> allLines;
  for (int n = 1; n <= 34; ++n) allLines.insert(n);
  const std::vector<int> garbled = {5, 6, 8, 9, 10, 11, 12, 25, 26, 27, 28};
  auto garble = [&](size_t count) {
    return [&garbled, count](wxConfigBase& c) {
      for (size_t i = 0; i < count; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "ravezo/line%02d", garbled[i]);
        c.Write(key, "x y z");
      }
    };
  };
  auto remove = [&](size_t count) {
    return [&garbled, count](wxConfigBase& c) {
      for (size_t i = 0; i < count; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "ravezo/line%02d", garbled[i]);
        c.DeleteEntry(key);
      }
    };
  };
  const std::vector<ConfigDamage> cases = {
      {"a missing key", [](wxConfigBase& c) { c.DeleteEntry("ravezo/line12"); }, {12}, nullptr},
      {"the presence key alone",
       [](wxConfigBase& c) {
         c.DeleteAll();
         c.Write("ravezo/beginningscrptr", "present");
       },
       allLines, "39 errors in reading RAVEZO part of Config file - may be invalid"},
      {"eleven unreadable lines",
       garble(11),
       {5, 6, 8, 9, 10, 11, 12, 25, 26, 27, 28},
       "11 errors in converting lines in RAVEZO part of Config file - may be invalid"},
      {"ten unreadable lines", garble(10), {5, 6, 8, 9, 10, 11, 12, 25, 26, 27}, nullptr},
      {"ten unreadable lines and a chunk without keyword",
       [&](wxConfigBase& c) {
         garble(10)(c);
         c.Write("ravezo/line04_1", "   ");
       },
       {5, 6, 8, 9, 10, 11, 12, 25, 26, 27},
       "11 errors in converting lines in RAVEZO part of Config file - may be invalid"},
      {"ten missing keys and a missing chunk",
       [&](wxConfigBase& c) {
         remove(10)(c);
         c.DeleteEntry("ravezo/line04_2");
       },
       {5, 6, 8, 9, 10, 11, 12, 25, 26, 27},
       "11 errors in reading RAVEZO part of Config file - may be invalid"},
      {"ten missing keys and no keyword, so no chunk to read",
       [&](wxConfigBase& c) {
         remove(10)(c);
         c.Write("ravezo/line03", " 0");
         for (int chunk = 1; chunk <= 3; ++chunk)
           c.DeleteEntry("ravezo/line04_" + std::to_string(chunk));
       },
       {5, 6, 8, 9, 10, 11, 12, 25, 26, 27},
       nullptr},
  };
  for (const ConfigDamage& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    config->DeleteAll();
    FillDistinct();
    EXPECT_TRUE(WriteArchiveConfig());
    c.damage(*config);

    Restart();
    const std::vector<std::string> before = Snapshot();
    if (c.message) seam.ExpectMessage(c.message, "Message");
    EXPECT_TRUE(ReadArchiveConfig());
    seam.VerifyDone();
    ExpectFields([&](const Archived& f) { return c.untouched.count(f.line) == 0; }, before);
    if (std::string(c.name).find("no keyword") != std::string::npos) {
      EXPECT_TRUE(Keywords().empty());
    }
  }

  // Line 34 with three of its values counts as read (ten unreadable lines
  // stay without message) and keeps the decimals it had.
  Restart();
  config->DeleteAll();
  FillDistinct();
  EXPECT_TRUE(WriteArchiveConfig());
  garble(10)(*config);
  config->Write("ravezo/line34", "4 5 6 x");
  Restart();
  EXPECT_TRUE(ReadArchiveConfig());
  EXPECT_EQ(ModelState.HklColumns[2], 6);
  EXPECT_EQ(ModelState.Decimals, 6);
}

TEST_F(ArchiveTest, PaperIdZeroReadsAsOne) {
  for (const Store& store : Stores()) {
    SCOPED_TRACE(store.name);
    Restart();
    ProgramState.PaperId = 0;
    store.write(*this);
    ProgramState.PaperId = 7;
    store.read(*this);
    EXPECT_EQ(ProgramState.PaperId, 1);
  }
}

// Empty face names from the configuration become "Monaco"; the file repairs
// the fonts' sizes and faces ("Times").
TEST_F(ArchiveTest, FontsAreRepairedAfterReading) {
  ProgramState.TextFontSettings.FaceName[0] = '\0';
  PatternSettings.DiffractionFont.FaceName[0] = '\0';
  ProgramState.TextFontSettings.Size = -4;
  PatternSettings.DiffractionFont.Size = -12;
  EXPECT_TRUE(WriteArchiveConfig());
  EXPECT_TRUE(ReadArchiveConfig());
  EXPECT_STREQ(ProgramState.TextFontSettings.FaceName, "Monaco");
  EXPECT_STREQ(PatternSettings.DiffractionFont.FaceName, "Monaco");
  EXPECT_EQ(ProgramState.TextFontSettings.Size, -4);

  ProgramState.TextFontSettings.FaceName[0] = '\0';
  PatternSettings.DiffractionFont.FaceName[0] = '\0';
  WriteArchiveFile();
  ReadArchiveFile();
  EXPECT_STREQ(ProgramState.TextFontSettings.FaceName, "Times");
  EXPECT_STREQ(PatternSettings.DiffractionFont.FaceName, "Times");
  EXPECT_EQ(ProgramState.TextFontSettings.Size, 6);
  EXPECT_EQ(PatternSettings.DiffractionFont.Size, 12);
  EXPECT_STREQ(OutputSettings.PostScriptFontName, "Times-Roman");  // line 23 after an empty line 07
}

// ---------------------------------------------------------------------------
// Failures of the stores.

TEST_F(ArchiveTest, MissingFileChangesNothing) {
  const std::vector<std::string> before = Snapshot();
  seam.ExpectMessage(kOpenFailed, "Message");
  ReadArchiveFile();
  seam.VerifyDone();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(Keywords(), kFactoryKeywords);
}

TEST_F(ArchiveTest, FileThatCannotBeWrittenIsReported) {
  struct Failure {
    const char* name;
    std::function<void()> prepare;
    const char* message;
  };
  const std::vector<Failure> cases = {
      {"no such folder",
       [&] {
         std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s/none",
                       dir.path().c_str());
       },
       kOpenFailed},
      {"a full device", [&] { ASSERT_EQ(symlink("/dev/full", ArchiveFile().c_str()), 0); },
       "Error writing RAVEZO file"},
  };
  for (const Failure& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    c.prepare();
    seam.ExpectMessage(c.message, "Message");
    WriteArchiveFile();
    seam.VerifyDone();
  }
}

// A configuration that refuses one key.
class RefusingConfig : public wxMemoryConfig {
 protected:
  bool DoWriteString(const wxString& key, const wxString& value) override {
    if (key.EndsWith("line12")) return false;
    return wxMemoryConfig::DoWriteString(key, value);
  }
};

TEST_F(ArchiveTest, RefusedKeyStopsTheConfigurationWriting) {
  RefusingConfig refusing;
  AppConfig = &refusing;
  seam.ExpectMessage("Error writing RAVEZO part of Config file", "Message");
  EXPECT_FALSE(WriteArchiveConfig());
  seam.VerifyDone();
  EXPECT_TRUE(refusing.HasEntry("ravezo/line11"));
  EXPECT_FALSE(refusing.HasEntry("ravezo/line12"));
  EXPECT_FALSE(refusing.HasEntry("ravezo/line13"));

  AppConfig = nullptr;
  seam.ExpectMessage("Error writing RAVEZO part of Config file", "Message");
  EXPECT_FALSE(WriteArchiveConfig());
  seam.VerifyDone();
  AppConfig = config;
}

// Numbers keep the C form under a locale with a decimal comma.
TEST_F(ArchiveTest, DecimalCommaLocaleChangesNothing) {
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
  FillDistinct();
  WriteArchiveFile();
  EXPECT_TRUE(WriteArchiveConfig());
  const std::vector<std::string> lines = SplitLines(FileText());
  EXPECT_EQ(lines[PhysicalLine(6, kDistinctKeywordLines)],
            "107.500000 107.750000 108.000000 108.250000 108.500000 ");
  EXPECT_EQ(Key("ravezo/line06"), "107.5 107.75 108 108.25 108.5 ");

  for (const Store& store : Stores()) {
    SCOPED_TRACE(store.name);
    Restart();
    const std::vector<std::string> defaults = Snapshot();
    store.read(*this);
    ExpectFields([&](const Archived& f) { return !store.file || f.inFile; }, defaults);
  }
  std::setlocale(LC_ALL, "C");
}

}  // namespace
