/*
 * Carries an import from its options to the lines a reader parses. ProgramState.FormatCode selects
 * the table entries that both dialogs use, so SetImportType has to run before them. The chosen
 * path is kept in ProgramState, and OpenImportPath takes it from there. The opening functions
 * return the stream without assigning ImportFile, which must be set before ReadDataLine can
 * deliver a line.
 */
#include "formats/import_framework.h"

#include <cstring>

#include "app/base/dialog_registry.h"
#include "app/base/file_dialogs.h"
#include "app/base/matrix.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/text_lines.h"
#include "app/base/global_resets.h"

std::FILE* ImportFile = nullptr;

namespace {

// The codes index fixed arrays, so negative and too large ones are refused here before any access.
bool HasTableEntry(int32_t code) { return code >= 0 && code < kImportCodeCapacity; }

}  // namespace

void SetImportType(int32_t code) { ProgramState.FormatCode = code; }

std::string ImportFormatName(int32_t code) {
  if (!HasTableEntry(code)) return "";
  return FieldText(ProgramState.ImportFormatNames[code], sizeof ProgramState.ImportFormatNames[code]);
}

std::string ImportFormatExtension(int32_t code) {
  if (!HasTableEntry(code)) return "";
  return FieldText(ProgramState.ImportFormatExtensions[code],
                   sizeof ProgramState.ImportFormatExtensions[code]);
}

kx::ImportOptionsMembers ImportOptionsPresets() {
  DataSetTable& t = ProgramState.DataSets;
  // This changes the setting itself, whereas a negative value is merely shown as 0 and stays in
  // the setting until StoreImportOptions replaces it.
  if (t.SymmetrySource > 1) t.SymmetrySource = 1;
  kx::ImportOptionsMembers m;
  m.FormatName = ImportFormatName(ProgramState.FormatCode);
  m.Extension = ImportFormatExtension(ProgramState.FormatCode);
  m.SymmetrySource = t.SymmetrySource < 0 ? 0 : t.SymmetrySource;
  m.AtomTypeSource = t.AtomTypeSource == 1 ? 1 : 0;
  return m;
}

void StoreImportOptions(const kx::ImportOptionsMembers& m) {
  const int32_t code = ProgramState.FormatCode;
  std::string extension(TrimWhite(m.Extension));
  if (HasTableEntry(code) && !extension.empty()) {
    // For example, "html" becomes ".html" and is then stored as ".htm".
    if (extension[0] != '.') extension = "." + extension;
    // The entry holds a point and three characters.
    kx::CopyToField(ProgramState.ImportFormatExtensions[code], extension);
  }
  ProgramState.DataSets.SymmetrySource = m.SymmetrySource;
  ProgramState.DataSets.AtomTypeSource = m.AtomTypeSource;
}

int32_t ShowImportOptionsDialog() {
  kx::ImportOptionsMembers members = ImportOptionsPresets();
  const int result = kx::RunDialog(kx::kImportOptionsDialog, members, nullptr, 0);
  if (result != 1) return 0;
  StoreImportOptions(members);
  return 1;
}

bool ChooseImportFileName() {
  const std::string name = ImportFormatName(ProgramState.FormatCode);
  std::string extension = ImportFormatExtension(ProgramState.FormatCode);
  // The file dialog is given the extension without its point, so ".cif" is passed as "cif".
  if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
  std::string path;
  if (!ChooseFileName(0, "Import " + name + " File", extension, name + " files", path)) return false;
  return StorePathInField(ProgramState.DataSets.ImportPath, sizeof ProgramState.DataSets.ImportPath,
                          path);
}

std::FILE* ChooseImportFile(const char* failureCaption) {
  if (!ChooseImportFileName()) return nullptr;
  return OpenImportPath(failureCaption);
}

std::FILE* OpenImportPath(const char* failureCaption) {
  std::FILE* file = OpenRegularFile(ImportPath());
  if (!file) kx::Message("File open failed", failureCaption ? failureCaption : "Message");
  return file;
}

std::string ImportPath() {
  return FieldText(ProgramState.DataSets.ImportPath, sizeof ProgramState.DataSets.ImportPath);
}

std::string GetDataSetName(int32_t index) {
  if (index < 1 || index > kMaxDataSets) return "";
  return FieldText(ProgramState.DataSets.Names[index], kDataSetNameSize - 1);
}

std::vector<std::string> DataSetListLines() {
  std::vector<std::string> lines;
  int32_t last = ProgramState.DataSets.LastIndex;
  // The cap keeps the loop within the name table; a last index below 1 gives an empty list.
  if (last > kMaxDataSets) last = kMaxDataSets;
  for (int32_t i = 1; i <= last; ++i) {
    char number[16];
    // Numbers up to 99 are padded to the same width so that the names line up; 100 shifts its name
    // by one character.
    std::snprintf(number, sizeof number, " %2d   ", static_cast<int>(i));
    lines.push_back(number + GetDataSetName(i));
  }
  return lines;
}

int32_t SelectDataSet() {
  kx::DataSetChooserMembers members;
  members.FileLabel = "File: " + ImportPath();
  members.Lines = DataSetListLines();
  const int result = kx::RunDialog(kx::kDataSetDialog, members, nullptr, 0);
  if (result != 1) return 0;
  // OK with a number outside the list counts as no choice, so callers receive either 0 or the
  // number of a listed line.
  if (members.Chosen < 1 || members.Chosen > static_cast<int>(members.Lines.size())) return 0;
  return members.Chosen;
}

int32_t ReadDataLine(char* buffer) {
  if (!ImportFile || !buffer) return 0;
  constexpr std::size_t room = kDataLineSize - 1;
  std::string line;
  while (ReadKeptLine(ImportFile, line, room)) {
    if (!line.empty() && line[0] == '!') continue;
    // The blank test ends at an embedded zero byte, because code that reads the buffer as a C
    // string sees nothing beyond it.
    const std::string text = line.substr(0, line.find('\0'));
    if (text.find_first_not_of(" \t") == std::string::npos) continue;
    // As the line reader of the program gives it: a line that fits keeps
    // its line feed.
    std::memset(buffer, 0, kDataLineSize);
    std::memcpy(buffer, line.data(), line.size());
    // A line of 10 characters gets its line feed at index 10. One of 127 gets none, since index
    // 127 has to stay zero to end the string.
    if (line.size() < room) buffer[line.size()] = '\n';
    return 1;
  }
  return 0;
}

namespace {

void ResetImportFile() {
  if (ImportFile) std::fclose(ImportFile);
  // Clearing the pointer keeps a second reset from closing the same stream again and makes
  // ReadDataLine return 0.
  ImportFile = nullptr;
}

const kx::GlobalReset resetImportFileAtLoad(ResetImportFile);

}  // namespace
