// File > PICT-Clipboard... of both pattern windows, with the real PICT
// dialog: each window's metafile holds its own structure's picture, also
// while the other structure's window is open, and the windows repaint with
// their screen geometry afterwards.
#include <wx/menu.h>

#include <string>

#include "app/base/output_settings.h"
#include "diffraction/gui/powder_dialog.h"
#include "diffraction/gui/powder_window.h"
#include "diffraction/gui/precession_dialog.h"
#include "diffraction/gui/precession_window.h"
#include "model/pattern_settings.h"
#include "output/gui/pict_dialog.h"
#include "output/pict_encoder.h"
#include "tests/mainwin/gui/pattern_command_fixture.h"
#include "tests/output/pict_parser.h"

namespace {

using namespace kxtest;

// Opens powder and precession pattern windows for both structures, sends a window the PICT command
// and parses the metafile it writes. The space-group symbol among the picture's texts tells whose
// pattern was drawn: Fm-3m for the input structure, Pm-3m for the transformed one. The tests leave
// ModelState.CurrentSet on the other structure before the command, so the window has to select its
// own.
constexpr int kPowderId = 18866;
constexpr int kPrecessionId = 18867;

class PictPatternItemsTest : public PatternCommandTest {
 protected:
  void SetUp() override {
    PatternCommandTest::SetUp();
    PlaceWindowsForOutput();
    frame = Open();
  }

  // PICT-Clipboard... of `window`: a metafile of 3 x 2 in at 100 dots per
  // inch into `path`; the texts of the picture.
  std::string WritePict(wxFrame* window, const std::string& title, const std::string& path) {
    // The expectations and the player's answers have to be queued before the command goes out,
    // because the dialog runs while the command is being handled.
    seam.ExpectRealDialog("STR_OUTPUT_PICT");
    seam.ExpectSaveFile(path);
    player.Expect(title, [](wxDialog& d) {
      SelectRadio(d, kPictDestinationRadioId, 0);
      SelectRadio(d, kPictImageTypeRadioId, 0);
      SelectRadio(d, kPictColourRadioId, 1);
      SelectRadio(d, kPictUnitsRadioId, 1);
      SetFieldText(d, kPictAcrossFieldId, "3");
      SetFieldText(d, kPictDownFieldId, "2");
      SetFieldText(d, kPictDotsPerUnitFieldId, "100");
      EXPECT_TRUE(PressOk(d));
    });
    // Menu items keep their last enabled state until the update handlers run, so these are run
    // before the state is read.
    window->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(window->GetMenuBar()->IsEnabled(kPatternPictId));
    OutputSettings.OutputUnits = 2;
    Command(window, kPatternPictId);
    Settle();
    const std::string file = ReadWholeFile(path);
    // The picture starts after a 512-byte file header. A shorter file gives an empty string, on
    // which a check that a symbol is absent would pass, so a caller must also look for a symbol
    // that has to be there.
    if (file.size() < 512) return "";
    const pictparse::Picture p = pictparse::Parse(file.substr(512));
    EXPECT_TRUE(p.ok) << p.error;
    // The order is top, left, bottom, right: 2 x 100 dots down gives 200, 3 x 100 dots across
    // gives 300.
    EXPECT_EQ((pictparse::Rect{0, 0, 200, 300}), p.frame);
    std::string texts;
    for (const pictparse::Op* op : p.OpsOf(kPictLongText)) texts += op->text + "\n";
    // Either lines or painted ovals will do; the check fails when the picture has neither.
    EXPECT_FALSE(p.OpsOf(kPictLine).empty() && p.OpsOf(kPictPaintOval).empty());
    return texts;
  }
};

TEST_F(PictPatternItemsTest, ThePowderWindowOfTheTransformedStructureWritesItsOwnPicture) {
  PowderSettings.PowderOutputType = 1;
  RunPatternCommand(0, kPowderId, kPowderDialogName, "Powder Diffraction");
  RunPatternCommand(1, kPowderId, kPowderDialogName, "Powder Diffraction");
  wxFrame* input = ChildFrame(kPowderPatternSlot);
  wxFrame* transformed = ChildFrame(kPowderPatternSlot + 1);
  ASSERT_NE(nullptr, input);
  ASSERT_NE(nullptr, transformed);
  Paint(transformed);
  // A copy, not a reference, since the record is compared after the PICT output and a repaint.
  const PowderPlotGeometryRecord before = PowderPlotGeometry[1];
  // Otherwise CurrentSet would still be 1 from the second command, and the check for 1 below would
  // prove nothing.
  ModelState.CurrentSet = 0;

  const std::string texts =
      WritePict(transformed, "PICT File/Clipboard - Powder Diffraction", folder.File("t.pict"));
  EXPECT_NE(std::string::npos, texts.find("Pm-3m")) << texts;
  EXPECT_EQ(std::string::npos, texts.find("Fm-3m"));
  EXPECT_EQ(1, ModelState.CurrentSet);
  EXPECT_EQ(0, OutputSettings.OutputPath);
  EXPECT_EQ(0, OutputSettings.OutputInProgress);

  Paint(transformed);
  EXPECT_EQ(before.OriginX, PowderPlotGeometry[1].OriginX);
  EXPECT_DOUBLE_EQ(before.DotsPerDegree, PowderPlotGeometry[1].DotsPerDegree);

  EXPECT_NE(std::string::npos,
            WritePict(input, "PICT File/Clipboard - Powder Diffraction", folder.File("i.pict"))
                .find("Fm-3m"));
  EXPECT_EQ(0, ModelState.CurrentSet);
}

TEST_F(PictPatternItemsTest, ThePrecessionWindowWritesItsOwnPhotograph) {
  PrecessionSettings.PrecessionWavelength = 0.7107;
  RunPatternCommand(0, kPrecessionId, kPrecessionDialogName, "Precession Pattern");
  RunPatternCommand(1, kPrecessionId, kPrecessionDialogName, "Precession Pattern");
  wxFrame* transformed = ChildFrame(kPrecessionPatternSlot + 1);
  ASSERT_NE(nullptr, transformed);
  ModelState.CurrentSet = 0;
  const std::string texts = WritePict(transformed, "PICT File/Clipboard - Precession Diffraction",
                                      folder.File("p.pict"));
  EXPECT_NE(std::string::npos, texts.find("Pm-3m")) << texts;
  EXPECT_EQ(1, ModelState.CurrentSet);
}

}  // namespace
