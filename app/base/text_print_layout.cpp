/*
 * LayoutTextPrint converts the page and margins to whole points once, and the other layout
 * functions derive each page's line range and positions from that record. Nothing is kept between
 * calls, so pages can be asked for in any order.
 */
#include "app/base/text_print_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

// NaN and infinities give 0. The limits are tested before the cast, because converting a double
// outside the int range is undefined.
int RoundHalfAway(double value) {
  if (!std::isfinite(value)) return 0;
  const double rounded = std::round(value);
  if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (rounded <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(rounded);
}

// A size of -12 gives 12, and 4 gives 6.
int TextPrintFontSize(int size) {
  const long magnitude = std::labs(static_cast<long>(size));
  return static_cast<int>(std::clamp(magnitude, 6L, static_cast<long>(INT_MAX)));
}

TextPrintLayout LayoutTextPrint(double pageWidth, double pageHeight, const double margins[4],
                                int lineHeight, int lineCount) {
  TextPrintLayout layout;
  layout.pageWidth = RoundHalfAway(pageWidth);
  layout.pageHeight = RoundHalfAway(pageHeight);
  // Margins are in inches, so 0.5 becomes 36 points.
  layout.leftMargin = RoundHalfAway(72.0 * margins[1]);
  layout.topMargin = RoundHalfAway(72.0 * margins[2]);
  layout.bottomMargin = RoundHalfAway(72.0 * margins[3]);
  layout.usableHeight = layout.pageHeight - layout.topMargin - layout.bottomMargin;
  // This is a divisor below and must not be 0.
  layout.lineHeight = std::max(1, lineHeight);
  layout.bodyHeight = layout.usableHeight - 3 * layout.lineHeight;
  // With 720 usable points and 12-point lines, the body is 684 and fit is 57, giving linesPerPage
  // 57 and linesOnPage 58. A file of 57 lines then has pageCount 2 but printedPages 1.
  const int fit = layout.bodyHeight / layout.lineHeight;
  // Margins or a font that leave no room still print one line a page.
  layout.linesPerPage = std::max(1, fit);
  layout.linesOnPage = std::max(1, fit + 1);
  layout.lineCount = std::max(0, lineCount);
  layout.pageCount = layout.lineCount / layout.linesPerPage + 1;
  // The file's lines and one empty line after them fill the pages in turn.
  layout.printedPages = layout.lineCount / layout.linesOnPage + 1;
  return layout;
}

TextPageLines LinesOfPage(const TextPrintLayout& layout, int page) {
  TextPageLines lines;
  if (page < 1) return lines;
  // Computed in long long, since a high page number times the lines could overflow an int. With 58
  // lines on a page, page 2 is [58, 116).
  const long long first = static_cast<long long>(page - 1) * layout.linesOnPage;
  const long long end = first + layout.linesOnPage;
  lines.first = static_cast<int>(std::min<long long>(first, INT_MAX));
  lines.end = static_cast<int>(std::min<long long>(end, INT_MAX));
  return lines;
}

// A baseline is the bottom of its line, so slot 0 lies one line height below the top margin.
int TextLineBaseline(const TextPrintLayout& layout, int slot) {
  return layout.topMargin + (slot + 1) * layout.lineHeight;
}

std::string TextPageFooter(int page) { return "Page " + std::to_string(page); }

// One and a third line heights above the bottom margin: top margin 36, usable height 720 and line
// height 12 give 740.
int TextFooterBaseline(const TextPrintLayout& layout) {
  return layout.topMargin + layout.usableHeight - (4 * layout.lineHeight) / 3;
}

// Centres on the full page width, whatever the left margin is.
int TextFooterLeft(const TextPrintLayout& layout, int footerWidth) {
  return (layout.pageWidth - footerWidth) / 2;
}
