/*
 * Replaces the input structure with the transformed one after two questions to the user.
 * ConvertNewToOld first goes through everything that can stop it: no transformed atoms, the
 * answers, the save and the growth of the atom array. Only then does it rename the document and
 * overwrite record 0 and its atoms, so a false return leaves the input atoms and record as they
 * were.
 */
#include "mainwin/new_to_old.h"

#include <cstring>

#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_ops.h"

namespace {

constexpr const char* kUntitledName = "untitled.kxo";

}  // namespace

std::string UntitledBeside(const std::string& savedPath) {
  const std::string::size_type at = savedPath.find_last_of('/');
  if (at == std::string::npos) return kUntitledName;
  // The slash is kept with the folder: "/data/a.kxo" gives "/data/untitled.kxo".
  return savedPath.substr(0, at + 1) + kUntitledName;
}

bool ConvertNewToOld(const std::function<bool()>& save) {
  const int32_t count = ModelState.TransformedAtomCount;
  if (count <= 0 || !inat[1]) {
    kx::Message("There are no Transformed (New) atoms", "Message");
    return false;
  }
  if (kx::Message("Do you want to convert the New (transformed) atoms and parameters to Input "
                  "(or Old, original)?",
                  "", kx::MessageStyle::OkCancel, kx::MessageIcon::None, true) != kx::Answer::Ok) {
    return false;
  }
  const std::string question = "Do you want to save the file " +
                               FieldText(ProgramState.DataFileName) +
                               " and create a file with a new name?";
  const kx::Answer answer =
      kx::Message(question, "", kx::MessageStyle::YesNoCancel, kx::MessageIcon::None, true);
  if (answer == kx::Answer::Cancel) return false;
  const bool saved = answer == kx::Answer::Yes;
  // The answer No goes on without saving and keeps the file name. After Yes, an empty save
  // function counts as a failed save.
  if (saved && !(save && save())) return false;

  // Room for the atoms first: a failed growth leaves everything as it was.
  if (ModelState.InputAtomCapacity <= count || !inat[0]) {
    // Without an array the stored capacity means nothing, so growth starts from 0.
    int32_t capacity = inat[0] ? ModelState.InputAtomCapacity : 0;
    void* grown = malgen(inat[0], sizeof(InputAtom), capacity, count + 10);
    if (!grown) return false;
    inat[0] = static_cast<InputAtom*>(grown);
    ModelState.InputAtomCapacity = capacity;
  }

  if (saved) {
    // The saved file stays as written: the document is a new, untitled one
    // beside it, and Save asks for its name.
    const std::string untitled = UntitledBeside(FieldText(ProgramState.DataFilePath));
    // Strictly less, to leave room for the terminating zero; a path that does not fit is replaced
    // by the bare name instead of being cut.
    if (untitled.size() < sizeof ProgramState.DataFilePath) {
      kx::CopyToField(ProgramState.DataFilePath, untitled);
    } else {
      kx::CopyToField(ProgramState.DataFilePath, kUntitledName);
    }
    kx::CopyToField(ProgramState.DataFileName, kUntitledName);
    ProgramState.DataFileNeverSaved = 1;
  }

  // Set before the copy, so that both records carry system 1.
  Structures[1].CrystalSystem = 1;
  Structures[0] = Structures[1];
  std::memcpy(static_cast<void*>(inat[0]), inat[1], sizeof(InputAtom) * count);
  ModelState.InputAtomCount = count;
  ModelState.CurrentSet = 0;
  // Comes after the copy and the switch to set 0, because the call is given a symbol kind but no
  // record.
  AssignSpaceGroup(Structures[0].SymbolKind);
  ProgramState.ModifiedFlag = 1;
  return true;
}
