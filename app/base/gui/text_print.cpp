#include "app/base/gui/text_print.h"

#include <algorithm>
#include <utility>

#include <wx/dc.h>
#include <wx/dcscreen.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/textfile.h>

#include "app/base/gui/print_commands.h"
#include "app/base/gui/text_frame.h"
#include "app/base/gui/wx_strings.h"
#include "app/base/program_state.h"
#include "app/base/user_seam.h"

namespace {

constexpr char kLineHeightSample[] = "QXkmmjj";

// The text window's font at its print size.
wxFont TextPrintFont() {
  const FontRecord& record = ProgramState.TextFontSettings;
  return wxFont(wxFontInfo(TextPrintFontSize(record.Size))
                    .Family(wxFONTFAMILY_TELETYPE)
                    .FaceName(ToWxString(record.FaceName)));
}

// Fonts on a wx DC take their size at the screen's dots per inch, so one
// point of the font is this many logical units of a DC scaled to points.
double FontUnitsPerPoint() {
  const wxSize ppi = wxGetDisplayPPI();
  return ppi.y > 0 ? ppi.y / 72.0 : 1.0;
}

// Height of the sample (ascent, descent and leading) in logical units.
int LineHeightIn(wxDC& dc) {
  wxCoord width = 0, height = 0, descent = 0, leading = 0;
  dc.GetTextExtent(kLineHeightSample, &width, &height, &descent, &leading);
  return std::max(1, static_cast<int>(height + leading));
}

// Scales the printer DC so that the font prints at its size in points and
// one logical unit is 1 / FontUnitsPerPoint() point.
void ScaleForText(wxDC& dc, int ppiX, int ppiY) {
  const double f = FontUnitsPerPoint();
  dc.SetUserScale(ppiX / 72.0 / f, ppiY / 72.0 / f);
  dc.SetFont(TextPrintFont());
}

// The printable area of the saved page format in points.
void PageSizeOfFormat(double& width, double& height) {
  const wxPageSetupDialogData& format = EnsurePageFormat();
  const wxSize paper = format.GetPaperSize();  // millimetres
  const wxPoint topLeft = format.GetMarginTopLeft();
  const wxPoint bottomRight = format.GetMarginBottomRight();
  width = (paper.x - topLeft.x - bottomRight.x) * 72.0 / 25.4;
  height = (paper.y - topLeft.y - bottomRight.y) * 72.0 / 25.4;
}

}  // namespace

TextPrintout::TextPrintout(std::vector<wxString> lines, TextPrintLayout layout,
                           const wxPrintDialogData* settings)
    : CountedPrintout("Text file"), lines_(std::move(lines)), layout_(layout), settings_(settings) {}

void TextPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  *minPage = 1;
  *maxPage = layout_.printedPages;
  const int first = settings_ ? settings_->GetFromPage() : 1;
  const int last = settings_ ? settings_->GetToPage() : layout_.pageCount;
  // A last page beyond the pages there are becomes the last of them.
  *pageFrom = std::clamp(first, 1, layout_.printedPages);
  *pageTo = std::clamp(last, *pageFrom, layout_.printedPages);
}

bool TextPrintout::HasPage(int page) { return page >= 1 && page <= layout_.printedPages; }

// The pages are laid out again on the printer's own page, with the font as
// the printer measures it.
void TextPrintout::OnPreparePrinting() {
  CountedPrintout::OnPreparePrinting();
  wxDC* dc = GetDC();
  if (!dc) return;
  int ppiX = 72, ppiY = 72;
  GetPPIPrinter(&ppiX, &ppiY);
  if (ppiX <= 0 || ppiY <= 0) return;
  int widthDots = 0, heightDots = 0;
  GetPageSizePixels(&widthDots, &heightDots);
  ScaleForText(*dc, ppiX, ppiY);
  const int lineHeight = std::max(1, RoundHalfAway(LineHeightIn(*dc) / FontUnitsPerPoint()));
  layout_ = ::LayoutTextPrint(widthDots * 72.0 / ppiX, heightDots * 72.0 / ppiY,
                              ProgramState.PrintMargins, lineHeight,
                              static_cast<int>(lines_.size()));
}

bool TextPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (!dc) return false;
  int ppiX = 72, ppiY = 72;
  GetPPIPrinter(&ppiX, &ppiY);
  ScaleForText(*dc, ppiX, ppiY);
  dc->SetTextForeground(*wxBLACK);
  const double f = FontUnitsPerPoint();
  wxCoord width = 0, height = 0, descent = 0;
  dc->GetTextExtent(kLineHeightSample, &width, &height, &descent);
  const wxCoord ascent = height - descent;
  // Text is placed by its baseline, given in points.
  auto draw = [&](const wxString& text, int x, int baseline) {
    dc->DrawText(text, RoundHalfAway(x * f), RoundHalfAway(baseline * f) - ascent);
  };

  const wxString footer = ToWxString(TextPageFooter(page));
  wxCoord footerWidth = 0, footerHeight = 0;
  dc->GetTextExtent(footer, &footerWidth, &footerHeight);
  draw(footer, TextFooterLeft(layout_, RoundHalfAway(footerWidth / f)), TextFooterBaseline(layout_));

  const TextPageLines lines = LinesOfPage(layout_, page);
  for (int index = lines.first; index < lines.end && index < static_cast<int>(lines_.size());
       ++index) {
    draw(lines_[index], layout_.leftMargin, TextLineBaseline(layout_, index - lines.first));
  }
  return true;
}

TextPrintLayout LayoutTextPrint(int lineCount, double pageWidth, double pageHeight) {
  wxScreenDC screen;
  screen.SetFont(TextPrintFont());
  const int lineHeight = std::max(1, RoundHalfAway(LineHeightIn(screen) / FontUnitsPerPoint()));
  return ::LayoutTextPrint(pageWidth, pageHeight, ProgramState.PrintMargins, lineHeight, lineCount);
}

void PrintTextFile() { PrintTextFile(TextFilePath); }

void PrintTextFile(const std::string& path) {
  wxTextFile file;
  if (path.empty() || !wxFileExists(ToWxString(path)) || !file.Open(ToWxString(path))) {
    kx::Message("Printing - file open failed: " + path, "Error");
    return;
  }
  std::vector<wxString> lines;
  lines.reserve(file.GetLineCount());
  for (size_t i = 0; i < file.GetLineCount(); ++i) lines.push_back(file.GetLine(i));
  file.Close();

  if (!SavedPageFormat()) RunPageSetupDialog();  // a cancel still leads to the print dialog
  double pageWidth = 0, pageHeight = 0;
  PageSizeOfFormat(pageWidth, pageHeight);
  const TextPrintLayout layout =
      LayoutTextPrint(static_cast<int>(lines.size()), pageWidth, pageHeight);

  wxPrintDialogData settings(EnsurePageFormat().GetPrintData());
  settings.SetFromPage(1);
  settings.SetToPage(layout.pageCount);
  TextPrintout printout(std::move(lines), layout, &settings);
  RunPrintDialog(settings, printout);
}
