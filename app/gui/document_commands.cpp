#include "app/gui/document_commands.h"

#include <cstdlib>
#include <string>
#include <wx/frame.h>
#include <wx/utils.h>

#include "app/base/dialog_registry.h"
#include "app/factory_defaults.h"
#include "app/base/file_dialogs.h"
#include "app/gui/init_frame.h"
#include "app/gui/main_window_factory.h"
#include "app/base/gui/page_margins_dialog.h"
#include "app/base/gui/program_gui_state.h"
#include "app/base/gui/wx_strings.h"
#include "app/base/program_folder.h"
#include "app/base/program_state.h"
#include "app/settings_menu.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "app/base/window_handles.h"
#include "formats/data_file.h"
#include "formats/import_dispatch.h"
#include "formats/import_framework.h"
#include "model/model_snapshot.h"
#include "model/p1_symmetry.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "model/structure_symmetry.h"
#include "platform/gui/window_proxy.h"
#include "app/base/gui/window_geometry.h"

namespace {

// The dialogs of the structure editor that New runs, by resource name.
constexpr const char* kTitleAxesDialogName = "TITLEAXES";
constexpr const char* kInputAtomDialogName = "INPUTAT";

const std::string& ProductName() { return ProgramState.ProductIdentity[kProductName]; }

// The folder part of a path: the text up to its last '/' or '\'; empty when
// it has neither.
std::string FolderPart(const std::string& path) {
  const std::string::size_type at = path.find_last_of("/\\");
  return at == std::string::npos ? std::string() : path.substr(0, at);
}

std::string FileNamePart(const std::string& path) {
  const std::string::size_type at = path.find_last_of("/\\");
  return at == std::string::npos ? path : path.substr(at + 1);
}

// The question before a command replaces the structure shown: true when the
// command may go on. A save that did not happen stops it, so that the
// unsaved structure is never dropped.
bool AskToSaveChanges() {
  if (!MainWindow || !ProgramState.ModifiedFlag) return true;
  switch (kx::Message(ProgramState.DataFileName, "Save changes to file:",
                      kx::MessageStyle::YesNoCancel)) {
    case kx::Answer::Cancel:
      return false;
    case kx::Answer::Yes: {
      const MainWindowFactory& factory = RegisteredMainWindowFactory();
      return factory.save && factory.save();
    }
    default:
      return true;
  }
}

// New's first structure: unit Cartesian axes in P1 with one operator line.
void SetNewStructureRecord(StructureRecord& s) {
  s.CrystalSystem = 8;
  const double right = 90.0 * ProgramState.MathConstants.DegToRad;
  s.Cell[0] = s.Cell[1] = s.Cell[2] = 1.0;
  s.Cell[3] = s.Cell[4] = s.Cell[5] = right;
  s.NonPeriodic[0] = s.NonPeriodic[1] = s.NonPeriodic[2] = 1;
  SetP1Symmetry(s);
}

}  // namespace

void NewStructure() {
  if (!AskToSaveChanges()) return;
  // Put back when no atom array can be had for the new structure.
  const ModelSnapshot before = TakeModelSnapshot();

  ModelState.CurrentSet = 0;
  SetNewStructureRecord(Structures[0]);
  ModelState.Title[0] = '\0';

  kx::RunDialog(kTitleAxesDialogName, StartWindow, 0);

  Structures[ModelState.CurrentSet].SymmetryOption = 0;
  ChooseSymmetryOption();

  Structures[1] = Structures[0];

  // The new array is made before the old one goes, so that a failure leaves
  // the user's atoms in place.
  int32_t capacity = ModelState.InputAtomCapacity;
  void* atoms = malgen(nullptr, sizeof(InputAtom), capacity, 40);
  if (!atoms) {
    RestoreModelSnapshot(before);
    return;
  }
  std::free(inat[0]);
  inat[0] = static_cast<InputAtom*>(atoms);
  ModelState.InputAtomCapacity = capacity;
  ModelState.InputAtomCount = 1;
  inat[0][0].OrtepType = -1;

  kx::RunDialog(kInputAtomDialogName, StartWindow, 0);

  kx::CopyToField(ProgramState.DataFileName, "Untitled.kxo");
  // The new structure stands for an untitled file of the data folder (the
  // home folder while none is known), never for the file shown before, and
  // it is never written unasked: Save asks for its name first.
  std::string folder = FieldText(ProgramState.DataFolder);
  if (folder.empty()) folder = ToFilePath(wxGetHomeDir());
  const std::string untitled = folder + "/Untitled.kxo";
  if (untitled.size() < sizeof ProgramState.DataFilePath) {
    kx::CopyToField(ProgramState.DataFilePath, untitled);
  } else {
    kx::CopyToField(ProgramState.DataFilePath, "Untitled.kxo");
  }
  ProgramState.DataFileNeverSaved = 1;
  ShowMainWindow();
}

void OpenStructureFile() {
  if (!AskToSaveChanges()) return;
  if (!OpenDataFile()) return;
  ProgramState.DataFileNeverSaved = 0;
  ProgramGui.FileHistory.AddFileToHistory(ToWxString(ProgramState.DataFilePath));
  ShowMainWindow();
}

void ImportStructureFile(int importTypeCode) {
  if (!AskToSaveChanges()) return;
  // A cancelled or failed import gives the user back the structure shown.
  const ModelSnapshot before = TakeModelSnapshot();

  ModelState.CurrentSet = 0;
  ClearStructureData();
  if (!DispatchImport(importTypeCode)) {
    RestoreModelSnapshot(before);
    return;
  }

  const std::string path = ReplaceExtension(ImportPath(), ".kxo");
  if (!StorePathInField(ProgramState.DataFilePath, sizeof ProgramState.DataFilePath, path)) {
    RestoreModelSnapshot(before);
    return;
  }
  ProgramState.ModifiedFlag = 1;
  ProgramState.DataFileNeverSaved = 2;
  kx::CopyToField(ProgramState.DataFileName, FileNamePart(path));

  std::string dialogPath = "/" + path;
  for (char& c : dialogPath) {
    if (c == ':') c = '/';
  }
  ProgramState.DialogPath = FolderPart(dialogPath);

  ProgramGui.FileHistory.AddFileToHistory(ToWxString(ProgramState.DataFilePath));
  ShowMainWindow();
}

void OpenRecentFile(int index) {
  if (!AskToSaveChanges()) return;
  // Menu ids 5051..5059 and entries 0..8 name the same entries.
  const int entry = index >= kRecentFileFirstId ? index - kRecentFileFirstId : index;
  wxFileHistory& history = ProgramGui.FileHistory;
  if (entry < 0 || static_cast<size_t>(entry) >= history.GetCount()) return;
  const std::string path = ToFilePath(history.GetHistoryFile(static_cast<size_t>(entry)));
  if (path.empty()) return;
  if (path.size() >= sizeof ProgramState.DataFilePath) {
    StorePathInField(ProgramState.DataFilePath, sizeof ProgramState.DataFilePath, path);
    return;
  }
  if (!rdfile(path.c_str())) return;

  kx::CopyToField(ProgramState.DataFileName, FileNamePart(path));
  kx::CopyToField(ProgramState.DataFilePath, path);
  const std::string folder = FolderPart(path);
  ProgramState.DialogPath = folder;
  kx::CopyToField(ProgramState.DataFolder, folder);
  ProgramState.ModifiedFlag = 1;
  ProgramState.DataFileNeverSaved = 0;
  ShowMainWindow();
}

void OnArchiveMenu(int id) { ArchiveMenuAction(id - kArchiveMenuFirstId); }

void ShowMainWindow() {
  const std::string title = ProductName() + " [" + ProgramState.DataFileName + "]";
  ModelState.SelectedItem = 0;
  const MainWindowFactory& factory = RegisteredMainWindowFactory();
  wxFrame* frame = factory.find ? factory.find() : nullptr;
  if (frame) {
    frame->SetTitle(ToWxString(title));
    if (factory.refresh) factory.refresh();
  } else {
    if (!factory.create) return;
    const wxRect place = SavedWindowRect(ProgramState.MainWindowRect);
    frame = factory.create(StartWindow, ToWxString(title), place.GetPosition(), place.GetSize());
    // The main window takes the saved size as its client size itself, and
    // grows it to fit its panel.
    MainWindow = frame;
  }
  SetWindowProxyFile(frame, ProgramState.DataFilePath);
  frame->Show();
}
