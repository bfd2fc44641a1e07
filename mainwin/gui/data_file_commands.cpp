// Save and Save As of the main window.
#include <filesystem>
#include <string>

#include "app/base/file_dialogs.h"
#include "app/base/gui/program_gui_state.h"
#include "app/base/gui/wx_strings.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/data_file.h"
#include "mainwin/gui/main_frame.h"
#include "platform/file_type.h"


namespace {

// Writes the data file and gives it the program's type and creator.
bool WriteAndMark() {
  if (!WriteDataFile()) return false;
  SetFileTypeCreator(0, "TEXT", ProgramState.CreatorCode[0] ? ProgramState.CreatorCode : "KLVX",
                     ProgramState.DataFilePath);
  ProgramState.ModifiedFlag = 0;
  ProgramState.DataFileNeverSaved = 0;
  return true;
}

}  // namespace

bool SaveDataFile() {
  // An untitled document is never written over unasked: it gets its name
  // first.
  if (ProgramState.DataFileNeverSaved == 1) return SaveDataFileAs();
  // The name an import derived from its file is the user's choice only once
  // it is saved: a file of that name already there is replaced only after
  // the question of Save As.
  if (ProgramState.DataFileNeverSaved == 2) {
    std::error_code error;
    if (std::filesystem::exists(FieldText(ProgramState.DataFilePath), error) || error)
      return SaveDataFileAs();
  }
  StorePanelEdits();
  return WriteAndMark();
}

bool SaveDataFileAs() {
  StorePanelEdits();
  kx::FileRequest request;
  request.save = true;
  request.title = "Save a KELVRIX Data File";
  request.folder = ProgramState.DialogPath;
  request.defaultName = FieldText(ProgramState.DataFileName, sizeof ProgramState.DataFileName);
  request.filter = "KELVRIX data files (*.kxo)|*.kxo;*.KXO";
  request.overwritePrompt = true;
  const kx::FileAnswer answer = kx::Seam().ChooseFile(request);
  if (!answer.chosen || answer.path.empty()) return false;

  std::filesystem::path chosen(answer.path);
  // A name typed without an extension gets the data file's.
  if (!chosen.has_extension()) chosen += ".kxo";
  const std::string path = chosen.string();
  if (!StorePathInField(ProgramState.DataFilePath, sizeof ProgramState.DataFilePath, path)) {
    return false;
  }
  const std::string name = chosen.filename().string();
  const std::string folder = chosen.parent_path().string();
  kx::CopyToField(ProgramState.DataFileName, name);
  ProgramState.DialogPath = folder;
  kx::CopyToField(ProgramState.DataFolder, folder);
  ProgramState.DataFileNeverSaved = 0;
  if (MainFrame* frame = TheMainFrame()) frame->SetTitle(ToWxString("KELVRIX [" + name + "]"));

  if (!WriteAndMark()) return false;
  ProgramGui.FileHistory.AddFileToHistory(ToWxString(path));
  return true;
}
