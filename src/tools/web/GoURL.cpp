#include "tools/web/GoURL.h"

#include "app/core/AppContext.h"
#include "app/core/Messages.h"
#include "app/mainwindow/frmMain.h"
#include "platform/Launcher.h"
#include "platform/Settings.h"

#include <QUrl>

namespace {
const QString kDefaultRemoteSupport = QStringLiteral("https://help.korvell.co.kr/tessara");
}

QString RemoteSupportUrl()
{
    return app().settings().value(app().gAppTitle, QStringLiteral("Config"),
                                  QStringLiteral("RemoteSupportURL"), kDefaultRemoteSupport);
}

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

void OpenURL(const QString& address)
{
    const QString url = WebAddress(address);
    if (url.isEmpty()) {
        MsgInfo(QStringLiteral("웹 주소가 올바르지 않습니다.\r\n") + address);
        return;
    }
    // Like a click on a link: the browser's own failure needs no box here.
    app().launcher().openUrl(url);
}

void GoURL(const QString& address, const QString& question, bool skipQuestion)
{
    if (!skipQuestion
        && MsgBox(question, MsgIcon::Question, MsgButtons::YesNo, QString(), 0) != MsgYes)
        return;
    OpenURL(address);
}

void GoHomePage()
{
    GoURL(frmMain::supportHomePageUrl(), QStringLiteral("고객지원센터 홈페이지로 이동하시겠습니까?"),
          false);
}

void GoRemoteSupport()
{
    GoURL(RemoteSupportUrl(), QStringLiteral("원격지원서비스를 실행하시겠습니까?"), false);
}
