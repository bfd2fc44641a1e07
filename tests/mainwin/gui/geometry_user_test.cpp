// The bonds listing and the layer expansion as a user meets them: the quartz
// sample imported, its coordination spheres listed from the panel, then its
// layers along c expanded. With KX_SCREENSHOT_DIR set the dialogs and the
// listing window are saved there as pictures.
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/base/gui/text_frame.h"
#include "app/factory_defaults.h"
#include "formats/cif_reader.h"
#include "mainwin/gui/main_panel.h"
#include "tests/mainwin/gui/main_window_fixture.h"
#include "tests/support/shell_user.h"
#include "transform/bonds_options.h"
#include "transform/expand_layers.h"
#include "transform/gui/bonds_dialog.h"
#include "transform/gui/expand_dialog.h"

namespace {

using namespace kxtest;

class GeometryUserTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    InitImportFormats();
    ExpandSettings = ExpandSettingsRecord{};
    ASSERT_EQ(1, ImportCifFile(KX_SOURCE_DIR "/data/samples/quartz.cif"));
    seam.Clear();
    std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s",
                  folder.path().c_str());
    const int32_t rect[5] = {120, 80, 640, 420, 0};
    std::memcpy(ModelState.ChildWindowRects[1], rect, sizeof rect);
    frame = Open();
  }
  void TearDown() override {
    ExpandSettings = ExpandSettingsRecord{};
    MainWindowTest::TearDown();
  }

  TempDir folder;
  MainFrame* frame = nullptr;
};

TEST_F(GeometryUserTest, QuartzBondsThenExpandedLayers) {
  // Every atom, silicon-oxygen bonds only, with the O-Si-O angles.
  seam.ExpectRealDialog(kBondsDialogName);
  player.Expect("Bond Lengths and Angles", [](wxDialog& d) {
    SetFieldText(d, kBondsCentralField, "1.8");
    SetCheck(d, kBondsAnglesCheck, true);
    SetFieldText(d, kBondsAnglesField, "1.8");
    ScreenshotOf(&d, "bonds-dialog");
    EXPECT_TRUE(PressOk(d));
  });
  PressButton(*frame->panel, kBondsButtonId);
  Settle();
  auto* listing = dynamic_cast<TextFrame*>(frame->ChildWindows[kBondsListingSlot]);
  ASSERT_NE(nullptr, listing);
  listing->Raise();
  Settle();
  ScreenshotOf(listing, "bonds-listing");
  const std::string text = listing->Text()->GetValue().ToStdString();
  EXPECT_NE(std::string::npos, text.find(" Central:    1 Si1    - Type:  14 - Fr. Co.: 0.469700 0.000000 0.666670 \n"));
  EXPECT_NE(std::string::npos, text.find("      2    8  O1         1.60463"));
  EXPECT_NE(std::string::npos, text.find("      2    8  O1         1.61366"));
  // Four oxygens round each silicon: six tetrahedral angles near 109.5.
  const size_t siBlock = text.find("     No. Input Type Label  -");
  const size_t oBlock = text.find("\n Central:    2");
  ASSERT_LT(siBlock, oBlock);
  int angles = 0;
  for (size_t at = text.find("   O1   ", siBlock); at < oBlock; at = text.find("   O1   ", at + 1)) ++angles;
  EXPECT_EQ(2 * 6, angles) << text;  // each pair line names two oxygens

  // Layers along c opened to twice the height.
  const double c = Structures[0].Cell[2];
  seam.ExpectRealDialog(kExpandDialogName);
  player.Expect("Expand Layers", [](wxDialog& d) {
    ScreenshotOf(&d, "expand-dialog");
    EXPECT_TRUE(PressOk(d));
  });
  PressButton(*frame->panel, kExpandLayersButtonId);
  Settle();
  EXPECT_DOUBLE_EQ(2 * c, Structures[0].Cell[2]);
  EXPECT_NEAR(0.5 - (0.5 - 0.66667) / 2, inat[0][0].Position[2], 1e-12);
  ScreenshotOf(frame, "main-window-expanded");
}

}  // namespace
