// Printing in the GUI tests: GTK's own print dialog answered as a user
// would, on the "Print to File" printer, and the PDF read back with
// poppler-utils.
#pragma once

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "platform/gui/print_service.h"
#include "tests/support/command_output.h"
#include "tests/support/gui_testing.h"

namespace kxtest {

// Presses Print in the next GTK print dialog once it has selected the
// "Print to File" printer (the settings name it); after 20 seconds without
// one it cancels, so that no test hangs.
class PrintDialogAnswer {
 public:
  explicit PrintDialogAnswer(bool print = true) : print_(print) {
    source_ = g_timeout_add(50, &PrintDialogAnswer::Poll, this);
    AnswerNativePrintDialogs(true);
  }
  ~PrintDialogAnswer() {
    if (source_) g_source_remove(source_);
    AnswerNativePrintDialogs(false);
  }
  bool Answered() const { return answered_; }

 private:
  static gboolean Poll(gpointer self) {
    auto* me = static_cast<PrintDialogAnswer*>(self);
    ++me->ticks_;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next) {
      if (!GTK_IS_PRINT_UNIX_DIALOG(w->data) || !gtk_widget_get_visible(GTK_WIDGET(w->data))) continue;
      GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(w->data));
      const bool ready = printer && std::string(gtk_printer_get_name(printer)) == "Print to File";
      if (ready || me->ticks_ > 400) {
        gtk_dialog_response(GTK_DIALOG(w->data),
                            ready && me->print_ ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL);
        me->answered_ = ready;
        me->source_ = 0;
        g_list_free(windows);
        return G_SOURCE_REMOVE;
      }
    }
    g_list_free(windows);
    return G_SOURCE_CONTINUE;
  }

  bool print_;
  bool answered_ = false;
  int ticks_ = 0;
  guint source_ = 0;
};

// The text of a PDF file, pages ended by form feeds (pdftotext -layout).
inline std::string PdfText(const std::string& pdf) {
  return CommandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
}

inline int PdfPageCount(const std::string& pdf) {
  const std::string text = PdfText(pdf);
  int pages = 0;
  for (char c : text) pages += c == '\f';
  return pages;
}

}  // namespace kxtest

namespace kxtest {

// The box of the ink (pixels darker than mid-grey) on one page, all -1 on a
// blank page: of a PGM file, or of a page of a PDF rasterised at `dpi` by
// pdftoppm.
struct InkBox {
  int left = -1, top = -1, right = -1, bottom = -1;  // right and bottom inclusive
  int pageWidth = 0, pageHeight = 0;
  bool Blank() const { return left < 0; }
};

// The next number of a PGM header, past blanks and "#" comment lines; -1
// when there is none.
inline int PgmHeaderNumber(FILE* in) {
  int c = std::fgetc(in);
  while (c == '#' || std::isspace(c)) {
    if (c == '#') {
      while (c != '\n' && c != EOF) c = std::fgetc(in);
    }
    c = std::fgetc(in);
  }
  if (!std::isdigit(c)) return -1;
  int value = 0;
  for (; std::isdigit(c) && value < 1000000; c = std::fgetc(in)) value = value * 10 + (c - '0');
  return value;  // the one blank after the last number has gone with it
}

// The ink box of a binary PGM file (P5, one byte a pixel).
inline InkBox PgmInk(const std::string& pgmPath) {
  InkBox box;
  FILE* in = std::fopen(pgmPath.c_str(), "rb");
  if (!in) return box;
  const bool p5 = std::fgetc(in) == 'P' && std::fgetc(in) == '5';
  const int width = p5 ? PgmHeaderNumber(in) : -1;
  const int height = width > 0 ? PgmHeaderNumber(in) : -1;
  const int maximum = height > 0 ? PgmHeaderNumber(in) : -1;
  if (width > 0 && height > 0 && maximum > 0 && maximum < 256) {
    box.pageWidth = width;
    box.pageHeight = height;
    std::string row(static_cast<size_t>(width), '\0');
    for (int y = 0; y < height; ++y) {
      if (std::fread(&row[0], 1, row.size(), in) != row.size()) break;
      for (int x = 0; x < width; ++x) {
        if (static_cast<unsigned char>(row[x]) >= 128) continue;
        if (box.left < 0 || x < box.left) box.left = x;
        if (x > box.right) box.right = x;
        if (box.top < 0) box.top = y;
        box.bottom = y;
      }
    }
  }
  std::fclose(in);
  return box;
}

inline InkBox PdfInk(const std::string& pdf, int page, int dpi, const std::string& pgmBase) {
  CommandOutput("pdftoppm -r " + std::to_string(dpi) + " -gray -f " + std::to_string(page) +
                " -l " + std::to_string(page) + " -singlefile '" + pdf + "' '" + pgmBase + "'");
  return PgmInk(pgmBase + ".pgm");
}

}  // namespace kxtest
