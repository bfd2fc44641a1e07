// Diffraction > Powder Diffraction and Font for Diffraction, given through
// the main window's menus with the real dialogs.
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <cstring>
#include <string>

#include "app/base/gui/font_dialog.h"
#include "app/base/gui/text_frame.h"
#include "app/base/output_settings.h"
#include "diffraction/gui/powder_dialog.h"
#include "diffraction/gui/powder_window.h"
#include "diffraction/powder_options.h"
#include "diffraction/scattering_factors.h"
#include "formats/cif_reader.h"
#include "model/pattern_settings.h"
#include "model/reflections.h"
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

// Runs the powder and font commands with scripted dialog answers and checks the windows, listings,
// status-bar readout and printed page that result. PowderSettings and the dialog decide between a
// graph and a listing; the child window then sits in the main window's slot for that kind plus the
// structure's number, 0 or 1. Painting a pattern fills the PowderPlotGeometry record of its
// structure, which the pointer readout uses to turn pixels into angles and intensities. Tests
// therefore clear that record to see whether a paint took place, and paint before they rely on it.
constexpr int kPowderId = 18866;
constexpr int kFontId = 18865;
constexpr int kPowderWindowItem = 18810;

class PowderCommandTest : public PatternCommandTest {
 protected:
  void SetUp() override {
    PatternCommandTest::SetUp();
    // The entries are x, y, client width and client height, followed by a fifth left at 0. Slot 5
    // holds the input structure's pattern and slot 6 the transformed one's; slot 5, for example,
    // starts at x = 40 + 30 x 5 = 190. They are set before Open(), and a test may still replace
    // one before its child window is created.
    for (int r = 3; r <= 6; ++r) {
      const int32_t rect[5] = {40 + 30 * r, 40, 600, 400, 0};
      std::memcpy(ModelState.ChildWindowRects[r], rect, sizeof rect);
    }
    frame = Open();
  }

  // Diffraction > Powder Diffraction for structure `set`, a graph (1) or a
  // listing (0), the dialog answered with OK (or Cancel).
  void RunPowder(int set, int output, bool ok = true) {
    // The dialog is answered without touching its controls, so the kind of output has to be in the
    // settings before it opens.
    PowderSettings.PowderOutputType = output;
    RunPatternCommand(set, kPowderId, kPowderDialogName, "Powder Diffraction", ok);
  }

  // The open flag is tested before the pointer is used, so a closed slot gives null whatever its
  // pointer holds. A window of another type gives null as well.
  powframe* PatternWindow(int set) {
    if (!frame->ChildOpenFlags[kPowderPatternSlot + set]) return nullptr;
    return dynamic_cast<powframe*>(frame->ChildWindows[kPowderPatternSlot + set]);
  }

  // Runs the window's update handlers first; IsEnabled alone would report the state left by the
  // previous update.
  static bool WindowItemEnabled(wxFrame* window, int id) {
    window->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return window->GetMenuBar()->IsEnabled(id);
  }
};

TEST_F(PowderCommandTest, APatternTwiceMakesTheWindowThenRepaintsIt) {
  EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(kPowderId));
  EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(kFontId));
  EXPECT_FALSE(WindowItemEnabled(frame, kPowderWindowItem));
  // Cleared so that the 1 expected after the command can be put down to the command.
  ProgramState.ModifiedFlag = 0;

  RunPowder(0, 1);
  powframe* window = PatternWindow(0);
  ASSERT_NE(nullptr, window);
  EXPECT_EQ("Powder Diffraction Pattern - Original Atoms", window->GetTitle());
  EXPECT_EQ(frame, window->GetParent());
  EXPECT_EQ(0, window->Set());
  EXPECT_EQ(1, ProgramState.ModifiedFlag);
  EXPECT_EQ(0, PatternSettings.LastPatternType);
  EXPECT_TRUE(WindowItemEnabled(frame, kPowderWindowItem));
  EXPECT_TRUE(WindowItemEnabled(window, kPowderWindowItem));
  Paint(window);
  EXPECT_EQ(32, PowderPlotGeometry[0].OriginX);

  // The menus of the window, every output enabled.
  wxMenuBar* bar = window->GetMenuBar();
  ASSERT_EQ(3u, bar->GetMenuCount());
  EXPECT_EQ("&File", bar->GetMenuLabel(0));
  EXPECT_EQ("&Close\tAlt-W", bar->FindItem(kPatternCloseId)->GetItemLabel());
  EXPECT_EQ("&PICT-Clipboard...", bar->FindItem(kPatternPictId)->GetItemLabel());
  EXPECT_TRUE(bar->IsEnabled(kPatternPictId));
  EXPECT_TRUE(bar->IsEnabled(kPatternPostScriptId));
  EXPECT_TRUE(bar->IsEnabled(kPatternPrintId));
  EXPECT_TRUE(bar->IsEnabled(kPatternRasterId));
  EXPECT_EQ("PostScript...", bar->FindItem(kPatternPostScriptId)->GetItemLabel());
  EXPECT_TRUE(bar->IsEnabled(kPatternPageSetupId));
  EXPECT_EQ("Status bar text", window->GetStatusBar()->GetStatusText(0));
  EXPECT_EQ("status_line", window->GetStatusBar()->GetName());

  // The second run repaints the same window with the new settings.
  PowderSettings.PowderTwoThetaMax = 90.0;
  RunPowder(0, 1);
  EXPECT_EQ(window, PatternWindow(0));
  Paint(window);
  EXPECT_NEAR((window->GetClientSize().x - 64) / 90.0, PowderPlotGeometry[0].DotsPerDegree, 1e-9);
}

TEST_F(PowderCommandTest, TheWindowOpensAtItsClampedGeometryAndKeepsItWhenClosed) {
  // The width of 50 and the height of 5000 are not accepted and become 600 and 400; the x of 2000
  // becomes 20.
  const int32_t narrow[5] = {2000, 30, 50, 5000, 0};
  std::memcpy(ModelState.ChildWindowRects[5], narrow, sizeof narrow);
  RunPowder(0, 1);
  powframe* window = PatternWindow(0);
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(wxSize(600, 400), window->GetClientSize());
  EXPECT_EQ(20, window->GetPosition().x);

  window->Move(150, 90);
  window->SetClientSize(640, 430);
  Settle();
  // Taken before the close command, after which the window can no longer be asked. This is the
  // outer rectangle, while the size kept in the slot is the client size.
  const wxRect placed = window->GetRect();
  Command(window, kPatternCloseId);
  Settle();
  EXPECT_FALSE(frame->ChildOpenFlags[kPowderPatternSlot]);
  EXPECT_FALSE(WindowItemEnabled(frame, kPowderWindowItem));
  const int32_t* kept = ModelState.ChildWindowRects[5];
  EXPECT_EQ(placed.x, kept[0]);
  EXPECT_EQ(placed.y, kept[1]);
  EXPECT_EQ(640, kept[2]);
  EXPECT_EQ(430, kept[3]);

  // Reopening must give the same outer rectangle. If the outer size were stored and then used as a
  // client size, the window would grow by its borders each time.
  RunPowder(0, 1);
  window = PatternWindow(0);
  ASSERT_NE(nullptr, window);
  EXPECT_EQ(placed, window->GetRect());
}

TEST_F(PowderCommandTest, CancelOpensNothing) {
  // Starts from 0 because a completed command sets the flag, which a cancelled one must leave
  // alone.
  ProgramState.ModifiedFlag = 0;
  RunPowder(0, 1, false);
  EXPECT_EQ(nullptr, PatternWindow(0));
  EXPECT_EQ(0, ProgramState.ModifiedFlag);
}

TEST_F(PowderCommandTest, TheInputAndTransformedWindowsEachPaintTheirOwnSet) {
  const int32_t wide[5] = {300, 200, 800, 500, 0};
  std::memcpy(ModelState.ChildWindowRects[6], wide, sizeof wide);
  RunPowder(0, 1);
  RunPowder(1, 1);
  powframe* input = PatternWindow(0);
  powframe* transformed = PatternWindow(1);
  ASSERT_NE(nullptr, input);
  ASSERT_NE(nullptr, transformed);
  EXPECT_NE(input, transformed);
  EXPECT_EQ("Powder Diffraction Pattern - Transformed Atoms", transformed->GetTitle());
  EXPECT_EQ(1, transformed->Set());
  EXPECT_GT(ModelState.ReflectionCounts[0], 0);
  EXPECT_GT(ModelState.ReflectionCounts[1], 0);

  // With both records zeroed, a scale that is no longer 0 shows which window has painted. After
  // the input window's turn, record 1 must still be 0.
  PowderPlotGeometry[0] = PowderPlotGeometry[1] = PowderPlotGeometryRecord{};
  Paint(input);
  EXPECT_EQ(0, ModelState.CurrentSet);
  EXPECT_NEAR((input->GetClientSize().x - 64) / 60.0, PowderPlotGeometry[0].DotsPerDegree, 1e-9);
  EXPECT_EQ(0.0, PowderPlotGeometry[1].DotsPerDegree);
  Paint(transformed);
  EXPECT_EQ(1, ModelState.CurrentSet);
  // The default range spans 60 degrees, so a client width of 800 gives (800 - 64) / 60 = 12.27
  // dots per degree.
  EXPECT_NEAR((transformed->GetClientSize().x - 64) / 60.0, PowderPlotGeometry[1].DotsPerDegree, 1e-9);

  // The pointer over each window reads its own plot.
  const PowderPlotGeometryRecord& g = PowderPlotGeometry[1];
  wxMouseEvent motion(wxEVT_MOTION);
  motion.SetEventObject(transformed);
  // The plot's origin is angle zero, where Bragg's law has no finite d-spacing; the readout shows
  // 0.0000 there instead of dividing by zero.
  motion.m_x = g.OriginX;
  motion.m_y = g.BaselineY;
  transformed->ProcessWindowEvent(motion);
  EXPECT_EQ("2-theta:   0.00  d-spacing:  0.0000  Intensity:   0.0",
            transformed->GetStatusBar()->GetStatusText(0));
  // Adding 0.5 before the cast rounds to the nearest pixel: 30 x 12.27 = 368.0 gives 368. The y of
  // 0 is the window's top edge, where the intensity has to read 100.0.
  motion.m_x = g.OriginX + static_cast<int>(30 * g.DotsPerDegree + 0.5);
  motion.m_y = 0;
  transformed->ProcessWindowEvent(motion);
  EXPECT_NE(wxString::npos, transformed->GetStatusBar()->GetStatusText(0).find("Intensity: 100.0"));
}

TEST_F(PowderCommandTest, TheReadoutShowsNothingBeforeTheFirstPaint) {
  RunPowder(0, 1);
  powframe* window = PatternWindow(0);
  ASSERT_NE(nullptr, window);
  // The window may already have painted while the command settled, so the record is zeroed to
  // restore the state before a first paint. A scale of 0 dots per degree cannot give an angle, and
  // the status text has to stay as it was.
  PowderPlotGeometry[0] = PowderPlotGeometryRecord{};
  wxMouseEvent motion(wxEVT_MOTION);
  motion.m_x = 100;
  motion.m_y = 100;
  window->ProcessWindowEvent(motion);
  EXPECT_EQ("Status bar text", window->GetStatusBar()->GetStatusText(0));
}

TEST_F(PowderCommandTest, TheTransformedListingOpensThenReloads) {
  // Output 0 asks for the listing. The file number is the structure's number plus one, so set 1
  // writes Powder2.kxd and set 0 writes Powder1.kxd.
  RunPowder(1, 0);
  auto* listing = dynamic_cast<TextFrame*>(frame->ChildWindows[kPowderListingSlot + 1]);
  ASSERT_NE(nullptr, listing);
  EXPECT_TRUE(frame->ChildOpenFlags[kPowderListingSlot + 1]);
  EXPECT_EQ("Powder Diffraction Data - Transformed Atoms [Powder2.kxd]", listing->GetTitle());
  EXPECT_EQ(folder.File("Powder2.kxd"), listing->FilePath());
  EXPECT_EQ(nullptr, PatternWindow(1));
  EXPECT_NE(wxString::npos, listing->Text()->GetValue().find("Pm-3m"));

  // The new title marks the second listing: finding it in the same window proves that the text was
  // loaded again.
  std::strcpy(ModelState.Title, "Caesium chloride");
  RunPowder(1, 0);
  EXPECT_EQ(listing, frame->ChildWindows[kPowderListingSlot + 1]);
  EXPECT_NE(wxString::npos, listing->Text()->GetValue().find("Caesium chloride"));

  // The input structure's listing has its own window.
  RunPowder(0, 0);
  auto* input = dynamic_cast<TextFrame*>(frame->ChildWindows[kPowderListingSlot]);
  ASSERT_NE(nullptr, input);
  EXPECT_NE(listing, input);
  EXPECT_EQ("Powder Diffraction Data - Original Atoms [Powder1.kxd]", input->GetTitle());
}

TEST_F(PowderCommandTest, TheFontCommandChangesTheNextDrawing) {
  RunPowder(0, 1);
  powframe* window = PatternWindow(0);
  ASSERT_NE(nullptr, window);
  Paint(window);
  const int baseline = PowderPlotGeometry[0].BaselineY;
  // Drawing the pattern set the flag, so it is cleared here to show that a font change does not
  // count as a modification.
  ProgramState.ModifiedFlag = 0;

  seam.ExpectRealDialog(kFontChooserName);
  player.Expect("diffraction", [](wxDialog& d) {
    auto* sizes = Control<wxChoice>(d, kFontSizeChoiceId);
    ASSERT_NE(nullptr, sizes);
    sizes->SetSelection(6);  // 36
    // SetSelection changes the choice without sending an event, so the dialog's handler has to be
    // given one by hand.
    wxCommandEvent event(wxEVT_CHOICE, kFontSizeChoiceId);
    event.SetEventObject(sizes);
    event.SetInt(6);
    sizes->ProcessWindowEvent(event);
    EXPECT_TRUE(PressOk(d));
  });
  Command(frame, kFontId);
  Settle();
  EXPECT_EQ(36, PatternSettings.DiffractionFont.Size);
  EXPECT_EQ(0, ProgramState.ModifiedFlag);

  // No repaint while an output is running.
  OutputSettings.OutputInProgress = 1;
  PowderPlotGeometry[0] = PowderPlotGeometryRecord{};
  Paint(window);
  EXPECT_EQ(0, PowderPlotGeometry[0].BaselineY);
  OutputSettings.OutputInProgress = 0;
  Paint(window);
  // Larger text: the baseline moves up by the growth of the line height.
  const int bigger = PowderPlotGeometry[0].BaselineY;
  // Pixel y grows downwards, so a baseline that has moved up has the smaller value.
  EXPECT_LT(bigger, baseline);
}

TEST_F(PowderCommandTest, HelpAndWindowItemsOfThePatternWindowReachTheMainWindow) {
  RunPowder(0, 1);
  powframe* window = PatternWindow(0);
  ASSERT_NE(nullptr, window);
  frame->Lower();
  Command(window, kMainWindowItemId);
  Settle();
  EXPECT_TRUE(frame->IsShown());
  // Just the input structure's pattern is open, so its item is live and the one with the next id
  // stays grey.
  EXPECT_TRUE(WindowItemEnabled(window, kPowderWindowItem));
  EXPECT_FALSE(WindowItemEnabled(window, kPowderWindowItem + 1));
}

}  // namespace

namespace {

using namespace kxtest;

// The quartz sample as a user meets it: imported, its pattern drawn as a
// curve and then as bars with indices, the pointer on the strongest line.
class PowderSampleTest : public MainWindowTest {
 protected:
  // This class does not derive from PatternCommandTest, so it has to release the scattering
  // factors and unit-cell atoms itself, before the base class tears down.
  void TearDown() override {
    ReleaseScatteringFactors();
    ReleaseUnitCellAtoms();
    MainWindowTest::TearDown();
  }
  TempDir folder;
};

TEST_F(PowderSampleTest, QuartzDrawnAsAUserWould) {
  folder.Write("SCATFAC.DAT", ReadWholeFile(SourceDataFolder() + "/SCATFAC.DAT"));
  InitImportFormats();
  ASSERT_EQ(1, ImportCifFile(KX_SOURCE_DIR "/data/samples/quartz.cif"));
  // Drops whatever the import left in the seam, so the dialog expectations below start from an
  // empty list.
  seam.Clear();
  UseProgramFolder(folder.path());
  MainFrame* frame = Open();
  const int32_t rect[5] = {10, 10, 900, 560, 0};
  std::memcpy(ModelState.ChildWindowRects[5], rect, sizeof rect);

  // The curve (1) comes first and creates the window; the bars (0) are then drawn in the one
  // already open.
  for (int graph : {1, 0}) {
    SCOPED_TRACE(graph);
    seam.ExpectRealDialog(kPowderDialogName);
    player.Expect("Powder Diffraction", [graph](wxDialog& d) {
      SelectRadio(d, kPowderOutputRadio, 1);
      SelectRadio(d, kPowderGraphTypeRadio, graph);
      SetCheck(d, kPowderIndexGraphCheck, true);
      EXPECT_TRUE(PressOk(d));
    });
    wxCommandEvent event(wxEVT_MENU, kPowderId);
    frame->ProcessWindowEvent(event);
    Settle();
    EXPECT_EQ(graph, PowderSettings.PowderGraphType);
    auto* window = dynamic_cast<powframe*>(frame->ChildWindows[kPowderPatternSlot]);
    ASSERT_NE(nullptr, window);
    window->Refresh();
    window->Update();
    Settle();

    // The strongest line of quartz, 1 0 1 at 26.6 degrees (3.34 angstrom).
    int strongest = 0;
    // The comparison is strict, so of several equally strong reflections the first is kept.
    for (int r = 0; r < ModelState.ReflectionCounts[0]; ++r) {
      if (PowderReflections[0][r].Intensity[0] > PowderReflections[0][strongest].Intensity[0]) strongest = r;
    }
    EXPECT_NEAR(26.64, PowderReflections[0][strongest].TwoTheta[0], 0.05);
    const PowderPlotGeometryRecord& g = PowderPlotGeometry[0];
    wxMouseEvent motion(wxEVT_MOTION);
    // Over a 60 degree range and a client width of 900 there are (900 - 64) / 60 = 13.9 pixels to
    // a degree. One pixel is then about 0.07 degrees, within the tolerance of 0.1 below.
    motion.m_x = g.OriginX + static_cast<int>(26.64 * g.DotsPerDegree + 0.5);
    // Half the full-scale height above the baseline must read 50. The cast drops less than a
    // pixel, which the tolerance of 0.5 allows for.
    motion.m_y = g.BaselineY - static_cast<int>(g.FullScaleHeight / 2);
    window->ProcessWindowEvent(motion);
    const std::string readout = window->GetStatusBar()->GetStatusText(0).utf8_string();
    double twoTheta = 0, d = 0, intensity = 0;
    // A result of 3 means that all the numbers were read; with fewer, the comparisons below would
    // test the zeros set above.
    ASSERT_EQ(3, std::sscanf(readout.c_str(), "2-theta: %lf  d-spacing: %lf  Intensity: %lf", &twoTheta,
                             &d, &intensity))
        << readout;
    EXPECT_NEAR(26.64, twoTheta, 0.1);
    EXPECT_NEAR(3.343, d, 0.015);
    EXPECT_NEAR(50.0, intensity, 0.5);
  }
}

}  // namespace

namespace {

// File > Print of the powder window, through the real print dialog to a PDF
// file: one page, the diagram drawn inside its frame.
TEST_F(PowderCommandTest, PrintPutsThePowderDiagramInsideItsFrameOnOnePage) {
  UsePrintBackends("file");
  // The page format outlives a single test, so it is cleared before and after: an earlier one must
  // not shift the frame, and the PDF path set here must not reach a later print.
  ClearPageFormat();
  RunPowder(0, 1);
  powframe* window = PatternWindow(0);
  ASSERT_NE(nullptr, window);
  OutputSettings.PrintArea = 1;
  OutputSettings.FrameSizeAcross = 4;
  OutputSettings.FrameSizeDown = 3;
  OutputSettings.FrameOffsetAcross = 1;
  OutputSettings.FrameOffsetDown = 2;
  OutputSettings.ShowPrintDialog = 1;
  const std::string pdf = folder.File("powder.pdf");
  seam.ExpectDialog("HIDD_PRINTGRAPH", wxID_OK);
  // The page setup answer also redirects the print data to the PDF, so this happens before the
  // print dialog opens.
  seam.ExpectDialog(kPageSetupDialogName, kPrintOk,
                    [&] { SetPrintToFile(EnsurePageFormat().GetPrintData(), pdf); });
  // The check runs while the print dialog is up, when the output must already be marked as in
  // progress.
  seam.ExpectRealDialog(kPrintDialogName, [] { EXPECT_EQ(1, OutputSettings.OutputInProgress); });
  {
    // Has to exist before the command, which does not return until the print dialog has been
    // answered.
    PrintDialogAnswer answer;
    Command(window, kPatternPrintId);
    EXPECT_TRUE(answer.Answered());
  }
  EXPECT_EQ(0, OutputSettings.OutputInProgress);
  EXPECT_EQ(1, OutputSettings.PictureKind);
  EXPECT_EQ(1, PdfPageCount(pdf));
  const InkBox ink = PdfInk(pdf, 1, 300, folder.File("powder"));
  // A blank page has no ink edges to compare, so the test stops here in that case.
  ASSERT_FALSE(ink.Blank());
  // At 300 dots per inch the frame's left edge is 1 x 300 = 300 and its top 2 x 300 = 600. Its
  // right edge is (1 + 4) x 300 = 1500 and its bottom (2 + 3) x 300 = 1500. The frame is 1200
  // wide, so the diagram must cover more than half of it.
  EXPECT_GE(ink.left, 300);
  EXPECT_GE(ink.top, 600);
  EXPECT_LE(ink.right, 1500);
  EXPECT_LE(ink.bottom, 1500);
  EXPECT_GT(ink.right - ink.left, 600) << "the diagram spans its frame";
  if (const char* shots = std::getenv("KX_SCREENSHOTS")) {
    CommandOutput("pdftoppm -r 100 -png -singlefile '" + pdf + "' '" + shots + "/powder-page'");
  }
  ClearPageFormat();
}

}  // namespace
