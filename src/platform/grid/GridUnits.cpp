/*
 * Converts the grid's column widths (character units) and row heights (points) to pixels and back.
 * Widths use the pixel advance of "0" in the font sized at the asked dpi, plus the fixed padding;
 * heights scale by dpi / 72. A dpi of zero or less falls back to the primary screen's logical dpi,
 * or 96 without a GUI application.
 */
#include "platform/grid/GridUnits.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace GridUnits {

static double screenDpi(double dpi)
{
    if (dpi > 0)
        return dpi;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = app->primaryScreen())
            return s->logicalDotsPerInchY();
    return 96.0;
}

double zeroAdvance(const QFont& font, double dpi)
{
    QFont f(font);
    // Point sizes in pixels at the asked dpi, whatever the screen's.
    if (f.pointSizeF() > 0)
        f.setPixelSize(std::max(1, int(std::lround(f.pointSizeF() * screenDpi(dpi) / 72.0))));
    return QFontMetricsF(f).horizontalAdvance(QLatin1Char('0'));
}

int colWidthToPixels(double units, const QFont& font, double dpi)
{
    if (units <= 0)
        return 0;
    return int(std::lround(units * zeroAdvance(font, dpi))) + kCellPadding;
}

double pixelsToColWidth(int pixels, const QFont& font, double dpi)
{
    const double adv = zeroAdvance(font, dpi);
    // A width no wider than the padding, or a font with no advance, reads back as 0, so there is
    // never a division by zero.
    if (pixels <= kCellPadding || adv <= 0)
        return 0;
    return std::round((pixels - kCellPadding) / adv * 100.0) / 100.0;
}

int rowHeightToPixels(double units, double dpi)
{
    return std::max(0, int(std::lround(units * screenDpi(dpi) / 72.0)));
}

double pixelsToRowHeight(int pixels, double dpi)
{
    // For example, 20 pixels at 96 dpi: 20 x 72 / 96 = 15 points.
    return std::round(pixels * 72.0 / screenDpi(dpi) * 100.0) / 100.0;
}

}
