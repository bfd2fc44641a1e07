// The page arithmetic of text printing, on a letter page of 612 x 792 points.
#include <gtest/gtest.h>

#include "app/base/text_print_layout.h"

namespace {

const double kMargins[4] = {1.0, 0.5, 1.0, 0.75};  // right, left, top, bottom

TEST(TextPrintLayout, MarginsBodyAndPagesOfALetterPage) {
  const TextPrintLayout layout = LayoutTextPrint(612.4, 791.5, kMargins, 12, 100);
  EXPECT_EQ(layout.pageWidth, 612);
  EXPECT_EQ(layout.pageHeight, 792);  // halves away from zero
  EXPECT_EQ(layout.leftMargin, 36);
  EXPECT_EQ(layout.topMargin, 72);
  EXPECT_EQ(layout.bottomMargin, 54);
  EXPECT_EQ(layout.usableHeight, 792 - 72 - 54);
  EXPECT_EQ(layout.bodyHeight, 666 - 36);
  EXPECT_EQ(layout.linesPerPage, 630 / 12);   // 52
  EXPECT_EQ(layout.linesOnPage, 630 / 12 + 1);
  EXPECT_EQ(layout.pageCount, 100 / 52 + 1);
  EXPECT_EQ(TextFooterBaseline(layout), 72 + 666 - 16);
  EXPECT_EQ(TextFooterLeft(layout, 41), (612 - 41) / 2);
  EXPECT_EQ(TextLineBaseline(layout, 0), 84);
  EXPECT_EQ(TextPageFooter(7), "Page 7");
}

// Page p holds lines [(p - 1)k, pk); the file and one empty line after it
// fill the pages, so a file that fills its pages gets a footer-only page.
TEST(TextPrintLayout, PagesHoldTheirOwnLines) {
  struct Case {
    int lines;
    int printedPages;
  };
  const TextPrintLayout k = LayoutTextPrint(612, 792, kMargins, 12, 0);
  const int perPage = k.linesOnPage;
  const Case cases[] = {{0, 1}, {1, 1}, {perPage - 1, 1}, {perPage, 2}, {2 * perPage, 3},
                        {2 * perPage + 1, 3}};
  for (const Case& c : cases) {
    const TextPrintLayout layout = LayoutTextPrint(612, 792, kMargins, 12, c.lines);
    EXPECT_EQ(layout.printedPages, c.printedPages) << c.lines << " lines";
    EXPECT_GE(layout.pageCount, layout.printedPages) << c.lines << " lines";
  }
  const TextPrintLayout layout = LayoutTextPrint(612, 792, kMargins, 12, 5 * perPage);
  EXPECT_EQ(LinesOfPage(layout, 3).first, 2 * perPage);
  EXPECT_EQ(LinesOfPage(layout, 3).end, 3 * perPage);
}

// Margins or a font that leave no room for a line still give one line a
// page, never a division by zero or a page that holds nothing.
TEST(TextPrintLayout, NoRoomStillPrintsOneLineAPage) {
  const double wide[4] = {0, 0, 6.0, 6.0};
  const TextPrintLayout layout = LayoutTextPrint(612, 792, wide, 40, 3);
  EXPECT_EQ(layout.linesPerPage, 1);
  EXPECT_EQ(layout.linesOnPage, 1);
  EXPECT_EQ(layout.printedPages, 4);
  const TextPrintLayout zero = LayoutTextPrint(612, 792, kMargins, 0, 3);
  EXPECT_EQ(zero.lineHeight, 1);
}

TEST(TextPrintLayout, FontSizeIsAbsoluteAndAtLeastSix) {
  const int sizes[][2] = {{4, 6}, {-4, 6}, {-10, 10}, {12, 12}, {0, 6}, {INT32_MIN, INT32_MAX}};
  for (const auto& s : sizes) EXPECT_EQ(TextPrintFontSize(s[0]), s[1]) << s[0];
}

TEST(TextPrintLayout, RoundsHalvesAwayFromZero) {
  EXPECT_EQ(RoundHalfAway(2.5), 3);
  EXPECT_EQ(RoundHalfAway(-2.5), -3);
  EXPECT_EQ(RoundHalfAway(2.49), 2);
  EXPECT_EQ(RoundHalfAway(1e30), INT32_MAX);
}

}  // namespace
