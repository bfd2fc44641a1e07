// Headless parts of start-up: window clamps, the program folder, files handed
// over by the desktop, drawing faces and the fixed-result hooks.
#include <filesystem>
#include <string>
#include <vector>

#include "app/extension_hooks.h"
#include "app/finder_file.h"
#include "app/base/font_faces.h"
#include "app/base/program_folder.h"
#include "app/base/program_state.h"
#include "app/settings_archive.h"
#include "app/base/window_clamps.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

TEST(WindowClamps, PositionsAndSizesOutsideTheirRangesAreReplaced) {
  struct Case {
    // The result has no counterpart to the fifth number. The row that sets it to 1 still gets its
    // four values back unchanged.
    int32_t rect[5];
    WindowGeometry want;
  };
  // A position below 0 becomes 0 and one above 1000 becomes 20, while a size outside its range
  // falls back to 400 wide or 300 high, whichever side it missed. In the second row -5 gives 0,
  // 2000 gives 20, 50 gives 400 and 5000 gives 300. Each value is judged by itself, so one bad
  // number leaves the others alone. The last row holds the extremes of int32_t, which must not
  // overflow on the way.
  const std::vector<Case> cases = {
      {{10, 10, 500, 400, 0}, {10, 10, 500, 400}},
      {{-5, 2000, 50, 5000, 0}, {0, 20, 400, 300}},
      {{0, 1000, 100, 4000, 1}, {0, 1000, 100, 4000}},   // ends of the ranges stay
      {{1001, -1, 99, 4001, 0}, {20, 0, 400, 300}},      // just outside them
      {{0, 0, 0, 0, 0}, {0, 0, 400, 300}},               // no saved record
      {{-2147483647 - 1, 2147483647, -2147483647 - 1, 2147483647, 0}, {0, 20, 400, 300}},
  };
  for (const Case& c : cases) {
    const WindowGeometry g = ClampWindowRect(c.rect);
    EXPECT_EQ(c.want.x, g.x) << "x of " << c.rect[0];
    EXPECT_EQ(c.want.y, g.y) << "y of " << c.rect[1];
    EXPECT_EQ(c.want.width, g.width) << "width of " << c.rect[2];
    EXPECT_EQ(c.want.height, g.height) << "height of " << c.rect[3];
  }
}

class ProgramFolderTest : public KxTest {};

TEST_F(ProgramFolderTest, AFolderThatFitsIsKeptWholeAndALongerOneIsRefusedUncut) {
  const std::string fits = "/" + std::string(254, 'a');  // 255 characters and the terminator
  ASSERT_TRUE(StoreProgramFolder(fits));
  EXPECT_EQ(fits, std::string(ProgramState.ProgramFolder));

  // One character for the slash and 255 letters make 256, one more than fits beside the
  // terminator. The message must show this path in full.
  const std::string tooLong = "/" + std::string(255, 'b');
  seam.ExpectMessage("The path of the program folder is longer than 255 characters:\n" + tooLong +
                         "\nMove the program to a folder with a shorter path.",
                     "Error");
  EXPECT_FALSE(StoreProgramFolder(tooLong));
  EXPECT_EQ(fits, std::string(ProgramState.ProgramFolder)) << "a refused folder changes nothing";
}

TEST_F(ProgramFolderTest, TheWorkingFolderBecomesTheProgramFolder) {
  kxtest::TempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const bool stored = StoreWorkingFolderAsProgramFolder();
  // The expected text is read back from the system instead of taken from dir.path(), because the
  // working folder may be reported in another spelling, for example with symbolic links resolved.
  const std::string expected = std::filesystem::current_path().string();
  // The working folder belongs to the whole process. It is put back before the ASSERT, which
  // leaves the test on failure and would otherwise strand later tests in the temporary folder.
  std::filesystem::current_path(before);
  ASSERT_TRUE(stored);
  EXPECT_EQ(expected, std::string(ProgramState.ProgramFolder));
}

class FinderFileTest : public KxTest {
 protected:
  // Classification and window title both read these entries, so they must be filled before either
  // call. Entry 3 is the ending of data files, entry 4 that of listings, and entry 0 begins the
  // title. The endings are stored in upper case because the name's ending is upper-cased before
  // the comparison.
  void SetUp() override {
    KxTest::SetUp();
    ProgramState.ProductIdentity[0] = "KELVRIX";
    ProgramState.ProductIdentity[3] = ".KXO";
    ProgramState.ProductIdentity[4] = ".KXD";
  }
};

TEST_F(FinderFileTest, TheUpperCasedEndingOfTheNameDecides) {
  struct Case {
    const char* name;
    FinderFileKind kind;
  };
  // The last four characters decide, point included. "quartz.kxdx" ends in "kxdx" and "/data/kxd"
  // in "/kxd", so neither is a listing, and names under four characters must be turned away before
  // their ending is taken.
  const std::vector<Case> cases = {
      {"/home/me/Powder1.kxd", FinderFileKind::Listing},
      {"/home/me/LISTING.KXD", FinderFileKind::Listing},
      {"/home/me/Mixed.kXd", FinderFileKind::Listing},
      {".kxd", FinderFileKind::Listing},  // exactly four characters
      {"/data/quartz.kxo", FinderFileKind::DataFile},
      {"/data/QUARTZ.KXO", FinderFileKind::DataFile},
      {"/data/quartz.cif", FinderFileKind::Other},
      {"/data/quartz.kxdx", FinderFileKind::Other},
      {"/data/kxd", FinderFileKind::Other},  // no point before the letters
      {"kxd", FinderFileKind::Other},        // shorter than four characters
      {"a", FinderFileKind::Other},
      {"", FinderFileKind::Other},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(c.kind), static_cast<int>(ClassifyFinderFile(c.name))) << c.name;
  }
}

TEST_F(FinderFileTest, TheTextWindowIsTitledWithTheNameWithoutItsFolder) {
  // Only the folder is cut off: the ending and its case stay, and a name without a folder is used
  // whole.
  EXPECT_EQ("KELVRIX Text File: Powder1.kxd", FinderTextWindowTitle("/home/me/out/Powder1.kxd"));
  EXPECT_EQ("KELVRIX Text File: Bonds2.KXD", FinderTextWindowTitle("Bonds2.KXD"));
}

TEST(DrawingFaces, MacFacesAreDrawnWithAnInstalledFaceOfTheSameKind) {
  struct Case {
    const char* stored;
    std::vector<std::string> installed;
    const char* drawn;
  };
  // The order of preference comes from the stored face, not from the order of the installed list:
  // Times takes Liberation Serif though DejaVu Serif stands before it. With both monospaced faces
  // present, Monaco takes the DejaVu one and Courier the Liberation one. "times" shows that case
  // does not matter for the stored name, and an empty name counts as sans serif.
  const std::vector<Case> cases = {
      {"Monaco", {"DejaVu Sans Mono", "Liberation Mono", "Liberation Serif"}, "DejaVu Sans Mono"},
      {"Monaco", {"Liberation Mono", "Liberation Serif"}, "Liberation Mono"},
      {"Courier", {"DejaVu Sans Mono", "Liberation Mono"}, "Liberation Mono"},
      {"Times", {"DejaVu Sans Mono", "DejaVu Serif", "Liberation Serif"}, "Liberation Serif"},
      {"times", {"DejaVu Serif"}, "DejaVu Serif"},
      {"Times-Roman", {"DejaVu Sans", "DejaVu Serif"}, "DejaVu Serif"},
      {"Geneva", {"DejaVu Sans Mono", "DejaVu Sans"}, "DejaVu Sans"},
      {"DejaVu Serif", {"DejaVu Serif", "Liberation Serif"}, "DejaVu Serif"},  // installed: kept
      {"Monaco", {}, "Monospace"},  // nothing known installed: the generic face of the kind
      {"Times", {}, "Serif"},
      {"", {}, "Sans"},
  };
  for (const Case& c : cases) {
    // This stands in for the system's font list, so the result does not depend on the machine
    // running the test. It compares names exactly.
    auto installed = [&](const std::string& face) {
      for (const std::string& f : c.installed) {
        if (f == face) return true;
      }
      return false;
    };
    EXPECT_EQ(c.drawn, DrawingFace(c.stored, installed)) << "for \"" << c.stored << "\"";
  }
}

// This is a plain TEST without the KxTest set-up, so the hooks have to answer false without any
// program state prepared for them.
TEST(StartupHooks, EveryHookLeavesItsFeatureOut) {
  EXPECT_FALSE(EarlyQuitHook());
  EXPECT_FALSE(AcceptFinderDataFile());
  EXPECT_FALSE(VetoStartWindowClose());
  EXPECT_FALSE(ReadArchiveConfig()) << "no configuration, so no archive in it";
  EXPECT_FALSE(WriteArchiveConfig()) << "no configuration to write to";
}

}  // namespace
