// The RAVEZO file that data/ ships holds the factory settings as the
// program's own writer writes them, and reads without a message.
#include <string>

#include "app/factory_defaults.h"
#include "app/base/program_folder.h"
#include "app/settings_archive.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;
using kxtest::ReadWholeFile;
using kxtest::TempDir;

class FactoryRavezoTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetProductIdentity();
    SetWindowAndOutputDefaults();
    SetFactoryDefaults();
  }
  TempDir dir;
};

TEST_F(FactoryRavezoTest, TheShippedFileIsTheFactorySettingsAsWrittenToday) {
  ASSERT_TRUE(StoreProgramFolder(dir.path()));
  WriteArchiveFile();
  const std::string shipped = ReadWholeFile(std::string(KX_SOURCE_DIR) + "/data/RAVEZO");
  ASSERT_FALSE(shipped.empty());
  // When this fails, the factory settings changed: run kx_factory_ravezo data.
  EXPECT_EQ(ReadWholeFile(dir.File("RAVEZO")), shipped);
}

TEST_F(FactoryRavezoTest, AFirstStartReadsTheShippedFileWithoutAMessage) {
  ASSERT_TRUE(StoreProgramFolder(std::string(KX_SOURCE_DIR) + "/data"));
  ReadArchiveFile();
  seam.VerifyDone();
  EXPECT_TRUE(seam.messages.empty());
}

}  // namespace
