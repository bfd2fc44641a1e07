/*
 * Prepares file requests for the user seam and takes back the chosen path. ChooseFileName is the
 * general entry: it saves the output working values, goes to the open or the save selector by
 * mode, and hands over the path once one is chosen. Opening goes through EnterDataFolder, which
 * changes the working directory of the whole process and may rewrite the folders in ProgramState.
 * The filter choice outlives each dialog in NavFilterChoice until the global reset clears it.
 */
#include "app/base/file_dialogs.h"

#include <unistd.h>

#include <cctype>
#include <cstring>

#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "app/base/output_settings.h"
#include "app/base/global_resets.h"

int NavFilterChoice = 0;

namespace {

// Must equal the number of label and pattern pairs in the filter built by NavOpenFile, since it
// bounds the filter index in both directions.
constexpr int kFilterCount = 3;

// The output working values that a file dialog may disturb.
struct OutputWorkingValues {
  // SaveOutputValues fills this struct by position, so a change in the order of these fields needs
  // the same change there.
  int32_t stateFlag, device, postScriptMode, ints[2];
  double screenResolution, scale, bandScale[2];
};

OutputWorkingValues SaveOutputValues() {
  const GraphicsOutputSettings& o = OutputSettings;
  return {o.MonochromeDrawing,        o.OutputDevice, o.OutputPath,
          {o.OutputInts[0], o.OutputInts[1]},              o.DrawingResolution,
          o.OutputScale,            {o.BandScale[0], o.BandScale[1]}};
}

void RestoreOutputValues(const OutputWorkingValues& v) {
  GraphicsOutputSettings& o = OutputSettings;
  o.MonochromeDrawing = v.stateFlag;
  o.OutputDevice = v.device;
  o.OutputPath = v.postScriptMode;
  o.OutputInts[0] = v.ints[0];
  o.OutputInts[1] = v.ints[1];
  o.DrawingResolution = v.screenResolution;
  o.OutputScale = v.scale;
  o.BandScale[0] = v.bandScale[0];
  o.BandScale[1] = v.bandScale[1];
}

// Makes DataFolder the working directory, or falls back to the samples folder
// of the program folder when the data folder is gone. Returns the folder the
// dialog is to start in.
std::string EnterDataFolder() {
  std::string folder = FieldText(ProgramState.DataFolder);
  // An empty folder is treated like one that cannot be entered, and both lead to the samples
  // folder.
  if (!folder.empty() && chdir(folder.c_str()) == 0) return folder;
  std::string samples =
      FieldText(ProgramState.ProgramFolder) + "/samples";
  StorePathInField(ProgramState.DataFolder, sizeof ProgramState.DataFolder, samples);
  ProgramState.DialogPath = samples;
  if (chdir(samples.c_str()) != 0) {
    // Nothing to report: the dialog then starts where the platform chooses.
  }
  return samples;
}

}  // namespace

std::string AnyCasePatterns(const std::string& extension) {
  if (extension.empty()) return "*";
  std::string anyCase = "*.";
  bool hasLetters = false;
  for (char c : extension) {
    unsigned char u = static_cast<unsigned char>(c);
    // Letters become a two-case set and other characters stay as they are: "mp3" gives
    // "*.mp3;*.[mM][pP]3". An extension without letters, such as "123", needs just "*.123".
    if (std::isalpha(u)) {
      hasLetters = true;
      anyCase += '[';
      anyCase += static_cast<char>(std::tolower(u));
      anyCase += static_cast<char>(std::toupper(u));
      anyCase += ']';
    } else {
      anyCase += c;
    }
  }
  std::string plain = "*." + extension;
  return hasLetters ? plain + ";" + anyCase : plain;
}

bool StorePathInField(char* field, std::size_t size, const std::string& path) {
  // One byte is kept for the terminator, so a 256-byte field takes at most 255 characters. A path
  // with an embedded NUL is refused too, because readers of the field would see it cut short.
  if (path.size() >= size || path.find('\0') != std::string::npos) {
    kx::Message("This path is too long for the program (at most " + std::to_string(size - 1) +
                    " characters):\n" + path,
                "Message");
    return false;
  }
  // The extra byte copies the terminator that c_str() provides.
  std::memcpy(field, path.c_str(), path.size() + 1);
  return true;
}

bool NavOpenFile(const std::string& prompt, const std::string& extension,
                 const std::string& popupLabel, std::string& outPath) {
  kx::FileRequest request;
  request.save = false;
  request.title = prompt;
  request.folder = EnterDataFolder();
  // Label and pattern alternate between the bars. With "CIF Files (*.cif)" and "cif" the first
  // pair is "CIF Files (*.cif)|*.cif;*.[cC][iI][fF]", at index 0.
  request.filter = popupLabel + "|" + AnyCasePatterns(extension) +
                   "|All TEXT files|*|All files|*";
  // NavFilterChoice is a global that other code can set, so a value outside 0..2 falls back to the
  // caller's format.
  request.filterIndex = (NavFilterChoice >= 0 && NavFilterChoice < kFilterCount) ? NavFilterChoice : 0;
  request.overwritePrompt = false;
  kx::FileAnswer answer = kx::Seam().ChooseFile(request);
  // Taken before the cancel test, so a filter picked in a cancelled dialog is still remembered. An
  // index out of range leaves the earlier choice.
  if (answer.filterIndex >= 0 && answer.filterIndex < kFilterCount) {
    NavFilterChoice = answer.filterIndex;
  }
  // An empty path counts as a cancel even when the answer says chosen; outPath is not touched.
  if (!answer.chosen || answer.path.empty()) return false;
  outPath = answer.path;
  return true;
}

namespace {

// The save selector with its overwrite question; `filter` may be empty.
bool ChooseSavePath(const std::string& prompt, const std::string& folder,
                    const std::string& defaultName, const std::string& filter,
                    std::string& outPath) {
  kx::FileRequest request;
  request.save = true;
  request.title = prompt;
  request.folder = folder;
  request.defaultName = defaultName;
  request.filter = filter;
  request.overwritePrompt = true;
  kx::FileAnswer answer = kx::Seam().ChooseFile(request);
  if (!answer.chosen || answer.path.empty()) return false;
  outPath = answer.path;
  return true;
}

}  // namespace

bool NavSaveFile(const std::string& prompt, const std::string& folder,
                 const std::string& defaultName, std::string& outPath) {
  return ChooseSavePath(prompt, folder, defaultName, "", outPath);
}

bool ChooseFileName(int mode, const std::string& prompt, const std::string& extension,
                    const std::string& typeLabel, std::string& outPath) {
  // Must be copied before a dialog opens, since these are the values put back after a successful
  // choice.
  const OutputWorkingValues saved = SaveOutputValues();
  const std::string label = typeLabel + " (*." + extension + ")";
  std::string path;
  bool chosen = false;
  if (mode == 0 || mode == 3) {
    chosen = NavOpenFile(prompt, extension, label, path);
  } else {
    // With "cif" the suggested name is "untitled.cif". Unlike the open dialog, this one starts in
    // DialogPath and leaves the working directory alone.
    chosen = ChooseSavePath(prompt, ProgramState.DialogPath, "untitled." + extension,
                            label + "|" + AnyCasePatterns(extension), path);
  }
  if (!chosen) return false;
  outPath = path;
  RestoreOutputValues(saved);
  return true;
}

namespace {

void ResetNavFilterChoice() {
  NavFilterChoice = 0;
}

const kx::GlobalReset resetNavFilterChoiceAtLoad(ResetNavFilterChoice);

}  // namespace
