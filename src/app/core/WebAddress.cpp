#include "app/core/WebAddress.h"

#include "app/core/AppContext.h"
#include "app/core/Messages.h"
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
    // Like a click on a link: the browser's own failure needs no box here.
    app().launcher().openUrl(url);
    return true;
}
