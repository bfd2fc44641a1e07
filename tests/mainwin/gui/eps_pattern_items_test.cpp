// File > PostScript... of both pattern windows, with the real EPS dialog:
// each window writes the picture of its own structure, also while the other
// structure's window is open, and its screen geometry stays as it was.
#include <wx/menu.h>

#include <string>

#include "app/base/output_settings.h"
#include "diffraction/gui/powder_dialog.h"
#include "diffraction/gui/powder_window.h"
#include "diffraction/gui/precession_dialog.h"
#include "diffraction/gui/precession_window.h"
#include "diffraction/precession_drawing.h"
#include "diffraction/scattering_factors.h"
#include "model/pattern_settings.h"
#include "model/unit_cell_atoms.h"
#include "output/gui/eps_dialog.h"
#include "tests/diffraction/diffraction_support.h"
#include "tests/mainwin/gui/pattern_command_fixture.h"

namespace {

using namespace kxtest;

// The tests open the same kind of pattern window for structure 0 and structure 1, then print each
// through WriteEps and search the EPS text for the space group symbol. Structure 0 carries Fm-3m
// and structure 1 Pm-3m, so the symbol tells whose picture was written. A window's slot is the
// base slot plus its structure number. ModelState.CurrentSet is shared by both windows, and the
// tests point it at the other structure before printing, so a right picture shows that the command
// went by its window.
constexpr int kPowderId = 18866;
constexpr int kPrecessionId = 18867;

class EpsPatternItemsTest : public PatternCommandTest {
 protected:
  void SetUp() override {
    PatternCommandTest::SetUp();
    PlaceWindowsForOutput();
    OutputSettings.EpsDestination = 1;
    frame = Open();
  }

  void OpenPattern(int set, int command, const char* dialogName, const char* title) {
    // Only the powder command reads this choice, and it must be in place before the dialog opens.
    if (command == kPowderId) PowderSettings.PowderOutputType = 1;
    RunPatternCommand(set, command, dialogName, title);
  }

  // PostScript... of `window`, the EPS dialog answered with File, Frame and
  // OK; the file is written to `path`.
  void WriteEps(wxFrame* window, const std::string& title, const std::string& path) {
    // All answers are queued before the command is sent, because the dialogs open and close inside
    // it. Sent first, the command would meet a dialog with no answer ready.
    seam.ExpectRealDialog("STR_OUTPUT_POSTSCRIPT");
    seam.ExpectSaveFile(path);
    player.Expect(title, [](wxDialog& d) {
      SelectRadio(d, kEpsDestinationRadioId, 1);
      SelectRadio(d, kEpsOutputTypeRadioId, 1);
      SelectRadio(d, kEpsOrientationRadioId, 0);
      EXPECT_TRUE(PressOk(d));
    });
    // wxWidgets refreshes the enabled state of menu items through update events. Forcing them here
    // makes IsEnabled() below report the present state and not an old one.
    window->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(window->GetMenuBar()->IsEnabled(kPatternPostScriptId));
    Command(window, kPatternPostScriptId);
    Settle();
  }
};

TEST_F(EpsPatternItemsTest, ThePowderWindowOfTheTransformedStructureWritesItsOwnPicture) {
  OpenPattern(0, kPowderId, kPowderDialogName, "Powder Diffraction");
  OpenPattern(1, kPowderId, kPowderDialogName, "Powder Diffraction");
  wxFrame* input = ChildFrame(kPowderPatternSlot);
  wxFrame* transformed = ChildFrame(kPowderPatternSlot + 1);
  ASSERT_NE(nullptr, input);
  ASSERT_NE(nullptr, transformed);
  // Painted first, so that the geometry copied next comes from a screen drawing of this window.
  Paint(transformed);
  const PowderPlotGeometryRecord before = PowderPlotGeometry[1];
  // Points the shared state at the wrong structure on purpose: a command that merely used the
  // current set would write Fm-3m.
  ModelState.CurrentSet = 0;

  const std::string path = folder.File("transformed.eps");
  WriteEps(transformed, "EPS File Output - Powder Diffraction", path);
  const std::string eps = ReadWholeFile(path);
  // The box is 306 - 18 = 288 points wide and 756 - 468 = 288 high, a square of 4 inches at 72
  // points to the inch.
  EXPECT_NE(std::string::npos, eps.find("%%BoundingBox: 18 468 306 756\n"));
  EXPECT_NE(std::string::npos, eps.find("Pm-3m"));
  // The absence matters as much as the match above, since a file holding both symbols would have
  // mixed the two pictures.
  EXPECT_EQ(std::string::npos, eps.find("Fm-3m"));
  // "end showpage" and its newline make 13 characters. Testing the very end catches a file that
  // was cut short or had something written after the closing line.
  EXPECT_EQ("end showpage\n", eps.substr(eps.size() - 13));
  // The command leaves its own structure current, though the test had set 0.
  EXPECT_EQ(1, ModelState.CurrentSet);
  EXPECT_EQ(1, OutputSettings.EpsArea);

  // The window's own geometry is what its screen drawing gave.
  Paint(transformed);
  EXPECT_EQ(before.OriginX, PowderPlotGeometry[1].OriginX);
  EXPECT_EQ(before.BaselineY, PowderPlotGeometry[1].BaselineY);
  EXPECT_DOUBLE_EQ(before.DotsPerDegree, PowderPlotGeometry[1].DotsPerDegree);

  const std::string first = folder.File("input.eps");
  // Now the other way round: the current set is 1 after the first file, and printing the input
  // window must bring it back to 0.
  WriteEps(input, "EPS File Output - Powder Diffraction", first);
  EXPECT_NE(std::string::npos, ReadWholeFile(first).find("Fm-3m"));
  EXPECT_EQ(0, ModelState.CurrentSet);
}

TEST_F(EpsPatternItemsTest, ThePrecessionWindowsWriteTheirOwnPhotographs) {
  PrecessionSettings.PrecessionWavelength = 0.7107;
  OpenPattern(0, kPrecessionId, kPrecessionDialogName, "Precession Pattern");
  OpenPattern(1, kPrecessionId, kPrecessionDialogName, "Precession Pattern");
  wxFrame* input = ChildFrame(kPrecessionPatternSlot);
  wxFrame* transformed = ChildFrame(kPrecessionPatternSlot + 1);
  ASSERT_NE(nullptr, input);
  ASSERT_NE(nullptr, transformed);
  // As in the powder test, the current set is turned away from the window about to print.
  ModelState.CurrentSet = 0;

  const std::string path = folder.File("precession.eps");
  WriteEps(transformed, "EPS File Output - Precession Diffraction", path);
  const std::string eps = ReadWholeFile(path);
  EXPECT_NE(std::string::npos, eps.find("Pm-3m"));
  EXPECT_EQ(std::string::npos, eps.find("Fm-3m"));
  // A line ending in the operator "a" marks a spot. Without this check a photograph with nothing
  // but its lettering would pass.
  EXPECT_NE(std::string::npos, eps.find(" a\n")) << "no spots";
  EXPECT_EQ(1, ModelState.CurrentSet);

  const std::string first = folder.File("precession-input.eps");
  WriteEps(input, "EPS File Output - Precession Diffraction", first);
  EXPECT_NE(std::string::npos, ReadWholeFile(first).find("Fm-3m"));
}

}  // namespace
