// Printing a text file to GTK's "Print to File" printer under Xvfb, the
// pages read back with pdftotext.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include <wx/app.h>

#include "app/base/gui/print_commands.h"
#include "app/base/gui/text_frame.h"
#include "app/base/gui/text_print.h"
#include "app/base/output_settings.h"
#include "app/base/program_state.h"
#include "platform/gui/print_service.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/print_dialogs.h"

namespace {

// Prints text files through the real GTK print path into a PDF and checks the pages that pdftotext
// reads back. PrintThroughDialogs queues the answers for Page Setup and the print dialog, prints
// and leaves the result in pdf_, which Pages splits into one string per page. The first print
// saves the page format in shared state and later prints skip Page Setup, so a test that prints
// twice this way has to call ClearPageFormat in between. Page capacity is measured with
// LinesOnFirstPage, not assumed.
class TextPrintTest : public kxtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    UsePrintBackends("file");
    ClearPageFormat();
    ProgramState.TextFontSettings.Size = 10;
    std::snprintf(ProgramState.TextFontSettings.FaceName, 256, "%s", "DejaVu Sans Mono");
    const double margins[4] = {0.5, 0.5, 0.5, 0.5};
    for (int i = 0; i < 4; ++i) ProgramState.PrintMargins[i] = margins[i];
    OutputSettings.ShowPrintDialog = 1;
    pdf_ = dir_.File("out.pdf");
  }
  void TearDown() override {
    ClearPageFormat();
    DialogTest::TearDown();
  }

  // The first print shows Page Setup (answered OK as it stands), then the
  // print dialog, in which the user prints to the PDF file.
  void PrintThroughDialogs(const std::string& path, std::function<void()> before = {}) {
    std::remove(pdf_.c_str());  // GTK would ask before it replaced the file
    // The hook runs when Page Setup is answered and puts the PDF path into the print data of the
    // page format, which the print that follows uses.
    seam.ExpectDialog(kPageSetupDialogName, kPrintOk,
                      [this] { SetPrintToFile(EnsurePageFormat().GetPrintData(), pdf_); });
    seam.ExpectRealDialog(kPrintDialogName, before);
    // Has to be in place before printing starts, because PrintTextFile does not return until the
    // print dialog has been answered.
    kxtest::PrintDialogAnswer answer;
    PrintTextFile(path);
    EXPECT_TRUE(answer.Answered());
    // Optional: with the variable set to a folder, the first page is also written there as
    // text-page.png, replacing the one from the print before.
    if (const char* shots = std::getenv("KX_SCREENSHOTS")) {
      kxtest::CommandOutput("pdftoppm -r 60 -png -f 1 -l 1 -singlefile '" + pdf_ + "' '" + shots +
                            "/text-page'");
    }
  }

  std::string Lines(int count) {
    std::ostringstream text;
    for (int i = 1; i <= count; ++i) text << "Line" << i << "\n";
    return text.str();
  }

  // Pages of the PDF as pdftotext shows them.
  std::vector<std::string> Pages() {
    std::vector<std::string> pages;
    std::string text = kxtest::PdfText(pdf_), page;
    for (char c : text) {
      // pdftotext ends every page with a form feed, so two pages give two form feeds and no page
      // text is left over after the last.
      if (c == '\f') {
        pages.push_back(page);
        page.clear();
      } else {
        page += c;
      }
    }
    return pages;
  }

  // The number of file lines on the first page of a long file.
  int LinesOnFirstPage() {
    // 400 lines are meant to overflow one page. This print also saves the page format, so the
    // caller has to clear it before it prints again.
    PrintThroughDialogs(dir_.Write("long.txt", Lines(400)));
    const std::vector<std::string> pages = Pages();
    int count = 0;
    if (!pages.empty()) {
      std::istringstream in(pages[0]);
      // Counts the words that begin with Line, which leaves out the footer's Page 1. Without pages
      // the count stays 0, and the callers stop on that.
      std::string word;
      while (in >> word) count += word.rfind("Line", 0) == 0;
    }
    return count;
  }

  kxtest::TempDir dir_;
  std::string pdf_;
};

TEST_F(TextPrintTest, AnEmptyFilePrintsOnePageWithItsNumber) {
  PrintThroughDialogs(dir_.Write("empty.txt", ""));
  const std::vector<std::string> pages = Pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find("Page 1"), std::string::npos) << pages[0];
}

TEST_F(TextPrintTest, PagesHoldTheirLinesAndAFullLastPageGetsAFooterPage) {
  const int k = LinesOnFirstPage();
  ASSERT_GT(k, 10);
  ClearPageFormat();
  // With k = 50 this prints 100 lines: page 2 holds Line51 to Line100 and is full, so page 3
  // carries nothing but its footer.
  PrintThroughDialogs(dir_.Write("full.txt", Lines(2 * k)));
  const std::vector<std::string> pages = Pages();
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_NE(pages[1].find("Line" + std::to_string(2 * k) + "\n"), std::string::npos);
  EXPECT_NE(pages[1].find("Line" + std::to_string(k + 1) + "\n"), std::string::npos);
  EXPECT_EQ(pages[2].find("Line"), std::string::npos) << pages[2];
  EXPECT_NE(pages[2].find("Page 3"), std::string::npos);
}

TEST_F(TextPrintTest, ARangeFromPageThreeStartsAtItsFirstLine) {
  const int k = LinesOnFirstPage();
  ASSERT_GT(k, 10);
  ClearPageFormat();
  // With k = 50 these are 203 lines on five pages, the last holding three. Starting at page 3
  // leaves out Line1 to Line100, so the first word printed must be Line101.
  PrintThroughDialogs(dir_.Write("five.txt", Lines(4 * k + 3)), [] {
    PrintSettingsInProgress()->SetFromPage(3);
  });
  const std::vector<std::string> pages = Pages();
  ASSERT_EQ(pages.size(), 3u);  // pages 3, 4 and 5
  EXPECT_EQ(pages[0].find("Line" + std::to_string(2 * k) + "\n"), std::string::npos);
  std::istringstream first(pages[0]);
  std::string word;
  first >> word;
  EXPECT_EQ(word, "Line" + std::to_string(2 * k + 1));
  EXPECT_NE(pages[0].find("Page 3"), std::string::npos);
  EXPECT_NE(pages[2].find("Line" + std::to_string(4 * k + 3) + "\n"), std::string::npos);
  EXPECT_NE(pages[2].find("Page 5"), std::string::npos);
}

// Width of one character of the mono font on the page: 0.6 of the size.
double CharacterWidth(const std::string& pdf, const std::string& word) {
  const std::string boxes = kxtest::CommandOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
  const size_t at = boxes.find(">" + word + "</word>");
  if (at == std::string::npos) return 0;
  // Steps back from the word to the start of its own tag, where the coordinates stand; yMin is
  // read only because it comes between xMin and xMax.
  const size_t line = boxes.rfind("<word", at);
  double xMin = 0, yMin = 0, xMax = 0;
  std::sscanf(boxes.c_str() + line, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\"", &xMin, &yMin, &xMax);
  return (xMax - xMin) / word.size();
}

TEST_F(TextPrintTest, TheFontSizeIsAbsoluteAndAtLeastSixPoints) {
  const struct {
    int size;
    double points;
  } cases[] = {{-4, 6.0}, {-10, 10.0}};
  for (const auto& c : cases) {
    ClearPageFormat();
    ProgramState.TextFontSettings.Size = c.size;
    PrintThroughDialogs(dir_.Write("font.txt", "MMMMMMMMMMMMMMMMMMMM\n"));
    // Size -4 becomes 4 and is raised to 6 points, 3.6 per character; -10 gives 6.0. Without the
    // minimum the first would be 2.4, well outside the tolerance.
    EXPECT_NEAR(CharacterWidth(pdf_, "MMMMMMMMMMMMMMMMMMMM"), 0.6 * c.points, 0.15) << c.size;
  }
}

TEST_F(TextPrintTest, ALongLineIsNeitherWrappedNorCut) {
  std::string longLine;
  // Ten pieces of three characters and thirty of four make 150 without a space, about 900 points
  // wide at size 10, more than a portrait A4 or Letter page.
  for (int i = 0; i < 40; ++i) longLine += "W" + std::to_string(i) + "_";
  PrintThroughDialogs(dir_.Write("long.txt", longLine + "\nnext\n"));
  const std::string text = kxtest::PdfText(pdf_);
  // The line runs past the page: its start shows, on one line, before "next".
  const size_t at = text.find("W0_W1_W2_");
  ASSERT_NE(at, std::string::npos) << text;
  const size_t lineEnd = text.find('\n', at);
  const size_t next = text.find("next");
  EXPECT_LT(lineEnd, next);
  EXPECT_EQ(text.find("W39_"), std::string::npos) << "the line beyond the page is not wrapped onto the page";
}

TEST_F(TextPrintTest, AMissingFileSaysSoAndPrintsNothing) {
  const std::string missing = dir_.File("gone.txt");
  seam.ExpectMessage("Printing - file open failed: " + missing, "Error");
  PrintTextFile(missing);
  // No page format was saved, so the file is opened before Page Setup is reached.
  EXPECT_FALSE(SavedPageFormat());
}

TEST_F(TextPrintTest, CancelOnTheFirstPageSetupStillOpensThePrintDialog) {
  const std::string path = dir_.Write("a.txt", "alpha\n");
  seam.ExpectDialog(kPageSetupDialogName, kPrintCancelled);
  seam.ExpectDialog(kPrintDialogName, kPrintCancelled);
  PrintTextFile(path);
  ASSERT_TRUE(SavedPageFormat());
  // The page format is kept: the next print goes straight to the print dialog.
  seam.ExpectDialog(kPrintDialogName, kPrintCancelled);
  PrintTextFile(path);
}

TEST_F(TextPrintTest, TheTextWindowAlwaysShowsThePrintDialogAndPrintsTheSavedFile) {
  OutputSettings.ShowPrintDialog = 0;
  int32_t geometry[5] = {30, 40, 600, 450, 1};
  bool open = false;
  const std::string path = dir_.Write("LISTING.KXD", "saved text\n");
  std::remove(pdf_.c_str());
  auto* frame = new TextFrame(geometry, &open, path, nullptr, wxID_ANY, "Listing");
  // Changes the control only; the file on disk still holds just the saved text, which is what gets
  // printed.
  frame->Text()->AppendText("unsaved edit\n");
  seam.ExpectDialog(kPageSetupDialogName, kPrintOk,
                    [this] { SetPrintToFile(EnsurePageFormat().GetPrintData(), pdf_); });
  seam.ExpectRealDialog(kPrintDialogName);
  {
    kxtest::PrintDialogAnswer answer;
    wxCommandEvent event(wxEVT_MENU, kTextPrintId);
    frame->ProcessWindowEvent(event);
    EXPECT_TRUE(answer.Answered());
  }
  EXPECT_EQ(OutputSettings.ShowPrintDialog, 0);
  const std::string text = kxtest::PdfText(pdf_);
  EXPECT_NE(text.find("saved text"), std::string::npos) << text;
  EXPECT_EQ(text.find("unsaved edit"), std::string::npos);
  frame->Text()->DiscardEdits();
  frame->Close(true);
  // Frees the window while the geometry and open locals it was given still exist.
  wxTheApp->ProcessIdle();
}

}  // namespace
