// The own data file's reader on a fuzzed file, over a structure already in
// memory. A failed read leaves that structure as it was. A read that succeeds
// leaves every count within its array and every text terminated; the model
// is then written and read back (support/data_file_round_trip.h).
// fuzz-seeds: kxo
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "formats/data_file.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tests/fuzz/support/data_file_round_trip.h"
#include "tests/fuzz/support/fuzz_input.h"

namespace {

template <std::size_t N>
bool Terminated(const char (&field)[N]) {
  return strnlen(field, N) < N;
}

void CheckModel() {
  kxfuzz::Check(Terminated(ModelState.Title) && Terminated(ModelState.CartesianAxesText),
                "the texts are terminated");
  for (const StructureRecord& s : Structures) {
    kxfuzz::Check(s.LineCount >= 0 && s.LineCount <= kMaxOperatorLines,
                  "the operator lines stay within their array");
    kxfuzz::Check(Terminated(s.HMSymbol) && Terminated(s.HallSymbol) && Terminated(s.NumberText) &&
                      Terminated(s.PointGroupSchoenflies) && Terminated(s.PointGroupHM) &&
                      Terminated(s.LatticeLetter),
                  "the symbols are terminated");
    for (int32_t i = 0; i < s.LineCount; ++i)
      kxfuzz::Check(Terminated(s.OperatorLines[i]), "the operator lines are terminated");
  }
  const int32_t count = ModelState.InputAtomCount;
  kxfuzz::Check(count >= 0 && (count == 0 || (inat[0] && count <= ModelState.InputAtomCapacity)),
                "the atoms stay within their array");
  for (int32_t i = 0; i < count; ++i) {
    const InputAtom& atom = inat[0][i];
    kxfuzz::Check(atom.OccupantCount >= 1 && atom.OccupantCount <= kMaxOccupants,
                  "every site has one to ten occupants");
    kxfuzz::Check(Terminated(atom.Label) && Terminated(atom.ElementText),
                  "the atom's texts are terminated");
    for (int32_t k = 0; k < atom.OccupantCount; ++k)
      kxfuzz::Check(Terminated(atom.Occupants[k].Label) && Terminated(atom.Occupants[k].Element),
                    "the occupants' texts are terminated");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  const std::string path = input.File("input.kxo");

  // The structure in memory: one operator line, two atoms, a title.
  ResetStructureForImport(2);
  std::strcpy(ModelState.Title, "in memory");
  inat[0] = static_cast<InputAtom*>(
      malgen(inat[0], sizeof(InputAtom), ModelState.InputAtomCapacity, 20));
  kxfuzz::Check(inat[0] != nullptr, "the atoms in memory have room");
  ModelState.InputAtomCount = 2;
  for (int i = 0; i < 2; ++i) {
    inat[0][i].OccupantCount = 1;
    inat[0][i].Position[0] = 0.25 * (i + 1);
  }

  if (!rdfile(path.c_str())) {
    kxfuzz::CheckEqual("in memory", ModelState.Title, "a failed read keeps the title");
    kxfuzz::Check(Structures[0].LineCount == 1 && ModelState.InputAtomCount == 2 &&
                      inat[0] && inat[0][1].Position[0] == 0.5,
                  "a failed read keeps the structure");
    return 0;
  }
  CheckModel();

  kxfuzz::CheckDataFileRoundTrip(kxfuzz::TempFolder() + "/written.kxo", CheckModel);
  return 0;
}
