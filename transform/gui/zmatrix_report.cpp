/*
 * Writes the converted store to a file and shows it, reusing the window remembered in
 * ZmatrixStore.
 */
#include "transform/gui/zmatrix_report.h"

#include <string>

#include "app/base/gui/text_frame.h"
#include "transform/zmatrix.h"
#include "transform/zmatrix_file.h"

void WriteZmatAtdReport(wxWindow* parent) {
  std::string path;
  if (!WriteZmatAtdFile(path)) return;
  ZmatrixStoreRecord& z = ZmatrixStore;
  auto* open = static_cast<TextFrame*>(z.ReportWindow);
  // ReportOpen is tested first, so the remembered pointer is not followed once the flag is off.
  if (z.ReportOpen && open && !open->IsClosed()) {
    ReloadTextFrame(open, path);
    open->Raise();
    return;
  }
  auto* frame = new TextFrame(z.ReportRect, &z.ReportOpen, path, parent, wxID_ANY,
                              "Z-matrix and Converted Atoms (File: ZMAT.atd)");
  z.ReportWindow = frame;
  frame->Show();
}
