/*
 * Writes a picture as an EPS file and either leaves it where the user chose or passes it to the
 * installed printer function. WriteVectorEps is the main path: it repairs the page settings, opens
 * the target, lets WriteEpsText write header, coordinate set-up and picture through an emitter,
 * and checks the stream before the file is used. Rectangles are in dots from the top-left margin
 * corner with y downwards, whereas the bounding box is in points from the bottom-left page corner.
 * The output device in the shared settings is PostScript during the work and the screen again on
 * each return.
 */
#include "output/eps_writer.h"

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>

#include "app/base/alerts.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "model/structure_ops.h"
#include "output/output_state.h"
#include "output/postscript_emitter.h"
#include "platform/file_type.h"

namespace {

constexpr double kPointsPerInch = 72.0;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
long RoundHalfAway(double v) { return std::lround(v); }

// Narrows to float before printing, so the digits written are those of single precision even
// though the variable argument list widens the value again.
float Single(double v) { return static_cast<float>(v); }

int DefaultPrinter(const std::string&, const std::string& mimeType) {
  NoteMimeTypeNotSupported(mimeType);
  return 0;
}

PostScriptFilePrinter& Printer() {
  // Built on first use, so a printer can be installed from any start-up code without depending on
  // initialization order.
  static PostScriptFilePrinter printer = DefaultPrinter;
  return printer;
}

// The comment lines of a file.
void WriteEpsComments(PostScriptEmitter& ps, const GraphicsOutputSettings& o,
                      const EpsRectangle& r) {
  const EpsBoundingBox box = EpsBoundingBoxOf(o, r);
  // ComposeLine takes a printf format, so four percent signs write two. The Creator text below is
  // passed as a finished string and has just the two.
  ps.ComposeLine("%%%%BoundingBox: %ld %ld %ld %ld", box.llx, box.lly, box.urx, box.ury);
  ps.EmitPostScriptLine();
  ps.EmitPostScriptLine("%%Creator: " + ProgramState.ProductIdentity[kVersionText] + " " +
                        ProgramState.ProductIdentity[kDateText]);
  std::string timeText, dateText;
  FormatDateTime(timeText, dateText);
  ps.ComposeLine("%%%%CreationDate: %9s  Time: %9s", dateText.c_str(), timeText.c_str());
  ps.EmitPostScriptLine();
  // The picture has no title of its own.
  ps.ComposeLine("%%%%Title: %-63s", "");
  ps.EmitPostScriptLine();
}

// A private folder for the printed file, removed with what it holds.
class PrintFolder {
 public:
  PrintFolder() {
    std::error_code error;
    std::string base = std::filesystem::temp_directory_path(error).string();
    if (error || base.empty()) base = "/tmp";
    std::string pattern = base + "/kelvrix-print-XXXXXX";
    // mkdtemp replaces the six X in place, so it needs a writable buffer, and creates the folder
    // for this user alone. On failure path_ stays empty, which Made reports.
    if (mkdtemp(&pattern[0])) path_ = pattern;
  }
  ~PrintFolder() {
    if (path_.empty()) return;
    std::error_code error;
    // The error_code form does not throw on a file system error, which matters in a destructor.
    std::filesystem::remove_all(path_, error);
  }
  // A copy would remove the same folder a second time, possibly while the other object still uses
  // it.
  PrintFolder(const PrintFolder&) = delete;
  PrintFolder& operator=(const PrintFolder&) = delete;
  bool Made() const { return !path_.empty(); }
  // Meaningful only when Made is true; otherwise the name would land in the root folder.
  std::string File() const { return path_ + "/" + kEpsPrintFileName; }

 private:
  std::string path_;
};

void ErrorMessage(const char* text) { kx::Message(text, "Error"); }

}  // namespace

EpsRectangle EpsPictureRectangle(GraphicsOutputSettings& o) {
  const double r = o.PostScriptResolution;
  EpsRectangle rect;
  // The full page starts at 0, 0 and is not turned for landscape. A page 8.5 inches wide with
  // margins of 0.5 gives 7.5 inches, or 2250 dots at 300.
  if (o.EpsArea == 0) {
    o.EpsPrintableWidth = o.PostScriptPageWidth - 2.0 * o.PostScriptMarginAcross;
    o.EpsPrintableHeight = o.PostScriptPageHeight - 2.0 * o.PostScriptMarginDown;
    rect.w = o.EpsPrintableWidth * r;
    rect.h = o.EpsPrintableHeight * r;
    return rect;
  }
  const double offsetAcross = o.EpsOffsetAcross * r, offsetDown = o.EpsOffsetDown * r;
  const double sizeAcross = o.EpsSizeAcross * r, sizeDown = o.EpsSizeDown * r;
  if (o.EpsPortrait) {
    rect = {offsetAcross, offsetDown, sizeAcross, sizeDown};
  } else {
    // Landscape swaps across and down for both offset and size, as the frame was entered for the
    // turned page.
    rect = {offsetDown, offsetAcross, sizeDown, sizeAcross};
  }
  return rect;
}

EpsBoundingBox EpsBoundingBoxOf(const GraphicsOutputSettings& o, const EpsRectangle& rect) {
  const double r = o.PostScriptResolution;
  const double pw = o.PostScriptPageWidth, ph = o.PostScriptPageHeight;
  const double mx = o.PostScriptMarginAcross, my = o.PostScriptMarginDown;
  EpsBoundingBox box;
  // Subtracting from the page height turns y upwards, so the rectangle's lower edge gives lly.
  // With an 11 inch page, a 0.5 inch margin and 300 dots per inch, y = 300 and h = 600 give lly
  // 540 and ury 684.
  box.lly = RoundHalfAway(kPointsPerInch * (ph - my - (rect.y + rect.h) / r));
  box.ury = RoundHalfAway(kPointsPerInch * (ph - my - rect.y / r));
  if (o.EpsPortrait) {
    box.llx = RoundHalfAway(kPointsPerInch * (rect.x / r + mx));
    box.urx = RoundHalfAway(kPointsPerInch * ((rect.x + rect.w) / r + mx));
  } else {
    // In landscape x runs from the right margin towards the left, so the rectangle's far edge
    // becomes the left side of the box.
    box.llx = RoundHalfAway(kPointsPerInch * (pw - mx - (rect.x + rect.w) / r));
    box.urx = RoundHalfAway(kPointsPerInch * (pw - mx - rect.x / r));
  }
  return box;
}

void GuardEpsPage(GraphicsOutputSettings& o) {
  // The bounding box and the scale divide by the resolution, so this has to run before any text is
  // written. The replacement stays in the settings.
  if (o.PostScriptResolution < 30.0) o.PostScriptResolution = 300.0;
  if (o.PostScriptPageWidth < 1.0) o.PostScriptPageWidth = 8.5;
  if (o.PostScriptPageHeight < 1.0) o.PostScriptPageHeight = 11.0;
}

void DrawPostScriptPicture(PostScriptEmitter& ps, int kind, double, double, double w, double h,
                           const EpsPictureDrawer& draw) {
  // The set-up takes the height first. The position is unused here because WriteEpsText has
  // already moved the origin to the picture's corner; without a drawer only the set-up is written.
  ps.SetupPostScriptPage(h, w);
  if (draw) draw(ps, kind, static_cast<int>(RoundHalfAway(w)), static_cast<int>(RoundHalfAway(h)));
}

void WriteEpsText(PostScriptEmitter& ps, GraphicsOutputSettings& o, const EpsRectangle& rect,
                  int kind, bool comments, const EpsPictureDrawer& draw) {
  const double r = o.PostScriptResolution;
  const double pw = o.PostScriptPageWidth, ph = o.PostScriptPageHeight;
  const double mx = o.PostScriptMarginAcross, my = o.PostScriptMarginDown;
  const double X = RoundHalfAway(rect.x), Y = RoundHalfAway(rect.y), W = RoundHalfAway(rect.w);

  ps.EmitPostScriptLine("%!PS-Adobe-3.0 EPSF-3.0");
  if (comments) WriteEpsComments(ps, o, rect);
  ps.EmitPostScriptLine("true setstrokeadjust");
  ps.WritePostScriptProlog();
  // Makes one user unit a dot and turns y downwards: at 300 dots per inch the factors are 0.2400
  // and -0.2400.
  ps.ComposeLine("%7.4f %7.4f scale", Single(kPointsPerInch / r), Single(-kPointsPerInch / r));
  ps.EmitPostScriptLine();
  // The translation follows the scale and is therefore in dots. Landscape measures X + W back from
  // the right margin, matching the bounding box.
  const double across = o.EpsPortrait ? r * mx + X : r * (pw - mx) - (X + W);
  // Negative because y now points down: an 11 inch page with a 0.5 inch margin and Y = 0 gives
  // -3150 dots, which the scale turns into 756 points above the page's bottom edge.
  const double down = -(r * (ph - my) - Y);
  ps.ComposeLine("%10.2f%10.2f translate", Single(across), Single(down));
  ps.EmitPostScriptLine();
  o.OutputPortrait = o.EpsPortrait;
  DrawPostScriptPicture(ps, kind, rect.x, rect.y, rect.w, rect.h, draw);
  ps.EmitPostScriptLine("end showpage");
}

bool WriteVectorEps(double x, double y, double w, double h, int kind,
                    const EpsPictureDrawer& draw) {
  GraphicsOutputSettings& o = OutputSettings;
  GuardEpsPage(o);
  o.OutputDevice = kDevicePostScript;
  o.OutputPath = kPathPostScript;
  const bool toFile = o.EpsDestination == kEpsToFile;

  std::string path;
  // Declared at function level so that the folder outlives the print call below; its destructor
  // removes the file on return, so the printer function must be done with it by then.
  std::optional<PrintFolder> folder;  // the printer's, gone at the end
  if (toFile) {
    kx::FileRequest request;
    request.save = true;
    request.title = "Write an EPS File";
    request.folder = FieldText(ProgramState.DataFolder);
    request.defaultName = "untitled.eps";
    request.filter = "EPS files (*.eps)|*.eps;*.eps";
    request.overwritePrompt = true;
    const kx::FileAnswer answer = kx::Seam().ChooseFile(request);
    // Cancelling the file dialog takes this path too, so it also shows the message and returns
    // false.
    if (!answer.chosen || answer.path.empty()) {
      kx::Message("Failed to open file", "Message");
      o.OutputDevice = kDeviceScreen;
      return false;
    }
    path = answer.path;
  } else {
    folder.emplace();
    // If the folder could not be made, path stays empty and the open check below reports it like a
    // failed fopen.
    if (folder->Made()) path = folder->File();
  }

  std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
  if (!file) {
    ErrorMessage("Error opening PostScript output file");
    o.OutputDevice = kDeviceScreen;
    return false;
  }
  BusyCursorOff();
  OutputBeepIfEnabled();

  {
    // The inner block ends the emitter's life while the file is still open and before the stream
    // is checked.
    PostScriptEmitter ps(file, o);
    WriteEpsText(ps, o, {x, y, w, h}, kind, toFile, draw);
  }
  // ferror also catches a write that failed earlier in the drawing. Closing is a separate
  // statement so that it happens even after a failed flush, and its own failure counts as well.
  const bool streamFailed = std::fflush(file) != 0 || std::ferror(file) != 0;
  const bool closeFailed = std::fclose(file) != 0;
  bool written = !streamFailed && !closeFailed;
  if (!written) {
    ErrorMessage("Error writing PostScript output file");
  } else if (toFile) {
    SetFileTypeCreator(0, "EPSF", "ttxt", path.c_str());
    // No preview: the files of this system have no resource fork to hold one.
  } else {
    SetFileTypeCreator(0, "TEXT", "ttxt", path.c_str());
    // Reached only with the file complete and closed. The returned status is not used, so the
    // result tells about the writing, not the printing.
    PrintPostScriptFile(path, kPostScriptMimeType);
  }

  o.OutputDevice = kDeviceScreen;
  BeepIfEnabled();
  SetBusyCursor(0);
  return written;
}

void SetPostScriptFilePrinter(PostScriptFilePrinter printer) {
  // An empty function is replaced here, so Printer() can be called without a test.
  Printer() = printer ? std::move(printer) : PostScriptFilePrinter(DefaultPrinter);
}

int PrintPostScriptFile(const std::string& path, const std::string& mimeType) {
  return Printer()(path, mimeType);
}

void NoteMimeTypeNotSupported(const std::string& mimeType) {
  // At most 255 characters of the type are printed; the flush makes the note appear at once even
  // when the output is a pipe or file.
  std::printf("Mime type %.255s isn't supported by the printer\n", mimeType.c_str());
  std::fflush(stdout);
}
