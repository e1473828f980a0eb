#include "gridservices/print/PrintFonts.h"

QString printFontFamily(const QString& windowsName)
{
    const QString n = windowsName.trimmed();
    if (n == QStringLiteral("굴림체"))
        return QStringLiteral("NanumGothicCoding");
    if (n == QStringLiteral("바탕") || n == QStringLiteral("바탕체"))
        return QStringLiteral("NanumMyeongjo");
    if (n.isEmpty() || n == QStringLiteral("굴림") || n == QStringLiteral("돋움")
        || n == QStringLiteral("돋움체") || n.compare(QStringLiteral("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("NanumGothic");
    return n;
}

QFont printFont(const QString& windowsName, double points, bool bold, bool italic,
                bool underline, bool strike)
{
    QFont f(printFontFamily(windowsName));
    f.setPointSizeF(points > 0 ? points : 10);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strike);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}
