/*
 * Feeds a reader cut copies of a given file and files of random bytes, and checks that a failed
 * import leaves the model byte for byte as it was. A small structure is imported first to stand
 * for the user's work, and a snapshot of it is put back after each import that succeeds. Meanwhile
 * the global seam is swapped for one that answers by itself, and the previous one is restored
 * afterwards.
 */
#include "tests/formats/import_checks.h"

#include <gtest/gtest.h>

#include <random>

#include "formats/freeform_reader.h"
#include "formats/import_framework.h"
#include "model/model_snapshot.h"
#include "model/structure.h"
#include "tests/support/model_bytes.h"

namespace import_checks {

ModelBytes ModelBytes::Take() { return ModelBytes{kxtest::TakeModelBytes().bytes}; }

void MakeUsersStructure(const kxtest::TempDir& dir) {
  AnsweringSeam quiet(kx::Answer::Ok);
  kx::UserSeam* previous = &kx::Seam();
  kx::SetUserSeam(&quiet);
  const std::string path = dir.Write("before.inp",
                                     "TITL before\nCELL 3 4 5 90 90 90\nSPGP P m m m\n"
                                     "FIELDS LAB TYP COO\nK1 19 0.1 0.1 0.1\n");
  EXPECT_EQ(1, ImportFreeFormFile(path.c_str()));
  kx::SetUserSeam(previous);
}

void ExpectCutAndRandomFilesEndCleanly(const kxtest::TempDir& dir, const std::string& name,
                                       const std::string& content, std::size_t step,
                                       int randomFiles, int32_t (*reader)(const char*),
                                       bool needsAtoms) {
  MakeUsersStructure(dir);
  const ModelBytes before = ModelBytes::Take();
  const ModelSnapshot users = TakeModelSnapshot();
  std::vector<std::string> files;
  // The step has to be above zero, or n would not advance. The first file is empty, and the full
  // content is included only when step divides its size: ten bytes with step 4 give cuts of 0, 4
  // and 8.
  for (std::size_t n = 0; n <= content.size(); n += step) files.push_back(content.substr(0, n));
  std::mt19937 random(7);
  for (int i = 0; i < randomFiles; ++i) {
    std::string bytes(1 + random() % 2000, '\0');
    for (char& b : bytes) b = static_cast<char>(random() % 256);
    files.push_back(bytes);
  }
  AnsweringSeam answering(kx::Answer::Yes);
  kx::UserSeam* previous = &kx::Seam();
  kx::SetUserSeam(&answering);
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    const std::string path = dir.Write(name, files[i]);
    if (reader(path.c_str()) == 0) {
      EXPECT_TRUE(before == ModelBytes::Take());
      EXPECT_FALSE(answering.messages.empty());
    } else {
      if (needsAtoms) {
        EXPECT_GT(ModelState.InputAtomCount, 0);
      }
      ASSERT_TRUE(RestoreModelSnapshot(users));
    }
    EXPECT_EQ(nullptr, ImportFile);
    EXPECT_EQ(answering.busyOn, answering.busyOff);
    // Cleared after each file, so that a failed import has to bring its own message; the busy
    // counts run on and are compared as totals.
    answering.messages.clear();
  }
  kx::SetUserSeam(previous);
}

}  // namespace import_checks
