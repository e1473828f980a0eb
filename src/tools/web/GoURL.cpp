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
    // A browser that starts and then fails says so itself; when none could be
    // started the user is given the address to open by hand.
    if (!app().launcher().openUrl(url))
        MsgWarn(QStringLiteral("웹 브라우저를 열 수 없습니다.\r\n"
                               "아래 주소를 브라우저에 직접 입력하십시오.\r\n\r\n")
                + url);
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
