// Printing the picture of a pattern window: the print settings dialog, the
// first print's Page Setup, the print dialog when the settings ask for it,
// and one page on which the window's drawing draws the picture full page or
// in a frame, at the chosen resolution.
#pragma once

#include <functional>

#include <wx/dc.h>

#include "output/print_frame.h"
#include "platform/gui/print_service.h"

// Draws the current picture on `dc` in a frame of `width` x `height` dots
// at `resolution` dots per inch, the DC's origin at the frame's corner.
using PictureDrawer = std::function<void(wxDC& dc, int width, int height, double resolution)>;

// Prints the current picture (PictureKind, CurrentSet), drawn by `draw`.
void PrintPicture(const PictureDrawer& draw);

// The one page of a picture print.
class PicturePrintout : public CountedPrintout {
 public:
  explicit PicturePrintout(PictureDrawer draw) : CountedPrintout("Pattern"), draw_(std::move(draw)) {}
  int PrintedPageCount() const override { return 1; }
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
  bool HasPage(int page) override { return page == 1; }
  bool OnPrintPage(int page) override;

 private:
  PictureDrawer draw_;
};

// Sets the output state for the printer and draws the picture on a page
// whose printable area is `top`, `left`, `bottom`, `right` in points, on a
// DC of `printerDpi` dots per inch. Returns the frame it drew in.
PrintFrame RenderPrintPage(wxDC& dc, double top, double left, double bottom, double right,
                           int printerDpi, const PictureDrawer& draw);
