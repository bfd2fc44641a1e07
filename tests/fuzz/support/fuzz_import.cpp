/*
 * Runs one import reader over a structure that is already loaded and checks what it leaves behind.
 * ImportInput sets the defaults, loads a small structure through the free-form reader and takes a
 * byte snapshot of the model, then runs the reader on the fuzzed file and compares. The snapshot
 * is taken after the set-up, so that only the reader's own effects are judged.
 */
#include "tests/fuzz/support/fuzz_import.h"

#include <cstring>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/window_handles.h"
#include "formats/freeform_reader.h"
#include "formats/import_framework.h"
#include "model/structure.h"

namespace kxfuzz {
namespace {

// The user's structure before the import: a few atoms, a cell and a group.
const char kUsersStructure[] =
    "TITL before\nCELL 3 4 5 90 90 90\nSPGP P m m m\n"
    "FIELDS LAB TYP COO TFU\nK1 19 0.1 0.1 0.1\n0.02 0 0 0 0 0\n"
    "O1 8 0.3 0.2 0.1\n0.01 0.02 0.03 0 0 0\n";

// The model as bytes: both records, the model settings and the input atoms
// up to their capacity.
std::vector<unsigned char> ModelBytes() {
  std::vector<unsigned char> out;
  auto add = [&out](const void* from, size_t n) {
    const auto* b = static_cast<const unsigned char*>(from);
    out.insert(out.end(), b, b + n);
  };
  add(Structures, sizeof Structures);
  add(&ModelState, sizeof ModelState);
  // The whole capacity is taken and not just InputAtomCount atoms, so a change in the unused tail
  // shows up too.
  if (inat[0]) add(inat[0], sizeof(InputAtom) * static_cast<size_t>(ModelState.InputAtomCapacity));
  return out;
}

int mainWindowStandIn = 0;

}  // namespace

int32_t ImportInput(Input& input, ImportReader reader, const std::string& fileName,
                    bool needsAtoms) {
  InitImportFormats();
  SetFactoryDefaults();
  kx::CopyToField(ProgramState.DataFolder, TempFolder());
  // The address of a plain int makes MainWindow non-null, but nothing may use it as a real window.
  MainWindow = &mainWindowStandIn;

  // The user's structure, read by the free-form reader from its own file.
  const std::string usersPath = TempFolder() + "/users-structure.inp";
  {
    std::FILE* out = std::fopen(usersPath.c_str(), "wb");
    Check(out != nullptr, "the user's structure is written");
    std::fputs(kUsersStructure, out);
    std::fclose(out);
  }
  Check(ImportFreeFormFile(usersPath.c_str()) == 1, "the user's structure is read");
  const std::vector<unsigned char> before = ModelBytes();

  const std::string path = input.File(fileName);
  // File resets the seam's answers and paths but not these two counters, so the checks below
  // compare with the values from before the reader ran.
  const int calls = input.Seam().calls;
  const int busy = input.Seam().busy;
  const int32_t result = reader(path.c_str());

  Check(result == 0 || result == 1, "the reader gives 0 or 1");
  Check(ImportFile == nullptr, "the import file is closed");
  Check(input.Seam().busy == busy, "the busy cursor is off again");
  if (result == 0) {
    Check(input.Seam().calls > calls, "a failed import says something");
    Check(ModelBytes() == before, "a failed import leaves the user's structure as it was");
  } else if (needsAtoms) {
    Check(ModelState.InputAtomCount > 0, "an imported structure has atoms");
  }
  return result;
}

}  // namespace kxfuzz
