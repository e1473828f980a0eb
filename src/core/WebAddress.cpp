#include "core/WebAddress.h"

#include "core/AppContext.h"
#include "core/Messages.h"
#include "platform/Launcher.h"

#include <QUrl>

QString WebAddress(const QString& setting)
{
    const QString text = setting.trimmed();
    if (text.isEmpty())
        return QString();
    // A bare host name ("www.example.kr") is a web address, as the caption
    // shows it.
    const QUrl url = QUrl::fromUserInput(text);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    return url.toString(QUrl::FullyEncoded);
}

bool OpenURL(const QString& address)
{
    const QString url = WebAddress(address);
    if (url.isEmpty()) {
        MsgInfo(QStringLiteral("웹 주소가 올바르지 않습니다.\r\n") + address);
        return false;
    }
    // When no browser could be started, or the desktop's opener found none,
    // the user is given the address to open by hand.
    if (!app().launcher().openUrl(url)) {
        MsgWarn(QStringLiteral("웹 브라우저를 열 수 없습니다.\r\n"
                               "아래 주소를 브라우저에 직접 입력하십시오.\r\n\r\n")
                + url);
        return false;
    }
    return true;
}
