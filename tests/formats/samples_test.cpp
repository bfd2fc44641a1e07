// The sample structures shipped beside the program import with the factory
// options to the elements their files name.
#include <filesystem>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "formats/cif_reader.h"
#include "model/elements.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

// Imports the sample CIF files with factory options and checks the element of each atom. The first
// test walks the folder, so a sample added later is covered without a change here, and it starts
// each file from fresh globals. The second looks at the sites of one mineral by name.
class SamplesTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
  }
};

TEST_F(SamplesTest, EverySampleGivesTheElementsItsFileNames) {
  const std::filesystem::path folder = std::filesystem::path(KX_SOURCE_DIR) / "data" / "samples";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".cif") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    seam.Clear();
    ASSERT_EQ(1, ImportCifFile(entry.path().c_str()));
    // No message or question is scripted, so a sample has to import without either.
    seam.VerifyDone();
    ASSERT_GT(ModelState.InputAtomCount, 0);
    for (int i = 0; i < ModelState.InputAtomCount; ++i) {
      const InputAtom& a = inat[0][i];
      SCOPED_TRACE(a.Label);
      const std::string element = FieldText(a.Occupants[0].Element);
      EXPECT_GE(a.TypeNumber, 1);
      EXPECT_LE(a.TypeNumber, 97);  // no tritium or deuterium from a label's T or D
      // The symbol and the number are stored separately and must agree.
      EXPECT_EQ(ElementNumberFromSymbol(element.c_str()), a.TypeNumber) << element;
    }
  }
  // Without a minimum, a folder with no CIF files would pass unnoticed.
  EXPECT_GE(files, 5);
}

TEST_F(SamplesTest, AlbitesTetrahedralSitesAreAluminiumAndSilicon) {
  ASSERT_EQ(1, ImportCifFile((std::string(KX_SOURCE_DIR) + "/data/samples/albite.cif").c_str()));
  std::vector<int> types;
  // Atom 0 is left out; the tetrahedral sites are the four atoms after it, with 13 for aluminium
  // and 14 for silicon.
  for (int i = 1; i <= 4; ++i) types.push_back(inat[0][i].TypeNumber);
  EXPECT_EQ((std::vector<int>{13, 14, 14, 14}), types);
}

}  // namespace
