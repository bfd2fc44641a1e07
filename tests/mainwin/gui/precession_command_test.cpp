// Diffraction > Precession Diffraction, given through the main window's menu
// with the real dialog.
#include <wx/menu.h>

#include <cstring>
#include <string>

#include "app/base/output_settings.h"
#include "diffraction/gui/powder_window.h"
#include "diffraction/gui/precession_dialog.h"
#include "diffraction/gui/precession_window.h"
#include "diffraction/precession_drawing.h"
#include "diffraction/scattering_factors.h"
#include "model/pattern_settings.h"
#include "model/unit_cell_atoms.h"
#include "tests/diffraction/diffraction_support.h"
#include "tests/mainwin/gui/pattern_command_fixture.h"
#include "tests/support/print_dialogs.h"
#include "app/base/gui/print_commands.h"
#include "diffraction/gui/pattern_print.h"
#include "output/gui/picture_print.h"
#include <cstdio>
#include <cstdlib>

namespace {

using namespace kxtest;

// Runs the precession pattern command from the main window's menu and checks the window it opens,
// its answers to clicks and its printed page. Set 0 is the input structure and set 1 the
// transformed one, each with its own window and its own geometry record. The tests paint a window
// before they compute click points, because those points come from the geometry of that drawing.
// Expected dialogs and messages are queued on the seam before the action that raises them.
constexpr int kPrecessionId = 18867;

class PrecessionCommandTest : public PatternCommandTest {
 protected:
  void SetUp() override {
    PatternCommandTest::SetUp();
    // The window places are fixed before the main window opens. The left edges come to 40 for slot
    // 7 and 340 for slot 8, with the same top and size.
    for (int r = 7; r <= 8; ++r) {
      const int32_t rect[5] = {40 + 300 * (r - 7), 40, 600, 400, 0};
      std::memcpy(ModelState.ChildWindowRects[r], rect, sizeof rect);
    }
    frame = Open();
  }

  void RunPrecession(int set, bool ok = true) {
    RunPatternCommand(set, kPrecessionId, kPrecessionDialogName, "Precession Pattern", ok);
  }

  preframe* Window(int set) {
    // The open flag is asked first, so the stored pointer is not looked at for a closed child. The
    // cast gives null for a window of another type.
    if (!frame->ChildOpenFlags[kPrecessionPatternSlot + set]) return nullptr;
    return dynamic_cast<preframe*>(frame->ChildWindows[kPrecessionPatternSlot + set]);
  }

  // The click point of indices p, q of the set's last drawing.
  static wxPoint Point(int set, int p, int q) {
    const PrecessionGeometryRecord& g = PrecessionGeometry[set];
    const double x = p * g.HorizontalStep + q * g.OtherAcross;
    const double y = q * g.OtherUp;
    // Pixel rows grow downwards, so the upward distance is subtracted. Adding 0.5 before the cast
    // rounds a positive offset: 23.6 becomes 24.1 and then 24.
    return {g.CentreX + static_cast<int>(g.Scale * x + 0.5), g.CentreY - static_cast<int>(g.Scale * y + 0.5)};
  }

  static void Click(wxWindow* window, wxPoint at) {
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(window);
    down.m_x = at.x;
    down.m_y = at.y;
    // The handler runs inside this call, so a message box that the click raises must be expected
    // beforehand.
    window->ProcessWindowEvent(down);
  }
};

TEST_F(PrecessionCommandTest, TheWindowOpensClampedAndASecondRunRepaintsIt) {
  EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(kPrecessionId));
  // A left edge of 2000 has to be brought back to 20 when the window opens.
  const int32_t far[5] = {2000, 30, 640, 420, 0};
  std::memcpy(ModelState.ChildWindowRects[7], far, sizeof far);
  RunPrecession(0);
  preframe* window = Window(0);
  ASSERT_NE(nullptr, window);
  EXPECT_EQ("Precession Pattern - Original Atoms", window->GetTitle());
  EXPECT_EQ(20, window->GetPosition().x);
  EXPECT_EQ(wxSize(640, 420), window->GetClientSize());
  EXPECT_EQ(1, PatternSettings.LastPatternType);
  EXPECT_EQ(nullptr, window->GetStatusBar());
  wxMenuBar* bar = window->GetMenuBar();
  EXPECT_EQ("&Close\tCtrl+W", bar->FindItem(kPatternCloseId)->GetItemLabel());
  EXPECT_TRUE(bar->IsEnabled(kPatternPictId));
  EXPECT_TRUE(bar->IsEnabled(kPatternRasterId));
  EXPECT_TRUE(bar->IsEnabled(kPatternPostScriptId));
  EXPECT_TRUE(bar->IsEnabled(kPatternPrintId));
  Paint(window);
  EXPECT_GT(PrecessionGeometry[0].Scale, 0.0);

  PrecessionSettings.PrecessionLevel = 1;
  RunPrecession(0);
  // The same pointer shows that the second run used the open window again.
  EXPECT_EQ(window, Window(0));
  Paint(window);
  EXPECT_EQ(1, PrecessionSettings.PrecessionLevel);

  Command(window, kPatternCloseId);
  Settle();
  EXPECT_EQ(nullptr, Window(0));
  // Closing stores the place the window really had, 20, and not the 2000 it was given.
  EXPECT_EQ(20, ModelState.ChildWindowRects[7][0]);
}

TEST_F(PrecessionCommandTest, CancelOpensNothingButMarksTheStructureModified) {
  ProgramState.ModifiedFlag = 0;
  RunPrecession(0, false);
  EXPECT_EQ(nullptr, Window(0));
  EXPECT_EQ(1, ProgramState.ModifiedFlag);
}

TEST_F(PrecessionCommandTest, EachWindowAnswersClicksForItsOwnStructure) {
  RunPrecession(0);
  RunPrecession(1);
  preframe* input = Window(0);
  preframe* transformed = Window(1);
  ASSERT_NE(nullptr, input);
  ASSERT_NE(nullptr, transformed);
  EXPECT_EQ("Precession Pattern - Transformed Atoms", transformed->GetTitle());
  Paint(input);
  Paint(transformed);
  ASSERT_GT(PrecessionGeometry[0].Scale, 0.0);
  ASSERT_GT(PrecessionGeometry[1].Scale, 0.0);

  // Indices 2, 0 give half the cell edge: 5.6402 / 2 = 2.8201 for set 0 and 4.123 / 2 = 2.0615 for
  // set 1. The literal spacings below keep the test from comparing the function only with itself.
  const std::string rockSalt = PrecessionReflectionText(0, Point(0, 2, 0).x, Point(0, 2, 0).y);
  const std::string caesium = PrecessionReflectionText(1, Point(1, 2, 0).x, Point(1, 2, 0).y);
  EXPECT_NE(std::string::npos, rockSalt.find("d-spacing:  2.820100"));
  EXPECT_NE(std::string::npos, caesium.find("d-spacing:  2.061500"));
  seam.ExpectMessage(rockSalt, "Reflection Data");
  Click(input, Point(0, 2, 0));
  // A click also makes the window's own structure the current one.
  EXPECT_EQ(0, ModelState.CurrentSet);
  seam.ExpectMessage(caesium, "Reflection Data");
  Click(transformed, Point(1, 2, 0));
  EXPECT_EQ(1, ModelState.CurrentSet);
  // Off the lattice points: no box.
  Click(input, Point(0, 2, 0) + wxPoint(static_cast<int>(0.4 / 5.6402 * PrecessionGeometry[0].Scale), 0));
}

}  // namespace

namespace {

// Print from the transformed structure's window while the input one is
// open prints the transformed photograph; a picture kind of neither
// pattern prints an empty page.
TEST_F(PrecessionCommandTest, PrintTakesTheWindowsOwnStructure) {
  UsePrintBackends("file");
  ClearPageFormat();
  RunPrecession(0);
  RunPrecession(1);
  ASSERT_NE(nullptr, Window(0));
  ASSERT_NE(nullptr, Window(1));
  // The current set is deliberately the other structure, so only the window's own set can lead to
  // the right page.
  ModelState.CurrentSet = 0;
  OutputSettings.ShowPrintDialog = 1;
  OutputSettings.PrintInColour = 0;  // black and white
  const std::string pdf = folder.File("precession.pdf");
  seam.ExpectDialog("HIDD_PRINTGRAPH", wxID_OK);
  // The page set-up answer also sends the output to the PDF file. The second print below expects
  // no page set-up.
  seam.ExpectDialog(kPageSetupDialogName, kPrintOk,
                    [&] { SetPrintToFile(EnsurePageFormat().GetPrintData(), pdf); });
  seam.ExpectRealDialog(kPrintDialogName);
  {
    PrintDialogAnswer answer;
    Command(Window(1), kPatternPrintId);
    EXPECT_TRUE(answer.Answered());
  }
  EXPECT_EQ(2, OutputSettings.PictureKind);
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Space group: Pm-3m"), std::string::npos) << text;
  EXPECT_EQ(text.find("Fm-3m"), std::string::npos);
  // The spots are there: the page is inked well below the texts.
  const InkBox photo = PdfInk(pdf, 1, 100, folder.File("photo"));
  // The ink's bottom edge is measured from the top of the page, so a value past half the height
  // lies below the heading texts.
  EXPECT_GT(photo.bottom, photo.pageHeight / 2);
  if (const char* shots = std::getenv("KX_SCREENSHOTS")) {
    CommandOutput("pdftoppm -r 100 -png -singlefile '" + pdf + "' '" + shots + "/precession-page'");
  }

  // Kind 3 draws nothing: an empty page.
  std::remove(pdf.c_str());
  OutputSettings.PictureKind = 3;
  // Set by hand around the direct PrintPicture call, and cleared again after it.
  OutputSettings.OutputInProgress = 1;
  seam.ExpectDialog("HIDD_PRINTGRAPH", wxID_OK);
  seam.ExpectRealDialog(kPrintDialogName);
  {
    PrintDialogAnswer answer;
    PrintPicture(DrawCurrentPicture);
    EXPECT_TRUE(answer.Answered());
  }
  OutputSettings.OutputInProgress = 0;
  // The first PDF was removed above, so this page can come only from the second print.
  EXPECT_EQ(1, PdfPageCount(pdf));
  EXPECT_TRUE(PdfInk(pdf, 1, 100, folder.File("empty")).Blank());
  ClearPageFormat();
}

}  // namespace
