// The "Printer" destination of the EPS output printed through GTK on its
// "Print to File" printer: the print dialog answered by the script and for
// real from the "PostScript Output" dialog, the job's file rendered by
// Ghostscript, a printer that takes no PostScript, and the private folder
// of the printed file gone afterwards.
#include "output/gui/eps_printer.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/base/dialog_registry.h"
#include "app/base/gui/print_commands.h"
#include "app/base/output_settings.h"
#include "app/factory_defaults.h"
#include "output/eps_output.h"
#include "output/eps_writer.h"
#include "output/gui/eps_dialog.h"
#include "output/gui/register_output_dialogs.h"
#include "output/postscript_emitter.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/print_dialogs.h"

namespace {

using namespace kxtest;

constexpr char kEpsName[] = "STR_OUTPUT_POSTSCRIPT";

// A picture that is black all over: its ink shows where the page put it.
void BlackPicture(PostScriptEmitter& ps, int, int width, int height) {
  ps.EmitSetGray(0.0);
  ps.EmitNewPath();
  ps.EmitMoveTo(0, 0);
  ps.EmitLineTo(width, 0);
  ps.EmitLineTo(width, height);
  ps.EmitLineTo(0, height);
  ps.EmitClosePath();
  ps.EmitFill();
}

// The ink of a PostScript file that Ghostscript renders on a Letter page at
// 72 dots per inch (one pixel a point); blank when it cannot render it.
InkBox GhostscriptInk(const std::string& ps, const std::string& pgm, std::string& said) {
  std::remove(pgm.c_str());
  said = CommandOutput(
      "gs -q -dSAFER -dBATCH -dNOPAUSE -r72 -dDEVICEWIDTHPOINTS=612 -dDEVICEHEIGHTPOINTS=792 "
      "-dFIXEDMEDIA -sDEVICE=pgmraw -sOutputFile='" + pgm + "' '" + ps + "' 2>&1");
  return PgmInk(pgm);
}

// Answers the next GTK print dialog once it shows the "Print to File"
// printer: with a screenshot first when KX_SCREENSHOT_DIR names a folder,
// then Print (or Cancel). After 20 seconds without it, it cancels.
class ScreenshotPrintAnswer {
 public:
  explicit ScreenshotPrintAnswer(bool print) : print_(print) {
    source_ = g_timeout_add(50, &ScreenshotPrintAnswer::Poll, this);
    AnswerNativePrintDialogs(true);
  }
  ~ScreenshotPrintAnswer() {
    if (source_) g_source_remove(source_);
    AnswerNativePrintDialogs(false);
  }
  bool Answered() const { return answered_; }
  std::string title;  // of the dialog answered

 private:
  static gboolean Poll(gpointer self) {
    auto* me = static_cast<ScreenshotPrintAnswer*>(self);
    ++me->ticks_;
    GtkWidget* dialog = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
      if (GTK_IS_PRINT_UNIX_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))) {
        dialog = GTK_WIDGET(w->data);
      }
    }
    g_list_free(windows);
    if (!dialog) {
      if (me->ticks_ <= 400) return G_SOURCE_CONTINUE;
      me->source_ = 0;
      return G_SOURCE_REMOVE;
    }
    GtkPrinter* printer =
        gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(dialog));
    const bool ready = printer && std::string(gtk_printer_get_name(printer)) == "Print to File";
    if (!ready && me->ticks_ <= 400) return G_SOURCE_CONTINUE;
    // Some ticks more, so that the dialog has drawn itself for the picture.
    if (ready && me->readyTicks_++ < 10) return G_SOURCE_CONTINUE;
    const char* folder = std::getenv("KX_SCREENSHOT_DIR");
    if (ready && folder) {
      const std::string command =
          std::string("import -window root '") + folder + "/eps_print_dialog.png'";
      if (std::system(command.c_str()) != 0) ADD_FAILURE() << "no screenshot: " << command;
    }
    me->title = gtk_window_get_title(GTK_WINDOW(dialog));
    me->answered_ = ready;
    gtk_dialog_response(GTK_DIALOG(dialog),
                        ready && me->print_ ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL);
    me->source_ = 0;
    return G_SOURCE_REMOVE;
  }

  bool print_;
  bool answered_ = false;
  int ticks_ = 0;
  int readyTicks_ = 0;
  guint source_ = 0;
};

class EpsPrintTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    UsePrintBackends("file");
    SetWindowAndOutputDefaults();
    GraphicsOutputSettings& o = OutputSettings;
    o.EpsDestination = kEpsToPrinter;
    o.EpsArea = 1;
    o.EpsPortrait = 1;
    o.PostScriptResolution = 300.0;
    o.PostScriptPageWidth = 8.5;
    o.PostScriptPageHeight = 11.0;
    o.PostScriptMarginAcross = 0.25;
    o.PostScriptMarginDown = 0.5;
    o.EpsSizeAcross = 2.0;
    o.EpsSizeDown = 1.0;
    o.EpsOffsetAcross = o.EpsOffsetDown = 0.0;
    output_ = dir_.File("printed.ps");
    // GTK's printer, with a look at what it gets and at what is left of the
    // file once GTK is done with it.
    SetPostScriptFilePrinter([this](const std::string& path, const std::string& mime) {
      ++prints_;
      sentPath_ = path;
      sentText_ = ReadWholeFile(path);
      const int status = PrintPostScriptFileWithGtk(path, mime);
      outputOnReturn_ = std::filesystem::exists(output_) ? ReadWholeFile(output_) : "";
      return status;
    });
  }
  void TearDown() override {
    kx::ClearDialogRegistry();
    SetPostScriptFilePrinter(nullptr);
    DialogTest::TearDown();
  }

  // What every print leaves: the sent file was the printed layout, and its
  // private folder has gone.
  void ExpectSentAndFolderGone() {
    ASSERT_EQ(1, prints_);
    EXPECT_EQ("xtemp$$$.eps", std::filesystem::path(sentPath_).filename().string());
    EXPECT_EQ(0u, sentText_.find("%!PS-Adobe-3.0 EPSF-3.0\ntrue setstrokeadjust\n"));
    EXPECT_EQ(std::string::npos, sentText_.find("\n%%"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(sentPath_).parent_path()));
  }
  // The printed file is the sent one, whole when GTK gave the print back,
  // and Ghostscript draws the 2 x 1 inch picture at the top-left margins.
  void ExpectPrintedAndRendered() {
    EXPECT_EQ(sentText_, outputOnReturn_);
    EXPECT_EQ(sentText_, ReadWholeFile(output_));
    std::string said;
    const InkBox ink = GhostscriptInk(output_, dir_.File("printed.pgm"), said);
    EXPECT_EQ("", said);
    ASSERT_FALSE(ink.Blank());
    EXPECT_NEAR(18, ink.left, 1);
    EXPECT_NEAR(36, ink.top, 1);
    EXPECT_NEAR(18 + 144 - 1, ink.right, 1);
    EXPECT_NEAR(36 + 72 - 1, ink.bottom, 1);
  }

  TempDir dir_;
  std::string output_;
  int prints_ = 0;
  std::string sentPath_, sentText_, outputOnReturn_;
};

TEST_F(EpsPrintTest, ScriptedDialogPrintsToTheFilePrinterThatRendersInGhostscript) {
  seam.ExpectDialog(kPrintDialogName, kPrintOk, [this] {
    ASSERT_NE(nullptr, EpsPrintInProgress());
    EpsPrintInProgress()->PrintToFile(output_);
  });
  testing::internal::CaptureStdout();
  EXPECT_TRUE(WriteStoredEpsOutput(1, BlackPicture));
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  EXPECT_EQ(nullptr, EpsPrintInProgress());
  ExpectSentAndFolderGone();
  ExpectPrintedAndRendered();
}

TEST_F(EpsPrintTest, PostScriptOutputDialogLeadsToGtksPrintDialog) {
  ScreenshotPrintAnswer answer(true);
  Cpostsc dialog;
  seam.ExpectRealDialog(kEpsName);
  const int result = RunModal(
      dialog,
      [&] {
        return RunPostScriptOutput(dialog, 0, kEpsPowderPicture, nullptr, "Powder Diffraction",
                                   BlackPicture);
      },
      [&] {
        seam.ExpectRealDialog(kPrintDialogName, [this] {
          ASSERT_NE(nullptr, EpsPrintInProgress());
          EpsPrintInProgress()->PrintToFile(output_);
        });
        SelectRadio(dialog, kEpsDestinationRadioId, 0);
        EXPECT_TRUE(PressOk(dialog));
      });
  EXPECT_EQ(1, result);
  EXPECT_TRUE(answer.Answered());
  EXPECT_EQ("Print", answer.title);
  ExpectSentAndFolderGone();
  ExpectPrintedAndRendered();
}

TEST_F(EpsPrintTest, CancelledPrintDialogPrintsNothing) {
  ScreenshotPrintAnswer answer(false);
  seam.ExpectRealDialog(kPrintDialogName,
                        [this] { EpsPrintInProgress()->PrintToFile(output_); });
  testing::internal::CaptureStdout();
  EXPECT_TRUE(WriteStoredEpsOutput(1, BlackPicture));
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  EXPECT_TRUE(answer.Answered());
  ExpectSentAndFolderGone();
  EXPECT_FALSE(std::filesystem::exists(output_));
}

TEST_F(EpsPrintTest, PrinterThatTakesNoPostScriptGetsTheNote) {
  // A printer of GTK's file backend that says it takes no PostScript.
  PostScriptFilePrint lookup;
  lookup.PrintToFile(output_);
  ASSERT_TRUE(lookup.FindPrinter(5000));
  GtkPrinter* printer = GTK_PRINTER(g_object_new(
      GTK_TYPE_PRINTER, "name", "No PostScript", "backend", gtk_printer_get_backend(lookup.Printer()),
      "is-virtual", FALSE, "accepts-ps", FALSE, nullptr));
  seam.ExpectDialog(kPrintDialogName, kPrintOk, [&] {
    EpsPrintInProgress()->PrintToFile(output_);
    EpsPrintInProgress()->ChoosePrinter(printer);
  });
  testing::internal::CaptureStdout();
  EXPECT_TRUE(WriteStoredEpsOutput(1, BlackPicture));
  EXPECT_EQ("Mime type application/postscript isn't supported by the printer\n",
            testing::internal::GetCapturedStdout());
  g_object_unref(printer);
  ExpectSentAndFolderGone();
  EXPECT_FALSE(std::filesystem::exists(output_));
}

TEST_F(EpsPrintTest, JobThatCannotWriteItsOutputSaysSoAndTheFolderStillGoes) {
  int status = -1;
  SetPostScriptFilePrinter([&](const std::string& path, const std::string& mime) {
    sentPath_ = path;
    status = PrintPostScriptFileWithGtk(path, mime);
    EXPECT_TRUE(std::filesystem::exists(path));
    return status;
  });
  seam.ExpectDialog(kPrintDialogName, kPrintOk,
                    [this] { EpsPrintInProgress()->PrintToFile(dir_.File("missing/printed.ps")); });
  seam.ExpectMessage("Error printing PostScript output file", "Error");
  EXPECT_TRUE(WriteStoredEpsOutput(1, BlackPicture));
  EXPECT_EQ(kPrintFailed, status);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(sentPath_).parent_path()));
}

TEST_F(EpsPrintTest, WithoutAPrinterThePrintEndsAtOnce) {
  // No printer named and none is the default among the file backend's.
  seam.ExpectDialog(kPrintDialogName, kPrintOk);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(WriteStoredEpsOutput(1, BlackPicture));
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  ExpectSentAndFolderGone();
}

TEST_F(EpsPrintTest, TheProgramPrintsThroughGtk) {
  SetPostScriptFilePrinter(nullptr);
  RegisterOutputDialogs();
  seam.ExpectDialog(kPrintDialogName, kPrintCancelled);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(WriteStoredEpsOutput(1, BlackPicture));
  EXPECT_EQ("", testing::internal::GetCapturedStdout());
  EXPECT_EQ(std::vector<std::string>{kPrintDialogName}, seam.dialogs);
}

}  // namespace
