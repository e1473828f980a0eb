/*
 * Converts between twips and pixels using the primary screen's logical dpi. When no GUI
 * application or screen exists, it uses 15 twips per pixel. Each conversion asks the screen again.
 */
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace {
int perPixel(bool horizontal)
{
    // Without a GUI application (a command-line tool) there is no screen.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (!screen)
        return 15;
    const int dpi = int(horizontal ? screen->logicalDotsPerInchX()
                                   : screen->logicalDotsPerInchY());
    // 1440 / 96 gives 15 and 1440 / 144 gives 10, but the division truncates, so 110 dpi gives 13.
    // Above 1440 dpi the result is held at 1, so the twips-to-pixels divisions never divide by
    // zero.
    return dpi > 0 ? qMax(1, 1440 / dpi) : 15;
}
}

int twipsPerPixelX() { return perPixel(true); }
int twipsPerPixelY() { return perPixel(false); }
// Truncates toward zero: 29 twips at 15 per pixel is 1 pixel.
int twipsToPixelsX(int twips) { return twips / twipsPerPixelX(); }
int twipsToPixelsY(int twips) { return twips / twipsPerPixelY(); }
int pixelsToTwipsX(int pixels) { return pixels * twipsPerPixelX(); }
int pixelsToTwipsY(int pixels) { return pixels * twipsPerPixelY(); }

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width),
                 twipsToPixelsY(height));
}
