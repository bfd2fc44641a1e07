#include "app/settings_archive.h"

#include <wx/confbase.h>
#include <wx/string.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/base/app_config.h"
#include "app/base/c_locale.h"
#include "app/base/font_record.h"
#include "app/base/program_state.h"
#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "model/structure.h"
#include "platform/file_type.h"
#include "model/pattern_settings.h"
#include "app/base/output_settings.h"

namespace {

constexpr char kArchiveFileName[] = "RAVEZO";
constexpr char kPresenceKey[] = "ravezo/beginningscrptr";
constexpr char kPresenceValue[] = "present";
constexpr char kCaption[] = "Message";
constexpr char kOpenFailed[] = "Failed to open RAVEZO file";
constexpr char kFileWriteFailed[] = "Error writing RAVEZO file";
constexpr char kConfigWriteFailed[] = "Error writing RAVEZO part of Config file";

constexpr int kKeywordRoom = 100;      // entries of InstructionKeywords
constexpr int kKeywordsPerGroup = 10;  // keywords per file line and per chunk key
constexpr int kErrorsBeforeWarning = 10;
// Characters kept of a text line of the file, more than any field takes;
// the rest of a longer line is passed over.
constexpr size_t kMaxLineLength = 256;

// ---------------------------------------------------------------------------
// Small helpers of the archive.

// Stores text into a fixed field of `size` bytes, cut to `limit` characters
// and to the field; always terminated.
void StoreText(char* field, size_t size, const std::string& text, size_t limit) {
  kx::CopyToField(field, std::min(size, limit + 1), text);
}

// ---------------------------------------------------------------------------
// Reading: values one after the other with the program's scanners, over
// either one text (a configuration value) or the file. In the file, values
// may be spread over several lines, and a text line is always a whole line
// of its own: the rest of the line the last value came from is passed over
// first, and so is the rest of a text line too long for its field.

class ArchiveScanner {
 public:
  explicit ArchiveScanner(FILE* file) : file_(file) {}
  explicit ArchiveScanner(std::string text) : text_(std::move(text)) {}

  // The next whole line of the file without its line end; false at the end.
  bool TextLine(std::string& out) {
    out.clear();
    if (!file_) return false;
    if (midLine_) PassOverLine(nullptr);
    midLine_ = false;
    return PassOverLine(&out);
  }

  bool Int(int32_t& out) {
    int value = 0;
    if (!Scan("%d", &value)) return false;
    out = value;
    return true;
  }

  // A finite real; "inf" and "nan" are refused.
  bool Real(double& out) {
    double value = 0.0;
    if (!Scan("%f", &value) || !std::isfinite(value)) return false;
    out = value;
    return true;
  }

  // One whole word, however long; the caller cuts it to its field.
  bool Word(std::string& out) { return Scan("%s", &out); }

 private:
  template <class Target>
  bool Scan(const char* item, Target* target) {
    if (file_) {
      midLine_ = true;
      return ScanFile(file_, item, target) == 1;
    }
    int used = 0;
    const std::string format = std::string(item) + "%n";
    if (ScanString(text_.c_str() + pos_, format.c_str(), target, &used) != 1) return false;
    pos_ += static_cast<size_t>(used);
    return true;
  }

  // Reads up to the end of the line (CR, LF, CR LF or LF CR), keeping the
  // first characters in `out` when given. False at the end of the file with
  // nothing read.
  bool PassOverLine(std::string* out) {
    int c = std::getc(file_);
    if (c == EOF) return false;
    while (c != EOF && c != '\n' && c != '\r') {
      if (out && out->size() < kMaxLineLength) out->push_back(static_cast<char>(c));
      c = std::getc(file_);
    }
    if (c != EOF) {
      int next = std::getc(file_);
      bool pair = (c == '\n' && next == '\r') || (c == '\r' && next == '\n');
      if (!pair && next != EOF) std::ungetc(next, file_);
    }
    return true;
  }

  FILE* file_ = nullptr;
  bool midLine_ = false;  // a value was read since the last line end
  std::string text_;
  size_t pos_ = 0;
};

// ---------------------------------------------------------------------------
// The archive lines.

struct Value {
  enum Kind {
    kInt,
    kFlag,     // an int written as 1 when non-zero, else 0
    kPaperId,  // an int read back as 1 when it is 0
    kReal,
    kWord,  // one word into a fixed field
  };
  Kind kind;
  void* target;
  size_t size;  // bytes of a word field
};

Value Int(int32_t& v) { return {Value::kInt, &v, 0}; }
Value Flag(int32_t& v) { return {Value::kFlag, &v, 0}; }
Value Real(double& v) { return {Value::kReal, &v, 0}; }
template <size_t N>
Value Word(char (&field)[N]) {
  return {Value::kWord, field, N};
}

// How the values of a line are separated when written: " %d %d", "%d %d "
// or "%d %d".
enum class Spacing { kLeading, kTrailing, kBetween };

struct ArchiveLine {
  enum Type {
    kText,          // one text line
    kValues,        // numbers and words
    kKeywordCount,  // the number of instruction keywords
    kKeywords,      // the instruction keywords
    kEmpty,         // kept empty; skipped on reading
  };
  int number;
  Type type;
  // kText: the field, the characters kept when read from the file and from
  // the configuration.
  char* text = nullptr;
  size_t textSize = 0;
  size_t fileLimit = 0;
  size_t configLimit = 0;
  // kValues
  Spacing spacing = Spacing::kBetween;
  bool configRealsShort = false;  // reals written with %g in the configuration
  bool inFile = true;
  size_t configMinimum = 0;  // values that make the line converted; 0: all
  std::vector<Value> values;
};

template <size_t N>
ArchiveLine TextLine(int number, char (&field)[N], size_t fileLimit, size_t configLimit) {
  ArchiveLine line{number, ArchiveLine::kText};
  line.text = field;
  line.textSize = N;
  line.fileLimit = fileLimit;
  line.configLimit = configLimit;
  return line;
}

ArchiveLine ValuesLine(int number, Spacing spacing, bool configRealsShort,
                       std::vector<Value> values) {
  ArchiveLine line{number, ArchiveLine::kValues};
  line.spacing = spacing;
  line.configRealsShort = configRealsShort;
  line.values = std::move(values);
  return line;
}

std::vector<Value> WindowValues(int32_t (&rect)[5]) {
  return {Int(rect[0]), Int(rect[1]), Int(rect[2]), Int(rect[3]), Flag(rect[4])};
}

// Every archive line in order, bound to the settings it keeps.
std::vector<ArchiveLine> ArchiveLines() {
  ProgramStateRecord& p = ProgramState;
  ModelStateRecord& m = ModelState;
  PowderSettingsRecord& pw = PowderSettings;
  PrecessionSettingsRecord& pr = PrecessionSettings;
  PatternSettingsRecord& pt = PatternSettings;
  GraphicsOutputSettings& o = OutputSettings;
  char(&ext)[kImportCodeCapacity][5] = p.ImportFormatExtensions;
  const Spacing lead = Spacing::kLeading;
  const Spacing trail = Spacing::kTrailing;
  const Spacing between = Spacing::kBetween;

  std::vector<ArchiveLine> lines;
  lines.push_back(TextLine(1, p.DataFolder, 80, 255));
  std::vector<Value> extensions;
  for (int code = 0; code < 20; ++code) extensions.push_back(Word(ext[code]));
  lines.push_back(ValuesLine(2, lead, false, extensions));
  lines.push_back(ArchiveLine{3, ArchiveLine::kKeywordCount});
  lines.push_back(ArchiveLine{4, ArchiveLine::kKeywords});
  lines.push_back(
      ValuesLine(5, trail, false,
                 {Int(m.ExportOptions.AnisoPreference), Int(m.ExportOptions.IsoPreference),
                  Int(m.ExportOptions.ConvertMode), Int(m.ExportOptions.RemoveMultipleOccupancies),
                  Int(m.BondOptions.AtomSet), Int(p.DataSets.AtomTypeSource),
                  Int(m.BondOptions.OneAtomChoice), Int(p.DataSets.SymmetrySource)}));
  lines.push_back(ValuesLine(
      6, trail, true,
      {Real(m.BondOptions.DistanceLimits[0]), Real(m.BondOptions.DistanceLimits[1]),
       Real(m.BondOptions.DistanceLimits[2]), Real(m.TransformTolerance), Real(m.BondReserved)}));
  FontRecord& text = p.TextFontSettings;
  lines.push_back(TextLine(7, text.FaceName, 63, 63));
  lines.push_back(ValuesLine(8, trail, false,
                             {Int(text.Size), Int(text.ExtraWords0), Int(text.Weight),
                              Int(text.Italic), Int(text.ExtraWords1), Int(text.ExtraWords2)}));
  lines.push_back(ValuesLine(9, between, false,
                             {Int(o.PrintArea), Int(o.OutputUnits), Int(o.ShowPrintDialog),
                              Int(o.PrintInColour), Int(pw.PowderScaling)}));
  // The offset down twice: the offset across is not kept.
  lines.push_back(
      ValuesLine(10, between, true,
                 {Real(o.FrameSizeAcross), Real(o.FrameSizeDown), Real(o.FrameOffsetDown),
                  Real(o.FrameOffsetDown), Real(pw.PowderDegreesPerInch)}));
  lines.push_back(ValuesLine(11, between, false, WindowValues(p.MainWindowRect)));
  lines.push_back(ValuesLine(12, between, false, WindowValues(p.StartWindowRect)));
  for (int r = 0; r < 9; ++r)
    lines.push_back(ValuesLine(13 + r, between, false, WindowValues(m.ChildWindowRects[r])));
  lines.push_back(TextLine(22, o.LengthUnitLabel, 4, 4));
  lines.push_back(TextLine(23, o.PostScriptFontName, 63, 63));
  lines.push_back(TextLine(24, pt.DiffractionFont.FaceName, 63, 63));
  lines.push_back(ValuesLine(
      25, between, false,
      {Int(o.OutputPortrait), Int(o.PictImageType), Int(o.MaximumMemoryKB), Int(o.RasterBitsPerPixel),
       Int(o.PictureKind), Int(o.LastOutputDevice), Int(o.DirectPostScriptPrint), Int(o.BitmapPrint),
       Int(o.RasterCompress), Int(o.RasterFormat)}));
  lines.push_back(ValuesLine(
      26, between, false,
      {Int(o.PictColourDepth), Int(o.EpsBlackAndWhite), Int(o.EpsPortrait), Int(o.EpsDestination),
       Int(o.EpsPreviewColour), Int(o.EpsScreenPreview), Int(o.EpsArea),
       Int(pr.PrecessionFitInWindow), Int(pt.DiffractionFont.Size)}));
  lines.push_back(ValuesLine(
      27, between, true,
      {Real(o.RasterSizeAcross), Real(o.RasterSizeDown), Real(o.RasterResolution),
       Real(o.PictResolution), Real(o.PostScriptResolution), Real(o.PostScriptPageWidth),
       Real(o.PostScriptPageHeight), Real(o.PostScriptMarginAcross)}));
  lines.push_back(
      ValuesLine(28, between, true,
                 {Real(o.PostScriptMarginDown), Real(o.EpsSizeAcross), Real(o.EpsSizeDown),
                  Real(o.EpsOffsetAcross), Real(o.EpsOffsetDown), Real(o.PictSizeAcross),
                  Real(o.PictSizeDown)}));
  lines.push_back(ArchiveLine{29, ArchiveLine::kEmpty});
  lines.push_back(
      ValuesLine(30, lead, false,
                 {Value{Value::kPaperId, &p.PaperId, 0}, Real(p.PrintMargins[0]),
                  Real(p.PrintMargins[1]), Real(p.PrintMargins[2]), Real(p.PrintMargins[3])}));
  lines.push_back(ValuesLine(31, between, false, WindowValues(p.TextWindowRect)));
  lines.push_back(ValuesLine(32, between, false, {Int(p.ImportMenuPosition)}));
  lines.push_back(ValuesLine(33, lead, false, {Word(ext[20]), Word(ext[21])}));
  ArchiveLine hkl = ValuesLine(
      34, between, false,
      {Int(m.HklColumns[0]), Int(m.HklColumns[1]), Int(m.HklColumns[2]), Int(m.Decimals)});
  hkl.inFile = false;
  hkl.configMinimum = 3;
  lines.push_back(hkl);
  return lines;
}

// Reads one value from the scanner into its setting; false when it does not
// convert (the setting is then left alone).
bool ScanValue(ArchiveScanner& in, const Value& value) {
  switch (value.kind) {
    case Value::kInt:
    case Value::kFlag:
    case Value::kPaperId: {
      int32_t v = 0;
      if (!in.Int(v)) return false;
      if (value.kind == Value::kPaperId && v == 0) v = 1;
      *static_cast<int32_t*>(value.target) = v;
      return true;
    }
    case Value::kReal: {
      double v = 0.0;
      if (!in.Real(v)) return false;
      *static_cast<double*>(value.target) = v;
      return true;
    }
    case Value::kWord: {
      std::string word;
      if (!in.Word(word)) return false;
      // A field ends at a NUL byte; a word with nothing before it is no word.
      word.erase(std::min(word.find('\0'), word.size()));
      if (word.empty()) return false;
      StoreText(static_cast<char*>(value.target), value.size, word, value.size - 1);
      return true;
    }
  }
  return false;
}

// Reads the values of a line in order; the number that converted.
size_t ScanValues(ArchiveScanner& in, const std::vector<Value>& values) {
  size_t converted = 0;
  while (converted < values.size() && ScanValue(in, values[converted])) ++converted;
  return converted;
}

std::string FormatValue(const Value& value, bool shortReals) {
  char buffer[512];
  switch (value.kind) {
    case Value::kInt:
    case Value::kPaperId:
      std::snprintf(buffer, sizeof buffer, "%d", *static_cast<int32_t*>(value.target));
      return buffer;
    case Value::kFlag:
      return *static_cast<int32_t*>(value.target) != 0 ? "1" : "0";
    case Value::kReal:
      std::snprintf(buffer, sizeof buffer, shortReals ? "%g" : "%f",
                    *static_cast<double*>(value.target));
      return buffer;
    case Value::kWord:
      return FieldText(static_cast<const char*>(value.target), value.size);
  }
  return std::string();
}

// The text of a values line, without a line end.
std::string FormatValues(const ArchiveLine& line, bool config) {
  const bool shortReals = config && line.configRealsShort;
  std::string out;
  for (size_t i = 0; i < line.values.size(); ++i) {
    const std::string item = FormatValue(line.values[i], shortReals);
    switch (line.spacing) {
      case Spacing::kLeading:
        out += " " + item;
        break;
      case Spacing::kTrailing:
        out += item + " ";
        break;
      case Spacing::kBetween:
        if (i > 0) out += " ";
        out += item;
        break;
    }
  }
  return out;
}

std::string KeywordText(int index) {
  return FieldText(ModelState.InstructionKeywords[index]);
}

// A keyword holding no letter or digit (an empty one too) is removed; the
// keywords after it move up and the count goes down by one.
void CleanUpKeywords() {
  ModelStateRecord& m = ModelState;
  const int count = std::clamp(m.InstructionKeywordCount, 0, kKeywordRoom);
  int kept = 0;
  for (int k = 0; k < count; ++k) {
    const std::string keyword = KeywordText(k);
    bool meaningful = std::any_of(keyword.begin(), keyword.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) != 0;
    });
    if (!meaningful) continue;
    if (kept != k)
      StoreText(m.InstructionKeywords[kept], sizeof m.InstructionKeywords[kept], keyword,
                sizeof m.InstructionKeywords[kept] - 1);
    ++kept;
  }
  m.InstructionKeywordCount = kept;
}

// Stores a keyword count read from a store: the list has room for 100.
void StoreKeywordCount(int32_t count) {
  ModelState.InstructionKeywordCount = std::clamp(count, 0, kKeywordRoom);
}

void StoreKeyword(int index, const std::string& word) {
  char(&field)[5] = ModelState.InstructionKeywords[index];
  StoreText(field, sizeof field, word, sizeof field - 1);
}

// Text of a line read from a store, cut and put in its field.
void StoreTextLine(const ArchiveLine& line, const std::string& text, bool fromFile) {
  StoreText(line.text, line.textSize, text, fromFile ? line.fileLimit : line.configLimit);
  if (line.number == 1 && fromFile)
    SqueezeBlanks(line.text, 1, 1, 0, static_cast<int>(line.fileLimit));
  if (line.number == 1) ProgramState.DialogPath = ProgramState.DataFolder;
}

// Before lines 11 and 12 are written, the main and start window flags are
// cleared, so both lines always end in 0.
void ClearWindowFlags() {
  ProgramState.MainWindowRect[4] = 0;
  ProgramState.StartWindowRect[4] = 0;
}

// ---------------------------------------------------------------------------
// The configuration store.

std::string LineKey(int number) {
  char key[32];
  std::snprintf(key, sizeof key, "ravezo/line%02d", number);
  return key;
}

std::string ChunkKey(int chunk) {
  char key[32];
  std::snprintf(key, sizeof key, "ravezo/line04_%d", chunk);
  return key;
}

// The archive's texts are byte strings; they are kept byte for byte.
bool ReadKey(wxConfigBase& config, const std::string& key, std::string& out) {
  wxString value;
  if (!config.Read(wxString::FromAscii(key.c_str()), &value)) return false;
  const wxScopedCharBuffer bytes = value.To8BitData();
  out.assign(bytes.data(), bytes.length());
  return true;
}

bool WriteKey(wxConfigBase& config, const std::string& key, const std::string& text) {
  return config.Write(wxString::FromAscii(key.c_str()),
                      wxString::From8BitData(text.data(), text.size()));
}

// The archive's values are taken as they stand: "$H." stays "$H." whether or
// not the environment has an H.
class NoEnvironmentExpansion {
 public:
  explicit NoEnvironmentExpansion(wxConfigBase& config)
      : config_(config), previous_(config.IsExpandingEnvVars()) {
    config_.SetExpandEnvVars(false);
  }
  ~NoEnvironmentExpansion() { config_.SetExpandEnvVars(previous_); }
  NoEnvironmentExpansion(const NoEnvironmentExpansion&) = delete;
  NoEnvironmentExpansion& operator=(const NoEnvironmentExpansion&) = delete;

 private:
  wxConfigBase& config_;
  bool previous_;
};

struct ConfigErrors {
  int read = 0;
  int converted = 0;
};

// Chunks of ten keywords, as many as the count needs (none for no keyword).
void ReadKeywordChunks(wxConfigBase& config, ConfigErrors& errors) {
  const int count = std::clamp(ModelState.InstructionKeywordCount, 0, kKeywordRoom);
  const int chunks = (count + kKeywordsPerGroup - 1) / kKeywordsPerGroup;
  for (int chunk = 1; chunk <= chunks; ++chunk) {
    std::string text;
    if (!ReadKey(config, ChunkKey(chunk), text)) {
      ++errors.read;
      continue;
    }
    ArchiveScanner in(text);
    int words = 0;
    std::string word;
    while (words < kKeywordsPerGroup && in.Word(word)) {
      const int index = (chunk - 1) * kKeywordsPerGroup + words;
      if (index < count) StoreKeyword(index, word);
      ++words;
    }
    if (words == 0) ++errors.converted;
  }
}

void ReadConfigLine(wxConfigBase& config, const ArchiveLine& line, ConfigErrors& errors) {
  if (line.type == ArchiveLine::kEmpty) return;
  if (line.type == ArchiveLine::kKeywords) {
    ReadKeywordChunks(config, errors);
    return;
  }
  std::string text;
  if (!ReadKey(config, LineKey(line.number), text)) {
    ++errors.read;
    return;
  }
  ArchiveScanner in(text);
  switch (line.type) {
    case ArchiveLine::kText:
      StoreTextLine(line, text, false);
      break;
    case ArchiveLine::kKeywordCount: {
      int32_t count = 0;
      if (in.Int(count))
        StoreKeywordCount(count);
      else
        ++errors.converted;
      break;
    }
    case ArchiveLine::kValues: {
      const size_t wanted = line.configMinimum ? line.configMinimum : line.values.size();
      if (ScanValues(in, line.values) < wanted) ++errors.converted;
      break;
    }
    default:
      break;
  }
}

bool WriteConfigLine(wxConfigBase& config, const ArchiveLine& line) {
  switch (line.type) {
    case ArchiveLine::kText:
      return WriteKey(config, LineKey(line.number), FieldText(line.text, line.textSize));
    case ArchiveLine::kValues:
      return WriteKey(config, LineKey(line.number), FormatValues(line, true));
    case ArchiveLine::kKeywordCount:
      return WriteKey(config, LineKey(line.number),
                      " " + std::to_string(ModelState.InstructionKeywordCount));
    case ArchiveLine::kEmpty:
      return WriteKey(config, LineKey(line.number), std::string());
    case ArchiveLine::kKeywords: {
      const int count = ModelState.InstructionKeywordCount;
      std::string chunk;
      for (int k = 0; k < count; ++k) {
        chunk += " " + KeywordText(k);
        if ((k + 1) % kKeywordsPerGroup == 0 || k + 1 == count) {
          if (!WriteKey(config, ChunkKey(k / kKeywordsPerGroup + 1), chunk)) return false;
          if ((k + 1) % kKeywordsPerGroup == 0) chunk.clear();
        }
      }
      // The last unfinished chunk again; empty when the chunks are all full.
      return WriteKey(config, LineKey(4), chunk);
    }
  }
  return false;
}

// ---------------------------------------------------------------------------
// The file store.

// Reads one line of the file; false when it is short or malformed.
bool ReadFileLine(ArchiveScanner& in, const ArchiveLine& line, int32_t& keywordCount) {
  switch (line.type) {
    case ArchiveLine::kText: {
      std::string text;
      if (!in.TextLine(text)) return false;
      StoreTextLine(line, text, true);
      return true;
    }
    case ArchiveLine::kValues:
      return ScanValues(in, line.values) == line.values.size();
    case ArchiveLine::kKeywordCount:
      if (!in.Int(keywordCount)) return false;
      StoreKeywordCount(keywordCount);
      return true;
    case ArchiveLine::kKeywords: {
      // Every word the count names is read, so that what follows is not
      // shifted; the list keeps the first 100.
      std::string word;
      for (int32_t k = 0; k < keywordCount; ++k) {
        if (!in.Word(word)) return false;
        if (k < kKeywordRoom) StoreKeyword(k, word);
      }
      return true;
    }
    case ArchiveLine::kEmpty: {
      std::string ignored;
      return in.TextLine(ignored);
    }
  }
  return false;
}

// A text written to the file ends at its first line end, so that it stays
// one line of the file.
std::string OneLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

std::string FileLineText(const ArchiveLine& line) {
  switch (line.type) {
    case ArchiveLine::kText:
      return OneLine(FieldText(line.text, line.textSize)) + "\n";
    case ArchiveLine::kValues:
      return FormatValues(line, false) + "\n";
    case ArchiveLine::kKeywordCount:
      return " " + std::to_string(ModelState.InstructionKeywordCount) + "\n";
    case ArchiveLine::kKeywords: {
      const int count = ModelState.InstructionKeywordCount;
      std::string out;
      for (int k = 0; k < count; ++k) {
        out += " " + KeywordText(k);
        if ((k + 1) % kKeywordsPerGroup == 0 || k + 1 == count) out += "\n";
      }
      return out;
    }
    case ArchiveLine::kEmpty:
      return "\n";
  }
  return std::string();
}

}  // namespace

bool ReadArchiveConfig() {
  if (!AppConfig) return false;
  wxConfigBase& config = *AppConfig;
  NoEnvironmentExpansion literal(config);
  std::string presence;
  if (!ReadKey(config, kPresenceKey, presence)) return false;

  ConfigErrors errors;
  for (const ArchiveLine& line : ArchiveLines()) ReadConfigLine(config, line, errors);

  char text[128];
  if (errors.read > kErrorsBeforeWarning) {
    std::snprintf(text, sizeof text,
                  "%d errors in reading RAVEZO part of Config file - may be invalid", errors.read);
    kx::Message(text, kCaption);
  }
  if (errors.converted > kErrorsBeforeWarning) {
    std::snprintf(text, sizeof text,
                  "%d errors in converting lines in RAVEZO part of Config file - may be invalid",
                  errors.converted);
    kx::Message(text, kCaption);
  }
  DefaultFaceName(PatternSettings.DiffractionFont.FaceName, 1);
  DefaultFaceName(ProgramState.TextFontSettings.FaceName, 1);
  return true;
}

bool WriteArchiveConfig() {
  CleanUpKeywords();
  bool written = AppConfig != nullptr;
  if (written) {
    wxConfigBase& config = *AppConfig;
    kx::CLocaleScope cLocale;
    written = WriteKey(config, kPresenceKey, kPresenceValue);
    ClearWindowFlags();
    for (const ArchiveLine& line : ArchiveLines()) {
      if (!written) break;
      written = WriteConfigLine(config, line);
    }
  }
  if (!written) kx::Message(kConfigWriteFailed, kCaption);
  return written;
}

void ReadArchiveFile() {
  const std::string path = ProgramFilePath(kArchiveFileName);
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) {
    kx::Message(kOpenFailed, kCaption);
    return;
  }
  ArchiveScanner in(file);
  int32_t keywordCount = 0;
  int failedLine = 0;
  for (const ArchiveLine& line : ArchiveLines()) {
    if (!line.inFile) continue;
    if (!ReadFileLine(in, line, keywordCount)) {
      failedLine = line.number;
      break;
    }
  }
  std::fclose(file);
  if (failedLine != 0) {
    char text[64];
    std::snprintf(text, sizeof text, "Error reading RAVEZO file, line: %02d ", failedLine);
    kx::Message(text, kCaption);
    return;
  }
  FixFontRecord(PatternSettings.DiffractionFont, 0);
  FixFontRecord(ProgramState.TextFontSettings, 0);
}

void WriteArchiveFile() {
  CleanUpKeywords();
  const std::string path = ProgramFilePath(kArchiveFileName);
  FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    kx::Message(kOpenFailed, kCaption);
    return;
  }
  std::string contents;
  {
    kx::CLocaleScope cLocale;
    ClearWindowFlags();
    for (const ArchiveLine& line : ArchiveLines())
      if (line.inFile) contents += FileLineText(line);
  }
  bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  written = std::fclose(file) == 0 && written;
  if (!written) {
    kx::Message(kFileWriteFailed, kCaption);
    return;
  }
  SetFileTypeCreator(0, "TEXT", "ttxt", path.c_str());
}
