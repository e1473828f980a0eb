/*
 * Maps a requested font name to an installed family and builds fonts for printing from it.
 */
#include "gridservices/print/PrintFonts.h"

#include "platform/FontNames.h"

QString printFontFamily(const QString& windowsName)
{
    return installedFontFamily(windowsName);
}

QFont printFont(const QString& windowsName, double points, bool bold, bool italic,
                bool underline, bool strike)
{
    QFont f(printFontFamily(windowsName));
    // A size of zero or less falls back to 10 points.
    f.setPointSizeF(points > 0 ? points : 10);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}
