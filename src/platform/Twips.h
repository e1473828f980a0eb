#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QtMath>

// Window geometry is designed in twips (1440 to the inch). A position goes to
// the screen in pixels by whole-number division by the screen's twips per
// pixel: 15 at 96 dots per inch.

namespace twips_detail {
inline int perPixel(qreal dpi)
{
    if (dpi <= 0)
        return 15;
    return qMax(1, qRound(1440.0 / dpi));
}
inline QScreen* screen()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::primaryScreen()
               : nullptr;
}
}

inline int twipsPerPixelX()
{
    QScreen* s = twips_detail::screen();
    return twips_detail::perPixel(s ? s->logicalDotsPerInchX() : 96.0);
}

inline int twipsPerPixelY()
{
    QScreen* s = twips_detail::screen();
    return twips_detail::perPixel(s ? s->logicalDotsPerInchY() : 96.0);
}

inline int twipsToPixelsX(int twips) { return twips / twipsPerPixelX(); }
inline int twipsToPixelsY(int twips) { return twips / twipsPerPixelY(); }
inline int pixelsToTwipsX(int pixels) { return pixels * twipsPerPixelX(); }
inline int pixelsToTwipsY(int pixels) { return pixels * twipsPerPixelY(); }
