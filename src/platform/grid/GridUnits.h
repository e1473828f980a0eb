#pragma once

#include <QFont>

// The grid keeps its sizes in its own units, so that layout files and
// printing read the same numbers back; they become pixels only for drawing.
//  - Column widths are in characters: the advance of "0" in the grid's font,
//    plus the cell padding.
//  - Row heights are in points: units x logical dpi / 72.
namespace GridUnits {
constexpr int kCellPadding = 5;   // pixels beside the characters of a column
// The widest column and the tallest row the grid takes from a layout file:
// far beyond any screen, and small enough for the pixel arithmetic.
constexpr double kMaxColWidth = 1000;
constexpr double kMaxRowHeight = 1000;


// The advance of "0" in the font, in pixels at the given dpi (96 when 0).
double zeroAdvance(const QFont& font, double dpi = 0);
int colWidthToPixels(double units, const QFont& font, double dpi = 0);
// Back from a dragged width; rounded to hundredths, as the layout file keeps.
double pixelsToColWidth(int pixels, const QFont& font, double dpi = 0);
int rowHeightToPixels(double units, double dpi = 0);
double pixelsToRowHeight(int pixels, double dpi = 0);
}
