// The page arithmetic of printing a text file: margins, lines per page, the
// lines of each page and where the footer goes. Lengths are in points
// (1/72 inch), y growing downwards from the printable area's corner.
#pragma once

#include <string>

// Rounds to the nearest integer, halves away from zero.
int RoundHalfAway(double value);

// The point size a text window's font prints at: its absolute value, at
// least 6.
int TextPrintFontSize(int size);

struct TextPrintLayout {
  int pageWidth = 0;
  int pageHeight = 0;
  int topMargin = 0;
  int bottomMargin = 0;
  int leftMargin = 0;
  int usableHeight = 0;    // page height less the top and bottom margins
  int lineHeight = 1;
  int bodyHeight = 0;      // usable height less three lines for the footer
  int linesPerPage = 1;    // body height / line height, at least 1
  int linesOnPage = 1;     // lines a page holds: body height / line height + 1, at least 1
  int lineCount = 0;       // lines of the file
  int pageCount = 1;       // the range offered: line count / lines per page + 1
  int printedPages = 1;    // pages that hold lines or the one after a full last page
};

// The layout of a file of `lineCount` lines on a page of the given size in
// points, with `margins` in inches (right, left, top, bottom; the right one
// is not used) and the font's line height in points.
TextPrintLayout LayoutTextPrint(double pageWidth, double pageHeight, const double margins[4],
                                int lineHeight, int lineCount);

// The lines of page `page` (from 1): [first, end) of the file's lines; lines
// at and beyond the line count are empty.
struct TextPageLines {
  int first = 0;
  int end = 0;
};
TextPageLines LinesOfPage(const TextPrintLayout& layout, int page);

// Baseline of the line in place `slot` (from 0) of a page.
int TextLineBaseline(const TextPrintLayout& layout, int slot);

// The footer "Page %d": its text, and its baseline and left end for a footer
// `footerWidth` points wide.
std::string TextPageFooter(int page);
int TextFooterBaseline(const TextPrintLayout& layout);
int TextFooterLeft(const TextPrintLayout& layout, int footerWidth);
