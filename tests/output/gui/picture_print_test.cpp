// Printing a pattern picture: the print settings dialog driven for real,
// the order of the dialogs, and the page printed to GTK's "Print to File"
// printer and rasterised with pdftoppm.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/brush.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/radiobox.h>

#include "app/base/gui/print_commands.h"
#include "app/base/output_settings.h"
#include "output/gui/picture_print.h"
#include "output/gui/print_settings_dialog.h"
#include "output/print_frame.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/print_dialogs.h"

namespace {

using namespace kxtest;

// The fixture runs PrintPicture against scripted dialogs. The drawer from Filler writes what it
// was called with into the members below, so a test can check both the drawing call and the ink in
// the resulting PDF.
class PicturePrintTest : public DialogTest {
 protected:
  // The page format and OutputSettings outlive a single test. Clearing the format here makes each
  // test begin like a first print, where Page Setup still has to appear.
  void SetUp() override {
    DialogTest::SetUp();
    UsePrintBackends("file");
    ClearPageFormat();
    OutputSettings.CentimetresPerInch = 2.54;
    OutputSettings.PictureKind = 1;
    pdf_ = dir_.File("picture.pdf");
  }
  void TearDown() override {
    ClearPageFormat();
    DialogTest::TearDown();
  }

  // A drawer that fills far beyond its frame: only the clip keeps it in.
  PictureDrawer Filler() {
    // The lambda captures the fixture, so it must not outlive the test. It counts its calls, which
    // lets a test tell "not drawn" (0) from "drawn once" (1), and keeps the size and resolution of
    // the latest call.
    return [this](wxDC& dc, int width, int height, double resolution) {
      ++drawn_;
      width_ = width;
      height_ = height;
      resolution_ = resolution;
      dc.SetBrush(*wxBLACK_BRUSH);
      dc.SetPen(*wxBLACK_PEN);
      // The rectangle starts 2000 dots left of and above the origin and ends 4000 dots past the
      // frame's right and bottom edges, so a missing clip shows on each side that has paper beside
      // it.
      dc.DrawRectangle(-2000, -2000, width + 6000, height + 6000);
    };
  }

  // Cgprint answered OK as it stands, Page Setup pointed at the PDF file,
  // the print dialog answered in GTK.
  void PrintToPdf() {
    // This helper scripts Page Setup as well, so the page format must be empty when it is called.
    // A second call in the same test needs ClearPageFormat first.
    OutputSettings.ShowPrintDialog = 1;
    // A PDF left by an earlier call must go, or a print that wrote nothing would be measured by
    // the old page.
    std::remove(pdf_.c_str());
    seam.ExpectDialog("HIDD_PRINTGRAPH", wxID_OK);
    // The function given here runs as the Page Setup answer. It redirects the print data to the
    // PDF before the print dialog and the printing make use of it.
    seam.ExpectDialog(kPageSetupDialogName, kPrintOk,
                      [this] { SetPrintToFile(EnsurePageFormat().GetPrintData(), pdf_); });
    seam.ExpectRealDialog(kPrintDialogName);
    // The answerer has to exist before PrintPicture, because that call does not return while the
    // GTK dialog is open. Answered() then proves that the dialog really came up.
    PrintDialogAnswer answer;
    PrintPicture(Filler());
    EXPECT_TRUE(answer.Answered());
  }

  TempDir dir_;
  std::string pdf_;
  int drawn_ = 0, width_ = 0, height_ = 0;
  double resolution_ = 0;
};

// Lengths are stored in inches and shown in the chosen unit: 4 inches at 2.54 appear as 10.16.
// Unit 3 selects radio entry 1 and unit 2 selects entry 0.
TEST_F(PicturePrintTest, TheDialogShowsTheSettingsAndStoresThemOnOk) {
  OutputSettings.OutputUnits = 3;
  OutputSettings.FrameSizeAcross = 4;
  OutputSettings.FrameSizeDown = 3;
  OutputSettings.FrameOffsetAcross = 1;
  OutputSettings.FrameOffsetDown = 2;
  OutputSettings.PrintArea = 1;
  OutputSettings.PrintInColour = 1;
  OutputSettings.PatternSeries = 32;
  OutputSettings.MaximumMemoryKB = 500;
  OutputSettings.DirectPostScriptPrint = 1;
  OutputSettings.ShowPrintDialog = 1;
  StorePrinterResolutions(OutputSettings, {{600, 600}, {1440, 720}});
  OutputSettings.PrinterResolutionChoice = 1;
  seam.ExpectRealDialog("HIDD_PRINTGRAPH");
  Cgprint dialog;
  // The second argument runs the dialog and the third plays the user while it is open. The
  // runner's bool becomes 1 or 0 because RunModal hands back an int.
  const int shown = RunModal(dialog, [&] { return RunGraphicsPrintSettings(dialog, nullptr) ? 1 : 0; }, [&] {
    EXPECT_EQ(dialog.GetTitle(), "Print Powder Diffraction Pattern");
    EXPECT_EQ(FieldText(dialog, kPrintSizeAcrossId), "10.16");
    EXPECT_EQ(Control<wxRadioBox>(dialog, kPrintUnitsRadioId)->GetSelection(), 1);
    EXPECT_EQ(Control<wxRadioBox>(dialog, kPrintModeRadioId)->GetSelection(), 1);
    wxChoice* resolutions = Control<wxChoice>(dialog, kPrintResolutionChoiceId);
    ASSERT_EQ(resolutions->GetCount(), 2u);
    EXPECT_EQ(resolutions->GetString(1), " 300x720");
    EXPECT_EQ(resolutions->GetSelection(), 1);
    // A picture is taken only when KX_SCREENSHOTS names a directory. Update and wxYield let
    // pending painting finish first, since the pixels are copied from the screen itself.
    if (const char* shots = std::getenv("KX_SCREENSHOTS")) {
      dialog.Update();
      wxYield();
      const wxRect r(dialog.ClientToScreen(wxPoint(0, 0)), dialog.GetClientSize());
      wxBitmap shot(r.width, r.height);
      wxMemoryDC memory(shot);
      wxScreenDC screen;
      memory.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
      // The bitmap has to be released from the memory DC before it is saved; wxWidgets does not
      // support using a bitmap elsewhere while it is selected.
      memory.SelectObject(wxNullBitmap);
      shot.SaveFile(wxString(shots) + "/cgprint.png", wxBITMAP_TYPE_PNG);
    }
    // Back to inches: the typed centimetres come back as inches.
    SelectRadio(dialog, kPrintUnitsRadioId, 0);
    // The event is built and dispatched by hand. ProcessWindowEvent handles it before returning,
    // so the next check already sees the converted field: 10.16 / 2.54 = 4.
    wxCommandEvent units(wxEVT_RADIOBOX, kPrintUnitsRadioId);
    units.SetInt(0);
    units.SetEventObject(dialog.FindWindow(kPrintUnitsRadioId));
    dialog.FindWindow(kPrintUnitsRadioId)->ProcessWindowEvent(units);
    EXPECT_EQ(FieldText(dialog, kPrintSizeAcrossId), "4");
    // This is typed after the switch to inches, so 2.5 must be stored unconverted.
    SetFieldText(dialog, kPrintOffsetDownId, "2.5");
    SelectRadio(dialog, kPrintModeRadioId, 2);
    SelectRadio(dialog, kPrintSeriesRadioId, 0);
    SelectChoice(dialog, kPrintResolutionChoiceId, 0);
    EXPECT_TRUE(PressOk(dialog));
  });
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(OutputSettings.OutputUnits, 2);
  EXPECT_DOUBLE_EQ(OutputSettings.FrameSizeAcross, 4);
  EXPECT_DOUBLE_EQ(OutputSettings.FrameOffsetDown, 2.5);
  // Print mode entry 2 sets the bitmap flag and also has to clear the direct PostScript flag that
  // was set at the start.
  EXPECT_EQ(OutputSettings.BitmapPrint, 1);
  EXPECT_EQ(OutputSettings.DirectPostScriptPrint, 0);
  EXPECT_EQ(OutputSettings.PatternSeries, 0);
  EXPECT_EQ(OutputSettings.PrinterResolutionChoice, 0);
  EXPECT_EQ(OutputSettings.ShowPrintDialog, 1) << "no control shows it";
}

// A valid change to the frame size is typed along with the bad memory value, to show that a
// refused OK does not store the good fields either.
TEST_F(PicturePrintTest, MemoryOutsideItsRangeIsRefusedAndCancelStoresNothing) {
  OutputSettings.PictureKind = 2;
  OutputSettings.MaximumMemoryKB = 100;
  seam.ExpectRealDialog("HIDD_PRINTGRAPH");
  seam.ExpectMessage("Value of 40000 is higher than limit of 32000",
                     "Error retrieving integer from input box");
  Cgprint dialog;
  // Starting from true makes the later check meaningful: it passes only if the runner itself
  // returned false.
  bool stored = true;
  RunModal(dialog, [&] { stored = RunGraphicsPrintSettings(dialog, nullptr); return 0; }, [&] {
    EXPECT_EQ(dialog.GetTitle(), "Print Precession Pattern");
    SetFieldText(dialog, kPrintMemoryFieldId, "40000");
    SetFieldText(dialog, kPrintSizeAcrossId, "9");
    EXPECT_FALSE(PressOk(dialog)) << "the dialog stays open";
    EXPECT_TRUE(PressCancel(dialog));
  });
  EXPECT_FALSE(stored);
  EXPECT_EQ(OutputSettings.MaximumMemoryKB, 100);
  EXPECT_DOUBLE_EQ(OutputSettings.FrameSizeAcross, 0);
}

TEST_F(PicturePrintTest, CancelInTheSettingsDialogPrintsAndStoresNothing) {
  OutputSettings.PrintArea = 0;
  seam.ExpectDialog("HIDD_PRINTGRAPH", wxID_CANCEL);
  PrintPicture(Filler());
  EXPECT_EQ(drawn_, 0);
  EXPECT_FALSE(SavedPageFormat()) << "no Page Setup after a cancelled settings dialog";
}

// Cancelling Page Setup stops the print but still leaves a saved page format, and that saved
// format is what makes the second print skip Page Setup.
TEST_F(PicturePrintTest, TheFirstPrintShowsPageSetupWhoseCancelPrintsNothingOnce) {
  OutputSettings.ShowPrintDialog = 1;
  seam.ExpectDialog("HIDD_PRINTGRAPH", wxID_OK);
  seam.ExpectDialog(kPageSetupDialogName, kPrintCancelled);
  PrintPicture(Filler());
  // Checking here proves that both dialogs of the first print were used up before the second
  // print's are queued.
  seam.VerifyDone();
  EXPECT_EQ(drawn_, 0);
  ASSERT_TRUE(SavedPageFormat());
  // The next print goes on to the print dialog without Page Setup.
  seam.ExpectDialog("HIDD_PRINTGRAPH", wxID_OK);
  seam.ExpectDialog(kPrintDialogName, kPrintCancelled);
  PrintPicture(Filler());
  EXPECT_EQ(drawn_, 0);
  // A new start window or main window forgets the page format.
  ClearPageFormat();
  seam.ExpectDialog("HIDD_PRINTGRAPH", wxID_OK);
  seam.ExpectDialog(kPageSetupDialogName, kPrintCancelled);
  PrintPicture(Filler());
}

TEST_F(PicturePrintTest, WithoutShowPrintDialogNoPrintDialogOpens) {
  OutputSettings.ShowPrintDialog = 0;
  // Creating the page format beforehand keeps Page Setup away, so the settings dialog is the one
  // dialog left to expect.
  EnsurePageFormat();
  seam.ExpectDialog("HIDD_PRINTGRAPH", wxID_OK);
  PrintDialogAnswer gtk;   // would answer a GTK print dialog if one showed
  PrintPicture(Filler());  // goes straight to the printer (there is none here)
  seam.VerifyDone();
  EXPECT_EQ(seam.dialogs.size(), 1u);
  EXPECT_FALSE(gtk.Answered());
}

// The drawer gets the frame in printer dots: 4 x 600 = 2400 across and 3 x 600 = 1800 down. The
// offset is not part of that size.
TEST_F(PicturePrintTest, AFramedPictureIsOnePageWithAllInkInsideTheFrame) {
  OutputSettings.PrintArea = 1;
  OutputSettings.FrameSizeAcross = 4;
  OutputSettings.FrameSizeDown = 3;
  OutputSettings.FrameOffsetAcross = 1;
  OutputSettings.FrameOffsetDown = 2;
  OutputSettings.PrinterResolutionChoice = 1;  // 600 dpi of 300, 600, 1200
  PrintToPdf();
  EXPECT_EQ(drawn_, 1);
  EXPECT_EQ(resolution_, 600);
  EXPECT_EQ(width_, 2400);
  EXPECT_EQ(height_, 1800);
  EXPECT_EQ(PdfPageCount(pdf_), 1);
  // The page is rasterised at 300 dots per inch, so the offsets of 1 and 2 inches put the ink at
  // 300 and 600. The frame is 1200 by 900 pixels there, and the -1 below turns its end into the
  // last inked pixel.
  const InkBox ink = PdfInk(pdf_, 1, 300, dir_.File("page"));
  ASSERT_FALSE(ink.Blank());
  EXPECT_NEAR(ink.left, 300, 2);
  EXPECT_NEAR(ink.top, 600, 2);
  EXPECT_NEAR(ink.right, 300 + 1200 - 1, 2);
  EXPECT_NEAR(ink.bottom, 600 + 900 - 1, 2);
}

TEST_F(PicturePrintTest, DirectPostScriptLeavesTheFrameUnclippedAndFullPageFillsThePage) {
  OutputSettings.PrintArea = 1;
  OutputSettings.FrameSizeAcross = 1;
  OutputSettings.FrameSizeDown = 1;
  OutputSettings.DirectPostScriptPrint = 1;
  PrintToPdf();
  // At 72 dots per inch a clipped one-inch frame would be about 72 pixels wide. Ink from column 0
  // to the page's right edge shows that the clip was not applied.
  InkBox ink = PdfInk(pdf_, 1, 72, dir_.File("page"));
  EXPECT_EQ(ink.left, 0);
  EXPECT_GE(ink.right, ink.pageWidth - 2);

  // Without this the second PrintToPdf would wait for a Page Setup dialog that a saved format
  // suppresses.
  ClearPageFormat();
  OutputSettings.PrintArea = 0;
  OutputSettings.DirectPostScriptPrint = 0;
  OutputSettings.PrinterResolutionChoice = 0;
  PrintToPdf();
  EXPECT_EQ(resolution_, 300);
  // One pixel of this raster is 300 / 72, about 4.2 printer dots, so the tolerance of 5 below
  // allows for one pixel of rounding in the page width.
  ink = PdfInk(pdf_, 1, 72, dir_.File("page"));
  // The whole printable area, here the whole sheet, at 300 dots per inch.
  EXPECT_NEAR(width_, ink.pageWidth * 300 / 72, 5);
  EXPECT_EQ(OutputSettings.LastOutputDevice, 1);
  EXPECT_EQ(OutputSettings.OutputPath, 1);
}

}  // namespace
