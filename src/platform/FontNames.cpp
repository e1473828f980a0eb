/*
 * Maps Windows font names to installed Nanum families, both for names looked up directly and
 * through QFont's own substitution table.
 */
#include "platform/FontNames.h"

#include <QFont>

namespace {
struct Substitute {
    const char* windowsName;
    const char* family;
};
const Substitute kSubstitutes[] = {
    {"굴림", "NanumGothic"},          {"돋움", "NanumGothic"},
    {"돋움체", "NanumGothic"},        {"MS Sans Serif", "NanumGothic"},
    {"굴림체", "NanumGothicCoding"},  {"바탕", "NanumMyeongjo"},
    {"바탕체", "NanumMyeongjo"},
};
}

QString installedFontFamily(const QString& windowsName)
{
    const QString n = windowsName.trimmed();
    // A blank or whitespace-only name falls back to NanumGothic.
    if (n.isEmpty())
        return QStringLiteral("NanumGothic");
    // Matching ignores case and surrounding spaces, so " ms sans serif " gives NanumGothic.
    for (const Substitute& s : kSubstitutes)
        if (n.compare(QString::fromUtf8(s.windowsName), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(s.family);
    return n;
}

void installFontSubstitutes()
{
    for (const Substitute& s : kSubstitutes)
        QFont::insertSubstitution(QString::fromUtf8(s.windowsName), QString::fromUtf8(s.family));
}
