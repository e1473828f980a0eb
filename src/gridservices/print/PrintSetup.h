#pragma once

#include <QString>

class GridStore;
class SpreadPreviewControl;

// Keys of the print settings.
namespace PrintKey {
inline const QString MarginTop = QStringLiteral("PrintMarginTop");
inline const QString MarginBottom = QStringLiteral("PrintMarginBottom");
inline const QString MarginLeft = QStringLiteral("PrintMarginLeft");
inline const QString MarginRight = QStringLiteral("PrintMarginRight");
inline const QString Orientation = QStringLiteral("PrintOrientation");
inline const QString ZoomType = QStringLiteral("PrintZoomType");
inline QString CheckBox(int n) { return QStringLiteral("CheckBox_%1").arg(n); }
}

// Applies one row of the zoom table to the preview of the job (made when
// there is none); any other index changes nothing.
void SetPreviewZoom(int index);
void ApplyZoomRow(SpreadPreviewControl& control, int index);

// Applies the saved settings of the job's section to the grid (margins,
// orientation, print options, fit to page) and sets the page header and
// footer built from the caller's texts.
void ApplySpreadPrintSetup(GridStore& grid, const QString& sTitle, const QString& sHeadLeft,
                           const QString& sHeadCenter, int printOT, double fLeft, double fRight,
                           double fTop, double fBottom, bool bPrintFoot,
                           const QString& sPrintFootText);

// Applies print option n (0-7, 4 has no effect) to the grid.
void ApplyPrintOption(GridStore& grid, int n, bool on);
