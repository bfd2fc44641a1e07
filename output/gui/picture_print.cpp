/*
 * Prints a picture as one page in dots of the chosen resolution. PrintPicture collects the
 * settings and hands a PicturePrintout to the print dialog; its OnPrintPage measures the page and
 * calls RenderPrintPage, which scales the DC and runs the drawer. The steps share their choices
 * through OutputSettings.
 */
#include "output/gui/picture_print.h"

#include "app/base/gui/print_commands.h"
#include "app/base/output_settings.h"
#include "output/gui/print_settings_dialog.h"
#include "app/base/text_print_layout.h"
#include "output/output_state.h"

void PicturePrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  // A picture is one page, whatever range the print dialog gives.
  *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

bool PicturePrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (!dc || page != 1) return false;
  int ppiX = 72, ppiY = 72;
  GetPPIPrinter(&ppiX, &ppiY);
  int widthDots = 0, heightDots = 0;
  GetPageSizePixels(&widthDots, &heightDots);
  if (ppiX <= 0) return false;
  // Printer pixels become points: 3300 pixels at 300 per inch are 3300 * 72 / 300 = 792 points.
  RenderPrintPage(*dc, 0.0, 0.0, heightDots * 72.0 / ppiY, widthDots * 72.0 / ppiX, ppiX, draw_);
  return true;
}

PrintFrame RenderPrintPage(wxDC& dc, double top, double left, double bottom, double right,
                           int printerDpi, const PictureDrawer& draw) {
  GraphicsOutputSettings& o = OutputSettings;
  const double r = PrintResolution(o);
  SetPrinterPageState(o, r);
  const PrintFrame frame = ComputePrintFrame(o, top, left, bottom, right, r);
  // The picture is drawn in dots of r; the printer has its own.
  const double scale = printerDpi / r;
  // With a 300 dpi printer and r = 150 the scale is 2, so 100 picture dots cover 200 printer dots.
  dc.SetUserScale(scale, scale);
  if (o.PrintArea == 1) {
    // The device origin is in printer dots and needs the scale; the clipping region is in picture
    // dots and does not.
    dc.SetDeviceOrigin(RoundHalfAway(frame.originAcross * scale),
                       RoundHalfAway(frame.originDown * scale));
    if (frame.clip) dc.SetClippingRegion(0, 0, frame.widthDots, frame.heightDots);
  }
  if (draw) draw(dc, frame.widthDots, frame.heightDots, r);
  if (o.PrintArea == 1 && frame.clip) dc.DestroyClippingRegion();
  SetBusyCursor(0);
  return frame;
}

void PrintPicture(const PictureDrawer& draw) {
  GraphicsOutputSettings& o = OutputSettings;
  const wxPrintData& current =
      SavedPageFormat() ? SavedPageFormat()->GetPrintData() : wxPrintData();
  StorePrinterResolutions(o, PrinterResolutions(current));

  Cgprint dialog;
  if (!RunGraphicsPrintSettings(dialog, nullptr)) return;
  // Page Setup runs only while no page format is saved, and leaving it without OK ends the print.
  if (!SavedPageFormat() && RunPageSetupDialog() != kPrintOk) return;

  wxPrintDialogData settings(EnsurePageFormat().GetPrintData());
  settings.SetFromPage(1);
  settings.SetToPage(1);
  if (o.PrinterResolutionCount > 0) {
    SetPrintResolution(settings.GetPrintData(), static_cast<int>(PrintResolution(o)));
  }
  PicturePrintout printout(draw);
  RunPrintDialog(settings, printout);
}
