#include "diffraction/gui/pattern_print.h"

#include <wx/window.h>

#include "app/base/output_settings.h"
#include "diffraction/powder_drawing.h"
#include "diffraction/precession_drawing.h"
#include "model/structure.h"
#include "output/gui/picture_print.h"
#include "platform/gui/wx_drawing_port.h"

void DrawCurrentPicture(wxDC& dc, int width, int height, double resolution) {
  // The drawing picks black for a black-and-white print itself; the port's
  // 1-bit mode is for 1-bit bitmaps, not a printer page.
  WxDrawingPort port(dc);
  switch (OutputSettings.PictureKind) {
    case 1:
      DrawPowderPattern(&port, nullptr, width, height, 1, resolution, 0);
      break;
    case 2:
      DrawPrecessionPattern(&port, nullptr, width, height, 1, resolution, 0);
      break;
    default:
      break;
  }
}

void PrintPatternWindow(wxWindow& window, int set, int kind) {
  ModelState.CurrentSet = set;
  OutputSettings.OutputInProgress = 1;
  OutputSettings.PictureKind = kind;
  PrintPicture(DrawCurrentPicture);
  OutputSettings.OutputInProgress = 0;
  window.Refresh();
}
