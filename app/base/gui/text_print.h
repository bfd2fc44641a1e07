// Printing the text file of a text window: the file as last saved, in the
// text font, with the page margins and "Page %d" centred at the foot.
#pragma once

#include <string>
#include <vector>

#include <wx/cmndata.h>
#include <wx/string.h>

#include "app/base/text_print_layout.h"
#include "platform/gui/print_service.h"

// The pages of one text file.
class TextPrintout : public CountedPrintout {
 public:
  // Prints the pages from `settings`' first page to its last.
  TextPrintout(std::vector<wxString> lines, TextPrintLayout layout,
               const wxPrintDialogData* settings);

  const TextPrintLayout& Layout() const { return layout_; }
  int PrintedPageCount() const override { return layout_.printedPages; }

  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
  bool HasPage(int page) override;
  void OnPreparePrinting() override;
  bool OnPrintPage(int page) override;

 private:
  std::vector<wxString> lines_;
  TextPrintLayout layout_;
  const wxPrintDialogData* settings_;
};

// Lays out the file for the page of the saved page format: the body, the
// footer and the pages, with the line height of the text font.
TextPrintLayout LayoutTextPrint(int lineCount, double pageWidth, double pageHeight);

// Prints the file at TextFilePath. A file that cannot be read gives
// "Printing - file open failed: " and the path.
void PrintTextFile();
// Prints the file at `path`.
void PrintTextFile(const std::string& path);
